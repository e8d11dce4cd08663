#pragma once
// The game's meter of clicks that take nothing: each one raises an error value, the value
// sinks with time, and a click that lifts it to the threshold is a foul. The three amounts
// come from the application configuration ("bad_clicks/@click_error", "@error_fall_speed",
// "@error_for_foul").

#include "base/base_fwd.h"

namespace kovra::game::logic {

class BadClicksMeter {
public:
    void reset() { m_error = 0.0f; }

    // One missed click; true when it causes a foul (the value reached the threshold), after
    // which the value starts from 0 again when reset_on_foul is set.
    bool add_click(bool reset_on_foul);
    // Lets the value sink over dt (the update step's elapsed time); it never goes below 0.
    void fall(float dt);

    [[nodiscard]] float error() const { return m_error; }

    // u8 version 0, f32 error. The version is not checked on reading.
    void save(io::OStream& out) const;
    void load(io::IStream& in);

private:
    float m_error = 0.0f;
};

}  // namespace kovra::game::logic
