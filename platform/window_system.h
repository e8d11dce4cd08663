#pragma once
// Windows and their input, shaped after what the framework's main window and main loop
// expect: create and destroy windows, fetch their events one at a time (typed input events, see
// input_event.h, and the few window messages of the system that are no input, with the Windows
// message numbers of window_messages.h), mouse capture, the cursor, window timers and the timer
// resolution. A back-end owes every pure method; the SDL2 back-end drives a real window, the
// headless one (platform/headless) plays a scripted input on a virtual clock.

#include "platform/input_event.h"
#include "platform/window_messages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// A rectangle in screen pixels; right and bottom are outside.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return bottom - top; }
    friend bool operator==(ScreenRect, ScreenRect) = default;
};

// A message of the system that is no input (paint, destroy, the end of the session, system
// commands ...): its number and parameters as the window procedure knows them.
struct WindowMessage {
    WindowHandle window = no_window;
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// What a window's queue delivers: input (and the window's state notices) typed, the system's
// other messages as messages.
using WindowEvent = std::variant<InputEvent, WindowMessage>;

struct WindowOptions {
    std::u16string title{};
    int x = 0;  // outer position on the screen
    int y = 0;
    int client_width = 640;
    int client_height = 480;
    bool framed = true;  // caption and system menu; false: a bare full-screen window
    bool maximize_box = false;
    bool topmost = false;
    bool visible = false;
};

enum class ShowCommand { hide, show_normal, minimize, restore };

// What the system says of its screen saver, for a program that stands still while the user is
// away so that the screen saver can start.
struct ScreenSaverState {
    std::int32_t timeout_seconds = 0;      // the user's idle time before it starts
    bool enabled = false;
    std::optional<bool> running;           // it shows now; unknown when the system cannot say
    std::optional<std::uint32_t> idle_ms;  // time since the user's last input, where the system offers it
};

// Threads: every call comes from the main thread, except cursor_position and
// client_rect_on_screen, which the cursor thread makes at any time; a back-end keeps those two
// safe against whatever the main thread does meanwhile. Handles are never reused within a run,
// so a question about a window destroyed meanwhile gets the answer for an unknown window.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A new window; no_window when the system refuses (last error kept).
    [[nodiscard]] virtual WindowHandle create_window(const WindowOptions& options) = 0;
    virtual void destroy_window(WindowHandle window) = 0;
    [[nodiscard]] virtual bool window_exists(WindowHandle window) const = 0;
    virtual void show_window(WindowHandle window, ShowCommand command) = 0;
    virtual void set_window_title(WindowHandle window, const std::u16string& title) = 0;
    // The picture the system shows for the window (title bar, task bar): width x height pixels,
    // 0xAARRGGBB, rows top down, copied. False when it could not be set (the base: never).
    virtual bool set_window_icon(WindowHandle window, const std::uint32_t* argb, int width, int height);
    // Moves the window's outer rectangle to (x, y) on the screen.
    virtual void move_window(WindowHandle window, int x, int y) = 0;
    // Outer rectangle on the screen; empty for an unknown window.
    [[nodiscard]] virtual ScreenRect window_rect(WindowHandle window) const = 0;
    // The client area's rectangle in screen coordinates; empty for an unknown window.
    [[nodiscard]] virtual ScreenRect client_rect_on_screen(WindowHandle window) const = 0;
    // The outer rectangle a window of this kind needs for the client rectangle given.
    [[nodiscard]] virtual ScreenRect outer_rect_for_client(ScreenRect client, bool framed) const = 0;
    // The desktop's work area (without task bars).
    [[nodiscard]] virtual ScreenRect work_area() const = 0;
    // Size of the desktop (the full-screen client area).
    [[nodiscard]] virtual ScreenRect screen_rect() const = 0;
    [[nodiscard]] virtual bool is_minimized(WindowHandle window) const = 0;

    // Takes the next waiting event off the queue; false when none waits. Never blocks.
    [[nodiscard]] virtual bool next_event(WindowEvent& out) = 0;
    // Appends an event to the queue (delivered by next_event after those waiting).
    virtual void post_event(const WindowEvent& event) = 0;
    // What the system does with what the window procedure does not handle itself: the close
    // command and Alt+F4 post a close event, a close event destroys the window.
    virtual std::intptr_t default_window_proc(const WindowMessage& message);
    virtual void default_window_proc(const InputEvent& input);

    // Where the game's picture shows in the window's client area (shown) and where it stands in
    // the game's coordinates (picture): from now on the window's pointer points come mapped into
    // the game's coordinates. A window without a mapping gives client points as they are.
    virtual void set_pointer_mapping(WindowHandle window, ScreenRect shown, ScreenRect picture);
    // A point of the window's client area in the game's coordinates.
    void map_pointer(WindowHandle window, int& x, int& y) const;

    // The window that has the keyboard focus and is active; no_window when another program is.
    [[nodiscard]] virtual WindowHandle active_window() const = 0;
    virtual void set_foreground(WindowHandle window) = 0;
    // Mouse capture: while set, mouse messages go to that window even outside it.
    virtual void set_capture(WindowHandle window) = 0;
    virtual void release_capture() = 0;
    [[nodiscard]] virtual WindowHandle capture() const = 0;

    // The cursor's position on the screen; false when it cannot be read.
    [[nodiscard]] virtual bool cursor_position(int& x, int& y) const = 0;
    // The window under the cursor, or no_window.
    [[nodiscard]] virtual WindowHandle window_under_cursor() const = 0;
    virtual void show_cursor(bool visible) = 0;

    // A window timer: a timer notice (InputKind::timer) with the id as its value every period_ms
    // milliseconds (at most one waits at a time). Setting an id again restarts it.
    virtual void set_timer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms) = 0;
    virtual void kill_timer(WindowHandle window, std::uintptr_t id) = 0;

    // The system clipboard's text, UTF-8. The base keeps a clipboard of the process's own;
    // nullopt when the clipboard holds no text or cannot be read.
    virtual bool set_clipboard_text(const std::string& utf8);
    [[nodiscard]] virtual std::optional<std::string> clipboard_text();
    // Hands a web address to the user's browser without waiting for it; false when it could
    // not be handed on. The base refuses; callers check the address (is_web_address) first.
    virtual bool open_url(const std::string& url);
    // The system's own modal message box (UTF-8 texts, message-box style bits), owned by the
    // window or by none; the pressed button's id. id_none (0) when no box can be shown here:
    // the base shows none.
    [[nodiscard]] virtual int show_message_box(const std::string& text, const std::string& caption,
                                               std::uint32_t style, WindowHandle owner);

    // The system's screen saver; nothing where there is none to ask (the base, headless).
    [[nodiscard]] virtual std::optional<ScreenSaverState> screen_saver_state() const { return std::nullopt; }

    // Asks for sleeps and timers exact to period_ms for a while; paired with end_timer_period.
    [[nodiscard]] virtual bool begin_timer_period(std::uint32_t period_ms) = 0;
    virtual void end_timer_period(std::uint32_t period_ms) = 0;

private:
    struct PointerMapping {
        ScreenRect shown;
        ScreenRect picture;
    };
    std::optional<std::string> m_own_clipboard;
    std::map<WindowHandle, PointerMapping> m_pointer_mappings;  // main thread only
};

}  // namespace platform
