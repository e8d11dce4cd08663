/*
 * Converts points between an object's plane and the screen, and gives position code a way to ask
 * for a parent object's state. Going out, the plane's transform runs before the window's; coming
 * back they are undone in the opposite order, so one conversion reverses the other.
 */
#include "gui/view/level_positions.h"

#include "logic/game/game.h"
#include "logic/geometry/position.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"

namespace kovra::game::gui {

math::Point2<float> absolute_position(const logic::Game& game, std::uint32_t window, std::int32_t plane,
                                      math::Point2<float> point)
{
    if (const logic::Plane* p = logic::plane_by_index(game.planes(), static_cast<std::uint32_t>(plane)))
        point = p->to_global(point);
    // The window works on the point the plane has already moved, so these two steps can't be
    // swapped.
    if (window < game.windows().size())
        point = game.windows()[window].to_global(point);
    return point;
}

math::Point2<float> absolute_position(const logic::Game& game, const logic::Position& position)
{
    return absolute_position(game, position.window(), position.plane(), position.point());
}

math::Point2<float> plane_local_position(const logic::Game& game, std::uint32_t window, std::int32_t plane,
                                         math::Point2<float> point)
{
    if (window < game.windows().size())
        point = game.windows()[window].to_local(point);
    if (const logic::Plane* p = logic::plane_by_index(game.planes(), static_cast<std::uint32_t>(plane)))
        point = p->to_local(point);
    return point;
}

logic::DynObjStateLookup parent_state_lookup(const logic::Game* game)
{
    // The lambda holds the raw game pointer, so it must not be called once that game is gone.
    return [game](const std::string& id) -> std::optional<std::size_t> {
        if (!game)
            return std::nullopt;
        const auto parent = logic::dyn_obj(*game, id);
        if (!parent)
            return std::nullopt;
        return parent->current_state_index();
    };
}

}  // namespace kovra::game::gui
