// Adding objects from images and animations, and the place commands of the object side: the
// object and the shadow of the selected place, deleting it, re-reading the object definitions,
// and binding the callbacks record.

#include "gui/level_editor/editor_interface.h"

#include "gui/level_editor/objects_from_images.h"
#include "logic/objects_data/obj_data.h"

namespace kovra::game::gui {

void EditorInterface::add_objs_from_images(const std::vector<std::string>& paths) { (void)paths; }
void EditorInterface::add_obj_from_animation_3d(const std::vector<std::string>& paths) { (void)paths; }
void EditorInterface::save_files(lib::objs_from_images::ObjsFromImages& result) { (void)result; }

EditorInterface::PlaceIt EditorInterface::add_place(const logic::Place& place)
{
    m_places.places().push_back(place);
    return std::prev(m_places.places().end());
}

void EditorInterface::set_selected_place_obj() {}
void EditorInterface::set_selected_place_shadow() {}
void EditorInterface::delete_selected_place() {}
void EditorInterface::reload_objs_data() {}

std::shared_ptr<logic::ObjData> EditorInterface::obj_data(const std::string& name) const
{
    (void)name;
    return {};
}

std::shared_ptr<logic::PresentationData> EditorInterface::presentation_data(const std::string& name) const
{
    (void)name;
    return {};
}

EditorCallbacks* EditorInterface::init_callbacks()
{
    m_callbacks.level_objs_selection = -1;
    m_callbacks.selected_place_id = -1;
    return &m_callbacks;
}

void add_obj_state(std::shared_ptr<logic::ObjData> obj_data) { (void)obj_data; }

}  // namespace kovra::game::gui
