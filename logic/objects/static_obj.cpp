/*
 * Stores a static object as the material object's record plus one version byte, which load
 * consumes whatever its value, so that data after it stays aligned.
 */
#include "logic/objects/static_obj.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"

namespace kovra::game::logic {

namespace {
const Factory<StaticObj, 3> static_obj_factory("class kovra::game::logic::StaticObj");
}  // namespace

void StaticObj::save(io::OStream& out) const
{
    MaterialObj::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
}

void StaticObj::load(io::IStream& in)
{
    MaterialObj::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
}

}  // namespace kovra::game::logic
