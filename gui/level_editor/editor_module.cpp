/*
 * Loads the editor dialog's run-time module on demand, keeps pointers to its exported functions
 * and passes show and hide requests on to them. Both requests go through load(), which makes a
 * single attempt, so later calls work with whatever pointers that attempt left. Each function
 * pointer is tested before it is called.
 */
#include "gui/level_editor/editor_module.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "framework/util/run_time_module.h"

#include <ostream>

namespace kovra::game::gui {

EditorModule::EditorModule() : EditorModule(Tulo::run_time_module_path("editor")) {}

EditorModule::EditorModule(std::string full_path) : m_path(std::move(full_path)) {}

EditorModule::~EditorModule()
{
    if (!m_library)
        return;
    if (m_hide && m_inited && m_inited())
        m_hide();
    // Only a module that was given the record gets the null call; if load() stopped for lack of
    // callbacks, m_initialised is still false.
    if (m_init && m_initialised)
        m_init(nullptr);
}

void EditorModule::load()
{
    if (m_load_attempted)
        return;
    // Set before opening, so a failed attempt counts too and set_path() has no effect from here
    // on.
    m_load_attempted = true;
    m_library = Tulo::open_run_time_module(m_path);
    if (!m_library) {
        warning_log << "The level editor's dialog module \"" << m_path
                    << "\" could not be loaded (the editor works without it): " << Tulo::run_time_module_error()
                    << std::endl;
        return;
    }
    m_init = reinterpret_cast<InitEditorDialogFn>(m_library->find(init_editor_dialog_name));
    m_inited = reinterpret_cast<InitedEditorDialogFn>(m_library->find(inited_editor_dialog_name));
    m_show = reinterpret_cast<ShowEditorDialogFn>(m_library->find(show_editor_dialog_name));
    m_hide = reinterpret_cast<HideEditorDialogFn>(m_library->find(hide_editor_dialog_name));
    m_editor_dialog = m_library->find(editor_dialog_name);
    if (!m_callbacks) {
        report_expectation("m.callbacks");
        return;
    }
    if (m_init) {
        m_init(m_callbacks);
        m_initialised = true;
    }
}

void EditorModule::show_dialog()
{
    load();
    if (m_show && m_inited && m_inited())
        m_show();
}

void EditorModule::hide_dialog()
{
    load();
    if (m_hide && m_inited && m_inited())
        m_hide();
}

}  // namespace kovra::game::gui
