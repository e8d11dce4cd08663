/*
 * Stores and restores descriptions of dynamic objects as binary records, singly or as a counted
 * list. A record nests its states, each of which writes and reads itself through DynObjStateInfo.
 * The fields carry no tags, so write and read must go through them in the same order.
 */
#include "logic/objects_data/dyn_obj_info.h"

#include "base/io/stream_values.h"

namespace kovra::game::logic {

void DynObjInfo::write(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_string(out, name.str());
    io::write_string(out, id);
    io::write_container(out, states, [](io::OStream& o, const DynObjStateInfo& state) { state.write(o); });
    io::write_pod<1>(out, locked);
    io::write_string(out, key_name);
    io::write_string(out, mini_game_type);
    io::write_string(out, mini_game_id);
}

void DynObjInfo::read(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_pooled_string(in, name);
    io::read_string(in, id);
    io::read_container(
        in, states,
        [](io::IStream& i) {
            DynObjStateInfo state;
            state.read(i);
            return state;
        },
        DynObjStateInfo::min_stored_size);
    io::read_pod<1>(in, locked);
    io::read_string(in, key_name);
    io::read_string(in, mini_game_type);
    io::read_string(in, mini_game_id);
}

void write_dyn_obj_infos(io::OStream& out, const std::vector<DynObjInfo>& infos)
{
    io::write_container(out, infos, [](io::OStream& o, const DynObjInfo& info) { info.write(o); });
}

void read_dyn_obj_infos(io::IStream& in, std::vector<DynObjInfo>& infos)
{
    // The smallest record is 26 bytes, so a count of 3 needs at least 78 bytes left in the stream.
    io::read_container(
        in, infos,
        [](io::IStream& i) {
            DynObjInfo info;
            info.read(i);
            return info;
        },
        DynObjInfo::min_stored_size);
}

}  // namespace kovra::game::logic
