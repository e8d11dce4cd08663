/*
 * Keeps the last reported cursor position, key table and input time behind plain getters and
 * setters; nothing here calls back or queues, so readers see the latest value set.
 */
#include "corvel/events/input.h"

#include "platform/window_messages.h"

namespace kovra::corvel {

Input::Input() : m(std::make_unique<State>())
{
}

Input::~Input() = default;

math::Point2i Input::position() const { return m->position; }
void Input::set_position(math::Point2i position) { m->position = position; }

void Input::set_key_down(std::uint32_t virtual_key, bool down)
{
    if (virtual_key < m->keys.size())
        m->keys[virtual_key] = down ? 1 : 0;
}

bool Input::is_key_down(std::uint32_t virtual_key) const
{
    return virtual_key < m->keys.size() && m->keys[virtual_key] == 1;
}

bool Input::mouse_button_held() const
{
    // The mouse buttons have virtual-key codes of their own, so they are set through set_key_down
    // like keys.
    return m->keys[platform::vk_lbutton] == 1 || m->keys[platform::vk_rbutton] == 1;
}

std::optional<std::uint32_t> Input::event_time_ms() const { return m->event_time_ms; }
void Input::set_event_time_ms(std::optional<std::uint32_t> time_ms) { m->event_time_ms = time_ms; }

}  // namespace kovra::corvel
