#pragma once
// Windows without a display: they exist only as records, and their input is a script of typed
// events that a test writes ahead, pointer points in the window's client area. A scripted event
// is delivered once the clock has reached its time, its point mapped into the game as the
// window shows it; an event scripted for no_window goes to the first live window. Timers fire
// on the clock.
// The windows and the cursor are kept under a lock, for the cursor thread's questions.

#include "platform/clock.h"
#include "platform/headless/headless_audio.h"
#include "platform/services.h"
#include "platform/window_system.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class HeadlessWindowSystem final : public WindowSystem {
public:
    // Frame insets of a framed window: left, caption (top), right, bottom.
    static constexpr ScreenRect frame_insets{3, 22, 3, 3};

    explicit HeadlessWindowSystem(const Clock& clock) : m_clock(clock) {}

    WindowHandle create_window(const WindowOptions& options) override;
    void destroy_window(WindowHandle window) override;
    bool window_exists(WindowHandle window) const override;
    void show_window(WindowHandle window, ShowCommand command) override;
    void set_window_title(WindowHandle window, const std::u16string& title) override;
    bool set_window_icon(WindowHandle window, const std::uint32_t* argb, int width, int height) override;
    void move_window(WindowHandle window, int x, int y) override;
    ScreenRect window_rect(WindowHandle window) const override;
    ScreenRect client_rect_on_screen(WindowHandle window) const override;
    ScreenRect outer_rect_for_client(ScreenRect client, bool framed) const override;
    ScreenRect work_area() const override { return m_work_area; }
    ScreenRect screen_rect() const override { return m_screen; }
    bool is_minimized(WindowHandle window) const override;

    bool next_event(WindowEvent& out) override;
    void post_event(const WindowEvent& event) override { m_posted.push_back(event); }

    WindowHandle active_window() const override { return m_active; }
    void set_foreground(WindowHandle window) override;
    void set_capture(WindowHandle window) override { m_capture = window; }
    void release_capture() override { m_capture = no_window; }
    WindowHandle capture() const override { return m_capture; }

    bool cursor_position(int& x, int& y) const override;
    WindowHandle window_under_cursor() const override;
    void show_cursor(bool visible) override { m_cursor_visible = visible; }

    void set_timer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms) override;
    void kill_timer(WindowHandle window, std::uintptr_t id) override;
    bool begin_timer_period(std::uint32_t) override { return true; }
    void end_timer_period(std::uint32_t) override {}
    // Logged and recorded, never opened; answers as set_open_url_answer says (true at first).
    bool open_url(const std::string& url) override;
    // Recorded and answered at once with the style's default button.
    int show_message_box(const std::string& text, const std::string& caption, std::uint32_t style,
                         WindowHandle owner) override;

    // --- steering by tests ---
    // Delivers the event once the clock reads at_ms or later, after those scripted earlier.
    void script(const WindowEvent& event, std::uint32_t at_ms = 0);
    // Events scripted and not yet delivered.
    [[nodiscard]] std::size_t scripted_left() const { return m_script.size(); }
    void set_cursor(int x, int y);
    // Another program becomes active (no_window) or this window does; no message is sent.
    void set_active(WindowHandle window) { m_active = window; }
    void set_work_area(ScreenRect area) { m_work_area = area; }
    void set_screen(ScreenRect screen) { m_screen = screen; }
    [[nodiscard]] bool is_visible(WindowHandle window) const;
    [[nodiscard]] std::u16string title(WindowHandle window) const;
    // The window's icon as set (pixels, width, height); empty pixels when it has none.
    struct Icon {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
    };
    [[nodiscard]] Icon icon(WindowHandle window) const;
    // The first live window, or no_window.
    [[nodiscard]] WindowHandle first_window() const;
    // The addresses open_url was given, in order.
    [[nodiscard]] const std::vector<std::string>& opened_urls() const { return m_opened_urls; }
    void set_open_url_answer(bool handed_on) { m_open_url_answer = handed_on; }
    // A screen saver for the program to ask about (none at first, as without a display).
    void set_screen_saver_state(std::optional<ScreenSaverState> state);
    [[nodiscard]] std::optional<ScreenSaverState> screen_saver_state() const override;
    // The system boxes shown, as "caption: text", in order.
    [[nodiscard]] const std::vector<std::string>& message_boxes() const { return m_message_boxes; }

private:
    struct Window {
        WindowOptions options;
        ScreenRect outer;
        bool visible = false;
        bool minimized = false;
        Icon icon;
    };
    struct Scripted {
        std::uint32_t at_ms;
        WindowEvent event;
    };
    struct Timer {
        std::uint32_t period_ms;
        std::uint32_t due_ms;
    };
    // A scripted event as it is delivered: its window named, the cursor and the window's state
    // following it, its point mapped.
    void deliver_scripted(InputEvent& input);

    const Clock& m_clock;
    mutable std::recursive_mutex m_lock;  // over the windows and the cursor
    std::map<WindowHandle, Window> m_windows;
    std::map<std::pair<WindowHandle, std::uintptr_t>, Timer> m_timers;
    std::deque<WindowEvent> m_posted;
    std::deque<Scripted> m_script;
    WindowHandle m_next_handle = 1;
    WindowHandle m_active = no_window;
    WindowHandle m_capture = no_window;
    ScreenRect m_work_area{0, 0, 1280, 1024};
    ScreenRect m_screen{0, 0, 1280, 1024};
    int m_cursor_x = 0;
    int m_cursor_y = 0;
    bool m_cursor_visible = true;
    std::vector<std::string> m_opened_urls;
    bool m_open_url_answer = true;
    std::optional<ScreenSaverState> m_screen_saver;
    std::vector<std::string> m_message_boxes;
};

// Services for a run without a display: a headless clock that only moves when the program
// sleeps or a test advances it, and headless windows and sound output on that clock. The references stay
// valid as long as the services.
struct HeadlessServices {
    HeadlessServices();
    Services services;
    HeadlessClock& clock;
    HeadlessWindowSystem& windows;
    HeadlessAudio& audio;
};

}  // namespace platform
