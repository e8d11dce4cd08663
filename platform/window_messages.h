#pragma once
// The system's window messages, virtual-key codes and mouse-button bits with the numbers the
// callers use: back-ends give their events these codes, and every layer above names a key or a
// message from here (numbers only, no device), never by a number of its own.

#include <cstdint>

namespace platform {

// The messages of the system that are no input, as the window procedure knows them (input and
// the window's state notices are typed events, input_event.h).
enum WindowMessageId : std::uint32_t {
    wm_destroy = 0x0002,
    wm_activate = 0x0006,
    wm_enable = 0x000A,
    wm_paint = 0x000F,
    wm_queryopen = 0x0013,
    wm_erasebkgnd = 0x0014,
    wm_endsession = 0x0016,
    wm_setcursor = 0x0020,
    wm_ncactivate = 0x0086,
    wm_nclbuttondown = 0x00A1,
    wm_syscommand = 0x0112,
};

// The kinds of a resize notice.
enum SizeKind : std::uint32_t { size_restored = 0, size_minimized = 1, size_maximized = 2 };

// The mouse buttons and keys held, as a mouse message's bits.
enum MouseKeyBits : std::uint32_t { mk_lbutton = 0x1, mk_rbutton = 0x2, mk_shift = 0x4, mk_control = 0x8, mk_mbutton = 0x10 };

// wm_syscommand commands (the word parameter).
enum SysCommand : std::uint32_t { sc_close = 0xF060, sc_nextwindow = 0xF040, sc_prevwindow = 0xF050, sc_screensave = 0xF140, sc_monitorpower = 0xF170 };

// The wheel delta of one notch.
constexpr int wheel_delta = 120;

enum VirtualKey : std::uint8_t {
    vk_lbutton = 0x01,
    vk_rbutton = 0x02,
    vk_mbutton = 0x04,
    vk_back = 0x08,
    vk_tab = 0x09,
    vk_return = 0x0D,
    vk_shift = 0x10,
    vk_control = 0x11,
    vk_menu = 0x12,  // Alt
    vk_pause = 0x13,
    vk_capital = 0x14,
    vk_escape = 0x1B,
    vk_space = 0x20,
    vk_prior = 0x21,
    vk_next = 0x22,
    vk_end = 0x23,
    vk_home = 0x24,
    vk_left = 0x25,
    vk_up = 0x26,
    vk_right = 0x27,
    vk_down = 0x28,
    vk_snapshot = 0x2C,
    vk_insert = 0x2D,
    vk_delete = 0x2E,
    vk_0 = 0x30,  // '0'..'9' are 0x30..0x39
    vk_a = 0x41,  // 'A'..'Z' are 0x41..0x5A
    vk_numpad0 = 0x60,  // numpad 0..9 are 0x60..0x69
    vk_multiply = 0x6A,
    vk_add = 0x6B,
    vk_subtract = 0x6D,
    vk_decimal = 0x6E,
    vk_divide = 0x6F,
    vk_f1 = 0x70,  // F1..F24 are 0x70..0x87
    vk_f2 = 0x71,
    vk_f3 = 0x72,
    vk_f4 = 0x73,
    vk_f5 = 0x74,
    vk_f6 = 0x75,
    vk_f7 = 0x76,
    vk_f8 = 0x77,
    vk_f9 = 0x78,
    vk_f10 = 0x79,
    vk_f11 = 0x7A,
    vk_f12 = 0x7B,
    vk_numlock = 0x90,
    vk_scroll = 0x91,
    vk_oem_1 = 0xBA,  // ;:
    vk_oem_plus = 0xBB,
    vk_oem_comma = 0xBC,
    vk_oem_minus = 0xBD,
    vk_oem_period = 0xBE,
    vk_oem_2 = 0xBF,  // /?
    vk_oem_3 = 0xC0,  // `~
    vk_oem_4 = 0xDB,  // [{
    vk_oem_5 = 0xDC,  // backslash
    vk_oem_6 = 0xDD,  // ]}
    vk_oem_7 = 0xDE,  // '"
};

// The key of a letter 'A'..'Z' (the letter's upper-case character code).
[[nodiscard]] constexpr VirtualKey letter_key(char upper)
{
    return static_cast<VirtualKey>(vk_a + (upper - 'A'));
}

// F1 to F24: keys that type nothing.
[[nodiscard]] constexpr bool is_function_key(std::uint32_t key)
{
    return key >= vk_f1 && key <= vk_f1 + 23u;
}

}  // namespace platform
