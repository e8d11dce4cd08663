/*
 * Moves a value toward its target in time steps and saves or loads that motion. start turns
 * unsigned magnitudes into signed accelerations, so update runs the same arithmetic in both
 * directions.
 */
#include "logic/persons/movement.h"

#include "base/io/stream_values.h"

#include <cmath>
#include <cstdint>

namespace kovra::game::lib {

namespace {
float sign(float x)
{
    if (x > 0.0f)
        return 1.0f;
    return x == 0.0f ? 0.0f : -1.0f;
}
}  // namespace

void Movement::start(float from, float to, const MovementParams& params)
{
    const float s = sign(to - from);
    value = from;
    target = to;
    speed = 0.0f;
    accel = s * params.accel_abs;
    back_accel = s * params.back_accel_abs;
    speed_max = params.speed_max_abs;
    // With equal ends the sign is 0 and so are both accelerations; the value could never cross the
    // target to finish.
    finished = from == to;
}

void Movement::update(float dt)
{
    if (finished || dt == 0.0f)
        return;

    bool brake = false;
    if (back_accel != 0.0f) {
        const float time_to_stop = speed / back_accel;
        if (time_to_stop > 0.0f) {
            const float steps = time_to_stop / dt;
            // Sums the braking steps, each slowed before it moves. Speed 4, braking 2, dt 0.5: 4
            // steps cover 1.5 + 1 + 0.5 + 0 = 3, and the formula gives 8 - 5 = 3.
            const float distance =
                std::fabs(speed * dt * steps - back_accel * dt * dt * ((steps + 1.0f) * steps) / 2.0f);
            brake = std::fabs(value - target) <= distance;
        }
    }

    if (brake) {
        const float before = speed;
        speed -= back_accel * dt;
        // Braking may stop the motion but not reverse it.
        if (sign(speed) != sign(before))
            speed = 0.0f;
    } else {
        speed += accel * dt;
        if (std::fabs(speed) > speed_max)
            speed = sign(speed) * speed_max;
    }

    float next = value + speed * dt;
    // Landing exactly on the target counts as well, since the sign then becomes 0.
    if (sign(value - target) != sign(next - target)) {
        next = target;
        finished = true;
    }
    value = next;
}

void Movement::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    for (const float field : {value, target, speed, accel, back_accel, speed_max})
        io::write_pod<4>(out, field);
    io::write_pod<1>(out, finished);
}

void Movement::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    for (float* field : {&value, &target, &speed, &accel, &back_accel, &speed_max})
        io::read_pod<4>(in, *field);
    io::read_pod<1>(in, finished);
}

}  // namespace kovra::game::lib
