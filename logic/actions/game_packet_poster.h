#pragma once
// Lets the game data core post game actions through the registry: the owner of both (the
// session) hands this to the campaign progress in place of the registry itself.

#include "core/actions/game_action_poster.h"
#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_sender.h"

namespace kovra::game::logic {

class GamePacketPoster final : public core::GameActionPoster {
public:
    // The registry must outlive the poster.
    explicit GamePacketPoster(GamePacketSender& sender) : m_sender(sender) {}

    void post_action(GameActionId action_id) override
    {
        GameAction action(action_id);
        m_sender.send(action);
    }

private:
    GamePacketSender& m_sender;
};

}  // namespace kovra::game::logic
