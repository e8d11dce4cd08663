/*
 * Builds level objects from their descriptions in two steps: choose and construct the class, then
 * fill it in and hand it to the game. Material objects get their class from the object data found
 * by name, while dynamic objects are built directly from their own description. Both paths add the
 * object last, so that it is attached with its settings in place.
 */
#include "logic/objects/obj_creation.h"

#include "base/log/report.h"
#include "logic/objects/animated_obj.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/obj_context.h"
#include "logic/objects/obj_creation_data.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/animated_obj_data.h"
#include "logic/objects_data/compound_obj_data.h"
#include "logic/objects_data/dyn_obj_info.h"
#include "logic/objects_data/objs_data_manager.h"

namespace kovra::game::logic {

namespace {

// A new object of the data's kind, given its kind's part of the data; empty for a kind that is
// not made from a creation record.
std::shared_ptr<MaterialObj> new_obj_of_kind(const ObjData& data)
{
    // Static data is told by its kind field, the other two by the class of the data object, whose
    // extra fields they need.
    if (data.kind == ObjData::static_kind)
        return std::make_shared<StaticObj>();
    if (const auto* animated = dynamic_cast<const AnimatedObjData*>(&data)) {
        auto obj = std::make_shared<AnimatedObj>();
        obj->set_animation(animated->animated_states);
        return obj;
    }
    if (const auto* compound = dynamic_cast<const CompoundObjData*>(&data)) {
        auto obj = std::make_shared<CompoundObj>();
        obj->set_data(*compound);
        return obj;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<MaterialObj> create_material_obj(ObjContext& game, const ObjCreationData& data)
{
    const std::shared_ptr<ObjsDataManager>& manager = game.objs_data_manager();
    // A game without a data manager is handled like an unknown name: reported, with nothing
    // created.
    const std::shared_ptr<ObjData> obj_data = manager ? manager->obj_data(data.obj_name) : nullptr;
    if (!KOVRA_EXPECT(obj_data))
        return nullptr;
    std::shared_ptr<MaterialObj> obj = new_obj_of_kind(*obj_data);
    if (!obj) {
        // Dynamic data is a known kind that is not built here, so it returns empty without a
        // report.
        if (obj_data->kind != ObjData::dynamic_kind)
            report_expectation("kind");
        return nullptr;
    }
    obj->set_name(obj_data->name);
    obj->set_position(data.first_position());
    obj->set_shadow(data.shadow_name, data.shadow_shift);
    obj->set_lit(data.lit);
    obj->set_creation_data(data);
    // The owner is looked up in the game by id at this moment, so the parent has to be there
    // before its children are created.
    if (!data.parent_id.empty())
        obj->set_owner(dyn_obj(game, data.parent_id), data.positions);
    game.add_obj(obj);
    return obj;
}

std::shared_ptr<DynamicObj> create_dyn_obj(ObjContext& game, const DynObjInfo& info)
{
    auto obj = std::make_shared<DynamicObj>();
    obj->set_name(info.name);
    obj->set_id(info.id);
    obj->set_states(info.states);
    // The key name of an unlocked description is not passed on.
    if (info.locked)
        obj->set_key_name(info.key_name);
    // One text without the other sets no mini-game.
    if (!info.mini_game_type.empty() && !info.mini_game_id.empty())
        obj->set_mini_game(info.mini_game_type, info.mini_game_id);
    game.add_obj(obj);
    return obj;
}

}  // namespace kovra::game::logic
