#pragma once
// What the level's objects answer for one element of a pairs task list: which objects can
// make its pairs.

#include "logic/tasks/tasks_list.h"

#include <cstdint>

namespace kovra::game::logic {

class ObjContext;
class MaterialObj;
class TasksListPairs;

// Mode titles: the material objects of the level, in list order, whose presentation's title key
// is variant element_index (an index beyond the variants is reported and answers nothing);
// with check_completeness fewer than two are reported. Mode num: every object, once, that makes
// a pair with some other object of the level (both takeable now for the list, neither dynamic,
// both presentations takeable, is_pair); with check_completeness fewer than two per pair left
// are reported. Another mode: nothing.
[[nodiscard]] TasksList::MaterialObjs objs_for_pairs_element(ObjContext& game, TasksListPairs& tasks_list,
                                                             std::uint32_t element_index, bool check_completeness);

// Two different objects the player could take one after the other as a pair now: both have
// presentation data, neither is dynamic, both presentations are takeable, the list takes both
// and counts their presentations as a pair.
[[nodiscard]] bool is_pair(MaterialObj* a, MaterialObj* b, TasksListPairs& list);

}  // namespace kovra::game::logic
