/*
 * Stores one state of a dynamic object; position and movement write and read their own nested
 * records in the middle of it.
 */
#include "logic/objects_data/dyn_obj_state_info.h"

#include "base/io/stream_values.h"

namespace kovra::game::logic {

void DynObjStateInfo::write(io::OStream& out) const
{
    io::write_pod<1>(out, current_version);
    io::write_string(out, obj_name.str());
    position.write(out);
    io::write_pod<1>(out, separate_window);
    movement.write(out);
    io::write_pod<4>(out, place_id);
}

void DynObjStateInfo::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pooled_string(in, obj_name);
    position.read(in);
    io::read_pod<1>(in, separate_window);
    movement.read(in);
    // A version-0 record ends with the movement; reading a place id there would consume the first
    // bytes of whatever follows.
    if (version >= 1)
        io::read_pod<4>(in, place_id);
    else
        place_id = -1;
}

}  // namespace kovra::game::logic
