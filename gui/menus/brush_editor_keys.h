#pragma once
// The brush effect editor's keys: the one table of which key does what there (the editor's key
// handler reads it). F2 and F3 give way to the framework's developer keys while those are on,
// which bind the same keys (the performance timer, the frame-rate overlay) and read them first.

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::game::gui {

enum class BrushEditorKeyAction {
    stop,    // S: recording or playing stops
    record,  // R: a recording starts at the cursor
    play,    // P: the recording plays
    save,    // F2: the recording saved to the data file
    load,    // F3: the recording loaded from the data file
};

[[nodiscard]] std::span<const Tulo::KeyBinding<BrushEditorKeyAction>> brush_editor_keys();

}  // namespace kovra::game::gui
