/*
 * Turns an element index into a presentation name and answers from the objects that show it.
 * item_name holds the bounds check for all three queries, each of which passes its own report
 * text. The list is only read; the one action on the level is the take, which goes through the
 * game.
 */
#include "logic/tasks/tasks_list_images_queries.h"

#include "base/log/report.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_images.h"

#include <string>

namespace kovra::game::logic {

namespace {

// The element's presentation name; false (reported with the text) for an index beyond the items.
bool item_name(const TasksListImages& list, std::uint32_t element_index, const char* report, BasicStrDup<char>& name)
{
    if (element_index >= list.items().size()) {
        (void)report_expectation(report);
        return false;
    }
    name = list.items()[element_index].name;
    return true;
}

}  // namespace

TasksList::MaterialObjs objs_for_images_element(ObjContext& game, const TasksListImages& list, std::uint32_t element_index,
                                                bool check_completeness)
{
    TasksList::MaterialObjs res;
    BasicStrDup<char> name;
    if (!item_name(list, element_index, "element_index < tasks_list.items().size()", name))
        return res;
    for_each_material_obj(game.objects(), [&](const std::shared_ptr<MaterialObj>& obj) {
        // Unlike the take below, this does not ask whether the object is complete.
        if (obj->presentation_curr_name() == name)
            res.push_back(obj);
    });
    // One object is enough, as an element of this list stands for a single find.
    if (check_completeness && res.empty())
        (void)report_expectation("!check_completeness || res.size() >= 1");
    return res;
}

void take_obj_for_images_element(ObjContext& game, const TasksListImages& list, std::uint32_t element_index)
{
    BasicStrDup<char> name;
    if (!item_name(list, element_index, "task_element_index < items.size()", name))
        return;
    // A copy: taking posts actions whose listeners may change the object list.
    const ObjContext::Objs objs = game.objects();
    // Shares ownership, so the object stays alive during the take even if the game drops it from
    // its list.
    std::shared_ptr<MaterialObj> found;
    for_each_material_obj(objs, [&](const std::shared_ptr<MaterialObj>& obj) {
        // The callback cannot end the walk, so the test of found keeps the first match; it also
        // spares the later objects the other two tests.
        if (!found && obj->presentation_curr_name() == name && obj_is_complete(*obj))
            found = obj;
    });
    if (!found) {
        const std::string text = "Не найден объект в необходимом состоянии с presentation_name = " + name.str();
        (void)report_expectation(text.c_str());
        return;
    }
    // The element is not marked here, the list being const; the call hands the object to the game.
    game.take(*found);
}

BasicStrDup<char> presentation_for_images_element(ObjContext&, const TasksListImages& list, std::uint32_t element_index)
{
    BasicStrDup<char> name;
    (void)item_name(list, element_index, "task_element_index < items.size()", name);
    // After a failed lookup the name is still as constructed above, which is the empty answer.
    return name;
}

}  // namespace kovra::game::logic
