#pragma once
// One game action: a numbered event of the game (core/actions/game_action_id.h) with an optional shared
// payload. The class of an id's payload is fixed at compile time by the catalogue
// (game_action_catalogue.h): with<Id>() takes only that class and data<Id>() hands out only that
// class, so posting or reading the wrong payload does not compile.

#include "core/actions/game_action_id.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace kovra::game::logic {

using core::action_number;
using core::game_action_count;
using core::game_action_id;
using core::GameActionId;

[[nodiscard]] constexpr bool is_valid_action_id(std::int32_t number)
{
    return number >= 0 && number < game_action_count;
}

// Base of every payload. Payloads are shared between the sender and all listeners and are
// mutable: a listener may answer a question by writing into its payload.
class GameActionData {
public:
    virtual ~GameActionData() = default;
};

// The payload class of an id (void: none). Defined, with one line per id that carries data, in
// game_action_catalogue.h; a file that posts or reads a payload includes it.
template <GameActionId Id>
struct ActionPayload;

template <GameActionId Id>
concept ActionWithPayload = !std::is_void_v<typename ActionPayload<Id>::type>;

class GameAction {
public:
    // An action without payload (also an id that may carry one: its listeners find none).
    explicit GameAction(GameActionId id) : m_id(id) {}

    // An action with its payload; the class must be the one the catalogue binds to the id.
    template <GameActionId Id>
        requires ActionWithPayload<Id>
    [[nodiscard]] static GameAction with(std::shared_ptr<typename ActionPayload<Id>::type> data)
    {
        return GameAction(Id, std::move(data));
    }

    [[nodiscard]] GameActionId id() const { return m_id; }
    // The id's number, as logs and files write it.
    [[nodiscard]] std::int32_t number() const { return action_number(m_id); }
    [[nodiscard]] const std::shared_ptr<GameActionData>& payload() const { return m_data; }

    // The payload of an action of id Id; empty when there is none. An action of another id or a
    // payload of another class is logged as a failed expectation and handed out as empty, so the
    // handler treats it as missing.
    template <GameActionId Id>
        requires ActionWithPayload<Id>
    [[nodiscard]] std::shared_ptr<typename ActionPayload<Id>::type> data() const
    {
        using Payload = typename ActionPayload<Id>::type;
        if (!m_data)
            return {};
        if (m_id != Id) {
            report_id_mismatch(Id);
            return {};
        }
        auto typed = std::dynamic_pointer_cast<Payload>(m_data);
        if (!typed)
            report_payload_mismatch(typeid(Payload));
        return typed;
    }

private:
    GameAction(GameActionId id, std::shared_ptr<GameActionData> data) : m_id(id), m_data(std::move(data)) {}
    void report_id_mismatch(GameActionId wanted) const;
    void report_payload_mismatch(const std::type_info& wanted) const;

    GameActionId m_id;
    std::shared_ptr<GameActionData> m_data;
};

}  // namespace kovra::game::logic
