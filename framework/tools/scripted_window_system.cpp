/*
 * Feeds a time-ordered queue of input events into the event stream of a wrapped window system.
 * next_event starts the script's time on its first call, hands out at most one due entry per call
 * and asks the wrapped system only when none is due. Pointer moves and button events leave a
 * screen point and a window behind, and the cursor queries answer from these once the first has
 * been delivered.
 */
#include "framework/tools/scripted_window_system.h"

#include <iterator>
#include <utility>

namespace Tulo {

ScriptedWindowSystem::ScriptedWindowSystem(std::unique_ptr<platform::WindowSystem> inner, const platform::Clock& clock)
    : m_inner(std::move(inner)), m_clock(clock)
{
}

void ScriptedWindowSystem::script(const platform::InputEvent& input, std::uint32_t at_ms)
{
    // Kept in time order; equal times keep the order they were scripted in.
    auto place = m_script.end();
    while (place != m_script.begin() && std::prev(place)->at_ms > at_ms)
        --place;
    m_script.insert(place, {at_ms, input});
}

void ScriptedWindowSystem::set_pointer_mapping(platform::WindowHandle window, platform::ScreenRect shown,
                                               platform::ScreenRect picture)
{
    platform::WindowSystem::set_pointer_mapping(window, shown, picture);
    m_inner->set_pointer_mapping(window, shown, picture);
}

bool ScriptedWindowSystem::next_event(platform::WindowEvent& out)
{
    const std::uint32_t now = m_clock.now_ms();
    if (!m_start_ms)
        m_start_ms = now;
    // Unsigned subtraction gives the right elapsed time even when the millisecond counter wraps.
    if (!m_script.empty() && now - *m_start_ms >= m_script.front().at_ms) {
        platform::InputEvent input = m_script.front().input;
        m_script.pop_front();
        using platform::InputKind;
        if (input.kind == InputKind::mouse_move || input.kind == InputKind::button_down || input.kind == InputKind::button_up) {
            // The client point of the event, kept on the screen as the cursor is.
            const platform::ScreenRect client = m_inner->client_rect_on_screen(input.window);
            const std::int64_t x = client.left + input.x;
            const std::int64_t y = client.top + input.y;
            // Both coordinates share one atomic, so a reader cannot pair x of one event with y of
            // another. Casting y to 32 bits keeps the sign bits of a negative y out of x's half.
            m_pointer.store((static_cast<std::uint64_t>(x) << 32) | static_cast<std::uint32_t>(y));
            m_pointer_window.store(input.window);
            // Set last, so that a thread which sees the flag finds the point and window stored.
            m_pointer_scripted.store(true);
        }
        if (input.is_mouse() && input.kind != InputKind::wheel)
            map_pointer(input.window, input.x, input.y);
        out = input;
        return true;
    }
    return m_inner->next_event(out);
}

bool ScriptedWindowSystem::cursor_position(int& x, int& y) const
{
    if (!m_pointer_scripted.load())
        return m_inner->cursor_position(x, y);
    const std::uint64_t packed = m_pointer.load();
    // Going through int32 brings back the sign of a negative coordinate.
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
