#pragma once
// The mini-game host's keys: the one table of which key does what on a mini-game's screen. The
// cheat keys need "debug/@cheating"; a key meant for another kind of game does nothing.

#include "framework/input/key_binding.h"

#include <span>

namespace kovra::game::gui {

enum class MiniGameKeyAction {
    pause,            // Space: the pause box
    profiler_report,  // P: the profiler's report (and, cheating, the gears back to play)
    complete,         // C: the completion sequence
    edit,             // E: the gears' edit mode, the walk's editor
    outlines,         // G: the gears' outlines
    save,             // S: the gears' points, the walk's obstacles, enemies and hero
    walk_editor,      // F4: the walk's editor panel and mode
};

[[nodiscard]] std::span<const Tulo::KeyBinding<MiniGameKeyAction>> minigame_keys();

}  // namespace kovra::game::gui
