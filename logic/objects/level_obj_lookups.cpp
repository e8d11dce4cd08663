/*
 * Walks or queries the level's objects for needs that several kinds of objects share. Entries of
 * the list that are not material objects are skipped by a cast.
 */
#include "logic/objects/level_obj_lookups.h"

#include "base/text/str_dup.h"
#include "logic/geometry/position.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"

namespace kovra::game::logic {

std::shared_ptr<MaterialObj> find_material_obj_by_name(const ObjContext& game, const std::string& name)
{
    return game.material_obj(BasicStrDup<char>(name));
}

void raise_levels_above(ObjContext& game, std::uint32_t level)
{
    for (const std::shared_ptr<Obj>& obj : game.objects()) {
        auto* material = dynamic_cast<MaterialObj*>(obj.get());
        if (!material)
            continue;
        // With level 4, positions at 3, 4, 5 and 6 end at 3, 4, 6 and 7: level 5 becomes free and
        // the drawing order is kept. The visitor passes references, so the change reaches the
        // object's stored positions.
        material->for_each_position([level](Position& position) {
            if (position.level() > level)
                position.set_level(position.level() + 1);
        });
    }
}

bool twin_exists(const std::vector<std::shared_ptr<Obj>>& objs, std::uint32_t window, const Position& position,
                 const std::string& name)
{
    for (const auto& obj : objs) {
        // The window comes from the separate argument; the window inside the given position is not
        // compared.
        const auto* material = dynamic_cast<const MaterialObj*>(obj.get());
        if (material && material->name.str() == name && material->position.window() == window &&
            material->position.plane() == position.plane() && material->position.point() == position.point())
            return true;
    }
    return false;
}

}  // namespace kovra::game::logic
