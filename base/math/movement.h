#pragma once
// One float value moving toward a target: it speeds up, keeps under a top speed and brakes so
// that it stops exactly on the target. Use one per moving coordinate; callers read value and
// finished directly. Persons keep both records in their saved games, so the stream forms are
// fixed. Reading the parameters from a skin lives with the skin's users.

#include "base/base_fwd.h"

#include <string_view>

namespace kovra::game::lib {

struct MovementParams {
    float accel_abs = 0.0f;       // units per second squared
    float speed_max_abs = 0.0f;   // units per second
    float back_accel_abs = 0.0f;  // braking, units per second squared

    // key + "/@accel_abs", "/@speed_max_abs", "/@back_accel_abs"; each missing one is reported
    // as "Not exists value for: <key>" and reads as 0. A text that is no number throws an error
    // naming the key.
    void read(const corvel::XmlAttributesReader& xml, std::string_view key);

    // u8 version 0, then the three floats; loading ignores the version.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    friend bool operator==(const MovementParams&, const MovementParams&) = default;
};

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
    // the target, it is put on it and the movement finishes. Standing parameters (no
    // acceleration or no top speed) would never arrive: such a movement arrives at once.
    void update(float dt);

    // u8 version 0; value, target, speed, accel, back_accel, speed_max as floats; u8 finished.
    // Loading ignores the version.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    friend bool operator==(const Movement&, const Movement&) = default;
};

}  // namespace kovra::game::lib
