#pragma once
// What the level's objects answer for the element of a differences list: the objects that
// are differences.

#include "logic/tasks/tasks_list.h"

namespace kovra::game::logic {

class ObjContext;
class TasksListDifferences;

// The differences among the game's material objects, in list order. Every object visited in a
// game without exactly two windows is reported; with check_completeness, fewer differences
// than the list still needs are reported.
[[nodiscard]] TasksList::MaterialObjs objs_for_differences_element(ObjContext& game, const TasksListDifferences& list,
                                                                   bool check_completeness);

}  // namespace kovra::game::logic
