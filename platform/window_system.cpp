#include "platform/window_system.h"

namespace platform {

std::intptr_t WindowSystem::default_window_proc(const WindowMessage& message)
{
    switch (message.message) {
    case wm_syskeydown:
        if (message.wparam == vk_f4)
            post_message({message.window, wm_close, 0, 0});
        return 0;
    case wm_syscommand:
        if ((message.wparam & 0xFFF0u) == sc_close)
            post_message({message.window, wm_close, 0, 0});
        return 0;
    case wm_close:
        destroy_window(message.window);
        return 0;
    case wm_erasebkgnd:
    case wm_setcursor:
        return 1;
    default:
        return 0;
    }
}

bool WindowSystem::set_clipboard_text(const std::string& utf8)
{
    m_own_clipboard = utf8;
    return true;
}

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
