#include "gui/level_editor/moveable_point.h"

namespace kovra::game::gui {

void MoveablePoint::drag_to(math::Point2f mouse)
{
    (void)mouse;
}

void MoveablePoint::grab(math::Point2f handle, math::Point2f mouse)
{
    m_grab_offset = mouse - handle;
    m_last_mouse = mouse;
}

MoveablePoint_Place::MoveablePoint_Place(logic::Game* game, logic::Place* place, math::Point2f mouse)
    : m_game(game), m_place(place)
{
    (void)mouse;
}

void MoveablePoint_Place::reserved_op(int argument)
{
    (void)argument;
}

void MoveablePoint_Place::move_to(math::Point2f target, math::Vector2f delta)
{
    (void)target;
    (void)delta;
}

MoveablePoint_TextureCorner::MoveablePoint_TextureCorner(logic::Game* game, logic::Place* place, std::uint32_t index,
                                                         math::Point2f mouse)
    : m_game(game), m_place(place), m_index(index)
{
    (void)mouse;
}

void MoveablePoint_TextureCorner::reserved_op(int argument)
{
    (void)argument;
}

void MoveablePoint_TextureCorner::move_to(math::Point2f target, math::Vector2f delta)
{
    (void)target;
    (void)delta;
}

}  // namespace kovra::game::gui
