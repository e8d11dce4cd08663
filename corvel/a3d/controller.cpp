/*
 * Turns an absolute animation time into a controller's local time and carries the record that
 * controllers share. A derived class such as LinearController runs save and load before its own
 * fields, then calls calc_local_time from its update. The last local time is kept between calls,
 * so disabling a controller freezes it. Start time, local time and fixed time are not in the
 * record, so a load leaves them as they were.
 */
#include "corvel/a3d/controller.h"

#include "base/io/stream_values.h"
#include "corvel/a3d/controlled_obj.h"

#include <cmath>
#include <ios>

namespace kovra::g {

Controller::Controller(const Controller& other)
    : io::Object(other),
      m_enabled(other.m_enabled),
      m_expired(other.m_expired),
      m_loop_mode(other.m_loop_mode),
      m_time_begin(other.m_time_begin),
      m_time_end(other.m_time_end),
      m_time_offset(other.m_time_offset),
      m_speed(other.m_speed),
      m_start_time(other.m_start_time),
      m_local_time(other.m_local_time),
      m_use_fixed_time(other.m_use_fixed_time),
      m_fixed_time(other.m_fixed_time)
{
}

void Controller::save(io::OStream& out) const
{
    io::write_pod<2>(out, version_current);
    io::write_pod<1>(out, static_cast<std::uint8_t>(m_enabled));
    io::write_pod<1>(out, static_cast<std::uint8_t>(m_expired));
    out.write_object(m_target);
    io::write_u32(out, m_loop_mode);
    io::write_pod<4>(out, m_time_begin);
    io::write_pod<4>(out, m_time_end);
    io::write_pod<4>(out, m_time_offset);
    io::write_pod<4>(out, m_speed);
}

void Controller::load(io::IStream& in)
{
    std::uint16_t version = 0;
    io::read_pod<2>(in, version);
    if (!in)
        return;
    if (version < version_oldest) {
        // No version word: these were the first bytes of the enabled word.
        if (!in.seekg(-2, std::ios_base::cur)) {
            in.set_state(io::Stream::failed);
            return;
        }
        version = version_oldest;
    }
    // This form ends after the target, so loop mode, time range, offset and speed stay as they
    // were before the load.
    if (version == version_oldest) {
        std::uint32_t enabled = 1;
        io::read_u32(in, enabled);
        if (!in)
            return;
        m_enabled = enabled != 0;
        m_target = read_driven_object(in);
        return;
    }
    io::read_pod<1>(in, m_enabled);
    // A 0xFF01 record has no expired byte; reading one here would shift the fields after it.
    if (version >= version_current)
        io::read_pod<1>(in, m_expired);
    m_target = read_driven_object(in);
    io::read_u32(in, m_loop_mode);
    io::read_pod<4>(in, m_time_begin);
    io::read_pod<4>(in, m_time_end);
    io::read_pod<4>(in, m_time_offset);
    io::read_pod<4>(in, m_speed);
}

float Controller::calc_local_time(float time)
{
    if (!m_enabled)
        return m_local_time;
    float local = m_use_fixed_time ? m_fixed_time : (time - m_start_time) * m_speed + m_time_offset;
    // An infinite range cannot be folded, as a fraction of 0 times infinity is NaN, so the default
    // range 0 .. infinity takes the clamping branch even in loop mode.
    const bool endless = std::isinf(m_time_end) && m_time_end > 0;
    if (m_loop_mode != clamp && !endless) {
        const float range = m_time_end - m_time_begin;
        if (range <= 0) {
            local = m_time_begin;
        } else {
            // With range 0 .. 4, a local time of 5 gives u 1.25, pass 1 and f 0.25: loop answers
            // 1, ping_pong 3. For -1, floor gives pass -1 and f 0.75, so loop answers 3 and
            // ping_pong 1.
            const float u = (local - m_time_begin) / range;
            const float pass = std::floor(u);
            const float f = u - pass;
            // The pass number's parity without converting it to an integer, which a huge or
            // non-finite pass cannot be.
            const bool backwards = m_loop_mode != loop && std::fmod(pass, 2.0f) != 0;
            local = backwards ? m_time_end - f * range : m_time_begin + f * range;
        }
    } else {
        if (local < m_time_begin)
            local = m_time_begin;
        if (local > m_time_end)
            local = m_time_end;
    }
    m_local_time = local;
    return local;
}

}  // namespace kovra::g
