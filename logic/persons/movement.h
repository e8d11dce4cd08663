#pragma once
// One float value moving toward a target: it speeds up, keeps under a top speed and brakes so
// that it stops exactly on the target. Use one per moving coordinate; callers read value and
// finished directly.

#include "logic/persons/movement_params.h"

namespace kovra::io {
class IStream;
class OStream;
}  // namespace kovra::io

namespace kovra::game::lib {

struct Movement {
    float value = 0.0f;
    float target = 0.0f;
    float speed = 0.0f;       // signed, units per second
    float accel = 0.0f;       // signed toward the target, units per second squared
    float back_accel = 0.0f;  // signed braking, units per second squared
    float speed_max = 0.0f;   // magnitude
    bool finished = false;

    // Begins anew from any state; a movement whose start is its target is finished at once.
    void start(float from, float to, const MovementParams& params);
    // Advances by dt seconds; nothing once finished or when dt is 0. Braking starts at the last
    // step from which braking in steps of dt still reaches the target; the value never passes
    // the target, it is put on it and the movement finishes.
    void update(float dt);

    // u8 version 0; value, target, speed, accel, back_accel, speed_max as floats; u8 finished.
    // Loading ignores the version.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    friend bool operator==(const Movement&, const Movement&) = default;
};

}  // namespace kovra::game::lib
