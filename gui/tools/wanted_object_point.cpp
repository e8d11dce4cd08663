/*
 * Finds a point where a click would land on an object the task list accepts. Takeable objects are
 * gathered from the game, and each one's shape is sampled on a coarse grid until a sample is found
 * that lies on the screen and has that object on top. The first such sample ends the search, so
 * the order of the candidates decides which object is returned.
 */
#include "gui/tools/wanted_object_point.h"

#include "gui/desktop/game_desktop.h"
#include "gui/view/obj_renderer.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/objects/material_obj.h"
#include "logic/tasks/tasks_list.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kovra::game::gui::demo {

std::optional<WantedObjectPoint> wanted_object_point(GameDesktop& desktop, int width, int height,
                                                     const logic::MaterialObj* tried_last)
{
    logic::Game* game = desktop.game();
    if (!game || !game->tasks_list())
        return std::nullopt;
    std::vector<std::shared_ptr<logic::MaterialObj>> wanted;
    for (const auto& obj : game->objects())
        if (auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj);
            material && game->tasks_list()->is_takeable(*material))
            wanted.push_back(material);
    // The partition is stable, so the others keep the game's order. The pointer is only compared,
    // never dereferenced; null moves nothing.
    std::stable_partition(wanted.begin(), wanted.end(),
                          [&](const auto& material) { return material.get() != tried_last; });
    for (const auto& material : wanted) {
        auto renderer = std::dynamic_pointer_cast<ObjRenderer>(desktop.renderer_obj(*material));
        const auto shape = renderer ? renderer->shape() : nullptr;
        if (!shape)
            continue;
        const math::Rect2f box = shape->bounding_box();
        // A box from 10 to 20 is probed at 11, 14 and 17, so an object that shows only between
        // samples is not found.
        for (float y = box.top() + 1.0f; y < box.bottom(); y += 3.0f)
            for (float x = box.left() + 1.0f; x < box.right(); x += 3.0f) {
                if (x < 0 || y < 0 || x >= static_cast<float>(width) || y >= static_cast<float>(height))
                    continue;
                const math::Point2f p{x, y};
                if (!shape->contains(p))
                    continue;
                // An expired result locks to null and cannot equal the candidate.
                const auto top = game->hash_rangers_map()
                                     .top_obj_at_point(game->windows(), game->planes(), game->objs_data_manager().get(), p)
                                     .lock();
                if (top == material)
                    return WantedObjectPoint{p, material.get()};
            }
    }
    return std::nullopt;
}

}  // namespace kovra::game::gui::demo
