#pragma once
// The story screens drawn headless from an assembled data folder (the build's "data"): the
// scenario screen of the demo campaign's cave entry, as the player sees it once its fade-in has
// ended.

#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

// 1024 x 768 over black; the quests come from quests_file (the levels folder's "dialogs.xml").
// Null with the reason in error when the data cannot be read.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_scenario_demo(const std::string& data_folder,
                                                                    const std::string& language,
                                                                    const std::string& quests_file, std::string& error);

}  // namespace kovra::game::gui::demo
