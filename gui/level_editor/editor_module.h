#pragma once
// The program's side of the level editor's dialog: the run-time module "editor", opened by its
// full path beside the program on the first show or hide (only where the editor exists, that
// is with cheating on). A module that cannot be loaded is reported once and never tried again;
// the editor then works without its dialog. The module gets the callbacks record once, on load.

#include "platform/platform_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

struct EditorCallbacks;

// The module's exports.
using InitEditorDialogFn = void (*)(EditorCallbacks* record);  // null detaches the record
using InitedEditorDialogFn = bool (*)();
using ShowEditorDialogFn = void (*)();
using HideEditorDialogFn = void (*)();
inline constexpr const char* init_editor_dialog_name = "init_editor_dialog";
inline constexpr const char* inited_editor_dialog_name = "inited_editor_dialog";
inline constexpr const char* show_editor_dialog_name = "show_editor_dialog";
inline constexpr const char* hide_editor_dialog_name = "hide_editor_dialog";
inline constexpr const char* editor_dialog_name = "editor_dialog";

class EditorModule {
public:
    // The module "editor" beside the program.
    EditorModule();
    explicit EditorModule(std::string full_path);
    // Hides the dialog and takes the record back from the module before unloading it, so the
    // module never calls into an editor that is gone.
    ~EditorModule();
    EditorModule(const EditorModule&) = delete;
    EditorModule& operator=(const EditorModule&) = delete;

    // Another module file; only before the first show or hide (tests use the build's module).
    void set_path(std::string full_path)
    {
        if (!m_load_attempted)
            m_path = std::move(full_path);
    }
    // The record handed to the module when it loads; the record outlives the module's use.
    void set_callbacks(EditorCallbacks* record) { m_callbacks = record; }
    // Loads on first use; shows or hides only when the module says its dialog is ready.
    void show_dialog();
    void hide_dialog();

    [[nodiscard]] bool load_attempted() const { return m_load_attempted; }
    [[nodiscard]] bool loaded() const { return static_cast<bool>(m_library); }
    [[nodiscard]] const std::string& path() const { return m_path; }

private:
    void load();

    std::string m_path;
    std::unique_ptr<platform::DynamicLibrary> m_library;
    InitEditorDialogFn m_init = nullptr;
    InitedEditorDialogFn m_inited = nullptr;
    ShowEditorDialogFn m_show = nullptr;
    HideEditorDialogFn m_hide = nullptr;
    void* m_editor_dialog = nullptr;  // looked up, never called
    bool m_load_attempted = false;
    bool m_initialised = false;
    EditorCallbacks* m_callbacks = nullptr;
};

}  // namespace kovra::game::gui
