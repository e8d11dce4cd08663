#include "corvel/a3d/linear_controller.h"

#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"

#include <algorithm>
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
    m_track_begin = std::numeric_limits<float>::max();
    m_track_end = 0;
    if (m_track) {
        m_track_begin = std::min(m_track_begin, m_track->time_min());
        m_track_end = std::max(m_track_end, m_track->time_max());
    }
    set_time_begin(m_track_begin);
    set_time_end(m_track_end);
}

void LinearController<float>::update(float time)
{
    if (!enabled())
        return;
    const float local = calc_local_time(time);
    apply(m_track ? m_track->value_at(local) : m_value);
}

}  // namespace kovra::g
