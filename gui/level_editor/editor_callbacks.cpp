// Publishing the editor's selection in the callbacks record and building the lists the dialog
// shows.

#include "gui/level_editor/editor_interface.h"

#include "base/log.h"

#include <ostream>

namespace kovra::game::gui {

void report_selection_past_end(const char* list_name, std::int64_t index, std::size_t size)
{
    error_log << "Level editor: the selection " << std::to_string(index) << " of the " << list_name
              << " lies past its " << std::to_string(size) << " entries; ignored" << std::endl;
}

BasicStrDup<char> to_pooled_text(const std::string& text) { return BasicStrDup<char>(text); }

void append_default_entry(EditorCallbacks::DefaultEntries& record) { record.entries.emplace_back(); }

void EditorInterface::select_place(PlaceIt place) { m_it_sel_place = place; }
void EditorInterface::select_level_obj(const std::string& obj_name) { (void)obj_name; }
void EditorInterface::fill_levels_list() {}
void EditorInterface::fill_level_objs_list() {}
void EditorInterface::fill_files_objs_list() {}
void EditorInterface::fill_presentations_lists() {}
void EditorInterface::fill_dyn_objs_list() {}
void EditorInterface::fill_shadows_list() {}
void EditorInterface::fill_places_list() {}

}  // namespace kovra::game::gui
