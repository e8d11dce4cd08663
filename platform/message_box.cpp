/*
 * Passes a message box request to one process-wide handler, or writes it to the debug output when
 * none is installed. The handler is read and replaced only under handler_lock(). The remaining
 * functions are stateless and turn style bits into button ids, a default answer and labels.
 */
#include "platform/message_box.h"

#include "platform/debug_output.h"

#include <mutex>
#include <string>

namespace platform {

namespace {
// Built on first use, so a report made during static initialisation still finds a working lock.
std::mutex& handler_lock()
{
    static std::mutex lock;
    return lock;
}

MessageBoxHandler& current_handler()
{
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

int message_box(const char* text, const char* caption, std::uint32_t style, void* owner)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    MessageBoxHandler handler;
    {
        // Called outside the lock: a box may take long and its handler may report again.
        std::lock_guard guard(handler_lock());
        // The copy keeps the function alive for this call even if another thread installs a new
        // handler meanwhile.
        handler = current_handler();
    }
    if (handler)
        return handler(text, caption, style, owner);
    output_debug_string(std::string(caption) + ": " + text + "\n");
    return id_none;
}

MessageBoxHandler set_message_box_handler(MessageBoxHandler handler)
{
    std::lock_guard guard(handler_lock());
    MessageBoxHandler previous = std::move(current_handler());
    current_handler() = std::move(handler);
    return previous;
}

MessageBoxButtons message_box_buttons(std::uint32_t style)
{
    // The button set is a number in the low four bits, not separate flags, so it is compared
    // whole; unknown values get a lone OK.
    switch (style & mb_buttons_mask) {
    case mb_okcancel: return {{id_ok, id_cancel}, 2};
    case mb_abortretryignore: return {{id_abort, id_retry, id_ignore}, 3};
    case mb_yesnocancel: return {{id_yes, id_no, id_cancel}, 3};
    case mb_yesno: return {{id_yes, id_no}, 2};
    case mb_retrycancel: return {{id_retry, id_cancel}, 2};
    case mb_canceltrycontinue: return {{id_cancel, id_tryagain, id_continue}, 3};
    default: return {{id_ok}, 1};
    }
}

int message_box_default_answer(std::uint32_t style)
{
    const MessageBoxButtons buttons = message_box_buttons(style);
    // Position in ids, counted from 0. mb_yesno with mb_defbutton3 gives 2, but only two buttons
    // exist, so the answer falls back to the first, id_yes.
    const int marked = (style & mb_defbutton3) ? 2 : (style & mb_defbutton2) ? 1 : 0;
    return buttons.ids[marked < buttons.count ? marked : 0];
}

const char* message_box_button_text(int id)
{
    switch (id) {
    case id_ok: return "OK";
    case id_cancel: return "Cancel";
    case id_abort: return "Abort";
    case id_retry: return "Retry";
    case id_ignore: return "Ignore";
    case id_yes: return "Yes";
    case id_no: return "No";
    case id_tryagain: return "Try Again";
    case id_continue: return "Continue";
    default: return "";
    }
}

}  // namespace platform
