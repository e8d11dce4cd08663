#pragma once
// One typed input event, made once from a window message at the framework's edge (the main
// window procedure) and read by everything above it: the widget tree, demo recording and the
// screens. A played demo makes the same events from its records. The window's state notices
// (close, activation, size, timer) are events of their own kinds, so that they keep their place
// among the input on the application's queue. Key codes and window messages keep their numbers
// in platform/window_messages.h; nothing above decodes a message again.

#include "platform/window_messages.h"
#include "platform/window_system.h"

#include <cstdint>
#include <optional>

namespace Tulo {

// Click codes of a button event: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
// The four-argument hooks get the button (0 left, 1 right, 2 middle) and a click count.
enum ClickCode : int { kClickLeft = 1, kClickLeftDouble = 2, kClickRight = -1, kClickRightDouble = -2, kClickMiddle = 3 };

enum class InputKind : std::uint8_t {
    mouse_move,        // x, y; modifiers hold the buttons down
    frame_mouse_move,  // over the window's frame, not its client area: x, y
    button_down,       // x, y, button (a double click is its own code)
    button_up,         // x, y, button
    wheel,             // wheel (120 a notch, positive away from the user), modifiers
    mouse_hover,       // the cursor rested at x, y
    mouse_leave,       // the cursor left the client area
    key_down,          // key; modifiers tell a system key (Alt held or F10) and a repeat
    key_up,            // key; modifiers tell a system key
    character,         // character typed; modifiers tell a system character and a repeat
    application,       // an application's own message: its number and word parameter, passed on as they came
    // The window's state, queued with its input:
    close,             // a close request
    activate,          // value 1 when the application became active, 0 when it went to the background
    resize,            // value a platform::SizeKind
    move,              // the window moved
    timer,             // value the timer's id
    display_change,    // the display's mode changed
    colors_change,     // the system's colours changed
};

// What else an event tells: the mouse buttons and keys held (the bits of a mouse message), a key
// that went to the system (Alt held or F10) and a key repeat.
enum InputModifier : std::uint32_t {
    kHeldLeft = platform::mk_lbutton,
    kHeldRight = platform::mk_rbutton,
    kHeldShift = platform::mk_shift,
    kHeldControl = platform::mk_control,
    kHeldMiddle = platform::mk_mbutton,
    kSystemKey = 0x10000,
    kRepeat = 0x20000,
};

struct InputEvent {
    InputKind kind = InputKind::mouse_move;
    platform::WindowHandle window = platform::no_window;
    int x = 0;  // in the window's client area
    int y = 0;
    int button = 0;               // a ClickCode
    std::uint32_t key = 0;        // a virtual key
    char16_t character = 0;
    std::uint32_t modifiers = 0;  // InputModifier bits
    int wheel = 0;
    std::uint32_t message = 0;    // application messages only
    std::uintptr_t value = 0;     // what a notice or an application message carries

    [[nodiscard]] bool has(InputModifier modifier) const { return (modifiers & modifier) != 0; }
    [[nodiscard]] bool is_mouse() const { return kind <= InputKind::mouse_leave; }
    [[nodiscard]] bool is_notice() const { return kind >= InputKind::close; }
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The event a window message stands for; none for what is neither input nor a queued notice
// (painting, cursor, system commands ...).
[[nodiscard]] std::optional<InputEvent> InputEventFromMessage(const platform::WindowMessage& message);

}  // namespace Tulo
