#include "logic/objects/level_obj_lookups.h"

#include "base/text/str_dup.h"
#include "logic/game/game_context.h"
#include "logic/objects/material_obj.h"
#include "logic/geometry/position.h"

namespace kovra::game::logic {

std::shared_ptr<MaterialObj> find_material_obj_by_name(const GameContext& game, const std::string& name)
{
    return game.material_obj(BasicStrDup<char>(name));
}

void raise_levels_above(GameContext& game, std::uint32_t level)
{
    for (const std::shared_ptr<Obj>& obj : game.objects()) {
        auto* material = dynamic_cast<MaterialObj*>(obj.get());
        if (!material)
            continue;
        material->for_each_position([level](Position& position) {
            if (position.level() > level)
                position.set_level(position.level() + 1);
        });
    }
}

}  // namespace kovra::game::logic
