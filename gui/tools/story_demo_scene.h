#pragma once
// The story screens drawn headless from an assembled data folder (the build's "data"): the demo
// dialogue at its question, and the river comic's page once every panel is placed.

#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

enum class StoryPage { dialogue, comic };

// 1024 x 768; null with the reason in error when the data cannot be read.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_story_demo(const std::string& data_folder, StoryPage page,
                                                                 std::string& error);

}  // namespace kovra::game::gui::demo
