#pragma once
// One typed input event, made once by a back-end from its device's event (SDL's, a test's
// script, an input script file) and read as it is by every layer above: the framework's loop and
// widgets, demo recording, the popup boxes and the screens. A pointer's point is in the game's
// picture: the back-end maps it from where the window shows the picture. The window's state
// notices (close, activation, size, timer ...) are events of their own kinds, so that they keep
// their place among the input. Key codes keep their numbers in window_messages.h.

#include "platform/window_messages.h"

#include <cstdint>

namespace platform {

using WindowHandle = std::uint32_t;  // 0: no window
constexpr WindowHandle no_window = 0;

// Click codes of a button event: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
enum ClickCode : int { kClickLeft = 1, kClickLeftDouble = 2, kClickRight = -1, kClickRightDouble = -2, kClickMiddle = 3 };

enum class InputKind : std::uint8_t {
    mouse_move,        // x, y; modifiers hold the buttons down
    frame_mouse_move,  // over the window's frame, not its client area: x, y
    button_down,       // x, y, button (a double click is its own code)
    button_up,         // x, y, button
    wheel,             // wheel (120 a notch, positive away from the user), modifiers
    mouse_hover,       // the cursor rested at x, y
    mouse_leave,       // the cursor left the client area at x, y
    key_down,          // key; modifiers tell a system key (Alt held or F10) and a repeat
    key_up,            // key; modifiers tell a system key
    character,         // character typed; modifiers tell a system character and a repeat
    // The window's state, queued with its input:
    close,             // a close request
    activate,          // value 1 when the application became active, 0 when it went to the background
    resize,            // value a SizeKind
    move,              // the window moved
    timer,             // value the timer's id
    display_change,    // the display's mode changed
    colors_change,     // the system's colours changed
};

// What else an event tells: the mouse buttons and keys held (the bits of a mouse message), a key
// that went to the system (Alt held or F10) and a key repeat.
enum InputModifier : std::uint32_t {
    kHeldLeft = mk_lbutton,
    kHeldRight = mk_rbutton,
    kHeldShift = mk_shift,
    kHeldControl = mk_control,
    kHeldMiddle = mk_mbutton,
    kSystemKey = 0x10000,
    kRepeat = 0x20000,
};

struct InputEvent {
    InputKind kind = InputKind::mouse_move;
    WindowHandle window = no_window;
    int x = 0;  // in the game's picture
    int y = 0;
    int button = 0;               // a ClickCode
    std::uint32_t key = 0;        // a virtual key
    char16_t character = 0;
    std::uint32_t modifiers = 0;  // InputModifier bits (and the framework's marks above them)
    int wheel = 0;
    std::uintptr_t value = 0;     // what a notice carries
    // When the device reported it, on the back-end's own clock in milliseconds (SDL's event
    // time, a script's time on the headless clock), whenever the program gets to read it; 0
    // when the back-end does not say. Only differences of two events' times mean anything.
    std::uint32_t time_ms = 0;

    [[nodiscard]] bool has(std::uint32_t modifier) const { return (modifiers & modifier) != 0; }
    [[nodiscard]] bool is_mouse() const { return kind <= InputKind::mouse_leave; }
    [[nodiscard]] bool is_notice() const { return kind >= InputKind::close; }
    friend bool operator==(const InputEvent&, const InputEvent&) = default;

    // The usual events, for back-ends and scripts.
    [[nodiscard]] static InputEvent pointer(InputKind kind, int x, int y, int button = 0, std::uint32_t modifiers = 0)
    {
        return {.kind = kind, .x = x, .y = y, .button = button, .modifiers = modifiers};
    }
    [[nodiscard]] static InputEvent press(InputKind kind, std::uint32_t key, std::uint32_t modifiers = 0)
    {
        return {.kind = kind, .key = key, .modifiers = modifiers};
    }
    [[nodiscard]] static InputEvent typed(char16_t character, std::uint32_t modifiers = 0)
    {
        return {.kind = InputKind::character, .character = character, .modifiers = modifiers};
    }
    [[nodiscard]] static InputEvent wheel_turn(int delta, std::uint32_t modifiers = 0)
    {
        return {.kind = InputKind::wheel, .modifiers = modifiers, .wheel = delta};
    }
    [[nodiscard]] static InputEvent notice(InputKind kind, std::uintptr_t value = 0)
    {
        return {.kind = kind, .value = value};
    }
    // The same event for another window.
    [[nodiscard]] InputEvent to(WindowHandle target) const
    {
        InputEvent e = *this;
        e.window = target;
        return e;
    }
};

}  // namespace platform
