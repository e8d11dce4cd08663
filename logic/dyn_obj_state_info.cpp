#include "logic/dyn_obj_state_info.h"

#include "base/io/stream_values.h"

namespace kovra::game::logic {

// version, name length, the position without its name (version 0), separate_window, the
// movement's version and three empty list counts.
const std::size_t DynObjStateInfo::min_stored_size =
    1 + 4 + (1 + 4 + 4 + 4 + 4 + 4 + 1 + 2 * PositionDrawingParams::record_size) + 1 + (1 + 3 * 4);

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
    if (version >= 1)
        io::read_pod<4>(in, place_id);
    else
        place_id = -1;
}

}  // namespace kovra::game::logic
