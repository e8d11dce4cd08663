#pragma once
// The per-element questions the game rules ask of a task list, answered by the list's kind
// from the level's objects.

#include "base/text/str_dup.h"
#include "logic/objects/material_obj_queries.h"
#include "logic/tasks/tasks_list.h"

#include <functional>
#include <memory>
#include <vector>

namespace kovra::game::logic {

class ObjContext;
class MaterialObj;
class Obj;
class PresentationData;

// The per-element questions, answered by the list's kind. A list that is not of the class its
// type names is reported and answered with nothing, as is a type beyond the five kinds.
// The level's material objects that satisfy the element, in list order (taken elements too);
// with check_completeness too few of them for the element is reported.
[[nodiscard]] TasksList::MaterialObjs objs_for_task_element(ObjContext& game, TasksList& list, std::uint32_t index,
                                                            bool check_completeness);
// The developer's cheat: takes the first object that may be taken for the element.
void take_obj_for_task_element(ObjContext& game, TasksList& list, std::uint32_t index);
// The presentation to picture the element by; empty when there is none.
[[nodiscard]] BasicStrDup<char> presentation_for_task_element(ObjContext& game, TasksList& list, std::uint32_t index);

}  // namespace kovra::game::logic
