#pragma once
// Questions asked of a material object of the level: whether it is in a state that may be
// taken, whether it serves a compound object, and what its current presentation says. The
// task lists' per-element questions build on these.

#include "base/text/str_dup.h"

#include <functional>
#include <memory>
#include <vector>

namespace kovra::game::logic {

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

}  // namespace kovra::game::logic
