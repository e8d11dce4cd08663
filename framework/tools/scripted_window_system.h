#pragma once
// Scripted input for a real window: wraps a window system and delivers typed events written
// ahead (pointer points in the window's client area), each once the clock has run that many
// milliseconds since the first event was asked for, before the window's own input. The pointer
// then stands where the last scripted pointer event put it, so that what the program asks of the
// cursor agrees with what it was sent. Everything else is the wrapped system's.

#include "platform/clock.h"
#include "platform/window_system.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace Tulo {

class ScriptedWindowSystem final : public platform::WindowSystem {
public:
    ScriptedWindowSystem(std::unique_ptr<platform::WindowSystem> inner, const platform::Clock& clock);

    // Delivers the event at_ms after the start, after those scripted earlier; the caller names
    // its window (the program's main window).
    void script(const platform::InputEvent& input, std::uint32_t at_ms);
    [[nodiscard]] std::size_t scripted_left() const { return m_script.size(); }
    // The script's time now: milliseconds since the start (0 before the first event was asked for).
    [[nodiscard]] std::uint32_t script_now() const { return m_start_ms ? m_clock.now_ms() - *m_start_ms : 0; }

    platform::WindowHandle create_window(const platform::WindowOptions& options) override { return m_inner->create_window(options); }
    void destroy_window(platform::WindowHandle window) override { m_inner->destroy_window(window); }
    bool window_exists(platform::WindowHandle window) const override { return m_inner->window_exists(window); }
    void show_window(platform::WindowHandle window, platform::ShowCommand command) override { m_inner->show_window(window, command); }
    void set_window_title(platform::WindowHandle window, const std::u16string& title) override { m_inner->set_window_title(window, title); }
    bool set_window_icon(platform::WindowHandle window, const std::uint32_t* argb, int width, int height) override
    {
        return m_inner->set_window_icon(window, argb, width, height);
    }
    void move_window(platform::WindowHandle window, int x, int y) override { m_inner->move_window(window, x, y); }
    platform::ScreenRect window_rect(platform::WindowHandle window) const override { return m_inner->window_rect(window); }
    platform::ScreenRect client_rect_on_screen(platform::WindowHandle window) const override { return m_inner->client_rect_on_screen(window); }
    platform::ScreenRect outer_rect_for_client(platform::ScreenRect client, bool framed) const override { return m_inner->outer_rect_for_client(client, framed); }
    platform::ScreenRect work_area() const override { return m_inner->work_area(); }
    platform::ScreenRect screen_rect() const override { return m_inner->screen_rect(); }
    bool is_minimized(platform::WindowHandle window) const override { return m_inner->is_minimized(window); }

    bool next_event(platform::WindowEvent& out) override;
    void post_event(const platform::WindowEvent& event) override { m_inner->post_event(event); }
    std::intptr_t default_window_proc(const platform::WindowMessage& message) override { return m_inner->default_window_proc(message); }
    void default_window_proc(const platform::InputEvent& input) override { m_inner->default_window_proc(input); }
    // Kept for the scripted points and handed to the wrapped system for the window's own.
    void set_pointer_mapping(platform::WindowHandle window, platform::ScreenRect shown, platform::ScreenRect picture) override;

    platform::WindowHandle active_window() const override { return m_inner->active_window(); }
    void set_foreground(platform::WindowHandle window) override { m_inner->set_foreground(window); }
    void set_capture(platform::WindowHandle window) override { m_inner->set_capture(window); }
    void release_capture() override { m_inner->release_capture(); }
    platform::WindowHandle capture() const override { return m_inner->capture(); }

    // Where the last scripted mouse message put the pointer; the real pointer before any.
    bool cursor_position(int& x, int& y) const override;
    platform::WindowHandle window_under_cursor() const override;
    void show_cursor(bool visible) override { m_inner->show_cursor(visible); }

    void set_timer(platform::WindowHandle window, std::uintptr_t id, std::uint32_t period_ms) override { m_inner->set_timer(window, id, period_ms); }
    void kill_timer(platform::WindowHandle window, std::uintptr_t id) override { m_inner->kill_timer(window, id); }

    bool set_clipboard_text(const std::string& utf8) override { return m_inner->set_clipboard_text(utf8); }
    std::optional<std::string> clipboard_text() override { return m_inner->clipboard_text(); }
    bool open_url(const std::string& url) override { return m_inner->open_url(url); }
    std::optional<platform::ScreenSaverState> screen_saver_state() const override { return m_inner->screen_saver_state(); }
    int show_message_box(const std::string& text, const std::string& caption, std::uint32_t style,
                         platform::WindowHandle owner) override
    {
        return m_inner->show_message_box(text, caption, style, owner);
    }

    bool begin_timer_period(std::uint32_t period_ms) override { return m_inner->begin_timer_period(period_ms); }
    void end_timer_period(std::uint32_t period_ms) override { m_inner->end_timer_period(period_ms); }

private:
    struct Scripted {
        std::uint32_t at_ms;
        platform::InputEvent input;
    };

    std::unique_ptr<platform::WindowSystem> m_inner;
    const platform::Clock& m_clock;
    std::deque<Scripted> m_script;
    std::optional<std::uint32_t> m_start_ms;
    // Read by the cursor thread: the scripted pointer in screen pixels, packed as x << 32 | y.
    std::atomic<bool> m_pointer_scripted{false};
    std::atomic<std::uint64_t> m_pointer{0};
    std::atomic<platform::WindowHandle> m_pointer_window{platform::no_window};
};

}  // namespace Tulo
