/*
 * Moves a value to its target in per-frame steps, from parameters read out of the settings. start
 * resets the state, then each update picks a speed by comparing the distance left with the braking
 * distance, and moves by that speed.
 */
#include "minigames/common/movement.h"

#include "minigames/common/settings_readers.h"

#include <algorithm>
#include <cmath>

namespace kovra::minigames {

void MovementParams::read(const corvel::XmlAttributesReader& reader, const std::string& key)
{
    const struct { const char* name; float* field; } values[] = {
        {"/@accel_abs", &accel_abs}, {"/@speed_max_abs", &speed_max_abs}, {"/@back_accel_abs", &back_accel_abs}};
    for (const auto& v : values) {
        const std::string path = key + v.name;
        (void)reader.required_value(path);  // the report of a missing value
        *v.field = read_float(reader, path);
    }
}

void Movement::start(float from, float to, const MovementParams& params)
{
    m_value = from;
    m_target = to;
    m_speed = 0.0f;
    m_params = params;
    m_finished = from == to;
}

void Movement::update(float dt)
{
    if (m_finished || dt <= 0.0f)
        return;
    const float remaining = std::fabs(m_target - m_value);
    // Brake once the distance a stop from this speed needs has been reached.
    const float braking = m_params.back_accel_abs > 0.0f
                              ? m_speed * m_speed / (2.0f * m_params.back_accel_abs)
                              : 0.0f;
    // At speed 5 with braking 20 the stopping distance is 25 / 40 = 0.625, so braking starts once
    // no more than that remains. If the speed drops to 0 short of the target, the next update
    // accelerates again.
    if (m_params.back_accel_abs > 0.0f && remaining <= braking)
        m_speed = std::max(m_speed - m_params.back_accel_abs * dt, 0.0f);
    else
        m_speed = std::min(m_speed + m_params.accel_abs * dt, m_params.speed_max_abs);
    const float step = m_speed * dt;
    // A zero step alone is no reason to finish, since braking can cause it too; the limits must
    // also rule out movement.
    if (step <= 0.0f && (m_params.accel_abs <= 0.0f || m_params.speed_max_abs <= 0.0f)) {
        m_value = m_target;  // no acceleration in the settings: the move happens at once
        m_finished = true;
        return;
    }
    if (step >= remaining) {
        m_value = m_target;
        m_finished = true;
        return;
    }
    m_value += m_target > m_value ? step : -step;
}

}  // namespace kovra::minigames
