/*
 * Stores a spot's rectangle and reports changes through the hooks. A setter writes the new
 * rectangle before it calls a hook, so the hook already reads the new values.
 */
#include "corvel/controls/basic_spot.h"

namespace kovra::corvel {

void BasicSpot::set_position(math::Point2i position)
{
    if (!(position == this->position()))
        m_rect.move_to(position);
    on_position_changed();
}

void BasicSpot::set_dimensions(math::Dimensions2i size)
{
    if (size == dimensions())
        return;
    m_rect = math::Rect2i(position(), size);
    on_dimensions_changed();
}

void BasicSpot::set_rect(math::Rect2i rect)
{
    if (rect == m_rect)
        return;
    // Both comparisons need the old rectangle, so they come before m_rect is overwritten.
    const bool moved = !(position() == math::Point2i(rect.left(), rect.top()));
    const bool resized = !(dimensions() == rect.size());
    m_rect = rect;
    if (moved)
        on_position_changed();
    if (resized)
        on_dimensions_changed();
}

}  // namespace kovra::corvel
