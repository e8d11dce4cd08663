#pragma once
// Watches a running bonus task (output group 1 of the game's task list): the player must take
// its elements in ascending order. An object pressed out of order is held back until the
// player decides (`confirm_take_obj`, answered by `take_obj_confirmed`); the outcome is posted as
// `bonus_task_complete` (won) or `bonus_task_failed` (lost). Added to the game as a level object when a new level starts.

#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_client.h"
#include "logic/bonuses/bonus_context.h"
#include "logic/objects/obj.h"

#include <cstdint>
#include <map>
#include <memory>

namespace kovra::game::logic {

class MaterialObj;

class BonusTaskManager : public Obj {
public:
    // The Obj record, then u8 version 0 (ignored on reading). Pending objects are not stored.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    void on_attach() override { attach(); }
    void on_attach_loaded() override { attach(); }

    // Asks the bus for the registry (`game_packet_sender_request`) and listens to
    // `erase_from_task`, `before_take_obj` and `take_obj_confirmed`.
    void attach();
    // Opens a bonus task of `size` open elements that are not shown; false (reported) when
    // size is 0, a bonus task runs already, or the list has not enough elements.
    bool start_bonus_task(std::uint32_t size);

    // 35: the task list crossed off an element.
    void on_erase_from_task(GameAction& action);
    // 8: an object is about to be taken; refused when a bonus task runs and it is not the
    // bonus task's next element.
    void on_before_take_obj(GameAction& action);
    // 33: the player's answer about the refused objects; yes takes them, both forget them.
    void on_take_confirmed(GameAction& action);

    [[nodiscard]] std::size_t pending_count() const { return m_pending.size(); }

private:
    // The game as the face this room asks for; null while detached.
    [[nodiscard]] BonusContext* context() const { return game_as<BonusContext>(); }

    void bonus_won();
    void bonus_lost();

    GamePacketClient m_client;
    std::map<const MaterialObj*, std::weak_ptr<MaterialObj>> m_pending;  // by identity
};

}  // namespace kovra::game::logic
