#pragma once
// Questions about the dynamic objects of a running level that the objects themselves, the game
// and the level marking ask: which dynamic object has an id, what lies on it, whether an object
// can be reached while a dynamic object is open in the separate window, and whether an object
// is the one the cursor points at.

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class DynamicObj;
class ObjContext;
class MaterialObj;

// The first dynamic object of the game's list with that id; empty when none.
[[nodiscard]] std::shared_ptr<DynamicObj> dyn_obj(const ObjContext& game, const std::string& id);

// The dynamic object named by the task list's necessary action, when that action is present;
// empty otherwise. The game keeps it disabled until the task list is done.
[[nodiscard]] std::shared_ptr<DynamicObj> necessary_action_dyn_obj(const ObjContext& game);

// The material objects whose owner is alive and has that id, in list order.
[[nodiscard]] std::vector<std::weak_ptr<MaterialObj>> objs_on_dyn_obj(const ObjContext& game, const std::string& id);

// The object is the first live one of the hit map's objects at the cursor position.
[[nodiscard]] bool is_top_obj_under_cursor(const ObjContext& game, const MaterialObj& obj);

}  // namespace kovra::game::logic
