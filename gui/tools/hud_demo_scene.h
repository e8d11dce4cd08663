#pragma once
// The in-game interface over the demo level, drawn headless: the level half a second into play
// in the given play mode, then the interface band with its clock, score and buttons, the task
// list, the bonus task panel (when the level holds a bonus task) and the differences mode's
// frame. Shared by
// scene_demo and the reference-picture test.

#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

// play_mode: a mode name of the level files ("by_title", "search_differences", ...). Throws
// kovra::Exception naming what is missing when the level or the skins cannot start.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_hud_demo(const std::string& play_mode);

}  // namespace kovra::game::gui::demo
