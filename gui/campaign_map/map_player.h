#pragma once
// What the campaign map and the trophy room read of the player: the session (its game actions and
// saved games), the logged-in player's campaign state and the campaign description. Taken from the
// screen system's session when a screen is built; a test hands in its own.

#include "core/core_fwd.h"

#include <memory>
#include <optional>

namespace kovra::game::gui {

class ScreenSystem;

struct MapPlayer {
    core::Session* session = nullptr;
    std::shared_ptr<core::CampaignPlayer> player;
    const core::CampaignBase* campaign = nullptr;

    // The session, player and campaign of the screen system's session (each reported when
    // missing).
    [[nodiscard]] static MapPlayer of_session(const ScreenSystem* system);
    // The given one; without one, the screen system's.
    [[nodiscard]] static MapPlayer given_or_of(std::optional<MapPlayer> given, const ScreenSystem* system);
    // The player's progress; null without a player or progress.
    [[nodiscard]] core::CampaignProgressBase* progress() const;
};

}  // namespace kovra::game::gui
