#pragma once
// The demo level with its task list panel, headless: the level in one play mode, the panel over
// the band under the scene after its entries have appeared, and, when asked, the first entry
// found a moment ago and being crossed out. For task_list_demo and the panel's reference test.

#include "gui/tools/level_scene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::gui::demo {

// The top of the interface's band, under the scene, where the panel draws.
constexpr int task_list_band_top = 620;

struct TaskListDemoOptions {
    std::string play_mode = "by_title";  // the level's play mode
    bool take_first = true;             // take the object of the first entry, then show its disappearance
    float after_take = 0.4f;            // seconds drawn after the take
};

struct TaskListDemoFrame {
    std::vector<std::uint32_t> pixels;  // 1024 x 768 ARGB, row by row
    std::size_t elements = 0;           // entries on the panel when drawn
};

// Throws kovra::Exception naming what is missing (the built data, the level, the fonts).
[[nodiscard]] TaskListDemoFrame draw_task_list_demo(const TaskListDemoOptions& options);

}  // namespace kovra::game::gui::demo
