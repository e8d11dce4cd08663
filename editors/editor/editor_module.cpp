// The module's exports: the dialog is made on the first call and kept until the module is
// unloaded; init hands it the editor's record (null takes it back).

#include "editor_dialog.h"

namespace {

kovra::editor_dialog::EditorDialog& dialog()
{
    static kovra::editor_dialog::EditorDialog instance;
    return instance;
}

}  // namespace

#define KOVRA_EDITOR_EXPORT extern "C" __attribute__((visibility("default")))

KOVRA_EDITOR_EXPORT void init_editor_dialog(kovra::game::gui::EditorCallbacks* record) { dialog().set_record(record); }

KOVRA_EDITOR_EXPORT bool inited_editor_dialog() { return dialog().has_record(); }

KOVRA_EDITOR_EXPORT void show_editor_dialog() { dialog().show(); }

KOVRA_EDITOR_EXPORT void hide_editor_dialog() { dialog().hide(); }

KOVRA_EDITOR_EXPORT kovra::editor_dialog::EditorDialog* editor_dialog() { return &dialog(); }
