#pragma once
// The cursor position for code that has no control or event at hand: what the application's
// screen system last saw of the mouse (screen coordinates).

#include "base/math/point2.h"
#include "corvel/corvel_fwd.h"

namespace kovra::game::gui {

// The application hands over its screen system's input state when it starts and null when it
// ends (main thread). Not owned.
void set_cursor_input(const corvel::Input* input);

// (0, 0) while no input state is installed.
[[nodiscard]] math::Point2i current_cursor_position();

}  // namespace kovra::game::gui
