/*
 * Converts points between window and level coordinates by adding or subtracting the window's
 * position, tests whether a level point falls inside, and streams the record.
 */
#include "logic/geometry/level_window.h"

#include "base/io/stream_values.h"
#include "base/math/vector2.h"

namespace kovra::game::logic {

math::Point2f LevelWindow::to_global(math::Point2f point) const
{
    return point + math::to_vector(position);
}

math::Point2f LevelWindow::to_local(math::Point2f point) const
{
    return point - math::to_vector(position);
}

bool LevelWindow::contains(math::Point2f p) const
{
    return position.x() <= p.x() && p.x() <= position.x() + dimensions.x() && position.y() <= p.y()
        && p.y() <= position.y() + dimensions.y();
}

void LevelWindow::write(io::OStream& out) const
{
    // One version byte and two 8-byte points make 17 bytes, the record size that load_windows
    // passes to read_container.
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<8>(out, position);
    io::write_pod<8>(out, dimensions);
}

void LevelWindow::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<8>(in, position);
    io::read_pod<8>(in, dimensions);
}

}  // namespace kovra::game::logic
