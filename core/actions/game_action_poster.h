#pragma once
// Where the game data core posts its game actions. The core sits below the game rules, so
// it cannot reach their registry (kovra::game::logic::GamePacketSender) directly: the owner
// hands the core this interface, and logic/game_packet_poster.h implements it over the registry.

#include "core/actions/game_action_id.h"

namespace kovra::game::core {

class GameActionPoster {
public:
    virtual ~GameActionPoster() = default;
    // Sends the action with no payload to every listener, synchronously.
    virtual void post_action(GameActionId action_id) = 0;
};

}  // namespace kovra::game::core
