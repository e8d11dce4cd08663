/*
 * Turns a level's marking into a stream of bytes and back. The version byte comes first and
 * decides which blocks the reader expects, so its branches must keep the order in which the blocks
 * lie in the stream. The later blocks are read only while the stream is good, so a file that ends
 * early still gives back what was read before.
 */
#include "logic/level/marking_file.h"

#include "base/io/stream_values.h"

#include <array>

namespace kovra::game::logic {

namespace {

// Passes over a list of fixed-size items that older files carry and nothing uses any more.
void skip_legacy_list(io::IStream& in, std::size_t item_size)
{
    std::uint32_t count = 0;
    if (!in.read_count(count, item_size))
        return;
    // Each item is read into this one buffer and dropped, so item_size may not exceed 16; the
    // callers pass 16, 8 and 4.
    std::array<char, 16> item{};
    for (std::uint32_t i = 0; i < count && in; ++i)
        in.read(item.data(), item_size);
}

}  // namespace

void write_marking_file(io::OStream& out, const std::list<Place>& places, const std::vector<DynObjInfo>& dyn_obj_infos,
                        const std::vector<DynObjInfo>& xml_dyn_obj_infos, std::uint32_t next_place_id)
{
    io::write_pod<1>(out, MarkingFile::current_version);
    io::write_container(out, places, [](io::OStream& o, const Place& place) { place.write(o); });
    // The reader tells the two lists apart only by their order, working list first.
    write_dyn_obj_infos(out, dyn_obj_infos);
    write_dyn_obj_infos(out, xml_dyn_obj_infos);
    io::write_u32(out, next_place_id);
}

MarkingFile read_marking_file(io::IStream& in)
{
    MarkingFile file;
    if (!io::read_pod<1>(in, file.version))
        return file;
    if (file.version == 0) {
        skip_legacy_list(in, 16);
        skip_legacy_list(in, 8);
    }
    if (in)
        io::read_container(
            in, file.places,
            [](io::IStream& i) {
                Place place;  // a fresh place: fields an older record lacks keep their defaults
                place.read(i);
                return place;
            },
            Place::min_stored_size);
    if (file.version == 2) {
        skip_legacy_list(in, 4);
        skip_legacy_list(in, 4);
    }
    if (file.version >= 3 && in) {
        read_dyn_obj_infos(in, file.dyn_obj_infos);
        if (in)
            read_dyn_obj_infos(in, file.xml_dyn_obj_infos);
    }
    if (file.version >= 4 && in) {
        // Read into a local first, so the optional stays empty when the read fails.
        std::uint32_t next_place_id = 0;
        if (io::read_u32(in, next_place_id))
            file.next_place_id = next_place_id;
    }
    return file;
}

}  // namespace kovra::game::logic
