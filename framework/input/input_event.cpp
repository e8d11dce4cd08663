/*
 * Turns one raw window message into at most one typed event. A switch picks the event kind and
 * passes the message to one of three builders, for pointer, keyboard and notice events. Numbers
 * from wm_app upwards that no case names become application events, and the rest give nothing. No
 * state is kept between calls.
 */
#include "framework/input/input_event.h"

namespace Tulo {

namespace {

// Bit 30 of a key message's long parameter: the key was already down.
constexpr std::uint32_t kInputRepeatBit = 1u << 30;

InputEvent InputPointerEvent(const platform::WindowMessage& message, InputKind kind, int button)
{
    InputEvent event;
    event.kind = kind;
    event.window = message.window;
    // The words are read as signed because positions can be negative, as on a monitor left of the
    // primary one: a low word of 0xFFFF means -1, not 65535.
    event.x = platform::signed_low_word(message.lparam);
    event.y = platform::signed_high_word(message.lparam);
    event.button = button;
    // A wheel message carries its rotation in the high word, which the mask keeps out of the
    // modifier bits.
    event.modifiers = static_cast<std::uint32_t>(message.wparam & 0xFFFFu);
    return event;
}

InputEvent InputNotice(const platform::WindowMessage& message, InputKind kind, std::uintptr_t value)
{
    InputEvent event;
    event.kind = kind;
    event.window = message.window;
    event.value = value;
    return event;
}

InputEvent InputKeyboardEvent(const platform::WindowMessage& message, InputKind kind, bool system)
{
    InputEvent event;
    event.kind = kind;
    event.window = message.window;
    // Character messages carry a UTF-16 unit in wparam, the others a virtual-key code, so just one
    // of the two fields is filled.
    if (kind == InputKind::character)
        event.character = static_cast<char16_t>(message.wparam);
    else
        event.key = static_cast<std::uint32_t>(message.wparam);
    if (system)
        event.modifiers |= kSystemKey;
    // Windows sets this bit on each key release as well, so kRepeat tells a held key from a fresh
    // one on presses, not on key_up.
    if ((static_cast<std::uint32_t>(message.lparam) & kInputRepeatBit) != 0)
        event.modifiers |= kRepeat;
    return event;
}

}  // namespace

std::optional<InputEvent> InputEventFromMessage(const platform::WindowMessage& message)
{
    using namespace platform;
    switch (message.message) {
    case wm_mousemove: return InputPointerEvent(message, InputKind::mouse_move, 0);
    case wm_ncmousemove: return InputPointerEvent(message, InputKind::frame_mouse_move, 0);
    case wm_lbuttondown: return InputPointerEvent(message, InputKind::button_down, kClickLeft);
    // The second press of a double click comes in place of a plain one, so it stays a button_down
    // with its own code; its release is still kClickLeft.
    case wm_lbuttondblclk: return InputPointerEvent(message, InputKind::button_down, kClickLeftDouble);
    case wm_lbuttonup: return InputPointerEvent(message, InputKind::button_up, kClickLeft);
    case wm_rbuttondown: return InputPointerEvent(message, InputKind::button_down, kClickRight);
    case wm_rbuttondblclk: return InputPointerEvent(message, InputKind::button_down, kClickRightDouble);
    case wm_rbuttonup: return InputPointerEvent(message, InputKind::button_up, kClickRight);
    case wm_mbuttondown: return InputPointerEvent(message, InputKind::button_down, kClickMiddle);
    case wm_mbuttonup: return InputPointerEvent(message, InputKind::button_up, kClickMiddle);
    case wm_mousehover: return InputPointerEvent(message, InputKind::mouse_hover, 0);
    case wm_mouseleave: return InputPointerEvent(message, InputKind::mouse_leave, 0);
    case wm_mousewheel: {
        InputEvent event = InputPointerEvent(message, InputKind::wheel, 0);
        // The rotation is signed: a high word of 0xFF88 gives -120.
        event.wheel = signed_high_word(static_cast<std::intptr_t>(message.wparam));
        return event;
    }
    case wm_keydown: return InputKeyboardEvent(message, InputKind::key_down, false);
    case wm_syskeydown: return InputKeyboardEvent(message, InputKind::key_down, true);
    case wm_keyup: return InputKeyboardEvent(message, InputKind::key_up, false);
    case wm_syskeyup: return InputKeyboardEvent(message, InputKind::key_up, true);
    case wm_char: return InputKeyboardEvent(message, InputKind::character, false);
    case wm_syschar: return InputKeyboardEvent(message, InputKind::character, true);
    case wm_close: return InputNotice(message, InputKind::close, 0);
    case wm_activateapp: return InputNotice(message, InputKind::activate, message.wparam != 0 ? 1 : 0);
    case wm_size: return InputNotice(message, InputKind::resize, message.wparam);
    case wm_move: return InputNotice(message, InputKind::move, 0);
    case wm_timer: return InputNotice(message, InputKind::timer, message.wparam);
    case wm_displaychange: return InputNotice(message, InputKind::display_change, 0);
    case wm_syscolorchange: return InputNotice(message, InputKind::colors_change, 0);
    default: break;
    }
    // A range cannot be a case, so it is tested after the switch. The number is kept beside wparam
    // so that the receiver can tell these messages apart; lparam is not passed on.
    if (message.message >= wm_app) {
        InputEvent event;
        event.kind = InputKind::application;
        event.window = message.window;
        event.message = message.message;
        event.value = message.wparam;
        return event;
    }
    return std::nullopt;
}

}  // namespace Tulo
