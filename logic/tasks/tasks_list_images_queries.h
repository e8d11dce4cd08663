#pragma once
// What the level's objects answer for one element of an images list: the objects that show its
// presentation, the developer's take cheat, and the presentation to draw as its picture.

#include "base/text/str_dup.h"
#include "logic/tasks/tasks_list.h"

#include <cstdint>

namespace kovra::game::logic {

class ObjContext;
class TasksListImages;

// The material objects, in list order, whose current presentation is the element's name (taken
// or not). With check_completeness, none at all is reported. An index beyond the items is
// reported and gives none.
[[nodiscard]] TasksList::MaterialObjs objs_for_images_element(ObjContext& game, const TasksListImages& list,
                                                              std::uint32_t element_index, bool check_completeness);
// Takes, through the game, the first complete object that shows the element's presentation;
// reports when there is none.
void take_obj_for_images_element(ObjContext& game, const TasksListImages& list, std::uint32_t element_index);
// The element's presentation name; empty (and reported) for an index beyond the items.
[[nodiscard]] BasicStrDup<char> presentation_for_images_element(ObjContext& game, const TasksListImages& list,
                                                                std::uint32_t element_index);

}  // namespace kovra::game::logic
