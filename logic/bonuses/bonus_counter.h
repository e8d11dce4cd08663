#pragma once
// Base of the end-of-level bonuses: a level object that counts one kind of game action during
// the level and, when the play screen asks with another action, fills in the prize of that
// action's payload. The count is stored with the level, so it survives saving and loading.

#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_client.h"
#include "logic/objects/obj.h"

#include <cstdint>

namespace kovra::game::logic {

class BonusCounter : public Obj {
public:
    // The Obj record, u8 version 0 (ignored on reading), u32 count.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // A new level: listens when the level offers this bonus, otherwise leaves the game.
    void on_attach() override;
    // A loaded level: listens (the object exists only when the level offered the bonus).
    void on_attach_loaded() override;

    [[nodiscard]] std::uint32_t count() const { return m_count; }

protected:
    BonusCounter(GameActionId counted_action, GameActionId prize_action)
        : m_counted_action(counted_action), m_prize_action(prize_action)
    {
    }

    // The level's parameters for this bonus are enabled.
    [[nodiscard]] virtual bool enabled() const = 0;
    // The play screen asks for the prize; the payload's prize is changed only when earned.
    virtual void on_prize(GameAction& action) = 0;

private:
    // Asks the bus for the registry, then counts and answers.
    void listen();

    GamePacketClient m_client;
    GameActionId m_counted_action;
    GameActionId m_prize_action;
    std::uint32_t m_count = 0;
};

}  // namespace kovra::game::logic
