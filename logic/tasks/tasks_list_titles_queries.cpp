/*
 * Answers questions about one element of a titles task list by scanning the level's objects: which
 * objects carry its title key, which one to take, which presentation to show. Each function copies
 * the list's titles first and checks the index against them, since the key is looked up by that
 * index. The scans run through for_each_material_obj with callbacks that return nothing, so a
 * search for the first match remembers its find and ignores later objects.
 */
#include "logic/tasks/tasks_list_titles_queries.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_titles.h"

#include <string>

namespace kovra::game::logic {

TasksList::MaterialObjs objs_for_titles_element(ObjContext& game, const TasksListTitles& list, std::uint32_t index,
                                                bool check_completeness)
{
    TasksList::MaterialObjs result;
    const std::vector<std::string> titles = list.titles();
    if (index >= titles.size()) {
        (void)report_expectation("element_index < tasks_list.titles().size()");
        return result;
    }
    for_each_material_obj(game.objects(), [&](const std::shared_ptr<MaterialObj>& obj) {
        if (title_key_of(*obj).str() == titles[index])
            result.push_back(obj);
    });
    if (check_completeness && result.empty())
        (void)report_expectation("!check_completeness || res.size() >= 1");
    return result;
}

// An index beyond the titles ends quietly here, whereas the two other queries report it.
void take_obj_for_titles_element(ObjContext& game, const TasksListTitles& list, std::uint32_t index)
{
    const std::vector<std::string> titles = list.titles();
    if (index >= titles.size())
        return;
    std::shared_ptr<MaterialObj> found;
    for_each_material_obj(game.objects(), [&](const std::shared_ptr<MaterialObj>& obj) {
        // Testing found first keeps the earliest match. A matching but incomplete object is passed
        // over, so a later complete one can still be taken.
        if (!found && title_key_of(*obj).str() == titles[index] && obj_is_complete(*obj))
            found = obj;
    });
    if (!found) {
        error_log << "EXPECT: Не найден объект в необходимом состоянии с title_key = " << titles[index] << std::endl;
        return;
    }
    game.take(*found);
}

BasicStrDup<char> presentation_for_titles_element(ObjContext& game, const TasksListTitles& list, std::uint32_t index)
{
    const std::vector<std::string> titles = list.titles();
    if (index >= titles.size()) {
        (void)report_expectation("task_element_index < tasks_list.titles().size()");
        return {};
    }
    if (!game.objs_data_manager())
        return {};
    BasicStrDup<char> result;
    for_each_material_obj(game.objects(), [&](const std::shared_ptr<MaterialObj>& obj) {
        // An object without data, or whose data gives an empty name, leaves result empty, and the
        // next object gets its chance.
        if (!result.empty())
            return;
        if (const auto data = obj->obj_data())
            result = presentation_name_with_title_key(*game.objs_data_manager(), *data, titles[index]);
    });
    return result;
}

}  // namespace kovra::game::logic
