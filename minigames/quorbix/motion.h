#pragma once
// An accelerated approach to a target along one axis: speed grows by the acceleration up to the
// limit and falls by the braking once the target is within the distance the braking needs.
// The quorbix lines move with it, and the host animates its progress bar with it.

namespace kovra::quorbix {

struct Motion {
    float speed = 0.0f;
    float speed_max = 0.0f;
    float acceleration = 0.0f;
    float braking = 0.0f;

    // Signed speed0 and acceleration point toward the target; braking stops full speed within
    // braking_path. A zero braking_path brakes at once (no division by zero).
    void start(float speed0, float speed_max, float acceleration, float braking_path);
    // The new position after dt seconds from current; never overshoots, and answers the target
    // once the speed has fallen to 0.
    [[nodiscard]] float step(float dt, float current, float target);
};

}  // namespace kovra::quorbix
