#pragma once
// The application base's keys: the one table of which key does what (the key-down handling of
// deferred_input.cpp reads it, and TuloAppBase::HandleDebugKey its developer keys). Alt+Return,
// Alt+F4 and Ctrl+Alt+K work always; the developer keys only while Ctrl+Alt+K has them on.

#include "framework/input/key_binding.h"

#include <span>

namespace Tulo {

enum class DeveloperKeyAction {
    switch_full_screen,     // Alt+Return: a window or full screen, unless the screen mode is locked
    close_window,           // Alt+F4: the system closes the window
    switch_developer_keys,  // Ctrl+Alt+K: the developer keys on or off
    reload_tunables,   // Alt+R: the marked constants take the values now in their sources
    toggle_overlay,    // F3: the frame-rate overlay on or off
    step_overlay,      // Shift+F3: the overlay shown, at the mouse or at the corner
    video_stats,       // F8: the display statistics box
    switch_3d,         // Shift+F8: 3D mode switched
    slow_motion,       // Ctrl+F10: a quarter of the speed, or full speed again
    resume,            // Shift+F10: single steps end
    single_step,       // F10: one update step at a time
    screenshot,        // F11
    image_dump,        // Shift+F11
    perf_timer,        // F2: the performance timer started, or stopped with its report
};

[[nodiscard]] std::span<const KeyBinding<DeveloperKeyAction>> DeveloperKeys();

}  // namespace Tulo
