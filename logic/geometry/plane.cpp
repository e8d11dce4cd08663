/*
 * Moves points between plane and window coordinates by the plane's position, and streams that
 * position with the dimensions.
 */
#include "logic/geometry/plane.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/math/vector2.h"

namespace kovra::game::logic {

namespace {
// No code below refers to this object by name; it is here for what its construction does during
// static initialisation.
const Factory<Plane, 3> plane_factory("class kovra::game::logic::Plane");
}  // namespace

void Plane::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<8>(out, m_position);
    io::write_pod<8>(out, m_dimensions);
}

void Plane::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pod<8>(in, m_position);
    io::read_pod<8>(in, m_dimensions);
}

math::Point2f Plane::to_global(math::Point2f point) const
{
    return point + math::to_vector(m_position);
}

math::Point2f Plane::to_local(math::Point2f point) const
{
    return point - math::to_vector(m_position);
}

}  // namespace kovra::game::logic
