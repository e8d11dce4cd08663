/*
 * Dispatches questions about one task element on the list's type word and forwards each to the
 * function of the concrete kind. The type alone does not prove the class, so as_kind checks it
 * before the list is handed on as that class. A failed check leaves the switch and ends in the
 * same empty answer as an unknown type. Nothing is stored here; the answers come from the list and
 * the game context passed in.
 */
#include "logic/tasks/task_element_queries.h"

#include "base/log/report.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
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

namespace {

// The list as the class its type names; null (and the check reported) when it is another.
template <class Kind>
Kind* as_kind(TasksList& list, const char* check)
{
    // Type word and class can disagree, because TasksList::load_base casts whatever number the
    // record holds into the type. The dynamic_cast therefore decides, and a mismatch gives null
    // instead of a reference to the wrong class.
    auto* kind = dynamic_cast<Kind*>(&list);
    if (!kind)
        (void)report_expectation(check);
    return kind;
}

}  // namespace

TasksList::MaterialObjs objs_for_task_element(ObjContext& game, TasksList& list, std::uint32_t index, bool check_completeness)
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
        // The index is not passed on: a differences list reports no element other than 0 from
        // take_element and matching_elements.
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
    // The enum has a fixed underlying type, so a stored number such as 7 survives the cast in
    // load_base and arrives here. It yields the empty result without a report.
    default:
        break;
    }
    return {};
}

void take_obj_for_task_element(ObjContext& game, TasksList& list, std::uint32_t index)
{
    // For pairs, differences and groups the call does nothing and reports nothing, since they
    // share the default branch with unknown types.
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

BasicStrDup<char> presentation_for_task_element(ObjContext& game, TasksList& list, std::uint32_t index)
{
    switch (list.type()) {
    case TaskListType::titles:
        if (auto* titles = as_kind<TasksListTitles>(list, "dynamic_cast<const TasksListTitles*>(&task_list)"))
            return presentation_for_titles_element(game, *titles, index);
        break;
    // These two kinds have no picture for an element, so asking for one is reported before the
    // empty answer, whereas an unknown type below stays silent.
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
    // Reached after a class mismatch, the report above or an unknown type; the empty string is the
    // caller's sign that there is nothing to picture.
    return {};
}

}  // namespace kovra::game::logic
