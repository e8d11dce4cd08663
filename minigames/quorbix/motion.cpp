/*
 * Moves a value towards a target, speeding up to a limit and braking near the end. start() sets
 * the constants; step() returns the next position and keeps the speed for the following call.
 */
#include "minigames/quorbix/motion.h"

#include <cmath>
#include <limits>

namespace kovra::quorbix {

namespace {

int sign(float v)
{
    return (v > 0.0f) - (v < 0.0f);
}

}  // namespace

void Motion::start(float speed0, float limit, float accel, float braking_path)
{
    speed = speed0;
    speed_max = limit;
    acceleration = accel;
    // Braking follows v x v / (2 x path) with the sign of accel: limit 10 and path 5 give 10.
    // Without a path it is huge, which stops almost at once.
    const float full_stop = limit * limit * static_cast<float>(sign(accel));
    if (braking_path > 0.0f)
        braking = full_stop / (2.0f * braking_path);
    else
        braking = full_stop == 0.0f ? 0.0f : std::copysign(std::numeric_limits<float>::max(), full_stop);
}

float Motion::step(float dt, float current, float target)
{
    bool near = false;
    if (braking != 0.0f && dt > 0.0f) {
        const float t = speed / braking;
        if (t >= 0.0f) {
            const float n = t / dt;
            // The distance covered while braking over n frames: speed 10, braking 10 and dt 0.1
            // give n = 10 and 10 - 5.5 = 4.5.
            const float b = std::fabs(speed * dt * n - braking * dt * dt * n * (n + 1.0f) / 2.0f);
            near = std::fabs(current - target) <= b;
        }
    }
    if (near) {
        const float old = speed;
        speed -= braking * dt;
        if (sign(speed) != sign(old))
            speed = 0.0f;
    } else {
        speed += acceleration * dt;
        if (std::fabs(speed) > speed_max)
            speed = static_cast<float>(sign(speed)) * speed_max;
    }
    float next = current + speed * dt;
    // A changed sign means the step passed the target, so it lands on it.
    if (sign(next - target) != sign(current - target))
        next = target;
    if (speed == 0.0f)
        next = target;
    return next;
}

}  // namespace kovra::quorbix
