#pragma once
// The campaign map and the trophy room drawn headless from an assembled data folder (the build's
// "data"): a player who has played the demo campaign's first level sees the map of the first
// chapter with the levels it opened; in the trophy room the free rug and a bought lamp stand in
// the room beside the sale panel.

#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

// The gallery shows the completed forest's page without its picture: the demo has no level
// objects loaded.
enum class MapDemoScene { campaign_map, trophy_room, gallery };

// 1024 x 768 in the language given (empty: the data's own); null with the reason in error when
// the data cannot be read.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_campaign_map_demo(const std::string& data_folder,
                                                                        MapDemoScene scene,
                                                                        const std::string& language,
                                                                        std::string& error);

}  // namespace kovra::game::gui::demo
