#pragma once
// The framework's widgets and the screens' keys share the keyboard: every key reaches both, the
// widgets first. While a shown widget has the keyboard focus (a text field being typed into),
// the keys it types or edits with are its own, and the screens' key commands leave them alone.
// Function keys type nothing and stay the screens'.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <cstdint>

namespace kovra::corvel {

// Whether the press of the key went to a shown focus widget, asked once per press as the
// screens get it: every key but the function keys F1 to F24.
[[nodiscard]] bool widget_took_key(Tulo::WidgetManager* widgets, std::uint32_t key);
// A press at the point (manager coordinates) off the focused widget takes the keyboard from it,
// so that a click on the screen gives the keys back to the screen.
void release_keyboard_unless_at(Tulo::WidgetManager* widgets, math::Point2i at);

}  // namespace kovra::corvel
