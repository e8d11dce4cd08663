/*
 * Relates a group's keys to presentations in two ways. Membership is decided by contains_all on a
 * presentation's keys, looked up by name in obj_has_group_keys and through the object in
 * objs_for_groups_element. The picture of a group is instead searched by the object's name,
 * whatever the object shows at the moment. The groups and their counts are read and never changed
 * here.
 */
#include "logic/tasks/tasks_list_groups_queries.h"

#include "base/log/report.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_groups.h"

#include <string>

namespace kovra::game::logic {

bool obj_has_group_keys(const ObjContext& game, BasicStrDup<char> presentation_id, const KeysHolder& keys)
{
    const auto& manager = game.objs_data_manager();
    // A game without a data manager and a manager without this presentation both end up as null
    // and share the report below.
    const auto presentation = manager ? manager->presentation_data(presentation_id) : nullptr;
    if (!presentation) {
        (void)report_expectation("game.objs_data_manager().presentation_exists(presentation_id)");
        return false;
    }
    // Extra keys do no harm: a presentation with keys a, b and c fits a group that asks for a and
    // b.
    return presentation->keys.contains_all(keys);
}

TasksList::MaterialObjs objs_for_groups_element(ObjContext& game, TasksListGroups& tasks_list, std::uint32_t element_index,
                                                bool check_completeness)
{
    TasksList::MaterialObjs res;
    if (element_index >= tasks_list.groups().size()) {
        (void)report_expectation("element_index < tasks_list.groups().size()");
        return res;
    }
    const TasksListGroups::Group& group = tasks_list.group(element_index);
    for_each_material_obj(game.objects(), [&](const std::shared_ptr<MaterialObj>& obj) {
        const auto presentation = presentation_of(*obj);
        if (!presentation) {
            (void)report_expectation("presentation_data");
            // Leaves only the callback, so the walk goes on with the next object.
            return;
        }
        if (presentation->keys.contains_all(group.keys))
            res.push_back(obj);
    });
    // With num 3 and two matching objects the shortage is reported, yet both objects are still
    // returned.
    if (check_completeness && res.size() < group.num)
        (void)report_expectation("!check_completeness || res.size() >= group.num");
    return res;
}

BasicStrDup<char> presentation_for_groups_element(ObjContext& game, TasksListGroups& tasks_list, std::uint32_t element_index)
{
    if (element_index >= tasks_list.groups().size()) {
        (void)report_expectation("task_element_index < tasks_list.groups().size()");
        return {};
    }
    const auto& manager = game.objs_data_manager();
    if (!manager)
        return {};
    const KeysHolder& keys = tasks_list.group(element_index).keys;
    for (const auto& obj : game.objects()) {
        // The object list can hold other kinds of objects, for which the cast gives null.
        const auto* material = dynamic_cast<const MaterialObj*>(obj.get());
        if (!material)
            continue;
        const BasicStrDup<char> name = presentation_name_with_key(*manager, material->name, keys);
        if (!name.empty())
            return name;
    }
    return {};
}

}  // namespace kovra::game::logic
