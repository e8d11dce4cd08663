#include "logic/tasks/task_element_queries.h"

#include "base/log/report.h"
#include "logic/objects/compound_obj.h"
#include "logic/game/game_context.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/tasks_list_differences.h"
#include "logic/tasks/tasks_list_differences_queries.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_groups_queries.h"
#include "logic/tasks/tasks_list_images.h"
#include "logic/tasks/tasks_list_images_queries.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/tasks/tasks_list_pairs_queries.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/tasks/tasks_list_titles_queries.h"

#include <algorithm>

namespace kovra::game::logic {

std::shared_ptr<PresentationData> presentation_of(MaterialObj& obj)
{
    if (!obj.game() || !obj.game()->objs_data_manager())
        return {};
    return obj.game()->objs_data_manager()->presentation_data(obj.presentation_curr_name());
}

BasicStrDup<char> title_key_of(MaterialObj& obj)
{
    const auto presentation = presentation_of(obj);
    return presentation ? presentation->title_key : BasicStrDup<char>();
}

bool is_dynamic_obj(const MaterialObj& obj)
{
    const auto data = obj.obj_data();
    return data && data->kind == ObjData::dynamic_kind;
}

void for_each_material_obj(const std::vector<std::shared_ptr<Obj>>& objs,
                           const std::function<void(const std::shared_ptr<MaterialObj>&)>& function)
{
    for (const auto& obj : objs) {
        if (auto material = std::dynamic_pointer_cast<MaterialObj>(obj))
            function(material);
    }
}

bool obj_is_complete(MaterialObj& obj)
{
    if (!obj.game() || !obj.game()->objs_data_manager()) {
        (void)report_expectation("obj.game()");
        return true;
    }
    const auto presentation_data = presentation_of(obj);
    if (!presentation_data) {
        (void)report_expectation("obj.game()->objs_data_manager().presentation_exists(obj.presentation_curr_name())");
        return true;
    }
    if (presentation_data->out_type != out_compound)
        return true;
    const std::vector<bool>& parts = obj.presentation_curr_stats().compound_parts_stats;
    if (parts.size() != presentation_data->compound_out_data.parts.size()) {
        (void)report_expectation(
            "obj.presentation_curr_stats().compound_parts_stats.size() == presentation_data->compound_out_data.parts.size()");
        return false;
    }
    return std::all_of(parts.begin(), parts.end(), [](bool set) { return set; });
}

bool is_compound_part_obj(MaterialObj& obj)
{
    for (const ObjReaction& reaction : obj.state_reactions()) {
        if (reaction.event_type == ObjEventType::click && reaction.action_type == ObjActionId::compound_set_part)
            return true;
    }
    const auto data = obj.obj_data();
    if (!data || !data->item)
        return false;
    if (!obj.game()) {
        (void)report_expectation("obj.game()");
        return false;
    }
    for (const auto& level_obj : obj.game()->objects()) {
        const auto* compound = dynamic_cast<const CompoundObj*>(level_obj.get());
        if (compound && !compound->steps().empty() && compound->steps().front().item_obj_name == obj.name)
            return true;
    }
    return false;
}

namespace {

// The list as the class its type names; null (and the check reported) when it is another.
template <class Kind>
Kind* as_kind(TasksList& list, const char* check)
{
    auto* kind = dynamic_cast<Kind*>(&list);
    if (!kind)
        (void)report_expectation(check);
    return kind;
}

}  // namespace

TasksList::MaterialObjs objs_for_task_element(GameContext& game, TasksList& list, std::uint32_t index, bool check_completeness)
{
    switch (list.type()) {
    case TaskListType::titles:
        if (auto* titles = as_kind<TasksListTitles>(list, "dynamic_cast<const TasksListTitles*>(&task_list)"))
            return objs_for_titles_element(game, *titles, index, check_completeness);
        break;
    case TaskListType::pairs:
        if (auto* pairs = as_kind<TasksListPairs>(list, "dynamic_cast<const TasksListPairs*>(&task_list)"))
            return objs_for_pairs_element(game, *pairs, index, check_completeness);
        break;
    case TaskListType::differences:
        if (auto* differences =
                as_kind<TasksListDifferences>(list, "dynamic_cast<const TasksListDifferences*>(&task_list)"))
            return objs_for_differences_element(game, *differences, check_completeness);
        break;
    case TaskListType::images:
        if (auto* images = as_kind<TasksListImages>(list, "dynamic_cast<const TasksListImages*>(&task_list)"))
            return objs_for_images_element(game, *images, index, check_completeness);
        break;
    case TaskListType::groups:
        if (auto* groups = as_kind<TasksListGroups>(list, "dynamic_cast<const TasksListGroups*>(&task_list)"))
            return objs_for_groups_element(game, *groups, index, check_completeness);
        break;
    default:
        break;
    }
    return {};
}

void take_obj_for_task_element(GameContext& game, TasksList& list, std::uint32_t index)
{
    switch (list.type()) {
    case TaskListType::titles:
        if (auto* titles = as_kind<TasksListTitles>(list, "dynamic_cast<const TasksListTitles*>(&task_list)"))
            take_obj_for_titles_element(game, *titles, index);
        break;
    case TaskListType::images:
        if (auto* images = as_kind<TasksListImages>(list, "dynamic_cast<const TasksListImages*>(&task_list)"))
            take_obj_for_images_element(game, *images, index);
        break;
    default:
        break;
    }
}

BasicStrDup<char> presentation_for_task_element(GameContext& game, TasksList& list, std::uint32_t index)
{
    switch (list.type()) {
    case TaskListType::titles:
        if (auto* titles = as_kind<TasksListTitles>(list, "dynamic_cast<const TasksListTitles*>(&task_list)"))
            return presentation_for_titles_element(game, *titles, index);
        break;
    case TaskListType::pairs:
    case TaskListType::differences:
        (void)report_expectation("M_NOT_IMPLEMENTED");
        break;
    case TaskListType::images:
        if (auto* images = as_kind<TasksListImages>(list, "dynamic_cast<const TasksListImages*>(&task_list)"))
            return presentation_for_images_element(game, *images, index);
        break;
    case TaskListType::groups:
        if (auto* groups = as_kind<TasksListGroups>(list, "dynamic_cast<const TasksListGroups*>(&task_list)"))
            return presentation_for_groups_element(game, *groups, index);
        break;
    default:
        break;
    }
    return {};
}

}  // namespace kovra::game::logic
