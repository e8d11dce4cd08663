#pragma once
// Decides when the next scheduled bonus group of a level opens: the level's progress (elements
// crossed off plus those still open) is cut into groups_num periods, and each group opens early
// enough in its period that the group and the tasks shown at once can still be found before the
// next one is due. The bonus task manager runs each group.

#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_client.h"
#include "logic/bonuses/bonus_context.h"
#include "logic/level/bonus_params.h"
#include "logic/objects/obj.h"

#include <cstdint>

namespace kovra::game::logic {

class BonusTasksScheduleManager : public Obj {
public:
    // The Obj record, u8 version 0 (ignored on reading), u32 groups started, u32 erased.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // A new level: listens when it has a task list and scheduled groups, otherwise leaves.
    void on_attach() override;
    void on_attach_loaded() override;
    // Opens the next group once enough elements were crossed off.
    void on_update(float dt) override;

    // Crossed-off elements (E) from which the next group is due, given the open elements left
    // (R) and the tasks shown at once (V). Unsigned 32-bit arithmetic throughout: a period
    // too short for a group wraps to a value that is never reached. groups_num is not 0.
    [[nodiscard]] static std::uint32_t threshold(const BonusGroupParams& params, std::uint32_t groups_started,
                                                 std::uint32_t erased, std::uint32_t left, std::uint32_t shown);

    [[nodiscard]] std::uint32_t groups_started() const { return m_groups_started; }
    [[nodiscard]] std::uint32_t erased() const { return m_erased; }

private:
    // The game as the face this room asks for; null while detached.
    [[nodiscard]] BonusContext* context() const { return game_as<BonusContext>(); }

    // The game's scheduled groups (its play parameters); null without a game.
    [[nodiscard]] const BonusGroupParams* params() const;
    [[nodiscard]] bool enabled() const;
    // Asks the bus for the registry (`game_packet_sender_request`) and counts `erase_from_task`.
    void listen();

    GamePacketClient m_client;
    std::uint32_t m_groups_started = 0;
    std::uint32_t m_erased = 0;
};

}  // namespace kovra::game::logic
