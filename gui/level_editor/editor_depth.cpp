// Depth ordering: a position moves one step up or down among the positions that overlap it on
// screen, on the current plane.

#include "gui/level_editor/editor_interface.h"

namespace kovra::game::gui {

void EditorInterface::for_each_position_in_rect(math::Rect2f rect, const std::function<void(logic::Position&)>& f)
{
    (void)rect;
    (void)f;
}

void EditorInterface::for_each_position_on_plane(const std::function<void(logic::Position&)>& f, std::uint32_t plane)
{
    (void)f;
    (void)plane;
}

void EditorInterface::raise_position(logic::Position& position, math::Rect2f rect)
{
    (void)position;
    (void)rect;
}

void EditorInterface::lower_position(logic::Position& position, math::Rect2f rect)
{
    (void)position;
    (void)rect;
}

void EditorInterface::raise_selected_place() {}
void EditorInterface::lower_selected_place() {}
void EditorInterface::raise_selected_state() {}
void EditorInterface::lower_selected_state() {}

}  // namespace kovra::game::gui
