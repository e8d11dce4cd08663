/*
 * Gives checked access to the two drawing records and streams the whole position. Fields carry no
 * tags in the stream, so write and read must keep the same order, and an added field needs a new
 * version that read tests for.
 */
#include "logic/geometry/position.h"

#include "base/io/stream_values.h"
#include "base/log/report.h"

namespace kovra::game::logic {

PositionDrawingParams& Position::drawing_params(int i)
{
    // A bad index falls back to record 0, so the array is not read out of bounds after the failed
    // expectation.
    return m_drawing_params[KOVRA_EXPECT(i == 0 || i == 1) ? i : 0];
}

const PositionDrawingParams& Position::drawing_params(int i) const
{
    return m_drawing_params[KOVRA_EXPECT(i == 0 || i == 1) ? i : 0];
}

void Position::write(io::OStream& out) const
{
    io::write_pod<1>(out, current_version);
    io::write_u32(out, m_window);
    io::write_pod<4>(out, m_plane);
    io::write_pod<4>(out, m_point.x());
    io::write_pod<4>(out, m_point.y());
    io::write_u32(out, m_level);
    io::write_pod<1>(out, m_flag);
    for (const PositionDrawingParams& params : m_drawing_params)
        params.write(out);
    io::write_string(out, m_presentation_name);
}

void Position::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_u32(in, m_window);
    io::read_pod<4>(in, m_plane);
    float x = m_point.x(), y = m_point.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    m_point = {x, y};
    io::read_u32(in, m_level);
    io::read_pod<1>(in, m_flag);
    for (PositionDrawingParams& params : m_drawing_params)
        params.read(in);
    // Version 0 records end before the name. Clearing it keeps an object that is being reused from
    // holding on to its earlier name.
    if (version >= 1)
        io::read_string(in, m_presentation_name);
    else
        m_presentation_name.clear();
}

}  // namespace kovra::game::logic
