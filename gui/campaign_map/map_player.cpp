/*
 * Gathers the session, player and campaign into one value, which a caller either passes in or has
 * read from the screen system.
 */
#include "gui/campaign_map/map_player.h"

#include "gui/session/session_accessors.h"

#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"

namespace kovra::game::gui {

MapPlayer MapPlayer::of_session(const ScreenSystem* system)
{
    MapPlayer p;
    p.session = gui::session(system);
    // Without a session the player and campaign stay null and their accessors are not called.
    if (p.session) {
        p.player = gui::player(system);
        p.campaign = gui::campaign(system);
    }
    return p;
}

MapPlayer MapPlayer::given_or_of(std::optional<MapPlayer> given, const ScreenSystem* system)
{
    return given ? std::move(*given) : of_session(system);
}

core::CampaignProgressBase* MapPlayer::progress() const
{
    return player ? player->progress().get() : nullptr;
}

}  // namespace kovra::game::gui
