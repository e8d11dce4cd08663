#pragma once
// The bus a test's game posts on: each action is recorded, then sent on to the test's own bus,
// so the test sees what the game posted apart from what it sends itself.

#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_sender.h"

#include <functional>
#include <utility>

namespace kovra::game::logic::testing {

class ActionOutbox {
public:
    using Record = std::function<void(const GameAction&)>;

    ActionOutbox(GamePacketSender& target, Record record)
    {
        for (std::int32_t n = 0; n < game_action_count; ++n) {
            const GameActionId id = *game_action_id(n);
            // The outbox's own end is not the test bus's.
            if (id == GameActionId::sender_destroyed)
                continue;
            m_bus.subscribe(id, [&target, record](GameAction& action) {
                record(action);
                target.send(action);
            });
        }
    }

    [[nodiscard]] GamePacketSender* bus() { return &m_bus; }

private:
    GamePacketSender m_bus;
};

}  // namespace kovra::game::logic::testing
