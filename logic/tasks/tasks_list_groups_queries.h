#pragma once
// What the level's objects answer for one group of a groups task list: whether a presentation
// carries a group's keys, which objects fill a group, and which presentation pictures it.

#include "base/text/str_dup.h"
#include "logic/tasks/tasks_list.h"

#include <cstdint>

namespace kovra::game::logic {

class ObjContext;
class KeysHolder;
class TasksListGroups;

// The level's presentation of that name carries every one of the keys; a presentation the level
// does not have is reported and carries none.
[[nodiscard]] bool obj_has_group_keys(const ObjContext& game, BasicStrDup<char> presentation_id, const KeysHolder& keys);

// The material objects of the level, in list order, whose current presentation carries every
// key of group element_index, taken or not. Objects without presentation data are reported and
// skipped; with check_completeness, fewer objects than the group's count are reported. An index
// beyond the groups is reported and answers nothing.
[[nodiscard]] TasksList::MaterialObjs objs_for_groups_element(ObjContext& game, TasksListGroups& tasks_list,
                                                              std::uint32_t element_index, bool check_completeness);

// The picture of the group: of the first material object whose data has a presentation with
// every key of the group, that presentation's name; empty when no object has one or the index
// is beyond the groups (reported).
[[nodiscard]] BasicStrDup<char> presentation_for_groups_element(ObjContext& game, TasksListGroups& tasks_list,
                                                                std::uint32_t element_index);

}  // namespace kovra::game::logic
