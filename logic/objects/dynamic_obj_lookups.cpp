/*
 * Answers questions about dynamic objects by walking the game's object list on each call, so
 * nothing is cached here and the cost grows with the list. The necessary-action lookup passes the
 * game's id on to dyn_obj, while the cursor question goes to the hit map instead of the list.
 */
#include "logic/objects/dynamic_obj_lookups.h"

#include "logic/objects/dynamic_obj.h"
#include "logic/objects/hit_map.h"
#include "logic/objects/obj_context.h"

namespace kovra::game::logic {

std::shared_ptr<DynamicObj> dyn_obj(const ObjContext& game, const std::string& id)
{
    for (const std::shared_ptr<Obj>& obj : game.objects())
        if (auto dynamic = std::dynamic_pointer_cast<DynamicObj>(obj); dynamic && dynamic->id() == id)
            return dynamic;
    return {};
}

std::shared_ptr<DynamicObj> necessary_action_dyn_obj(const ObjContext& game)
{
    const std::string id = game.necessary_action_dyn_obj_id();
    // Stopping here keeps an empty id from matching an object whose own id is empty.
    if (id.empty())
        return {};
    return dyn_obj(game, id);
}

std::vector<std::weak_ptr<MaterialObj>> objs_on_dyn_obj(const ObjContext& game, const std::string& id)
{
    std::vector<std::weak_ptr<MaterialObj>> found;
    for (const std::shared_ptr<Obj>& obj : game.objects()) {
        auto material = std::dynamic_pointer_cast<MaterialObj>(obj);
        if (!material)
            continue;
        if (const std::shared_ptr<DynamicObj> owner = material->owner().lock(); owner && owner->id() == id)
            found.push_back(material);
    }
    return found;
}

bool is_top_obj_under_cursor(const ObjContext& game, const MaterialObj& obj)
{
    // The first entry still alive settles the answer; expired ones ahead of it are skipped. The
    // query takes in near objects too, so an object can be on top without its pixels being under
    // the cursor.
    for (const std::weak_ptr<MaterialObj>& found : game.hash_rangers_map().objs_at_point(game.windows(), game.planes(), game.objs_data_manager().get(),
                                                                                      game.cursor_position()))
        if (const std::shared_ptr<MaterialObj> live = found.lock())
            return live.get() == &obj;
    return false;
}

}  // namespace kovra::game::logic
