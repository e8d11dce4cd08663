/*
 * Builds the creation record of an object on a place and moves it to and from a stream. The write
 * and read methods share one field order, so a change to one needs the same change in the other. A
 * record made for a place starts as a copy of that place's record and then gets its own object
 * name and window.
 */
#include "logic/objects/obj_creation_data.h"

#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/objects/place.h"

namespace kovra::game::logic {

namespace {
// The fixed part of a Position record: version, window, plane, x, y, level, flag.
constexpr std::size_t min_position_bytes = 1 + 4 + 4 + 4 + 4 + 4 + 1;
}  // namespace

ObjCreationData::ObjCreationData(Name obj_name, Name shadow_name, math::Vector2f shadow_shift,
                                 const std::vector<Position>& positions, std::string parent_id, bool lit,
                                 std::uint32_t score_group)
    : obj_name(obj_name),
      shadow_name(shadow_name),
      shadow_shift(shadow_shift),
      positions(positions),
      parent_id(std::move(parent_id)),
      lit(lit),
      score_group(score_group)
{
}

ObjCreationData::ObjCreationData(Name obj_name, const Place& place, std::uint32_t window)
    : ObjCreationData(place.obj_creation_data())
{
    // The parameter hides the member of the same name, so this-> is what reaches the copied
    // record.
    this->obj_name = obj_name;
    for (Position& p : positions)
        p.set_window(window);
}

void ObjCreationData::set_parent(std::string parent_id, const std::vector<Position>& positions)
{
    this->parent_id = std::move(parent_id);
    this->positions = positions;
}

const Position& ObjCreationData::first_position() const
{
    // Static, because the caller gets a reference that must outlive the call.
    static const Position none;
    return KOVRA_EXPECT(!positions.empty()) ? positions.front() : none;
}

void ObjCreationData::write(io::OStream& out) const
{
    io::write_pod<1>(out, current_version);
    io::write_string(out, obj_name.str());
    io::write_string(out, shadow_name.str());
    io::write_pod<4>(out, shadow_shift.x());
    io::write_pod<4>(out, shadow_shift.y());
    io::write_string(out, parent_id);
    io::write_container(out, positions, [](io::OStream& o, const Position& p) { p.write(o); });
    io::write_pod<1>(out, static_cast<std::uint8_t>(lit ? 1 : 0));
    io::write_u32(out, score_group);
}

void ObjCreationData::read(io::IStream& in)
{
    std::uint8_t version = 0;
    if (!io::read_pod<1>(in, version))
        return;
    io::read_pooled_string(in, obj_name);
    io::read_pooled_string(in, shadow_name);
    float x = shadow_shift.x(), y = shadow_shift.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    // Stored only when both numbers arrived, so a cut record never mixes a new x with an old y.
    if (in)
        shadow_shift = {x, y};
    Position legacy;
    // Must be consumed even if the list below turns out to be filled, or the fields after it would
    // be read from the wrong bytes.
    if (version == 0)
        legacy.read(in);
    if (in) {
        std::string parent;
        if (io::read_string(in, parent))
            parent_id = std::move(parent);
    }
    // The smallest stored position takes 1 + 5 * 4 + 1 = 22 bytes.
    if (in)
        io::read_container(
            in, positions,
            [](io::IStream& i) {
                Position p;
                p.read(i);
                return p;
            },
            min_position_bytes);
    if (version == 0 && in && positions.empty())
        positions.push_back(legacy);
    io::read_pod<1>(in, lit);
    io::read_u32(in, score_group);
}

}  // namespace kovra::game::logic
