#pragma once
// Message boxes, shaped after MessageBoxA: a text, a caption and style bits for buttons and
// icon in, the id of the pressed button out. Error reports are free functions called from any
// layer and any moment, so the box is reached through one process-wide handler that the
// application installs at start-up (the SDL2 back-end with a window, the headless one in tests
// and when no display exists); it stands in for the Win32 global function.

#include <cstdint>
#include <functional>

namespace platform {

// Style bits, with the values of the Windows message box.
enum MessageBoxStyle : std::uint32_t {
    mb_ok = 0x0,
    mb_okcancel = 0x1,
    mb_abortretryignore = 0x2,
    mb_yesnocancel = 0x3,
    mb_yesno = 0x4,
    mb_retrycancel = 0x5,
    mb_canceltrycontinue = 0x6,
    mb_buttons_mask = 0xF,
    mb_iconerror = 0x10,
    mb_iconquestion = 0x20,
    mb_iconwarning = 0x30,
    mb_iconinformation = 0x40,
    mb_defbutton2 = 0x100,
    mb_defbutton3 = 0x200,
    mb_setforeground = 0x10000,
    mb_topmost = 0x40000,
};

// Answers (button ids); 0 means no box could be shown.
enum MessageBoxAnswer : int {
    id_none = 0,
    id_ok = 1,
    id_cancel = 2,
    id_abort = 3,
    id_retry = 4,
    id_ignore = 5,
    id_yes = 6,
    id_no = 7,
    id_tryagain = 10,
    id_continue = 11,
};

// owner: the back-end's window the box belongs to, or null.
using MessageBoxHandler =
    std::function<int(const char* text, const char* caption, std::uint32_t style, void* owner)>;

// Shows a box through the installed handler and returns the pressed button. Without a
// handler the caption and text go to the debugger output and the answer is id_none.
// Null texts count as empty.
[[nodiscard]] int message_box(const char* text, const char* caption, std::uint32_t style,
                              void* owner = nullptr);

// Installs the process-wide handler and returns the previous one; empty removes it.
MessageBoxHandler set_message_box_handler(MessageBoxHandler handler);

// The buttons the style offers, in their order on the box (at most three).
struct MessageBoxButtons {
    int ids[3] = {};
    int count = 0;
};
[[nodiscard]] MessageBoxButtons message_box_buttons(std::uint32_t style);

// The button the style marks as default (mb_defbutton2/3; the first one otherwise, or when the
// style has fewer buttons): what a box nobody can answer returns.
[[nodiscard]] int message_box_default_answer(std::uint32_t style);

// The label of a button id ("OK", "Cancel", "Yes" ...); "" for an unknown id.
[[nodiscard]] const char* message_box_button_text(int id);

}  // namespace platform
