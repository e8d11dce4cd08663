#pragma once
// The developers' jump to one level ("debug/@start_level_id" with "debug/@cheating"): it happens
// once per run of the program, whichever screen (campaign map or trophy room) gets there first.

#include <string>

namespace kovra::game::gui {

// The level to start now, or empty: empty without the switches or once the jump was taken.
[[nodiscard]] std::string take_debug_start_level();

}  // namespace kovra::game::gui
