/*
 * Matches objects to groups by keys and counts each group down until its last object crosses it
 * off. An element index is a position in the ordered map, and the base class is asked about taken
 * and active elements by that same index. A new group whose title key sorts before others
 * therefore moves those to higher indexes. Taking an object runs from matching_elements through
 * element_among to the group's count, while hints only look for candidates and leave the counts
 * alone.
 */
#include "logic/tasks/tasks_list_groups.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_groups_queries.h"
#include "platform/text.h"

#include <iterator>

namespace kovra::game::logic {

namespace {

const Factory<TasksListGroups, 3> tasks_list_groups_factory("class kovra::game::logic::TasksListGroups");

constexpr std::uint8_t groups_version = 0;
constexpr std::uint8_t group_version = 0;
// Map key, title key and key count words, both version bytes and num.
constexpr std::size_t smallest_group = 4 + 1 + 4 + 1 + 4 + 4;

}  // namespace

void TasksListGroups::add_group(const std::string& group_title_key, const KeysHolder& keys, std::uint32_t n)
{
    // try_emplace leaves an existing group untouched, and added tells whether the title and keys
    // still have to be filled in.
    auto [it, added] = m_groups.try_emplace(group_title_key);
    Group& group = it->second;
    if (added) {
        group.title_key = group_title_key;
        group.keys = keys;
    } else if (!(group.keys == keys)) {
        (void)report_expectation("m_groups[group_title_key].keys == keys");
    }
    // Runs for new and known groups alike: a new one starts from 0, so adding 3 and later 2 under
    // the same title key leaves 5.
    group.num += n;
}

const TasksListGroups::Group& TasksListGroups::group(std::uint32_t index) const
{
    if (index >= m_groups.size()) {
        (void)report_expectation("index < m_groups.size()");
        // Static, because the function returns a reference that has to outlive the call.
        static const Group none;
        return none;
    }
    return std::next(m_groups.begin(), index)->second;
}

TasksListGroups::Groups::iterator TasksListGroups::at(std::uint32_t index)
{
    // The bound is tested first, since advancing an iterator past end() is undefined; callers
    // compare the answer with end() before they use it or check the index themselves.
    return index < m_groups.size() ? std::next(m_groups.begin(), index) : m_groups.end();
}

std::uint32_t TasksListGroups::num_needed(std::uint32_t index) const
{
    if (is_taken(index) || index >= m_groups.size())
        return 0;
    return std::next(m_groups.begin(), index)->second.num;
}

bool TasksListGroups::obj_has_keys(MaterialObj& obj, const KeysHolder& keys)
{
    // The game pointer is tested before it is dereferenced, so an object without a game matches no
    // group.
    return obj.game() && obj_has_group_keys(*obj.game(), obj.presentation_curr_name(), keys);
}

bool TasksListGroups::is_takeable(MaterialObj& obj)
{
    if (!obj_is_complete(obj))
        return false;
    // Counts along with the map iteration, so it has to advance for skipped groups too; otherwise
    // is_active would be asked about the wrong element.
    std::uint32_t i = 0;
    for (const auto& [title_key, group] : m_groups) {
        if (group.num != 0 && is_active(i) && obj_has_keys(obj, group.keys))
            return true;
        ++i;
    }
    return false;
}

void TasksListGroups::hint_objs(const LevelObjs& objs, MaterialObjs& result)
{
    pick_one(takeable_or_compound_parts(objs), result);
}

std::int32_t TasksListGroups::take_element(MaterialObj& obj)
{
    std::vector<std::uint32_t> matching;
    matching_elements(obj, matching);
    // A group with nothing left to find (only ever added with a count of 0) cannot be counted
    // down: the object goes to the next group that accepts it.
    std::erase_if(matching, [this](std::uint32_t i) { return i < m_groups.size() && at(i)->second.num == 0; });
    // The groups with a count of 0 are gone from matching by now. An index picked from it leads to
    // a count of at least 1, and the unsigned decrement below cannot wrap.
    const std::int32_t index = element_among(matching);
    if (index >= 0 && is_active(static_cast<std::uint32_t>(index))) {
        const auto it = at(static_cast<std::uint32_t>(index));
        if (it != m_groups.end()) {
            // With num 2 the count drops to 1 and the answer is -1; the next object brings it to 0
            // and the group's index is returned.
            return --it->second.num == 0 ? index : -1;
        }
        (void)report_expectation("(UInt)index < m_groups.size()");
    }
    static const std::string taken = platform::utf8_to_ansi("Взят объект name = ");
    static const std::string no_group = platform::utf8_to_ansi(" , для которого нет группы");
    const std::string message = taken + obj.name.str() + no_group;
    (void)report_expectation(message.c_str());
    return -1;
}

void TasksListGroups::matching_elements(MaterialObj& obj, std::vector<std::uint32_t>& result)
{
    result.clear();
    std::uint32_t i = 0;
    for (const auto& [title_key, group] : m_groups) {
        // Asks is_taken and not is_active, so a group that is not active yet is still listed;
        // take_element makes the stricter test itself.
        if (!is_taken(i) && obj_has_keys(obj, group.keys))
            result.push_back(i);
        ++i;
    }
}

void TasksListGroups::save(io::OStream& out) const
{
    io::write_pod<1>(out, groups_version);
    save_base(out);
    io::write_container(out, m_groups, [](io::OStream& o, const Groups::value_type& entry) {
        io::write_string(o, entry.first);
        io::write_pod<1>(o, group_version);
        io::write_string(o, entry.second.title_key);
        entry.second.keys.write(o);
        io::write_u32(o, entry.second.num);
    });
}

void TasksListGroups::load(io::IStream& in)
{
    std::uint8_t read_version = 0;
    io::read_pod<1>(in, read_version);
    load_base(in);
    // Cleared before the count is read, so a record that ends early does not leave groups of the
    // former list behind.
    m_groups.clear();
    std::uint32_t count = 0;
    if (!in.read_count(count, smallest_group))
        return;
    for (std::uint32_t i = 0; i < count && in; ++i) {
        std::string map_key;
        io::read_string(in, map_key);
        std::uint8_t read_group_version = 0;
        io::read_pod<1>(in, read_group_version);
        Group group;
        io::read_string(in, group.title_key);
        group.keys.read(in);
        io::read_u32(in, group.num);
        // The stream is tested again after the fields, so a group cut off halfway is not stored.
        if (in)
            m_groups[map_key] = std::move(group);
    }
}

}  // namespace kovra::game::logic
