#pragma once
// Turns the descriptions of a level into live objects of its game: a creation record into the
// static, animated or compound object it names, a dynamic object's description into a dynamic
// object. Both append the new object to the game and attach it. (Objects of a saved game are
// made by the object stream through the classes' factories instead.)

#include <memory>

namespace kovra::game::logic {

class DynamicObj;
class ObjContext;
class MaterialObj;
class ObjCreationData;
struct DynObjInfo;

// The object of the record's object data, named, placed at the record's first position, with
// its shadow, light and a copy of the record; with a parent id it sits on the game's dynamic
// object of that id (none when there is none) with the record's positions. Empty when the name
// has no object data (reported as "obj_data") or the data is of a kind made elsewhere
// (dynamic) or unknown (reported as "kind").
std::shared_ptr<MaterialObj> create_material_obj(ObjContext& game, const ObjCreationData& data);

// The dynamic object of the description: name, id and states; locked with its key when the
// description is locked, and with its mini-game whenever both mini-game texts are set.
std::shared_ptr<DynamicObj> create_dyn_obj(ObjContext& game, const DynObjInfo& info);

}  // namespace kovra::game::logic
