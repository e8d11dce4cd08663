// Place selection: the place under the mouse, the planes, the drag handles' presses and
// releases, and the place renderers the editor keeps.

#include "gui/level_editor/editor_interface.h"

#include "gui/level_editor/moveable_point.h"

namespace kovra::game::gui {

EditorInterface::PlaceIt EditorInterface::nearest_place() { return m_places.places().end(); }

EditorInterface::PlaceIt EditorInterface::find_place(std::uint32_t id)
{
    (void)id;
    return m_places.places().end();
}

logic::Place* EditorInterface::place_by_id(std::uint32_t id)
{
    (void)id;
    return nullptr;
}

void EditorInterface::next_plane() {}
void EditorInterface::previous_plane() {}
void EditorInterface::on_select_release() {}

void EditorInterface::set_mode(std::uint32_t mode) { (void)mode; }

void EditorInterface::on_context_press() {}
void EditorInterface::on_context_release() {}
void EditorInterface::create_place_renderers() {}
void EditorInterface::remove_place_renderers() {}
void EditorInterface::clear_selection() {}

std::shared_ptr<PlaceRenderer> EditorInterface::place_renderer(const logic::Place& place) const
{
    (void)place;
    return {};
}

obj_drawer::ObjDrawer* EditorInterface::place_drawer(const logic::Place& place) const
{
    (void)place;
    return nullptr;
}

obj_drawer::ObjDrawer* EditorInterface::dyn_obj_drawer(const logic::DynamicObj* obj) const
{
    (void)obj;
    return nullptr;
}

math::Rect2f EditorInterface::drawer_shape_rect(const obj_drawer::ObjDrawer* drawer) const
{
    (void)drawer;
    return {};
}

math::Rect2f EditorInterface::place_shape_rect(const logic::Place& place) const
{
    (void)place;
    return {};
}

}  // namespace kovra::game::gui
