#pragma once
// The star effects mid-flight, drawn headless: sparkles scattered along the outline of a round
// object and flying outwards, and a burst of stars from a point. Shared by the effects demo
// program and its reference-picture test.

#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::game::gui::demo {

inline constexpr int effects_scene_width = 256;
inline constexpr int effects_scene_height = 128;

[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_effects_demo();

}  // namespace kovra::game::gui::demo
