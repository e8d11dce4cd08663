// The level editor's construction, frame step, editor mode, left press and the commands of its
// keys (undo, redo, paste, the everpresent reset), and opening another level.

#include "gui/level_editor/editor_interface.h"

#include "base/report.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/moveable_point.h"

namespace kovra::game::gui {

EditorInterface::EditorInterface(GameDesktop* desktop)
    : corvel::Control(desktop, "menu/editor-interface"), m_revisions(std::make_unique<Revisions>()),
      m_desktop(desktop), m_it_sel_place(m_places.places().end())
{
}

EditorInterface::~EditorInterface() = default;

void EditorInterface::update(float seconds) { corvel::Control::update(seconds); }

void EditorInterface::on_editor_mode_entered() {}
void EditorInterface::on_select_press() {}
void EditorInterface::paste_drawing_params() {}
void EditorInterface::undo() {}
void EditorInterface::redo() {}
void EditorInterface::set_obj_everpresent_for_all(bool value) { (void)value; }
void EditorInterface::reselect_place() {}
void EditorInterface::reload_places() {}
void EditorInterface::open_selected_level() {}
void EditorInterface::select_place_by_id() {}

bool EditorInterface::obj_image_rect(const std::string& obj_name, std::array<float, 4>& rect) const
{
    (void)obj_name;
    (void)rect;
    return false;
}

math::Vector2f EditorInterface::image_offset(const logic::Place& place) const
{
    (void)place;
    return {};
}

void EditorInterface::apply_params()
{
    if (KOVRA_EXPECT(m_callbacks.editor_apply_params))
        m_callbacks.editor_apply_params();
}

logic::Place* EditorInterface::selected_place()
{
    return m_it_sel_place == m_places.places().end() ? nullptr : &*m_it_sel_place;
}

const logic::Place* EditorInterface::first_selected_place() const
{
    return m_it_sel_place == m_places.places().end() ? nullptr : &*m_it_sel_place;
}

void EditorInterface::bind_states_to_places() {}

void EditorInterface::grab_texture_handle(logic::Place& place, math::Point2f mouse, math::Point2f absolute)
{
    (void)place;
    (void)mouse;
    (void)absolute;
}

void EditorInterface::step_history(bool back) { (void)back; }

}  // namespace kovra::game::gui
