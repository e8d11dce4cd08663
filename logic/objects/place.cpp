/*
 * Keeps a place's positions in step with the dynamic object that carries it, and stores the place
 * as a versioned record. A bound place holds one position per parent state, and position picks one
 * by asking the lookup for the parent's current state. Later binding and unbinding go through
 * set_parent, which check_parent_id also reaches when the developer agrees to drop a missing
 * parent.
 */
#include "logic/objects/place.h"

#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/objects_data/dyn_obj_state_info.h"
#include "platform/message_box.h"
#include "platform/text.h"

#include <algorithm>

namespace kovra::game::logic {

namespace {

Position read_position(io::IStream& in)
{
    Position position;
    position.read(in);
    return position;
}

// The first position of a list, or a default one (reported) when the list is empty.
Position first_or_default(const std::vector<Position>& positions)
{
    return KOVRA_EXPECT(!positions.empty()) ? positions.front() : Position();
}

}  // namespace

Place::Place(std::uint32_t id, const Position& position) : m_id(id)
{
    m_obj_creation_data.positions.push_back(position);
}

Place::Place(std::uint32_t id, const std::string& parent_id, std::size_t parent_state_count, const Position& position)
    : m_id(id)
{
    m_obj_creation_data.parent_id = parent_id;
    m_obj_creation_data.positions.assign(parent_state_count, position);
}

void Place::write(io::OStream& out) const
{
    io::write_pod<1>(out, current_version);
    io::write_u32(out, m_id);
    m_keys.write(out);
    m_obj_creation_data.write(out);
    io::write_pod<1>(out, m_editor_flag);
    io::write_pod<1>(out, m_obj_everpresent);
}

void Place::read(io::IStream& in)
{
    std::uint8_t version = 0;
    if (!io::read_pod<1>(in, version))
        return;
    // From version 5 on, the creation fields sit in a nested record with its own version byte.
    // Before that they lie loose and in another order, so the two layouts need separate readers.
    if (version < 5) {
        read_before_version5(in, version);
        return;
    }
    io::read_u32(in, m_id);
    m_keys.read(in);
    m_obj_creation_data.read(in);
    io::read_pod<1>(in, m_editor_flag);
    io::read_pod<1>(in, m_obj_everpresent);
}

// The older records hold the creation fields one by one, in an order of their own.
void Place::read_before_version5(io::IStream& in, std::uint8_t version)
{
    ObjCreationData& data = m_obj_creation_data;
    io::read_string(in, data.parent_id);
    io::read_container(in, data.positions, read_position, DynObjStateInfo::oldest_position_size);
    io::read_pooled_string(in, data.obj_name);
    io::read_pooled_string(in, data.shadow_name);
    float x = data.shadow_shift.x(), y = data.shadow_shift.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    if (in)
        data.shadow_shift = {x, y};
    m_keys.read(in);
    // Version 0 has no lit byte, so the flag is switched off here. Other fields that an old record
    // lacks keep what the place already held.
    if (version >= 1)
        io::read_pod<1>(in, data.lit);
    else
        data.lit = false;
    if (version >= 2)
        io::read_u32(in, data.score_group);
    if (version >= 3) {
        io::read_pod<1>(in, m_editor_flag);
        io::read_pod<1>(in, m_obj_everpresent);
    }
    if (version >= 4)
        io::read_u32(in, m_id);
}

Position Place::position(const DynObjStateLookup& parent_state) const
{
    const std::vector<Position>& positions = m_obj_creation_data.positions;
    if (m_obj_creation_data.parent_id.empty())
        return first_or_default(positions);
    // The size is the first index outside the list, so one range check catches both a missing
    // parent and a state too high. With 3 positions, a missing parent gives 3 and fails 3 < 3,
    // while state 2 passes.
    const std::size_t no_state = positions.size();
    const std::size_t state = parent_state ? parent_state(m_obj_creation_data.parent_id).value_or(no_state) : no_state;
    if (!KOVRA_EXPECT(state < positions.size()))  // no such parent, or a state beyond the positions
        return first_or_default(positions);
    return positions[state];
}

Position Place::check_parent_id(const DynObjStateLookup& parent_state)
{
    const std::string& parent_id = m_obj_creation_data.parent_id;
    if (!parent_id.empty()) {
        // A known parent needs no question. An empty lookup counts as a missing parent and does
        // ask.
        if (parent_state && parent_state(parent_id))
            return position(parent_state);
        const std::string question = platform::utf8_to_ansi("Точке с id = ") + std::to_string(m_id) +
                                     platform::utf8_to_ansi(" выставлен parent_id = ") + parent_id +
                                     platform::utf8_to_ansi("\nDynamicObj с таким id нет.\nОбнулить точке parent_id ?");
        const std::string caption = platform::utf8_to_ansi("Подтверждение");
        if (platform::message_box(question.c_str(), caption.c_str(), platform::mb_yesno | platform::mb_iconquestion) ==
            platform::id_yes)
            clear_parent();
    }
    // Reached without a parent and after either answer: Yes has cut the list to its first
    // position, No has left the binding alone.
    return first_or_default(m_obj_creation_data.positions);
}

void Place::set_parent(const std::string& parent_id, std::size_t parent_state_count)
{
    std::vector<Position>& positions = m_obj_creation_data.positions;
    // Checked before the branches, so an empty list is reported when unbinding too.
    const bool had_positions = KOVRA_EXPECT(!positions.empty());
    if (parent_id.empty()) {
        m_obj_creation_data.parent_id.clear();
        positions.resize(1);  // an empty list gets one default position
        return;
    }
    if (!had_positions)
        return;  // no position to copy for the states: the place stays as it is
    m_obj_creation_data.parent_id = parent_id;
    const Position first = positions.front();
    // Going from 1 to 3 states gives three equal positions; going from 2 to 4 keeps the second and
    // appends two copies of the first; a lower count cuts from the end.
    positions.resize(std::max<std::size_t>(parent_state_count, 1), first);  // never left without a position
}

}  // namespace kovra::game::logic
