#include "gui/campaign_map/map_player.h"

#include "gui/session/session_accessors.h"

#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"

namespace kovra::game::gui {

MapPlayer MapPlayer::of_session()
{
    MapPlayer p;
    p.session = gui::session();
    if (p.session) {
        p.player = gui::player();
        p.campaign = gui::campaign();
    }
    return p;
}

core::CampaignProgressBase* MapPlayer::progress() const
{
    return player ? player->progress().get() : nullptr;
}

}  // namespace kovra::game::gui
