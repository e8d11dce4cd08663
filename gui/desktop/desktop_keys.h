#pragma once
// The play desktop's keys: the one table of which key does what on the play screen outside the
// level editor (whose keys are gui/level_editor/level_editor_keys.h). The cheat keys need
// "debug/@cheating"; F2 and F3 give way to the framework's developer keys while those are on, which
// bind the same keys (the performance timer, the frame-rate overlay) and read them first.

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::game::gui {

enum class DesktopKeyAction {
    menu,              // Escape: the break menu
    pause,             // Space: the pause screen
    scroll_left,       // Left, Right: the camera scrolls while held
    scroll_right,
    complete_mission,  // C: the mission complete (outside editor mode)
    fail_mission,      // X: the mission failed (outside editor mode)
    profiler_report,   // P: the profiler's report written, its counters reset
    save_texts,        // Ctrl+S: the skin's texts saved
    save_level,        // F2
    load_level,        // F3
};

[[nodiscard]] std::span<const Tulo::KeyBinding<DesktopKeyAction>> desktop_keys();

}  // namespace kovra::game::gui
