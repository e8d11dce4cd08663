#pragma once
// A span of time {start, end} in seconds; empty when end < start ({1, -1} when made).

#include "base/base_fwd.h"

namespace kovra::game::logic {

struct TimeSpan {
    [[nodiscard]] bool empty() const { return end < start; }
    // An empty span becomes {t, t}; otherwise t below start moves start, else t above end moves end.
    void extend(float t);
    // Joining an empty span changes nothing; an empty span takes the other as it is.
    void join(const TimeSpan& other);

    // u8 version 0, f32 start, f32 end.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;

    float start = 1.0f;
    float end = -1.0f;
};

}  // namespace kovra::game::logic
