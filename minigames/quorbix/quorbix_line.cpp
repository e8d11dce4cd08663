/*
 * Turns a line's offset, an absolute pixel coordinate along its axis, into element positions, and
 * moves that offset to a target cell by feeding Motion until it arrives.
 */
#include "minigames/quorbix/quorbix_line.h"

#include "minigames/quorbix/quorbix.h"
#include "minigames/quorbix/quorbix_element.h"

namespace kovra::quorbix {

math::Point2<float> QuorbixLine::position_of(unsigned i) const
{
    const Cell cell = m_owner.cell_size();
    const Cell pos = m_owner.board_rect().first;
    const float along = offset + static_cast<float>(i) * static_cast<float>(cell.dot(direction()));
    const float across = static_cast<float>(pos.dot(perpendicular()) + index * cell.dot(perpendicular()));
    return orientation == 0 ? math::Point2<float>{along, across} : math::Point2<float>{across, along};
}

float QuorbixLine::target_coordinate() const
{
    const Cell d = direction();
    return static_cast<float>(m_owner.board_rect().first.dot(d) + target * m_owner.cell_size().dot(d));
}

void QuorbixLine::move_to(int shift)
{
    moving = true;
    target = shift;
    const float way = target_coordinate() - offset;
    // The sign turns speed and acceleration toward the target: from 260 to 250 the way is -10 and
    // both become negative. With no way to go both are 0.
    const float s = static_cast<float>((way > 0.0f) - (way < 0.0f));
    const QuorbixSettings& settings = *m_owner.settings();
    motion.start(settings.line_initial_speed * s, settings.line_speed_max, settings.line_acceleration * s,
                 settings.line_back_accel_path);
}

bool QuorbixLine::update_move(float dt)
{
    if (!moving)
        return false;
    const float goal = target_coordinate();
    offset = motion.step(dt, offset, goal);
    // Exact comparison works because Motion::step answers the target itself on arrival.
    return offset == goal;
}

void QuorbixLine::draw(Tulo::Graphics* g)
{
    for (const auto& element : elements)
        element->draw(g);
}

}  // namespace kovra::quorbix
