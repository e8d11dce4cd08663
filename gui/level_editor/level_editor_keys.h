#pragma once
// The level editor's keys on the play screen: the one table of which key does what. The editor
// exists only with "debug/@cheating"; most keys act in editor mode alone, where the play desktop's
// own binding of the key (C and X end the mission) does not.

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::game::gui {

enum class LevelEditorKeyAction {
    delete_place,     // Delete
    copy_params,      // C: the selected place's drawing parameters copied
    clear_everpresent,  // E: "obj_everpresent" cleared on every place, after a question
    paste_params,     // V
    redo,             // X
    undo,             // Z
    toggle_mode,      // F4: editor mode on or off
    dock_left,        // F5: the editor docked left and its dialog shown
    hide,             // F6
    dock_right,       // F7
    next_plane,       // +
    previous_plane,   // -
};

[[nodiscard]] std::span<const Tulo::KeyBinding<LevelEditorKeyAction>> level_editor_keys();

}  // namespace kovra::game::gui
