/*
 * Answers an event's questions about cursor and keys from the live input state, so one event can
 * answer differently once that state changes. Without an input the position is (0, 0) and no key
 * counts as down.
 */
#include "corvel/events/events.h"

#include "corvel/events/input.h"

#include "framework/input/key_binding.h"
#include "platform/window_messages.h"

namespace kovra::corvel {

math::Point2i CursorEvent::position() const
{
    return input() ? input()->position() : math::Point2i{};
}

bool CursorEvent::is_key_down(std::uint32_t virtual_key) const
{
    return input() && input()->is_key_down(virtual_key);
}

bool KeyboardEvent::is_key_down(std::uint32_t virtual_key) const
{
    return input() && input()->is_key_down(virtual_key);
}

unsigned held_modifiers(const KeyboardEvent& event)
{
    return (event.is_key_down(platform::vk_shift) ? Tulo::kShiftHeld : 0) |
           (event.is_key_down(platform::vk_control) ? Tulo::kCtrlHeld : 0) | (event.is_key_down(platform::vk_menu) ? Tulo::kAltHeld : 0);
}

}  // namespace kovra::corvel
