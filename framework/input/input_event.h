#pragma once
// The framework's names for the typed input events the window system's back-ends make
// (platform/input_event.h): the main loop, the widgets, demo recording, the popup boxes and the
// screens read them as they come, nothing decodes a window message again. The framework adds one
// mark when it hands a key on: a text field of its widgets took the press.

#include "platform/input_event.h"

#include <cstdint>

namespace Tulo {

using platform::ClickCode;
using platform::InputEvent;
using platform::InputKind;
using platform::InputModifier;
using platform::kClickLeft;
using platform::kClickLeftDouble;
using platform::kClickMiddle;
using platform::kClickRight;
using platform::kClickRightDouble;
using platform::kHeldControl;
using platform::kHeldLeft;
using platform::kHeldMiddle;
using platform::kHeldRight;
using platform::kHeldShift;
using platform::kRepeat;
using platform::kSystemKey;

// Set on a key press that a shown focus widget of the framework (a text field) took: text there,
// not a command of the screens.
inline constexpr std::uint32_t kTypedIntoField = 0x40000;

}  // namespace Tulo
