#pragma once
// Questions the game rules ask of the level's objects on behalf of a task list: whether an
// object is in a state that may be taken, whether it serves a compound object, and what an
// object's current presentation says. The per-element questions of each list kind build on
// these.

#include "base/text/str_dup.h"
#include "logic/tasks/tasks_list.h"

#include <functional>
#include <memory>
#include <vector>

namespace kovra::game::logic {

class GameContext;
class MaterialObj;
class Obj;
class PresentationData;

// The presentation data registered under the object's current presentation name; empty when
// the object has no game or the level has no such presentation.
[[nodiscard]] std::shared_ptr<PresentationData> presentation_of(MaterialObj& obj);
// The interned title key of that presentation; the empty text when there is none.
[[nodiscard]] BasicStrDup<char> title_key_of(MaterialObj& obj);

// The object's data is of the dynamic kind.
[[nodiscard]] bool is_dynamic_obj(const MaterialObj& obj);

// Calls the function for every material object of the list, in list order.
void for_each_material_obj(const std::vector<std::shared_ptr<Obj>>& objs,
                           const std::function<void(const std::shared_ptr<MaterialObj>&)>& function);

// A compound object counts as complete only once every part of its shown compound presentation
// is installed; any other object is complete.
[[nodiscard]] bool obj_is_complete(MaterialObj& obj);
// The object completes a compound: a click on it installs a part, or it is an item that some
// compound object of the level waits for next.
[[nodiscard]] bool is_compound_part_obj(MaterialObj& obj);

// The per-element questions, answered by the list's kind. A list that is not of the class its
// type names is reported and answered with nothing, as is a type beyond the five kinds.
// The level's material objects that satisfy the element, in list order (taken elements too);
// with check_completeness too few of them for the element is reported.
[[nodiscard]] TasksList::MaterialObjs objs_for_task_element(GameContext& game, TasksList& list, std::uint32_t index,
                                                            bool check_completeness);
// The developer's cheat: takes the first object that may be taken for the element.
void take_obj_for_task_element(GameContext& game, TasksList& list, std::uint32_t index);
// The presentation to picture the element by; empty when there is none.
[[nodiscard]] BasicStrDup<char> presentation_for_task_element(GameContext& game, TasksList& list, std::uint32_t index);

}  // namespace kovra::game::logic
