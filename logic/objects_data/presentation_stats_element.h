#pragma once
// One element of a material object's list of presentation statistics in an object stream: a
// u8 0, then the statistics record's own stored form. Stats is any record with
// write(io::OStream&) const and read(io::IStream&).

#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"

#include <cstdint>

namespace kovra::game::logic {

template <class Stats>
void write_presentation_stats_element(io::OStream& out, const Stats& stats)
{
    io::write_pod<1>(out, std::uint8_t{0});
    stats.write(out);
}

// The leading byte is read and not checked.
template <class Stats>
void read_presentation_stats_element(io::IStream& in, Stats& stats)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    stats.read(in);
}

}  // namespace kovra::game::logic
