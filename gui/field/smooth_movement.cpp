/*
 * Moves a point by running a clock along a timed path and replacing the path when the clock nears
 * its end. update() adds speed * dt to the clock, reads the position from the path and holds a
 * wandering point to the area. make_new_path() starts from the current position, so paths join
 * without a jump, and fly_to() marks its path as final, which keeps update() from replacing it at
 * its end.
 */
#include "gui/field/smooth_movement.h"

#include "base/debug/profiler.h"

namespace kovra::game::gui {

void SmoothMovement::set_area(math::Vector2<float> a, math::Vector2<float> b, math::Vector2<float> c)
{
    m_area.set(a, b, c);
    m_path.clear();
    m_entered = false;
}

void SmoothMovement::set_area(float left, float top, float right, float bottom)
{
    set_area({left, top}, {right, top}, {right, bottom});
}

void SmoothMovement::set_speed_and_points(float speed, unsigned num_points)
{
    m_speed = speed;
    m_num_points = num_points;
}

void SmoothMovement::fly_to(math::Vector2<float> target)
{
    m_go_to_target = true;
    m_target = target;
    m_num_points = 2;
    make_new_path();
    m_final = true;
}

bool SmoothMovement::is_arrived() const
{
    if (!m_final)
        return false;
    return m_path.empty() || m_path_time >= last_key_time();
}

float SmoothMovement::last_key_time() const
{
    return m_path.empty() ? 0.0f : m_path.last_key().time;
}

void SmoothMovement::update(float dt)
{
    const ProfileScope scope("SmoothMovement::update()");
    if (m_path.empty())
        make_new_path();
    const float step = m_speed * dt;
    // Replaced before the clock would reach the last key, so this same update already reads its
    // position from the new path.
    if (last_key_time() <= m_path_time + step && !m_final)
        make_new_path();
    m_path_time += step;
    // Past the last key the position keeps the last value read, so a flight can end a little short
    // of its target.
    if (!m_path.empty() && m_path_time < last_key_time())
        m_position = m_path.value(m_path_time);
    // A curve through points near the area's edge swings past it between them: once the point
    // has come into the area it wanders only there, until it is sent to a target.
    if (m_go_to_target)
        return;
    if (m_entered)
        m_position = m_area.clamped(m_position);
    else
        m_entered = m_area.contains(m_position);
}

void SmoothMovement::make_new_path()
{
    m_path_time = 0.0f;
    std::vector<math::Vector2<float>> points{m_position};
    for (unsigned i = 1; i < m_num_points; ++i) {
        // fly_to() sets 2 points, so i = 1 is already the last one and takes the target.
        const bool last = i + 1 == m_num_points;
        points.push_back(last && m_go_to_target ? m_target : m_area.random_point({0.0f, 0.0f}));
    }
    make_even_speed_path(m_path, points, m_sampling_step);
}

}  // namespace kovra::game::gui
