#pragma once
// The program's own two system cursors: a pointing hand (kind 1) and an open hand (kind 2).

#include "platform/display_system_cursors.h"

namespace Tulo {

[[nodiscard]] const platform::MonochromeCursor& HandCursorShape();
[[nodiscard]] const platform::MonochromeCursor& DragCursorShape();

}  // namespace Tulo
