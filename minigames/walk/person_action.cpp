/*
 * Turns each patrol step into targets and a rotation speed set on the person, and tells by exact
 * comparison when they are reached. start() must run before is_done() means anything for a
 * rotation.
 */
#include "minigames/walk/person_action.h"

#include "base/log/report.h"
#include "minigames/common/minigame_math.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace kovra::walk {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

float normalize_angle(float angle)
{
    return math::wrap(angle, 0.0f, kTwoPi);
}

void PersonActionMove::start()
{
    person().set_target(m_target);
    const math::Point2<float> from = person().position();
    // If the person already stands on the target, atan2 gets two zeros and the target angle
    // becomes 0.
    person().set_target_angle(normalize_angle(std::atan2(m_target.y() - from.y(), m_target.x() - from.x())));
    person().set_rotation_speed(person().rotation_speed_abs());
}

bool PersonActionMove::is_done() const
{
    // Only the position counts; the turn may still be unfinished.
    return person().position() == m_target;
}

void PersonActionRotation::start()
{
    const bool timed = m_rotation.dtime > 0.0f;
    if (!timed)
        report_expectation("m_rotation.dtime > 0");
    // The rate has no sign: a turn of -pi/2 in 0.5 seconds gives pi per second.
    const float rate = timed ? std::fabs(m_rotation.dangle) / m_rotation.dtime : std::numeric_limits<float>::infinity();
    person().set_target_angle(normalize_angle(person().angle() + m_rotation.dangle));
    person().set_rotation_speed(rate);
}

bool PersonActionRotation::is_done() const
{
    return person().angle() == person().target_angle();
}

}  // namespace kovra::walk
