/*
 * Drives a target with a float taken from a track at the controller's local time, or with a
 * constant when there is no track.
 */
#include "corvel/a3d/linear_controller.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"

#include <limits>

namespace kovra::g {

void LinearController<float>::save(io::OStream& out) const
{
    Controller::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_ptr_ref(out, m_track);
    io::write_pod<4>(out, m_value);
}

void LinearController<float>::load(io::IStream& in)
{
    Controller::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_ptr_ref(in, m_track);
    io::read_pod<4>(in, m_value);
    // The end starts at 0 and only widens: a track stored as 2 .. 5 gives 2 .. 5, one stored as -3
    // .. -1 gives -3 .. 0.
    TrackTimeRange range{std::numeric_limits<float>::max(), 0};
    if (m_track)
        range.widen(m_track->time_min(), m_track->time_max());
    m_track_begin = range.begin;
    m_track_end = range.end;
    set_time_range(range);
}

void LinearController<float>::update(float time)
{
    if (!enabled())
        return;
    const float local = calc_local_time(time);
    apply(m_track ? m_track->value_at(local) : m_value);
}

}  // namespace kovra::g
