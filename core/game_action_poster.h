#pragma once
// Where the game data core posts its game actions. The core sits below the game rules, so
// it cannot reach their registry (kovra::game::logic::GamePacketSender) directly: the owner
// hands the core this interface, and logic/game_packet_poster.h implements it over the registry.

#include <cstdint>

namespace kovra::game::core {

// Game actions the campaign progress posts, both without payload.
inline constexpr std::int32_t campaign_complete_action = 28;  // no level is left to play
inline constexpr std::int32_t level_end_action = 39;          // a level was left

class GameActionPoster {
public:
    virtual ~GameActionPoster() = default;
    // Sends the action (id 0..64) with no payload to every listener, synchronously.
    virtual void post_action(std::int32_t action_id) = 0;
};

}  // namespace kovra::game::core
