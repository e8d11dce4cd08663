/*
 * Simulates a window system with records in maps and an event queue driven by the clock. The
 * program polls next_event, which hands out posted events first, then the scripted event at the
 * front once its time has come, then due timers. Scripted input passes through deliver_scripted,
 * which updates the cursor, the active window or the minimized flag that the query methods report.
 * The lock is recursive because methods holding it call others that take it again. At the end,
 * HeadlessServices ties these windows and the audio to one clock.
 */
#include "platform/headless/headless_window_system.h"

#include "platform/debug_output.h"
#include "platform/last_error.h"
#include "platform/message_box.h"

#include <cerrno>

namespace platform {

namespace {

// Signed difference, so that the comparison survives the tick count's wrap.
bool reached(std::uint32_t now, std::uint32_t due)
{
    // With now 5 and due 0xFFFFFFFB the difference is 10, so the time counts as reached although
    // now is the smaller number. This holds only while the two lie less than 2^31 ms, about 24
    // days, apart.
    return static_cast<std::int32_t>(now - due) >= 0;
}

}  // namespace

WindowHandle HeadlessWindowSystem::create_window(const WindowOptions& options)
{
    const std::lock_guard guard(m_lock);
    // A negative size fails with EINVAL and uses up no handle; a size of zero is accepted.
    if (options.client_width < 0 || options.client_height < 0) {
        set_last_error(EINVAL);
        return no_window;
    }
    // Handles count up from 1, which keeps 0 free for no_window and makes the map's order the
    // order of creation. first_window and window_under_cursor depend on that order.
    const WindowHandle handle = m_next_handle++;
    Window window;
    window.options = options;
    // Only the size of this rectangle is used: a framed 640 by 480 client gives {-3, -22, 643,
    // 483}, so 646 by 505. options.x and options.y place the outer corner, not the client area.
    const ScreenRect outer = outer_rect_for_client({0, 0, options.client_width, options.client_height}, options.framed);
    window.outer = {options.x, options.y, options.x + outer.width(), options.y + outer.height()};
    window.visible = options.visible;
    m_windows.emplace(handle, window);
    if (options.visible)
        m_active = handle;
    return handle;
}

void HeadlessWindowSystem::destroy_window(WindowHandle window)
{
    const std::lock_guard guard(m_lock);
    if (m_windows.erase(window) == 0)
        return;
    // Timers are keyed by window and id, so those of the destroyed window must go too, or
    // next_event would keep producing timer events for it. erase returns the following iterator,
    // which keeps the loop valid.
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == window ? m_timers.erase(it) : std::next(it);
    if (m_active == window)
        m_active = no_window;
    if (m_capture == window)
        m_capture = no_window;
}

void HeadlessWindowSystem::show_window(WindowHandle window, ShowCommand command)
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    switch (command) {
    case ShowCommand::hide:
        it->second.visible = false;
        break;
    case ShowCommand::show_normal:
    case ShowCommand::restore:
        it->second.visible = true;
        it->second.minimized = false;
        break;
    // Minimizing leaves the visible flag alone, so is_visible can still answer true;
    // window_under_cursor therefore checks both flags.
    case ShowCommand::minimize:
        it->second.minimized = true;
        break;
    }
}

void HeadlessWindowSystem::set_window_title(WindowHandle window, const std::u16string& title)
{
    const std::lock_guard guard(m_lock);
    if (const auto it = m_windows.find(window); it != m_windows.end())
        it->second.options.title = title;
}

void HeadlessWindowSystem::move_window(WindowHandle window, int x, int y)
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    ScreenRect& r = it->second.outer;
    // The braced value is complete before it is assigned, so width and height still come from the
    // old rectangle and the size is kept.
    r = {x, y, x + r.width(), y + r.height()};
}

ScreenRect HeadlessWindowSystem::window_rect(WindowHandle window) const
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? ScreenRect{} : it->second.outer;
}

ScreenRect HeadlessWindowSystem::client_rect_on_screen(WindowHandle window) const
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    if (it == m_windows.end())
        return {};
    const ScreenRect& r = it->second.outer;
    // Without a frame the outer and client rectangles are the same; with one, this is the inverse
    // of outer_rect_for_client.
    if (!it->second.options.framed)
        return r;
    return {r.left + frame_insets.left, r.top + frame_insets.top, r.right - frame_insets.right,
            r.bottom - frame_insets.bottom};
}

ScreenRect HeadlessWindowSystem::outer_rect_for_client(ScreenRect client, bool framed) const
{
    if (!framed)
        return client;
    return {client.left - frame_insets.left, client.top - frame_insets.top, client.right + frame_insets.right,
            client.bottom + frame_insets.bottom};
}

bool HeadlessWindowSystem::is_minimized(WindowHandle window) const
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    return it != m_windows.end() && it->second.minimized;
}

bool HeadlessWindowSystem::next_event(WindowEvent& out)
{
    const std::lock_guard guard(m_lock);
    // Posted events skip the clock, the pointer mapping and the state tracking that scripted input
    // goes through.
    if (!m_posted.empty()) {
        out = m_posted.front();
        m_posted.pop_front();
        return true;
    }
    const std::uint32_t now = m_clock.now_ms();
    // Only the front entry is tested, so the script keeps its written order: an event for 100 ms
    // written after one for 500 ms waits until 500.
    if (!m_script.empty() && reached(now, m_script.front().at_ms)) {
        out = m_script.front().event;
        // Read before pop_front, which destroys the entry.
        const std::uint32_t at_ms = m_script.front().at_ms;
        m_script.pop_front();
        if (auto* input = std::get_if<InputEvent>(&out)) {
            // The input happened at its time in the script, however late a frame reads it.
            if (input->time_ms == 0)
                input->time_ms = at_ms;
            deliver_scripted(*input);
        }
        else if (auto* message = std::get_if<WindowMessage>(&out); message->window == no_window)
            message->window = first_window();
        return true;
    }
    for (auto& [key, timer] : m_timers) {
        if (reached(now, timer.due_ms)) {
            // The next due time counts from now, so missed periods merge into one event. With a
            // period of 100 due at 1100 and read at 1350, one event comes out and the next is due
            // at 1450.
            timer.due_ms = now + timer.period_ms;
            out = InputEvent::notice(InputKind::timer, key.second).to(key.first);
            return true;
        }
    }
    return false;
}

void HeadlessWindowSystem::deliver_scripted(InputEvent& input)
{
    // The window is settled first, because the client rectangle, the mapping and the state changes
    // below all look it up.
    if (input.window == no_window)
        input.window = first_window();
    // What the system itself keeps track of follows the delivered input.
    const bool pointer = input.kind == InputKind::mouse_move || input.kind == InputKind::button_down ||
                         input.kind == InputKind::button_up;
    // This must precede map_pointer, while the point is still relative to the client area. For a
    // framed window with its outer corner at 100, 50 the client area starts at 103, 72, so the
    // point 10, 20 puts the cursor at 113, 92.
    if (pointer) {
        const ScreenRect client = client_rect_on_screen(input.window);
        m_cursor_x = client.left + input.x;
        m_cursor_y = client.top + input.y;
    }
    // Hover, leave and frame moves are mapped as well, though they do not move the cursor.
    if (input.is_mouse() && input.kind != InputKind::wheel)
        map_pointer(input.window, input.x, input.y);
    if (input.kind == InputKind::activate && input.window != no_window) {
        // A value of 0 clears the active window whichever window the event names.
        m_active = input.value != 0 ? input.window : no_window;
    } else if (input.kind == InputKind::resize) {
        if (const auto it = m_windows.find(input.window); it != m_windows.end())
            it->second.minimized = input.value == size_minimized;
    }
}

bool HeadlessWindowSystem::window_exists(WindowHandle window) const
{
    const std::lock_guard guard(m_lock);
    return m_windows.count(window) != 0;
}

void HeadlessWindowSystem::set_cursor(int x, int y)
{
    const std::lock_guard guard(m_lock);
    m_cursor_x = x;
    m_cursor_y = y;
}

void HeadlessWindowSystem::set_foreground(WindowHandle window)
{
    const std::lock_guard guard(m_lock);
    // An unknown handle leaves the active window as it was.
    if (window_exists(window))
        m_active = window;
}

bool HeadlessWindowSystem::cursor_position(int& x, int& y) const
{
    const std::lock_guard guard(m_lock);
    x = m_cursor_x;
    y = m_cursor_y;
    return true;
}

WindowHandle HeadlessWindowSystem::window_under_cursor() const
{
    const std::lock_guard guard(m_lock);
    // The most recently created window lies on top.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        const Window& w = it->second;
        // The whole outer rectangle counts, frame included. Right and bottom are exclusive: a
        // window from 0 to 100 contains 99 but not 100.
        if (w.visible && !w.minimized && m_cursor_x >= w.outer.left && m_cursor_x < w.outer.right &&
            m_cursor_y >= w.outer.top && m_cursor_y < w.outer.bottom)
            return it->first;
    }
    return no_window;
}

void HeadlessWindowSystem::set_timer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms)
{
    if (!window_exists(window))
        return;
    // Setting an existing id again replaces its period and restarts the wait from now.
    m_timers[{window, id}] = {period_ms, m_clock.now_ms() + period_ms};
}

void HeadlessWindowSystem::kill_timer(WindowHandle window, std::uintptr_t id)
{
    m_timers.erase({window, id});
}

void HeadlessWindowSystem::script(const WindowEvent& event, std::uint32_t at_ms)
{
    m_script.push_back({at_ms, event});
}

bool HeadlessWindowSystem::is_visible(WindowHandle window) const
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    return it != m_windows.end() && it->second.visible;
}

std::u16string HeadlessWindowSystem::title(WindowHandle window) const
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? std::u16string{} : it->second.options.title;
}

bool HeadlessWindowSystem::set_window_icon(WindowHandle window, const std::uint32_t* argb, int width, int height)
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    // Refused input leaves the previous icon in place.
    if (it == m_windows.end() || !argb || width <= 0 || height <= 0)
        return false;
    // The pixels are copied, so the caller may free its buffer afterwards. Widening width before
    // the multiplication keeps the pixel count from overflowing int.
    it->second.icon = {std::vector<std::uint32_t>(argb, argb + static_cast<std::size_t>(width) * height), width, height};
    return true;
}

HeadlessWindowSystem::Icon HeadlessWindowSystem::icon(WindowHandle window) const
{
    const std::lock_guard guard(m_lock);
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? Icon{} : it->second.icon;
}

WindowHandle HeadlessWindowSystem::first_window() const
{
    const std::lock_guard guard(m_lock);
    return m_windows.empty() ? no_window : m_windows.begin()->first;
}

bool HeadlessWindowSystem::open_url(const std::string& url)
{
    // The address is recorded even when the answer is a refusal.
    m_opened_urls.push_back(url);
    output_debug_string("web page (headless, not opened): " + url + (m_open_url_answer ? "\n" : " refused\n"));
    return m_open_url_answer;
}

void HeadlessWindowSystem::set_screen_saver_state(std::optional<ScreenSaverState> state)
{
    const std::lock_guard guard(m_lock);
    m_screen_saver = state;
}

std::optional<ScreenSaverState> HeadlessWindowSystem::screen_saver_state() const
{
    const std::lock_guard guard(m_lock);
    return m_screen_saver;
}

int HeadlessWindowSystem::show_message_box(const std::string& text, const std::string& caption, std::uint32_t style,
                                           WindowHandle)
{
    m_message_boxes.push_back(caption + ": " + text);
    return message_box_default_answer(style);
}

// The services member is declared before the references and so is initialised first, which lets
// them bind to its objects. The static casts hold because the lambda creates exactly these types.
HeadlessServices::HeadlessServices()
    : services([] {
          Services s;
          auto clock = std::make_unique<HeadlessClock>();
          s.windows = std::make_unique<HeadlessWindowSystem>(*clock);
          s.audio = std::make_unique<HeadlessAudio>(*clock);
          // Moved last, since the windows and audio are built from *clock; moving the unique_ptr
          // leaves the clock object at its address, so their references stay valid.
          s.clock = std::move(clock);
          return s;
      }()),
      clock(static_cast<HeadlessClock&>(*services.clock)),
      windows(static_cast<HeadlessWindowSystem&>(*services.windows)),
      audio(static_cast<HeadlessAudio&>(*services.audio))
{
}

}  // namespace platform
