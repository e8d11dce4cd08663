/*
 * Grows a time span to cover further times or spans, and stores it as nine bytes.
 */
#include "logic/geometry/time_span.h"

#include "base/io/stream_values.h"

namespace kovra::game::logic {

void TimeSpan::extend(float t)
{
    // Empty has to be tested first: the default {1, -1} extended by 5 would otherwise become {1,
    // 5} instead of {5, 5}.
    if (empty()) {
        start = end = t;
    } else if (t < start) {
        start = t;
    } else if (t > end) {
        end = t;
    }
}

void TimeSpan::join(const TimeSpan& other)
{
    if (other.empty())
        return;
    if (empty()) {
        *this = other;
        return;
    }
    extend(other.start);
    extend(other.end);
}

void TimeSpan::write(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, start);
    io::write_pod<4>(out, end);
}

void TimeSpan::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, start);
    io::read_pod<4>(in, end);
}

}  // namespace kovra::game::logic
