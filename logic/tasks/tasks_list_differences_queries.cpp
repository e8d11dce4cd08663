/*
 * Collects the level's material objects that is_difference accepts and checks their number against
 * what the list still has to count; the list itself is only read.
 */
#include "logic/tasks/tasks_list_differences_queries.h"

#include "base/log/report.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_differences.h"

namespace kovra::game::logic {

TasksList::MaterialObjs objs_for_differences_element(ObjContext& game, const TasksListDifferences& list, bool check_completeness)
{
    TasksList::MaterialObjs res;
    const ObjContext::Objs& objs = game.objects();
    for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
        (void)KOVRA_EXPECT(game.windows().size() == 2);
        if (is_difference(objs, *obj))
            res.push_back(obj);
    });
    // The size is widened to a signed 64-bit value, so a negative num_left stays below every size
    // instead of turning into a huge unsigned number.
    if (check_completeness && static_cast<std::int64_t>(res.size()) < list.num_left())
        (void)report_expectation("!check_completeness || res.size() >= tasks_list.num_left()");
    return res;
}

}  // namespace kovra::game::logic
