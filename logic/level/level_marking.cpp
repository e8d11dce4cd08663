/*
 * Keeps one level's marking in memory and moves it between the marking file, the description and
 * the working list of dynamic objects. Reading fills the places and the two saved lists; the
 * description list is built against those places, and choose_dyn_obj_infos then picks the saved or
 * the fresh list as the working one. The place lookups and the level renumbering need the working
 * and description lists to have matching records at the same index. Saving goes the other way,
 * through a memory buffer.
 */
#include "logic/level/level_marking.h"

#include "base/exception.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/pak_ifstream.h"
#include "base/files/pak_interface.h"
#include "base/files/replace_file.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "logic/level/marking_file.h"
#include "platform/text.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace kovra::game::logic {

void LevelMarking::clear()
{
    m_play_params.clear();
    m_windows.clear();
    m_planes.clear();
    m_places.clear();
    m_dyn_obj_infos.clear();
    m_xml_dyn_obj_infos.clear();
    m_playlist.clear();
    m_sounds_list.clear();
    m_next_place_id = 0;
    m_persons.clear();
}

void LevelMarking::write_marking(io::OStream& out) const
{
    write_marking_file(out, m_places, m_dyn_obj_infos, m_xml_dyn_obj_infos, m_next_place_id);
}

std::uint8_t LevelMarking::read_marking(io::IStream& in)
{
    // Parsed into a local first, so a stream that throws part way leaves the members untouched.
    MarkingFile file = read_marking_file(in);
    const std::uint8_t version = file.version;
    m_places = std::move(file.places);
    m_saved_dyn_obj_infos = std::move(file.dyn_obj_infos);
    m_saved_xml_dyn_obj_infos = std::move(file.xml_dyn_obj_infos);
    // When the file carries no next id the current one stays, and fix_duplicate_ids below brings
    // it to a free id.
    if (file.next_place_id)
        m_next_place_id = *file.next_place_id;
    if (in)  // a marking cut short is not repaired
        fix_duplicate_ids();
    return version;
}

void LevelMarking::save_marking() const
{
    const std::string path = marking_file_path(m_level_file_path_without_ext);
    // Written whole in memory first, then put in place of the old file in one step, so a
    // failed save never leaves a cut marking behind.
    io::MemBuf buffer;
    {
        // The stream writes into the buffer and lives in this inner scope, so it is gone before
        // the buffer's bytes are handed to replace_file.
        io::OStream out(&buffer);
        out.set_name(path);
        out.set_exceptions(io::Stream::default_exceptions);
        out.write_header();
        write_marking(out);
        if (!out.is_usable())
            out.throw_failure_();
    }
    if (!replace_file(path, std::string_view(buffer.data(), buffer.size())))
        throw io::Failure(("cannot write the marking file \"" + path + "\"").c_str());
}

void LevelMarking::set_places(const Places& places)
{
    // The caller may pass back the very list that places() handed out; then there is nothing to
    // copy.
    if (&places != &m_places)
        m_places = places;
}

bool LevelMarking::read_marking_file_if_exists()
{
    const std::string path = marking_file_path(m_level_file_path_without_ext);
    if (!kovra::pak_interface().file_exists(path.c_str()))
        return false;
    // Shared start of the three failure texts below, so each of them names the file.
    const std::string failure = "cannot read the marking file \"" + path + "\"";
    corvel::PakIFStream in(path.c_str());
    if (!in.is_open())
        throw io::Failure(failure.c_str());
    std::uint8_t version = 0;
    try {
        // With exceptions on, a short read throws inside read_marking before it assigns a member.
        in.set_exceptions(io::Stream::default_exceptions);
        version = read_marking(in);
    } catch (const io::Failure& cause) {
        throw io::Failure((failure + ": " + cause.what()).c_str());
    }
    // A file of a version we know ends with its content: bytes left over are damage that still
    // read (a changed count or version byte). A later version may carry more.
    if (version <= MarkingFile::current_version && in.can_read(1))
        throw io::Failure((failure + ": bytes after its content").c_str());
    return true;
}

void LevelMarking::choose_dyn_obj_infos(bool marking_file_exists)
{
    // Compares the description as it is now with the description as it was when the marking was
    // saved, not with the edited list. One state added to the description makes them differ, and
    // the saved edits are dropped.
    if (marking_file_exists && dyn_obj_lists_equal(m_xml_dyn_obj_infos, m_saved_xml_dyn_obj_infos)) {
        m_dyn_obj_infos = m_saved_dyn_obj_infos;  // the editor's changes still fit the description
        return;
    }
    m_dyn_obj_infos = m_xml_dyn_obj_infos;
    if (has_unbound_dyn_obj_state())
        normalize_levels();
}

LevelMarking::Places::iterator LevelMarking::find_place_by_obj_name(const BasicStrDup<char>& obj_name)
{
    auto found = m_places.end();
    for (auto it = m_places.begin(); it != m_places.end(); ++it) {
        if (it->obj_name() != obj_name)
            continue;
        if (found != m_places.end())
            report_expectation("res == it_end");
        // A later match replaces an earlier one: with three places of that name the third is
        // returned and two reports are made.
        found = it;
    }
    return found;
}

// Searches the description list but answers with the id from the working list at the same index,
// so the working list must be filled before this is asked.
LevelMarking::DynObjStateRef LevelMarking::find_dyn_obj_state_by_place(std::uint32_t place_id) const
{
    for (std::size_t i = 0; i < m_xml_dyn_obj_infos.size(); ++i) {
        const std::vector<DynObjStateInfo>& states = m_xml_dyn_obj_infos[i].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            // A negative place id means the state stands on no place. It is tested before the
            // cast, since -1 would turn into 4294967295 and could match a real id.
            if (states[s].place_id < 0 || static_cast<std::uint32_t>(states[s].place_id) != place_id)
                continue;
            // The working list mirrors the description list's shape after every load.
            if (!KOVRA_EXPECT(i < m_dyn_obj_infos.size()))
                return {};
            return {m_dyn_obj_infos[i].id, s};
        }
    }
    return {};
}

bool LevelMarking::is_place_bound(std::uint32_t place_id) const
{
    return !find_dyn_obj_state_by_place(place_id).id.empty();
}

bool LevelMarking::has_unbound_dyn_obj_state() const
{
    for (const DynObjInfo& info : m_dyn_obj_infos)
        for (const DynObjStateInfo& state : info.states)
            if (state.place_id < 0)
                return true;
    return false;
}

bool LevelMarking::dyn_obj_lists_equal(const DynObjInfos& a, const DynObjInfos& b)
{
    return a == b;
}

// Records of several windows can share an id; the first is returned. The pointer goes into the
// vector, so it is valid only until the list is resized or replaced.
DynObjInfo* LevelMarking::find_dyn_obj_info(const std::string& id)
{
    const auto found =
        std::find_if(m_dyn_obj_infos.begin(), m_dyn_obj_infos.end(), [&](const DynObjInfo& info) { return info.id == id; });
    return found == m_dyn_obj_infos.end() ? nullptr : &*found;
}

void LevelMarking::normalize_levels()
{
    for (std::int32_t plane = 0; plane < static_cast<std::int32_t>(m_planes.size()); ++plane) {
        // Pointers into the records' own states, so setting a level below changes the working list
        // directly. Nothing may be added to the lists while they are held.
        std::vector<Position*> dyn_positions;
        for (DynObjInfo& info : m_dyn_obj_infos)
            for (DynObjStateInfo& state : info.states)
                if (state.position.plane() == plane)
                    dyn_positions.push_back(&state.position);
        // Stable, so states with equal levels keep their record and state order: levels 4, 4, 9
        // become 0, 1, 2.
        std::stable_sort(dyn_positions.begin(), dyn_positions.end(),
                         [](const Position* a, const Position* b) { return a->level() < b->level(); });
        const auto count = static_cast<std::uint32_t>(dyn_positions.size());
        for (std::uint32_t level = 0; level < count; ++level)
            dyn_positions[level]->set_level(level);

        std::vector<Position*> place_positions;
        // Starts at count, so free places that already lie at count or above give no shift.
        std::uint32_t lowest = count;
        for (Place& place : m_places) {
            // A bound place is drawn through its dynamic object's state, which got its level
            // above; the place's own level is left alone.
            if (is_place_bound(place.id()))
                continue;
            for (Position& position : place.positions())
                if (position.plane() == plane) {
                    place_positions.push_back(&position);
                    lowest = std::min(lowest, position.level());
                }
        }
        // All free positions move by the same amount, which keeps their gaps: with count 3 and
        // free levels 1 and 5 the shift is 2, giving 3 and 7. The test also keeps the unsigned
        // difference from wrapping.
        if (lowest < count)
            for (Position* position : place_positions)
                position->set_level(position->level() + (count - lowest));
    }
}

}  // namespace kovra::game::logic
