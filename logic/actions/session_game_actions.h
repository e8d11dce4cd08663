#pragma once
// The registry of game actions that a session owns, seen by the game data core through
// core::GameActions. Whoever creates the session makes one and hands it over; screens and
// game rules reach the registry itself with game_packet_sender.

#include "core/actions/game_actions.h"
#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_sender.h"

#include <utility>

namespace kovra::game::logic {

class SessionGameActions final : public core::GameActions {
public:
    [[nodiscard]] GamePacketSender& sender() { return m_sender; }

    void post_action(GameActionId action_id) override
    {
        GameAction action(action_id);
        m_sender.send(action);
    }
    void subscribe_action(GameActionId action_id, Handler handler) override
    {
        m_sender.subscribe(action_id, [handler = std::move(handler)](GameAction&) { handler(); });
    }

private:
    GamePacketSender m_sender;
};

// The registry behind a session's game actions; null when they are not a SessionGameActions.
[[nodiscard]] inline GamePacketSender* game_packet_sender(core::GameActions& actions)
{
    auto* owned = dynamic_cast<SessionGameActions*>(&actions);
    return owned ? &owned->sender() : nullptr;
}

}  // namespace kovra::game::logic
