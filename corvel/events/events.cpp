#include "corvel/events/events.h"

#include "corvel/events/input.h"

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

}  // namespace kovra::corvel
