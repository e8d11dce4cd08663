#pragma once
// A found part flying into its compound object, drawn headless one second into its flight: the
// compound object (a clock face with its hand's slot empty) and the spinning hand on its way.
// Shared by the effects demo program and its reference-picture test.

#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::game::gui::demo {

inline constexpr int compound_scene_width = 256;
inline constexpr int compound_scene_height = 128;

// The pictures of the two objects are written to a temporary folder for the object drawer to
// load; the folder is removed afterwards.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_compound_part_demo();

}  // namespace kovra::game::gui::demo
