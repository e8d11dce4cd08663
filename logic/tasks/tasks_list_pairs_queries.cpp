/*
 * Finds the objects of a level that can make pairs for a pairs task list, and decides whether two
 * given objects could be taken as one. The element query gathers the level's material objects and
 * branches on the list's mode: titles compares title keys with one variant, num tests the objects
 * against each other through the free is_pair. That function checks the objects and their
 * presentations first, then leaves the last word to the list's own is_takeable and is_pair. A
 * completeness report does not stop the query; the objects found are returned all the same.
 */
#include "logic/tasks/tasks_list_pairs_queries.h"

#include "base/log/report.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_pairs.h"

#include <algorithm>
#include <string>

namespace kovra::game::logic {

namespace {

void add_once(TasksList::MaterialObjs& objs, const std::shared_ptr<MaterialObj>& obj)
{
    if (std::find(objs.begin(), objs.end(), obj) == objs.end())
        objs.push_back(obj);
}

}  // namespace

TasksList::MaterialObjs objs_for_pairs_element(ObjContext& game, TasksListPairs& tasks_list, std::uint32_t element_index,
                                               bool check_completeness)
{
    TasksList::MaterialObjs res;
    switch (tasks_list.task_mode()) {
    case TasksListPairs::TaskMode::titles: {
        if (element_index >= tasks_list.variants().size()) {
            (void)report_expectation("element_index < tasks_list.titles().size()");
            return res;
        }
        const std::string& title_key = tasks_list.variants()[element_index];
        for_each_material_obj(game.objects(), [&](const std::shared_ptr<MaterialObj>& obj) {
            if (title_key_of(*obj).str() == title_key)
                res.push_back(obj);
        });
        if (check_completeness && res.size() < 2)
            (void)report_expectation("!check_completeness || res.size() >= 2");
        return res;
    }
    case TasksListPairs::TaskMode::num: {
        TasksList::MaterialObjs objs;
        for_each_material_obj(game.objects(), [&](const std::shared_ptr<MaterialObj>& obj) { objs.push_back(obj); });
        // Each object once, however many partners it has: the count below is of objects.
        for (std::size_t a = 0; a < objs.size(); ++a) {
            // Starting at a + 1 tests each couple once and no object with itself. The result
            // follows the pairing, not the list: with the pairs (0, 2) and (1, 3) it is 0, 2, 1,
            // 3.
            for (std::size_t b = a + 1; b < objs.size(); ++b) {
                if (is_pair(objs[a].get(), objs[b].get(), tasks_list)) {
                    add_once(res, objs[a]);
                    add_once(res, objs[b]);
                }
            }
        }
        // Doubling in 64 bits keeps a large num_left from overflowing. With 2 pairs left, three
        // interchangeable objects are reported, since 3 < 4.
        if (check_completeness && static_cast<std::int64_t>(res.size()) < 2 * std::int64_t{tasks_list.num_left()})
            (void)report_expectation("!check_completeness || res.size() >= 2 * tasks_list.num_left()");
        return res;
    }
    }
    return res;
}

bool is_pair(MaterialObj* a, MaterialObj* b, TasksListPairs& list)
{
    // Refusing a == b matters because one object would otherwise match its own title and keys.
    if (!a || !b || a == b)
        return false;
    const auto presentation_a = presentation_of(*a);
    const auto presentation_b = presentation_of(*b);
    if (!presentation_a || !presentation_b)
        return false;
    if (is_dynamic_obj(*a) || is_dynamic_obj(*b))
        return false;
    return presentation_a->takeable && presentation_b->takeable && list.is_takeable(*a) && list.is_takeable(*b) &&
           list.is_pair(*presentation_a, *presentation_b);
}

}  // namespace kovra::game::logic
