/*
 * Writes and reads the installed-part bits of each object state as counted lists of versioned
 * records. Reading must take the fields in the order they were written.
 */
#include "logic/objects/material_obj_stats.h"

#include "base/io/stream_values.h"

namespace kovra::game::logic {

namespace {
constexpr std::uint8_t stats_version = 0;
constexpr std::uint8_t bits_version = 0;
}  // namespace

void StateStats::write(io::OStream& out) const
{
    io::write_pod<1>(out, stats_version);
    io::write_pod<1>(out, bits_version);
    // Three parts with the first installed take nine bytes: two versions, a four-byte count, then
    // 1, 0, 0.
    io::write_container(out, compound_parts_stats,
                        [](io::OStream& o, bool bit) { io::write_pod<1>(o, static_cast<std::uint8_t>(bit ? 1 : 0)); });
}

void StateStats::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    // Both version bytes are read only to move past them.
    io::read_pod<1>(in, version);
    io::read_container(in, compound_parts_stats, [](io::IStream& i) {
        std::uint8_t bit = 0;
        io::read_pod<1>(i, bit);
        // Any nonzero byte counts as installed.
        return bit != 0;
    });
}

void write_states_stats(io::OStream& out, const std::vector<StateStats>& stats)
{
    io::write_container(out, stats, [](io::OStream& o, const StateStats& s) { s.write(o); });
}

void read_states_stats(io::IStream& in, std::vector<StateStats>& stats)
{
    io::read_container(
        in, stats,
        [](io::IStream& i) {
            StateStats s;
            s.read(i);
            return s;
        },
        StateStats::min_stored_size);
}

}  // namespace kovra::game::logic
