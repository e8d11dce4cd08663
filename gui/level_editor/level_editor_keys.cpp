/*
 * Ties each level editor action to its key in one constant table and hands that table out as a
 * read-only span. Each row joins a key with its conditions, the action and a short description.
 */
#include "gui/level_editor/level_editor_keys.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr unsigned level_editor_editing = Tulo::kEditing;
// C, E and X carry both flags, while Delete, V, Z, plus and minus carry only the editing one.
constexpr unsigned level_editor_cheat_editing = Tulo::kCheating | Tulo::kEditing;
// F4, F6 and F7 give no fourth key field and so keep its default; F5 names cheating without
// editing.
constexpr Tulo::KeyBinding<LevelEditorKeyAction> level_editor_key_table[] = {
    {{platform::vk_delete, 0, 0, level_editor_editing}, LevelEditorKeyAction::delete_place, "delete the selected place"},
    {{platform::letter_key('C'), 0, 0, level_editor_cheat_editing}, LevelEditorKeyAction::copy_params, "copy the drawing parameters"},
    {{platform::letter_key('E'), 0, 0, level_editor_cheat_editing}, LevelEditorKeyAction::clear_everpresent,
     "clear obj_everpresent everywhere"},
    {{platform::letter_key('V'), 0, 0, level_editor_editing}, LevelEditorKeyAction::paste_params, "paste the drawing parameters"},
    {{platform::letter_key('X'), 0, 0, level_editor_cheat_editing}, LevelEditorKeyAction::redo, "redo"},
    {{platform::letter_key('Z'), 0, 0, level_editor_editing}, LevelEditorKeyAction::undo, "undo"},
    // Alt+F4 is the application's (it closes the window).
    {{platform::vk_f4, Tulo::kAltHeld, 0}, LevelEditorKeyAction::toggle_mode, "editor mode on or off"},
    {{platform::vk_f5, 0, 0, Tulo::kCheating}, LevelEditorKeyAction::dock_left, "dock the editor left"},
    {{platform::vk_f6}, LevelEditorKeyAction::hide, "hide the editor"},
    {{platform::vk_f7}, LevelEditorKeyAction::dock_right, "dock the editor right"},
    {{platform::vk_oem_plus, 0, 0, level_editor_editing}, LevelEditorKeyAction::next_plane, "the next plane"},
    {{platform::vk_oem_minus, 0, 0, level_editor_editing}, LevelEditorKeyAction::previous_plane, "the previous plane"},
};

}  // namespace

// The span owns nothing; the array has static storage, so the view stays valid for as long as the
// program runs.
std::span<const Tulo::KeyBinding<LevelEditorKeyAction>> level_editor_keys() { return level_editor_key_table; }

}  // namespace kovra::game::gui
