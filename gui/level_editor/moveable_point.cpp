/*
 * Turns mouse movement into changes of a place's point or of its texture quad. A handle's
 * constructor calls grab() to record where it was pressed, and each drag_to() then gives move_to()
 * both a target and the movement since the last step. The place handle uses the target, the
 * texture handle the movement. Both look up the current position again at every step and hold
 * plain pointers, so the game and the place must outlive the drag.
 */
#include "gui/level_editor/moveable_point.h"

#include "base/log/report.h"
#include "gui/view/level_positions.h"
#include "logic/game/game.h"
#include "logic/geometry/drawing_quad.h"
#include "logic/objects/place.h"

#include <cmath>
#include <cstdlib>

namespace kovra::game::gui {

namespace {

// A corner drag picks its edge once the mouse has moved about a pixel along one of them.
constexpr float corner_edge_choice_threshold = 0.97f;

math::Vector2f unit_from_to(math::Point2f from, math::Point2f to) { return (to - from).normalized(); }

}  // namespace

logic::Position* place_current_position(const logic::Game* game, logic::Place& place)
{
    auto& positions = place.positions();
    if (positions.empty())
        return nullptr;
    std::size_t index = 0;
    if (!place.parent_id().empty())
        index = parent_state_lookup(game)(place.parent_id()).value_or(0);
    // An index past the end falls back to the first position: a parent in state 2 with only two
    // positions stored gives position 0.
    return &positions[index < positions.size() ? index : 0];
}

bool position_on_plane(const logic::Position& position, std::uint32_t plane)
{
    // The sign is tested before the cast, since -1 would turn into the largest unsigned value.
    return position.plane() >= 0 && static_cast<std::uint32_t>(position.plane()) == plane;
}

void MoveablePoint::drag_to(math::Point2f mouse)
{
    // Keeps the handle from jumping to the pointer: a handle at (100, 100) pressed at (103, 98)
    // has offset (3, -2), so a mouse at (113, 98) gives target (110, 100).
    const math::Point2f target = mouse - m_grab_offset;
    const math::Vector2f delta = mouse - m_last_mouse;
    move_to(target, delta);
    m_last_mouse = mouse;
}

void MoveablePoint::grab(math::Point2f handle, math::Point2f mouse)
{
    m_grab_offset = mouse - handle;
    m_last_mouse = mouse;
}

MoveablePoint_Place::MoveablePoint_Place(logic::Game* game, logic::Place* place, math::Point2f mouse)
    : m_game(game), m_place(place)
{
    const logic::Position* position = m_place ? place_current_position(m_game, *m_place) : nullptr;
    grab(position && m_game ? absolute_position(*m_game, *position) : mouse, mouse);
}

void MoveablePoint_Place::move_to(math::Point2f target, math::Vector2f delta)
{
    (void)delta;  // the point follows the target; only the current state's position moves
    logic::Position* position = m_place ? place_current_position(m_game, *m_place) : nullptr;
    if (!position || !m_game)
        return;
    // The target is a level point, while the position stores its point in the coordinates of its
    // own window and plane.
    position->set_point(plane_local_position(*m_game, position->window(), position->plane(), target));
}

MoveablePoint_TextureCorner::MoveablePoint_TextureCorner(logic::Game* game, logic::Place* place, std::uint32_t index,
                                                         math::Point2f mouse)
    : m_game(game), m_place(place), m_index(index < 8 ? index : 0)
{
    const logic::Position* position = m_place ? place_current_position(m_game, *m_place) : nullptr;
    if (!position || !m_game) {
        grab(mouse, mouse);
        return;
    }
    const logic::PositionDrawingParams& block = position->drawing_params(0);
    const int k = static_cast<int>(m_index % 4);
    math::Point2f point = block.corner(k);
    // Index 5, for example, gives k = 1 and the middle between corners 1 and 2.
    if (m_index >= 4) {
        const math::Point2f next = block.corner((k + 1) % 4);
        point = {(point.x() + next.x()) * 0.5f, (point.y() + next.y()) * 0.5f};
    }
    grab(absolute_position(*m_game, *position) + math::Vector2f(point.x(), point.y()), mouse);
}

void MoveablePoint_TextureCorner::move_to(math::Point2f target, math::Vector2f delta)
{
    (void)target;  // corners follow the mouse's movement along the quad's edges
    logic::Position* position = m_place ? place_current_position(m_game, *m_place) : nullptr;
    if (!position)
        return;
    logic::PositionDrawingParams& block = position->drawing_params(0);
    if (m_index >= 4) {
        const int edge = static_cast<int>(m_index - 4);
        const math::Line2f line = logic::edge_line(block.corners, edge);
        const float d = math::dot(delta, line.direction().normalized());
        logic::shift_edge(block, edge, d);
        return;
    }
    const int i = static_cast<int>(m_index);
    if (m_neighbour < 0) {
        const int prev = (i + 3) % 4;
        const int next = (i + 1) % 4;
        const float a = std::abs(math::dot(delta, unit_from_to(block.corner(prev), block.corner(i))));
        const float b = std::abs(math::dot(delta, unit_from_to(block.corner(next), block.corner(i))));
        // The values are compared squared: 0.9 pixels along an edge gives 0.81 and chooses
        // nothing, 1 pixel passes.
        if (a * a < corner_edge_choice_threshold && b * b < corner_edge_choice_threshold)
            return;
        // The edge with the larger movement wins, and a tie goes to the next corner. The choice
        // holds for the rest of this handle's life, so the drag does not switch edges.
        m_neighbour = b < a ? prev : next;
    }
    // Positive means away from the neighbour: with the neighbour at (0, 0), the corner at (40, 0)
    // and a movement of (3, 1), d is 3.
    const float d = math::dot(delta, unit_from_to(block.corner(m_neighbour), block.corner(i)));
    logic::stretch_edge(block, logic::edge_between(i, m_neighbour), d);
}

}  // namespace kovra::game::gui
