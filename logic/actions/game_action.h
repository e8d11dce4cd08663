#pragma once
// One game action: a numbered event of the game (id 0..64) with an optional shared payload.
// Listeners read the payload with data<T>(), which hands it out only as the class asked for.

#include <cstdint>
#include <memory>
#include <typeinfo>

namespace kovra::game::logic {

inline constexpr std::int32_t game_action_count = 65;
// Sent by the registry's destructor; every client drops its connections on it.
inline constexpr std::int32_t sender_destroyed_action = 45;

[[nodiscard]] constexpr bool is_valid_action_id(std::int32_t id)
{
    return id >= 0 && id < game_action_count;
}

// Base of every payload. Payloads are shared between the sender and all listeners and are
// mutable: a listener may answer a question by writing into its payload.
class GameActionData {
public:
    virtual ~GameActionData() = default;
};

class GameAction {
public:
    explicit GameAction(std::int32_t id) : m_id(id) {}
    GameAction(std::int32_t id, std::shared_ptr<GameActionData> data) : m_id(id), m_data(std::move(data)) {}

    [[nodiscard]] std::int32_t id() const { return m_id; }
    [[nodiscard]] const std::shared_ptr<GameActionData>& payload() const { return m_data; }

    // The payload as T; empty when there is none. A payload of another class is logged as a
    // failed expectation and handed out as empty, so the handler treats it as missing.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> data() const
    {
        if (!m_data)
            return {};
        auto typed = std::dynamic_pointer_cast<T>(m_data);
        if (!typed)
            report_payload_mismatch(typeid(T));
        return typed;
    }

private:
    void report_payload_mismatch(const std::type_info& wanted) const;

    std::int32_t m_id = 0;
    std::shared_ptr<GameActionData> m_data;
};

}  // namespace kovra::game::logic
