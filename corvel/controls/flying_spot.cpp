/*
 * Moves an animation spot by a floating-point centre and derives the spot's whole-pixel corner
 * from it in place() after each change, so the cut to whole pixels doesn't build up in the motion.
 */
#include "corvel/controls/flying_spot.h"

#include <limits>

namespace kovra::corvel {

FlyingSpot::FlyingSpot(const Motion& motion, float life)
    : m_position(motion.position), m_velocity(motion.velocity), m_acceleration(motion.acceleration), m_life(life)
{
    m_spot.set_loop(false);
    m_spot.set_draw_factor_a(motion.angle);
    place();
}

void FlyingSpot::set_frame_size(float width, float height)
{
    m_half_size = {width * 0.5f, height * 0.5f};
    place();
}

void FlyingSpot::set_endless()
{
    m_spot.set_loop(true);
    // Infinity stays infinity whatever fly() subtracts, so is_finished() stays false.
    m_life = std::numeric_limits<float>::infinity();
}

void FlyingSpot::place()
{
    // A centre at 100.7 with a frame 40 wide gives 80.7, cut to 80.
    m_spot.set_position({static_cast<int>(m_position.x() - m_half_size.x()),
                         static_cast<int>(m_position.y() - m_half_size.y())});
}

void FlyingSpot::fly(float dt)
{
    m_life -= dt;
    // From rest, with acceleration 100 and dt 0.1, the velocity becomes 10 and the centre moves 1
    // pixel in the same step.
    m_velocity = {m_velocity.x() + m_acceleration.x() * dt, m_velocity.y() + m_acceleration.y() * dt};
    m_position = {m_position.x() + m_velocity.x() * dt, m_position.y() + m_velocity.y() * dt};
    place();
    m_spot.update(dt);
}

void FlyingSpot::move_by(math::Point2<float> delta)
{
    m_position = {m_position.x() + delta.x(), m_position.y() + delta.y()};
    place();
}

}  // namespace kovra::corvel
