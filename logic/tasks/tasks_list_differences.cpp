/*
 * Treats a find-the-differences task as one element, index 0, that needs several objects. The
 * base's on_take_obj asks is_takeable and then take_element, which lowers the shared count
 * m_num_left and crosses the element off when it reaches 0. Hints come separately, from comparing
 * the level's objects between the two windows.
 */
#include "logic/tasks/tasks_list_differences.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/level_obj_lookups.h"
#include "logic/tasks/task_element_queries.h"

#include <algorithm>

namespace kovra::game::logic {

namespace {

const Factory<TasksListDifferences, 3> tasks_list_differences_factory("class kovra::game::logic::TasksListDifferences");

constexpr std::uint8_t differences_version = 0;

}  // namespace

bool is_difference(const TasksList::LevelObjs& objs, MaterialObj& obj)
{
    if (dynamic_cast<const DynamicObj*>(&obj) != nullptr)
        return false;
    // Windows are 0 and 1 in this mode; an object in any other window has no twin.
    const std::uint32_t window = obj.position.window();
    // The window test must come first: 1 - window swaps 0 and 1, but would wrap around for an
    // unsigned 2.
    return window > 1 || !twin_exists(objs, 1 - window, obj.position, obj.name.str());
}

std::uint32_t TasksListDifferences::num_needed(std::uint32_t index) const
{
    // Negative counts are raised to 0 before the cast, which would turn -1 into 4294967295.
    return is_taken(index) ? 0 : static_cast<std::uint32_t>(std::max(m_num_left, 0));
}

bool TasksListDifferences::is_takeable(MaterialObj&)
{
    // The count alone decides; the object is not examined.
    return m_num_left > 0;
}

void TasksListDifferences::hint_objs(const LevelObjs& objs, MaterialObjs& result)
{
    MaterialObjs candidates;
    for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
        if (is_difference(objs, *obj))
            candidates.push_back(obj);
    });
    pick_one(candidates, result);
}

std::int32_t TasksListDifferences::take_element(MaterialObj&)
{
    // Counting past 0 would make the count claim differences again (and num_needed a huge one).
    if (!KOVRA_EXPECT(m_num_left > 0))
        return 0;
    --m_num_left;
    // Starting from 3 left, successive calls return -1, -1 and 0, so on_take_obj crosses off the
    // element with the third object.
    return m_num_left > 0 ? -1 : 0;
}

void TasksListDifferences::matching_elements(MaterialObj&, std::vector<std::uint32_t>& result)
{
    result.clear();
    if (m_num_left > 0)
        result.push_back(0);
}

void TasksListDifferences::save(io::OStream& out) const
{
    io::write_pod<1>(out, differences_version);
    save_base(out);
    // The count follows the base record, and load has to read it in that position.
    io::write_pod<4>(out, m_num_left);
}

void TasksListDifferences::load(io::IStream& in)
{
    std::uint8_t read_version = 0;
    io::read_pod<1>(in, read_version);
    load_base(in);
    io::read_pod<4>(in, m_num_left);
}

}  // namespace kovra::game::logic
