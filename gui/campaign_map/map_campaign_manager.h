#pragma once
// The campaign manager behind the campaign map and the trophy room: the maker that
// MapScreenMakers::campaign_manager takes, over the game's CampaignManager. The screens' makers
// of the levels' screens (the play screen with its menus, the mini-game host) are the
// application's to set through configure.

#include "gui/campaign_map/map_screen_makers.h"
#include "gui/gui_fwd.h"

#include <functional>

namespace kovra::game::gui {

// configure (may be empty) sees each manager once it is made, before its first level.
[[nodiscard]] decltype(MapScreenMakers::campaign_manager) campaign_manager_maker(
    std::function<void(CampaignManager&)> configure = {});

}  // namespace kovra::game::gui
