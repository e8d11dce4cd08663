#pragma once
// Input events handed to a screen system: as they are (send_input), or as the program hands
// them on (the key, click and move helpers): the widget tree of the system's root first, which
// marks a key a shown text field types, then the screen system. Points are in the game's
// coordinates.

#include "corvel/screens/corvel_screen_system.h"

#include "framework/input/input_event.h"
#include "framework/widgets/widget_manager.h"

#include <cstdint>

namespace kovra::corvel::testing {

inline void send_input(ScreenSystem& system, const Tulo::InputEvent& input)
{
    system.on_input(input);
}

// The event as the program's one way gives it: the widgets, then the screens.
inline void send_through_widgets(ScreenSystem& system, Tulo::InputEvent input)
{
    if (Tulo::WidgetManager* widgets = system.widget_root())
        widgets->TakeInput(input);
    system.on_input(input);
}

inline void send_key(ScreenSystem& system, std::uint32_t key)
{
    send_through_widgets(system, Tulo::InputEvent::press(Tulo::InputKind::key_down, key));
    send_through_widgets(system, Tulo::InputEvent::press(Tulo::InputKind::key_up, key));
}

inline void send_move(ScreenSystem& system, int x, int y)
{
    send_through_widgets(system, Tulo::InputEvent::pointer(Tulo::InputKind::mouse_move, x, y));
}

// A left click at the point: the move there, the press and the release.
inline void send_click(ScreenSystem& system, int x, int y)
{
    send_move(system, x, y);
    send_through_widgets(system, Tulo::InputEvent::pointer(Tulo::InputKind::button_down, x, y, Tulo::kClickLeft, Tulo::kHeldLeft));
    send_through_widgets(system, Tulo::InputEvent::pointer(Tulo::InputKind::button_up, x, y, Tulo::kClickLeft));
}

}  // namespace kovra::corvel::testing
