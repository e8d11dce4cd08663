#pragma once
// What the level's objects answer for one element of a pairs task list: which objects can
// make its pairs.

#include "logic/tasks/tasks_list.h"

#include <cstdint>

namespace kovra::game::logic {

class GameContext;
class TasksListPairs;

// Mode titles: the material objects of the level, in list order, whose presentation's title key
// is variant element_index (an index beyond the variants is reported and answers nothing);
// with check_completeness fewer than two are reported. Mode num: every object, once, that makes
// a pair with some other object of the level (both takeable now for the list, neither dynamic,
// both presentations takeable, is_pair); with check_completeness fewer than two per pair left
// are reported. Another mode: nothing.
[[nodiscard]] TasksList::MaterialObjs objs_for_pairs_element(GameContext& game, TasksListPairs& tasks_list,
                                                             std::uint32_t element_index, bool check_completeness);

}  // namespace kovra::game::logic
