#pragma once
// The blot foul half rubbed away: the fourth blot of a level (three pictures at half size, from
// the build's data folder) over a field, erased along the first half of the demo's recorded brush
// wipe, drawn headless. Shared by the effects demo program and its reference-picture test.

#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

inline constexpr int blot_demo_width = 480;
inline constexpr int blot_demo_height = 300;

// built_data: the build's data folder (blot pictures and the recorded wipe).
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> draw_blot_demo(const std::string& built_data);

}  // namespace kovra::game::gui::demo
