#pragma once
// The titles list's answers to the per-element questions: the objects carrying an element's
// title key, the take cheat, and the presentation to picture the element by.

#include "base/text/str_dup.h"
#include "logic/tasks/tasks_list.h"

#include <cstdint>

namespace kovra::game::logic {

class ObjContext;
class TasksListTitles;

// The material objects whose presentation carries title i, in list order; with
// check_completeness an element no object carries is reported.
[[nodiscard]] TasksList::MaterialObjs objs_for_titles_element(ObjContext& game, const TasksListTitles& list,
                                                              std::uint32_t index, bool check_completeness);
// Takes the first complete object carrying title i; reports when there is none.
void take_obj_for_titles_element(ObjContext& game, const TasksListTitles& list, std::uint32_t index);
// The first presentation, of the first object whose data has one, that carries title i.
[[nodiscard]] BasicStrDup<char> presentation_for_titles_element(ObjContext& game, const TasksListTitles& list,
                                                                std::uint32_t index);

}  // namespace kovra::game::logic
