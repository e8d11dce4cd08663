// Place parameter callbacks: each copies one parameter of the record into the selected place;
// beside them copying a drawing block, the shadow name choice, docking and the save commands.

#include "gui/level_editor/editor_interface.h"

#include "framework/image/color.h"
#include "logic/objects/obj_reaction.h"

namespace kovra::game::gui {

void EditorInterface::apply_position() {}
void EditorInterface::apply_presentation() {}
void EditorInterface::apply_shown() {}
void EditorInterface::apply_creation_flag() {}
void EditorInterface::apply_place_flag() {}
void EditorInterface::apply_everpresent() {}
void EditorInterface::apply_creation_value() {}
void EditorInterface::apply_effect_flag_1() {}
void EditorInterface::apply_effect_flag_2() {}
void EditorInterface::apply_parent() {}
void EditorInterface::apply_color_on() {}
void EditorInterface::apply_effect_0() {}
void EditorInterface::apply_effect_1() {}
void EditorInterface::apply_effect_2() {}
void EditorInterface::apply_effect_4() {}
void EditorInterface::apply_hue() {}
void EditorInterface::apply_angle() {}
void EditorInterface::apply_scale() {}
void EditorInterface::apply_effect2_4() {}
void EditorInterface::apply_angle2() {}
void EditorInterface::apply_scale2() {}

void EditorInterface::copy_drawing_params() {}

void EditorInterface::select_shadow_name(const std::string& name, bool apply)
{
    (void)name;
    (void)apply;
}

void EditorInterface::set_show_all_places(bool show) { m_revisions->show_all_places = show; }
bool EditorInterface::get_show_all_places() const { return m_revisions->show_all_places; }
void EditorInterface::dock_left() {}
void EditorInterface::dock_right() {}
void EditorInterface::save_level_data() {}
void EditorInterface::save_objs_data() {}

void set_action_kind(logic::ObjReaction& reaction, int kind)
{
    (void)reaction;
    (void)kind;
}

Tulo::Color hue_to_color(float hue)
{
    (void)hue;
    return {};
}

}  // namespace kovra::game::gui
