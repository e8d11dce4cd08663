#include "framework/tools/scripted_window_system.h"

#include <iterator>
#include <utility>

namespace Tulo {

namespace {

bool is_mouse_message(std::uint32_t message)
{
    return message >= platform::wm_mousemove && message <= platform::wm_mbuttondblclk;
}

}  // namespace

ScriptedWindowSystem::ScriptedWindowSystem(std::unique_ptr<platform::WindowSystem> inner, const platform::Clock& clock)
    : m_inner(std::move(inner)), m_clock(clock)
{
}

void ScriptedWindowSystem::script(const platform::WindowMessage& message, std::uint32_t at_ms)
{
    // Kept in time order; equal times keep the order they were scripted in.
    auto place = m_script.end();
    while (place != m_script.begin() && std::prev(place)->at_ms > at_ms)
        --place;
    m_script.insert(place, {at_ms, message});
}

bool ScriptedWindowSystem::next_message(platform::WindowMessage& out)
{
    const std::uint32_t now = m_clock.now_ms();
    if (!m_start_ms)
        m_start_ms = now;
    if (!m_script.empty() && now - *m_start_ms >= m_script.front().at_ms) {
        out = m_script.front().message;
        m_script.pop_front();
        if (is_mouse_message(out.message)) {
            // Client coordinates of the message, kept on the screen as the cursor is.
            const platform::ScreenRect client = m_inner->client_rect_on_screen(out.window);
            const std::int64_t x = client.left + platform::signed_low_word(out.lparam);
            const std::int64_t y = client.top + platform::signed_high_word(out.lparam);
            m_pointer.store((static_cast<std::uint64_t>(x) << 32) | static_cast<std::uint32_t>(y));
            m_pointer_window.store(out.window);
            m_pointer_scripted.store(true);
        }
        return true;
    }
    return m_inner->next_message(out);
}

bool ScriptedWindowSystem::cursor_position(int& x, int& y) const
{
    if (!m_pointer_scripted.load())
        return m_inner->cursor_position(x, y);
    const std::uint64_t packed = m_pointer.load();
    x = static_cast<int>(static_cast<std::int32_t>(packed >> 32));
    y = static_cast<int>(static_cast<std::int32_t>(packed & 0xFFFFFFFFu));
    return true;
}

platform::WindowHandle ScriptedWindowSystem::window_under_cursor() const
{
    if (!m_pointer_scripted.load())
        return m_inner->window_under_cursor();
    return m_pointer_window.load();
}

}  // namespace Tulo
