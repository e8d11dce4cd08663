#pragma once
// Real windows through SDL2: each SDL event becomes one typed input event (input_event.h) with
// the virtual-key codes the framework expects and the pointer's point in the game's picture;
// what is no input (exposure, the session's end, a window destroyed) becomes a window message.
// A window handle is SDL's window id, so the display back-end finds
// the SDL window with SDL_GetWindowFromID. Only this folder includes SDL headers.

#include "platform/services.h"
#include "platform/sdl/sdl_screen_saver.h"
#include "platform/window_system.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

union SDL_Event;

namespace platform {

class SdlWindowSystem final : public WindowSystem {
public:
    // Call open() before anything else; the clock drives the window timers.
    explicit SdlWindowSystem(const Clock& clock) : m_clock(clock) {}
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    // Starts SDL's video and events; false (with SDL's error logged) when there is no display.
    [[nodiscard]] bool open();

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
    ScreenRect work_area() const override;
    ScreenRect screen_rect() const override;
    bool is_minimized(WindowHandle window) const override;

    bool next_event(WindowEvent& out) override;
    void post_event(const WindowEvent& event) override { m_pending.push_back(event); }

    WindowHandle active_window() const override;
    void set_foreground(WindowHandle window) override;
    void set_capture(WindowHandle window) override;
    void release_capture() override;
    WindowHandle capture() const override { return m_capture; }

    bool cursor_position(int& x, int& y) const override;
    WindowHandle window_under_cursor() const override;
    void show_cursor(bool visible) override;

    void set_timer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms) override;
    void kill_timer(WindowHandle window, std::uintptr_t id) override;
    bool begin_timer_period(std::uint32_t) override { return true; }  // Linux sleeps are exact enough
    void end_timer_period(std::uint32_t) override {}

    bool set_clipboard_text(const std::string& utf8) override;
    std::optional<std::string> clipboard_text() override;
    bool open_url(const std::string& url) override;
    std::optional<ScreenSaverState> screen_saver_state() const override;
    int show_message_box(const std::string& text, const std::string& caption, std::uint32_t style,
                         WindowHandle owner) override;

private:
    struct Timer {
        std::uint32_t period_ms;
        std::uint32_t due_ms;
    };
    void translate_events();
    void translate_event(const SDL_Event& e);
    // The event of SDL's pointer at a point of the window's client area.
    [[nodiscard]] InputEvent pointer_at(InputKind kind, WindowHandle window, int x, int y, int button,
                                        std::uint32_t sdl_buttons) const;

    const Clock& m_clock;
    // Held while a window is made or destroyed and while the cursor thread asks about one, so
    // that it never asks about a window SDL is freeing.
    mutable std::mutex m_window_lock;
    bool m_open = false;
    std::deque<WindowEvent> m_pending;
    std::map<std::pair<WindowHandle, std::uintptr_t>, Timer> m_timers;
    std::map<WindowHandle, bool> m_framed;
    WindowHandle m_capture = no_window;
    mutable SdlScreenSaver m_screen_saver;
};

// Services with a real window: the steady clock, SDL2 windows and SDL2 sound output. Null when
// SDL cannot start (no display); the caller then falls back to the headless services or stops.
[[nodiscard]] std::unique_ptr<Services> make_sdl_services();

}  // namespace platform
