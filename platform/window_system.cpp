/*
 * Behaviour a back-end inherits unless it overrides it: default handling of messages and input,
 * pointer mapping, an in-process clipboard, and plain refusals for the rest. Closing takes two
 * steps: a request is posted as a close event, and the window is destroyed only when that event is
 * passed in here.
 */
#include "platform/window_system.h"

namespace platform {

std::intptr_t WindowSystem::default_window_proc(const WindowMessage& message)
{
    switch (message.message) {
    case wm_syscommand:
        // The low four bits are ignored, so 0xF063 still counts as sc_close (0xF060).
        if ((message.wparam & 0xFFF0u) == sc_close)
            post_event(InputEvent::notice(InputKind::close).to(message.window));
        return 0;
    case wm_erasebkgnd:
    case wm_setcursor:
        return 1;
    default:
        return 0;
    }
}

void WindowSystem::default_window_proc(const InputEvent& input)
{
    if (input.kind == InputKind::key_down && input.has(kSystemKey) && input.key == vk_f4)
        post_event(InputEvent::notice(InputKind::close).to(input.window));
    else if (input.kind == InputKind::close)
        destroy_window(input.window);
}

void WindowSystem::set_pointer_mapping(WindowHandle window, ScreenRect shown, ScreenRect picture)
{
    m_pointer_mappings[window] = {shown, picture};
}

void WindowSystem::map_pointer(WindowHandle window, int& x, int& y) const
{
    const auto found = m_pointer_mappings.find(window);
    if (found == m_pointer_mappings.end())
        return;
    const ScreenRect from = found->second.shown;
    const ScreenRect to = found->second.picture;
    // An empty rectangle shows nothing to map from: the points stay as they are.
    if (from.width() == 0 || from.height() == 0)
        return;
    // Multiplies before dividing, in 64 bits, to keep precision: with shown 100..1700 and picture
    // 0..800 across, x = 900 gives 800 * 800 / 1600 = 400.
    x = static_cast<int>(static_cast<long long>(x - from.left) * to.width() / from.width()) + to.left;
    y = static_cast<int>(static_cast<long long>(y - from.top) * to.height() / from.height()) + to.top;
}

bool WindowSystem::set_clipboard_text(const std::string& utf8)
{
    m_own_clipboard = utf8;
    return true;
}

// Gives nullopt until a text has been set; an empty text, once set, still comes back as a text.
std::optional<std::string> WindowSystem::clipboard_text()
{
    return m_own_clipboard;
}

bool WindowSystem::open_url(const std::string&)
{
    return false;
}

bool WindowSystem::set_window_icon(WindowHandle, const std::uint32_t*, int, int)
{
    return false;
}

int WindowSystem::show_message_box(const std::string&, const std::string&, std::uint32_t, WindowHandle)
{
    return 0;
}

}  // namespace platform
