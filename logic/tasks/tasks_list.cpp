/*
 * Keeps the bookkeeping common to the task list kinds as sets of element indices: shown, in the
 * bonus task, and taken. Displays are filled by random draws from indices that are still open, and
 * group 0 is refilled lazily when it is read with its flag set. After attach, a take_obj action
 * runs through is_takeable and take_element of the concrete kind, then cross_off, and is announced
 * with erase_from_task if the element was on display. save_base and load_base must keep the same
 * field order.
 */
#include "logic/tasks/tasks_list.h"

#include "base/io/stream_values.h"
#include "base/io/value_containers.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/tasks/task_element_queries.h"
#include "platform/random.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace kovra::game::logic {

namespace {

constexpr std::uint8_t base_version = 1;

// Moves n random candidates into the set: each draw takes candidate rand() % remaining, the
// last candidate fills its place.
void draw_into(std::set<std::uint32_t>& into, std::vector<std::uint32_t> candidates, std::size_t n)
{
    // Limiting n to the candidates also protects the modulo below: with no candidates the loop
    // does not run.
    n = std::min(n, candidates.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = static_cast<std::size_t>(platform::rand()) % candidates.size();
        into.insert(candidates[r]);
        // Filling the gap from the back avoids drawing an index twice. From {2, 5, 7, 9} with r =
        // 1, 5 is drawn and {2, 9, 7} remains.
        candidates[r] = candidates.back();
        candidates.pop_back();
    }
}

void write_indices(io::OStream& out, const std::set<std::uint32_t>& indices)
{
    io::write_u32_container(out, indices);
}

void read_indices(io::IStream& in, std::set<std::uint32_t>& indices)
{
    io::read_u32_container(in, indices);
}

}  // namespace

std::vector<std::uint32_t> TasksList::open_indices(std::initializer_list<const Indices*> excluded) const
{
    std::vector<std::uint32_t> open;
    const std::uint32_t n = size();
    for (std::uint32_t i = 0; i < n; ++i) {
        // With size 5, taken {1} and shown {3}, the result is 0, 2, 4.
        if (std::none_of(excluded.begin(), excluded.end(), [i](const Indices* set) { return set->count(i) != 0; }))
            open.push_back(i);
    }
    return open;
}

const TasksList::Indices& TasksList::output_group_0()
{
    if (!m_refill_output_group_0)
        return m_output_group_0;
    // Cleared even if nothing gets drawn, so the group stays as it is until
    // invalidate_output_group_0 is called again.
    m_refill_output_group_0 = false;
    // Signed: indices read from a damaged record may lie beyond the list.
    const std::int64_t open = std::int64_t{size()} - static_cast<std::int64_t>(m_taken.size()) -
                              static_cast<std::int64_t>(m_output_group_1_cur.size());
    // The open count still includes elements already shown, so this is the target size of the
    // group, not the number to add. With 10 elements, 3 taken, 2 in the bonus task and 6 required,
    // the target is 5; if 2 are shown, 3 are drawn.
    const std::int64_t wanted = std::min<std::int64_t>(m_output_group_0_required_size, std::max<std::int64_t>(open, 0));
    const auto shown = static_cast<std::int64_t>(m_output_group_0.size());
    if (shown >= wanted)
        return m_output_group_0;
    draw_into(m_output_group_0, open_indices({&m_taken, &m_output_group_0, &m_output_group_1_cur}),
              static_cast<std::size_t>(wanted - shown));
    return m_output_group_0;
}

bool TasksList::create_output_group_1(std::uint32_t n)
{
    // Clearing first returns the old bonus elements to the pool. The read of group 0 below may
    // then refill from them, so it has to happen before the remaining elements are counted.
    clear_output_group_1();
    const std::int64_t free = std::int64_t{size()} - static_cast<std::int64_t>(m_taken.size());
    const Indices& shown = output_group_0();
    // With 10 elements, 4 taken and 3 shown, 3 remain, so a request for 4 fails.
    if (std::int64_t{n} > free - static_cast<std::int64_t>(shown.size()))
        return false;
    draw_into(m_output_group_1_src, open_indices({&m_taken, &shown}), n);
    // The source set keeps the original selection, while the current set shrinks as elements are
    // crossed off or returned.
    m_output_group_1_cur = m_output_group_1_src;
    return true;
}

void TasksList::clear_output_group_1()
{
    m_output_group_1_cur.clear();
    m_output_group_1_src.clear();
}

const TasksList::Indices& TasksList::output_group(int g)
{
    if (g == 0)
        return output_group_0();
    if (g == 1)
        return m_output_group_1_cur;
    const std::string text = "output_group_index = " + std::to_string(g);
    (void)report_expectation(text.c_str());
    // Static, because the function returns a reference that must outlive the call.
    static const Indices none;
    return none;
}

std::uint32_t TasksList::num_elements_left() const
{
    const std::uint32_t n = size();
    // The comparison prevents unsigned wraparound when a record holds more taken indices than the
    // list has elements.
    return n > num_taken() ? n - num_taken() : 0;
}

bool TasksList::is_active(std::uint32_t index)
{
    return output_group_0().count(index) != 0 || m_output_group_1_cur.count(index) != 0;
}

void TasksList::return_element(std::uint32_t index)
{
    // The element is not marked taken, so it stays open for a later draw. No refill is requested
    // here.
    m_output_group_0.erase(index);
    m_output_group_1_cur.erase(index);
}

void TasksList::dyn_obj_changed_state(const std::string& dyn_obj_id)
{
    if (dyn_obj_id == m_necessary_action.dyn_obj_id)
        m_necessary_action = {};
}

std::int32_t TasksList::element_among(const std::vector<std::uint32_t>& matching)
{
    const auto matches = [&matching](std::uint32_t i) {
        return std::find(matching.begin(), matching.end(), i) != matching.end();
    };
    // Sets iterate in ascending order, so the first hit is the lowest. With bonus {4, 6}, shown
    // {1, 3} and matching {3, 6}, the result is 6.
    for (std::uint32_t i : m_output_group_1_cur) {
        if (matches(i))
            return static_cast<std::int32_t>(i);
    }
    for (std::uint32_t i : output_group_0()) {
        if (matches(i))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t TasksList::element_for_obj(MaterialObj& obj)
{
    std::vector<std::uint32_t> matching;
    matching_elements(obj, matching);
    return element_among(matching);
}

void TasksList::attach(ObjContext& game)
{
    connect_to_registry(game, m_packet_client);
    m_packet_client.subscribe(GameActionId::take_obj, [this](GameAction& action) { on_take_obj(action); });
}

void TasksList::on_take_obj(GameAction& action)
{
    const auto data = action.data<GameActionId::take_obj>();
    if (!data || !data->obj) {
        (void)report_expectation("action.data<GameActionTakeObj>()");
        return;
    }
    MaterialObj& obj = *data->obj;
    // Must precede take_element, which may count down and so change the list.
    if (!is_takeable(obj))
        return;
    const std::int32_t index = take_element(obj);
    if (index < 0)
        return;
    // An element on neither display is still marked taken, but there is nothing to announce.
    const std::int32_t group = cross_off(static_cast<std::uint32_t>(index));
    if (group < 0)
        return;
    if (!obj.game()) {
        (void)report_expectation("obj->game()");
        return;
    }
    obj.game()->post_action(GameAction::with<GameActionId::erase_from_task>(
        std::make_shared<GameActionData_EraseFromTask>(static_cast<std::uint32_t>(group), static_cast<std::uint32_t>(index))));
}

void TasksList::pick_one(const MaterialObjs& candidates, MaterialObjs& result)
{
    result.clear();
    if (candidates.empty())
        return;
    result.push_back(candidates[static_cast<std::size_t>(platform::rand()) % candidates.size()]);
}

TasksList::MaterialObjs TasksList::takeable_or_compound_parts(const LevelObjs& objs)
{
    MaterialObjs found;
    for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
        if (is_takeable(*obj) || is_compound_part_obj(*obj))
            found.push_back(obj);
    });
    return found;
}

std::int32_t TasksList::cross_off(std::uint32_t index)
{
    m_taken.insert(index);
    std::int32_t group = -1;
    // Group 1 is tested last so that it wins. The bonus source set is left alone.
    if (m_output_group_0.erase(index) != 0)
        group = 0;
    if (m_output_group_1_cur.erase(index) != 0)
        group = 1;
    return group;
}

void TasksList::save_base(io::OStream& out) const
{
    io::write_pod<1>(out, base_version);
    io::write_u32(out, m_output_group_0_required_size);
    write_indices(out, m_output_group_0);
    write_indices(out, m_output_group_1_cur);
    write_indices(out, m_output_group_1_src);
    write_indices(out, m_taken);
    io::write_pod<1>(out, m_refill_output_group_0);
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_string(out, m_necessary_action.title_key);
    io::write_string(out, m_necessary_action.dyn_obj_id);
    io::write_string(out, m_spare_text);
    io::write_u32(out, static_cast<std::uint32_t>(m_type));
}

void TasksList::load_base(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_u32(in, m_output_group_0_required_size);
    read_indices(in, m_output_group_0);
    read_indices(in, m_output_group_1_cur);
    read_indices(in, m_output_group_1_src);
    read_indices(in, m_taken);
    io::read_pod<1>(in, m_refill_output_group_0);
    std::uint8_t action_version = 0;
    io::read_pod<1>(in, action_version);
    io::read_string(in, m_necessary_action.title_key);
    io::read_string(in, m_necessary_action.dyn_obj_id);
    io::read_string(in, m_spare_text);
    // A version 0 record ends before the type word; reading on would consume the derived kind's
    // fields, such as the differences count.
    if (version >= 1) {
        std::uint32_t type = static_cast<std::uint32_t>(m_type);
        io::read_u32(in, type);
        m_type = static_cast<TaskListType>(type);
    }
}

}  // namespace kovra::game::logic
