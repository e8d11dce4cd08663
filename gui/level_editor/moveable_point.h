#pragma once
// The level editor's drag handles: one moves a place's point, the other reshapes the texture
// quad of its object by a corner or an edge middle. The editor holds the one being dragged and
// calls drag_to every frame with the mouse point.

#include "base/math/point2.h"
#include "base/math/vector2.h"
#include "logic/logic_fwd.h"

#include <cstdint>

namespace kovra::game::gui {

// The stored position of the place's current state: the one of its parent's current state, or
// the first without a parent (or when the parent is missing or the game is null); null for a
// place without positions. Never asks the developer, so it may run every frame.
[[nodiscard]] logic::Position* place_current_position(const logic::Game* game, logic::Place& place);
// The position lies on the plane of that index (a position on no plane lies on none).
[[nodiscard]] bool position_on_plane(const logic::Position& position, std::uint32_t plane);

class MoveablePoint {
public:
    virtual ~MoveablePoint() = default;
    MoveablePoint(const MoveablePoint&) = delete;
    MoveablePoint& operator=(const MoveablePoint&) = delete;

    // The handle point goes to target (a level point); delta is the mouse movement since the
    // last step.
    virtual void move_to(math::Point2f target, math::Vector2f delta) = 0;

    // One drag step to the mouse point.
    void drag_to(math::Point2f mouse);

protected:
    MoveablePoint() = default;
    // The press: the handle point and the mouse point then.
    void grab(math::Point2f handle, math::Point2f mouse);

    math::Vector2f m_grab_offset;  // mouse minus handle point at the press
    math::Point2f m_last_mouse;
};

class MoveablePoint_Place final : public MoveablePoint {
public:
    MoveablePoint_Place(logic::Game* game, logic::Place* place, math::Point2f mouse);
    void move_to(math::Point2f target, math::Vector2f delta) override;

private:
    logic::Game* m_game = nullptr;
    logic::Place* m_place = nullptr;
};

class MoveablePoint_TextureCorner final : public MoveablePoint {
public:
    // index: 0..3 a corner of the first drawing block, 4 + k the middle of edge k.
    MoveablePoint_TextureCorner(logic::Game* game, logic::Place* place, std::uint32_t index, math::Point2f mouse);
    void move_to(math::Point2f target, math::Vector2f delta) override;

private:
    logic::Game* m_game = nullptr;
    logic::Place* m_place = nullptr;
    std::uint32_t m_index = 0;
    std::int32_t m_neighbour = -1;  // the corner whose edge a corner drag stretches; -1 until chosen
};

}  // namespace kovra::game::gui
