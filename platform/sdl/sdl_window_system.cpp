/*
 * Turns SDL's events into the program's event queue and carries out window, timer, clipboard and
 * message-box requests through SDL. open() must succeed first, as it starts SDL's video.
 * next_event() hands out one event per call: from m_pending, which translate_events() refills from
 * SDL once it is empty, or else from a timer that is due. Handles are SDL window ids looked up at
 * each request, so move_window(), for one, does nothing for a destroyed window. m_window_lock is
 * not recursive: code holding it must not call client_rect_on_screen() or another method that
 * takes it.
 */
#include "platform/sdl/sdl_window_system.h"

#include "platform/debug_output.h"
#include "platform/last_error.h"
#include "platform/message_box.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_full_screen.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/text.h"
#include "platform/web_browser.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {

// Frame insets assumed before a framed window exists (the window manager decides).
constexpr ScreenRect assumed_frame{3, 22, 3, 3};

// Compares by signed difference so that the 32-bit millisecond clock may wrap. With due 0xFFFFFFF0
// and now 0x10 the difference is 32, so the time is reached; with now 0xFFFFFFE0 it is -16, so it
// is not. This holds while the two lie less than 2^31 ms (about 24 days) apart.
bool reached(std::uint32_t now, std::uint32_t due)
{
    return static_cast<std::int32_t>(now - due) >= 0;
}

// Null for no_window and for an id SDL no longer knows, so callers need one check for both.
SDL_Window* sdl_window(WindowHandle window)
{
    return window == no_window ? nullptr : SDL_GetWindowFromID(window);
}

// The buttons come from the caller, but Shift and Ctrl are read from SDL's state at the moment of
// the call, not from the event being translated.
std::uint32_t mouse_key_bits(std::uint32_t sdl_buttons)
{
    std::uint32_t bits = 0;
    if (sdl_buttons & SDL_BUTTON_LMASK)
        bits |= kHeldLeft;
    if (sdl_buttons & SDL_BUTTON_RMASK)
        bits |= kHeldRight;
    if (sdl_buttons & SDL_BUTTON_MMASK)
        bits |= kHeldMiddle;
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        bits |= kHeldShift;
    if (mods & KMOD_CTRL)
        bits |= kHeldControl;
    return bits;
}

// The click code of an SDL button; 0 for what the game has no code for (other buttons, and the
// middle button's double click, which the window procedure never acted on).
int click_code(std::uint8_t sdl_button, bool twice)
{
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return twice ? kClickLeftDouble : kClickLeft;
    case SDL_BUTTON_RIGHT: return twice ? kClickRightDouble : kClickRight;
    case SDL_BUTTON_MIDDLE: return twice ? 0 : kClickMiddle;
    default: return 0;
    }
}

// Keys that also type a control character, as the system's keyboard translation does.
char16_t control_character(std::uint8_t vk)
{
    switch (vk) {
    case vk_back: return u'\b';
    case vk_tab: return u'\t';
    case vk_return: return u'\r';
    case vk_escape: return u'\x1B';
    default: return 0;
    }
}

}  // namespace

SdlWindowSystem::~SdlWindowSystem()
{
    // Balances the SDL_InitSubSystem() of open(). SDL counts these calls, so quitting without a
    // successful open() could take video away from another user of it.
    if (m_open)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::optional<ScreenSaverState> SdlWindowSystem::screen_saver_state() const
{
    return m_open ? m_screen_saver.state() : std::nullopt;
}

bool SdlWindowSystem::open()
{
    if (m_open)
        return true;
    // A program here leaves the system's screen saver alone, as a Windows program does; it
    // pauses itself while the user is away (the idle pause).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL reads the hint above while video starts, so it has to be set before this call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        output_debug_string(std::string("SDL video could not start: ") + SDL_GetError() + "\r\n");
        set_last_error(ENODEV);
        return false;
    }
    // SDL sends SDL_TEXTINPUT while text input is on, and typed characters other than control
    // characters come from those events. m_open is set last, so a failed open() can be tried
    // again.
    SDL_StartTextInput();
    m_open = true;
    return true;
}

WindowHandle SdlWindowSystem::create_window(const WindowOptions& options)
{
    Uint32 flags = options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (!options.framed)
        flags |= SDL_WINDOW_BORDERLESS;
    if (options.topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // The options place the window's outer corner, while SDL places the client area, so the
    // assumed frame is added. A framed window asked for at (100, 100) gets its client area at
    // (103, 122); an unframed one gets it at (100, 100).
    const ScreenRect frame = options.framed ? assumed_frame : ScreenRect{};
    std::unique_lock guard(m_window_lock);
    SDL_Window* window = SDL_CreateWindow(utf16_to_utf8(options.title).c_str(), options.x + frame.left, options.y + frame.top,
                                          options.client_width, options.client_height, flags);
    if (!window) {
        output_debug_string(std::string("SDL window could not be created: ") + SDL_GetError() + "\r\n");
        set_last_error(ENODEV);
        return no_window;
    }
    const WindowHandle handle = SDL_GetWindowID(window);
    // The lock guards SDL's windows, not m_framed, so it is released before the map is written.
    guard.unlock();
    m_framed[handle] = options.framed;
    return handle;
}

// Clears what is kept for the window while its id is still valid, then destroys it and queues
// wm_destroy. Events queued earlier for the window stay ahead of that message, and by the time it
// is read window_exists() already answers false.
void SdlWindowSystem::destroy_window(WindowHandle window)
{
    SDL_Window* w = sdl_window(window);
    if (!w)
        return;
    // The key is (window, id), so this drops the window's timers whatever their ids. erase()
    // returns the next iterator, which keeps the loop valid after a removal.
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == window ? m_timers.erase(it) : std::next(it);
    if (m_capture == window)
        release_capture();
    m_framed.erase(window);
    forget_full_screen_picture(window);
    {
        const std::lock_guard guard(m_window_lock);
        SDL_DestroyWindow(w);
    }
    m_pending.push_back(WindowMessage{window, wm_destroy, 0, 0});
}

bool SdlWindowSystem::window_exists(WindowHandle window) const
{
    return sdl_window(window) != nullptr;
}

void SdlWindowSystem::show_window(WindowHandle window, ShowCommand command)
{
    SDL_Window* w = sdl_window(window);
    if (!w)
        return;
    switch (command) {
    case ShowCommand::hide: SDL_HideWindow(w); break;
    case ShowCommand::show_normal: SDL_ShowWindow(w); break;
    case ShowCommand::minimize: SDL_MinimizeWindow(w); break;
    case ShowCommand::restore: SDL_RestoreWindow(w); break;
    }
}

void SdlWindowSystem::set_window_title(WindowHandle window, const std::u16string& title)
{
    if (SDL_Window* w = sdl_window(window))
        SDL_SetWindowTitle(w, utf16_to_utf8(title).c_str());
}

// Expects width * height pixels of 32 bits, row after row with no padding, since the pitch passed
// to SDL is width * 4 bytes.
bool SdlWindowSystem::set_window_icon(WindowHandle window, const std::uint32_t* argb, int width, int height)
{
    SDL_Window* w = sdl_window(window);
    if (!w || !argb || width <= 0 || height <= 0)
        return false;
    // SDL copies the pixels; the surface only lends them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return false;
    SDL_SetWindowIcon(w, icon);
    SDL_FreeSurface(icon);
    return true;
}

// x and y are for the outer corner, but SDL positions the client area, so the current left and top
// insets are added. With insets of 3 and 22, a move to (0, 0) puts the client area at (3, 22).
void SdlWindowSystem::move_window(WindowHandle window, int x, int y)
{
    SDL_Window* w = sdl_window(window);
    if (!w)
        return;
    const ScreenRect client = client_rect_on_screen(window);
    const ScreenRect outer = window_rect(window);
    SDL_SetWindowPosition(w, x + (client.left - outer.left), y + (client.top - outer.top));
}

ScreenRect SdlWindowSystem::window_rect(WindowHandle window) const
{
    SDL_Window* w = sdl_window(window);
    if (!w)
        return {};
    const ScreenRect client = client_rect_on_screen(window);
    int top = 0, left = 0, bottom = 0, right = 0;
    const auto framed = m_framed.find(window);
    // The call comes first in the condition because it also fills the insets used below. If it
    // fails, a framed window gets the assumed frame, while an unframed one keeps insets of zero
    // and its outer rectangle equals the client area.
    if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0 && framed != m_framed.end() && framed->second)
        return outer_rect_for_client(client, true);
    return {client.left - left, client.top - top, client.right + right, client.bottom + bottom};
}

ScreenRect SdlWindowSystem::client_rect_on_screen(WindowHandle window) const
{
    // Full screen, the screen is the game's picture, as after a mode switch.
    if (const auto picture = full_screen_picture(window))
        return {0, 0, picture->width, picture->height};
    // Taken before the lookup and held through both queries, so that the window cannot be
    // destroyed between finding it and measuring it.
    const std::lock_guard guard(m_window_lock);
    SDL_Window* w = sdl_window(window);
    if (!w)
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    return {x, y, x + width, y + height};
}

ScreenRect SdlWindowSystem::outer_rect_for_client(ScreenRect client, bool framed) const
{
    if (!framed)
        return client;
    return {client.left - assumed_frame.left, client.top - assumed_frame.top, client.right + assumed_frame.right,
            client.bottom + assumed_frame.bottom};
}

// Asks about display 0, whichever display the window is on. When SDL cannot tell the usable part,
// the whole screen is returned instead.
ScreenRect SdlWindowSystem::work_area() const
{
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0)
        return screen_rect();
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

ScreenRect SdlWindowSystem::screen_rect() const
{
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(0, &r) != 0)
        return {0, 0, 640, 480};
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

bool SdlWindowSystem::is_minimized(WindowHandle window) const
{
    SDL_Window* w = sdl_window(window);
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) != 0;
}

// Both mappings change x and y in place, and their order matters: the first goes from window to
// picture coordinates, which the second takes as its input.
InputEvent SdlWindowSystem::pointer_at(InputKind kind, WindowHandle window, int x, int y, int button,
                                       std::uint32_t sdl_buttons) const
{
    // A full-screen window shows the game's picture scaled: the point is mapped back into it,
    // then to where the picture stands in the game.
    if (const auto picture = full_screen_picture(window))
        picture->window_to_picture(x, y);
    map_pointer(window, x, y);
    return InputEvent::pointer(kind, x, y, button, mouse_key_bits(sdl_buttons)).to(window);
}

// Empties SDL's queue into m_pending. One SDL event may add several entries or none, so the size
// before the translation marks where its own entries begin. Only those get its timestamp; window
// messages among them carry no input time and are passed over.
void SdlWindowSystem::translate_events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const std::size_t before = m_pending.size();
        translate_event(e);
        // Each input keeps the moment SDL saw it, however late a frame reads it.
        for (std::size_t i = before; i < m_pending.size(); ++i)
            if (auto* input = std::get_if<InputEvent>(&m_pending[i]))
                input->time_ms = e.common.timestamp;
    }
}

// Appends to m_pending whatever one SDL event means to the program, in the order it should be
// read. Event types without a case add nothing.
void SdlWindowSystem::translate_event(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
        m_pending.push_back(pointer_at(InputKind::mouse_move, e.motion.windowID, e.motion.x, e.motion.y, 0, e.motion.state));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // SDL counts quick clicks on, so each even one is a double: presses 1, 2, 3 and 4 give
        // single, double, single, double. A release is never a double; after a middle double
        // click, whose press has no code, the release is still queued.
        const bool twice = down && e.button.clicks % 2 == 0;  // the class asks for double clicks
        if (const int code = click_code(e.button.button, twice))
            m_pending.push_back(pointer_at(down ? InputKind::button_down : InputKind::button_up, e.button.windowID,
                                           e.button.x, e.button.y, code, SDL_GetMouseState(nullptr, nullptr)));
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign, so it is turned back: y = 2 when flipped
        // becomes -2 steps, which is then scaled by wheel_delta.
        const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        const InputEvent wheel = InputEvent::wheel_turn(steps * wheel_delta, mouse_key_bits(SDL_GetMouseState(nullptr, nullptr)));
        m_pending.push_back(wheel.to(e.wheel.windowID));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A key without a virtual-key code gives no key event, though text it types can still
        // arrive through SDL_TEXTINPUT.
        const std::uint8_t vk = virtual_key_of(e.key.keysym.sym);
        if (vk == 0)
            break;
        const bool down = e.type == SDL_KEYDOWN;
        // With Alt held (and for Alt and F10 themselves) the system reports system keys.
        const bool system = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == vk_menu || vk == vk_f10;
        std::uint32_t modifiers = system ? std::uint32_t{kSystemKey} : 0;
        if (down && e.key.repeat)
            modifiers |= kRepeat;
        // The key press is queued before the character it types, so a reader sees key_down first
        // and typed second. System keys type nothing here, and a held key repeats its control
        // character along with its press.
        m_pending.push_back(InputEvent::press(down ? InputKind::key_down : InputKind::key_up, vk, modifiers).to(e.key.windowID));
        if (down && !system) {
            // Ctrl with a letter types its control character (Ctrl+C is 3), as the system's
            // keyboard translation does; text input gives no characters for these.
            const bool ctrl_letter = (e.key.keysym.mod & KMOD_CTRL) != 0 && vk >= 'A' && vk <= 'Z';
            if (const char16_t c = ctrl_letter ? static_cast<char16_t>(vk - 'A' + 1) : control_character(vk))
                m_pending.push_back(InputEvent::typed(c, modifiers).to(e.key.windowID));
        }
        break;
    }
    case SDL_TEXTINPUT:
        // Queues one event for each UTF-16 unit, so a character outside the basic plane arrives as
        // two events, a surrogate pair.
        for (const char16_t c : utf8_to_utf16(e.text.text))
            m_pending.push_back(InputEvent::typed(c).to(e.text.windowID));
        break;
    case SDL_WINDOWEVENT: {
        const WindowHandle w = e.window.windowID;
        const auto notice = [&](InputKind kind, std::uintptr_t value) {
            m_pending.push_back(InputEvent::notice(kind, value).to(w));
        };
        // Other window events are dropped, among them SDL_WINDOWEVENT_RESIZED: a resize notice
        // comes from minimizing, maximizing or restoring.
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: notice(InputKind::activate, 1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: notice(InputKind::activate, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED: notice(InputKind::resize, size_minimized); break;
        case SDL_WINDOWEVENT_MAXIMIZED: notice(InputKind::resize, size_maximized); break;
        case SDL_WINDOWEVENT_RESTORED: notice(InputKind::resize, size_restored); break;
        case SDL_WINDOWEVENT_MOVED: notice(InputKind::move, 0); break;
        case SDL_WINDOWEVENT_CLOSE: notice(InputKind::close, 0); break;
        case SDL_WINDOWEVENT_EXPOSED: m_pending.push_back(WindowMessage{w, wm_paint, 0, 0}); break;
        default: break;
        }
        break;
    }
    // SDL ties this event to a display, not a window, so it is addressed to the window with
    // keyboard focus, or to no_window when there is none.
    case SDL_DISPLAYEVENT:
        m_pending.push_back(InputEvent::notice(InputKind::display_change).to(active_window()));
        break;
    case SDL_QUIT: {
        // A request to end from outside (a signal, the session ending): as a log-off notice.
        SDL_Window* focus = SDL_GetKeyboardFocus();
        m_pending.push_back(WindowMessage{focus ? SDL_GetWindowID(focus) : no_window, wm_endsession, 1, 0});
        break;
    }
    default:
        break;
    }
}

// Queued events come before timers, and SDL is polled when the queue has run empty. A timer
// therefore fires only once nothing else is waiting. Before open() posted events are still
// delivered, but SDL is not touched.
bool SdlWindowSystem::next_event(WindowEvent& out)
{
    if (m_pending.empty() && m_open)
        translate_events();
    if (!m_pending.empty()) {
        out = m_pending.front();
        m_pending.pop_front();
        return true;
    }
    const std::uint32_t now = m_clock.now_ms();
    for (auto& [key, timer] : m_timers) {
        if (reached(now, timer.due_ms)) {
            // The next due time counts from now, not from the old due time, so missed periods
            // merge into one event. A timer of 100 ms due at 1000 but read at 1350 fires once and
            // is next due at 1450.
            timer.due_ms = now + timer.period_ms;
            out = InputEvent::notice(InputKind::timer, key.second).to(key.first);
            return true;
        }
    }
    return false;
}

WindowHandle SdlWindowSystem::active_window() const
{
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? SDL_GetWindowID(w) : no_window;
}

void SdlWindowSystem::set_foreground(WindowHandle window)
{
    if (SDL_Window* w = sdl_window(window))
        SDL_RaiseWindow(w);
}

// An unknown window leaves an existing capture as it was. SDL's capture is not tied to a handle
// here, so m_capture records which window asked for it.
void SdlWindowSystem::set_capture(WindowHandle window)
{
    if (!sdl_window(window))
        return;
    SDL_CaptureMouse(SDL_TRUE);
    m_capture = window;
}

void SdlWindowSystem::release_capture()
{
    if (m_capture != no_window)
        SDL_CaptureMouse(SDL_FALSE);
    m_capture = no_window;
}

bool SdlWindowSystem::cursor_position(int& x, int& y) const
{
    SDL_GetGlobalMouseState(&x, &y);
    // SDL gives desktop coordinates; while a full-screen picture is shown they are converted to
    // the picture's own, to agree with client_rect_on_screen(), which then starts at (0, 0).
    if (const auto picture = shown_full_screen_picture())
        picture->screen_to_picture(x, y);
    return true;
}

WindowHandle SdlWindowSystem::window_under_cursor() const
{
    SDL_Window* w = SDL_GetMouseFocus();
    return w ? SDL_GetWindowID(w) : no_window;
}

void SdlWindowSystem::show_cursor(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindowSystem::set_timer(WindowHandle window, std::uintptr_t id, std::uint32_t period_ms)
{
    // Setting an id the window already uses replaces its period and starts the wait anew. The
    // first event comes one full period from now; the sum may wrap, which reached() allows for.
    if (sdl_window(window))
        m_timers[{window, id}] = {period_ms, m_clock.now_ms() + period_ms};
}

void SdlWindowSystem::kill_timer(WindowHandle window, std::uintptr_t id)
{
    m_timers.erase({window, id});
}

// The clock is made first because the window system keeps a reference to it. Services declares the
// clock before the windows, so it is also destroyed after them; that order has to stay.
std::unique_ptr<Services> make_sdl_services()
{
    auto services = std::make_unique<Services>();
    services->clock = std::make_unique<SteadyClock>();
    auto windows = std::make_unique<SdlWindowSystem>(*services->clock);
    if (!windows->open())
        return nullptr;
    services->windows = std::move(windows);
    services->audio = std::make_unique<SdlAudio>();
    return services;
}

bool SdlWindowSystem::set_clipboard_text(const std::string& utf8)
{
    if (!m_open)
        return WindowSystem::set_clipboard_text(utf8);
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::optional<std::string> SdlWindowSystem::clipboard_text()
{
    if (!m_open)
        return WindowSystem::clipboard_text();
    // An empty clipboard gives no value rather than an empty string.
    if (!SDL_HasClipboardText())
        return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::nullopt;
    // SDL hands over a buffer the caller must release with SDL_free(), so the text is copied out
    // first.
    std::string result(text);
    SDL_free(text);
    return result;
}

bool SdlWindowSystem::open_url(const std::string& url)
{
    return spawn_url_opener(url);
}

// Shows the box and blocks until it is answered. The button ids given to SDL are the program's own
// answer ids, so what SDL reports as pressed can be returned unchanged. It also works before
// open(), then without an owner window.
int SdlWindowSystem::show_message_box(const std::string& text, const std::string& caption, std::uint32_t style,
                                      WindowHandle owner)
{
    const MessageBoxButtons offered = message_box_buttons(style);
    const int default_answer = message_box_default_answer(style);
    // There is room for three buttons, so message_box_buttons() must not offer more.
    SDL_MessageBoxButtonData buttons[3] = {};
    bool has_cancel = false;
    for (int i = 0; i < offered.count; ++i) {
        const int id = offered.ids[i];
        buttons[i].buttonid = id;
        buttons[i].text = message_box_button_text(id);
        if (id == default_answer)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape answers Cancel where that button is offered; without it no button is bound to
        // Escape.
        if (id == id_cancel) {
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            has_cancel = true;
        }
    }
    SDL_MessageBoxData box{};
    // These bits of the style select the icon; a value not listed here, including none, shows as
    // information.
    switch (style & 0xF0u) {
    case mb_iconerror: box.flags = SDL_MESSAGEBOX_ERROR; break;
    case mb_iconwarning: box.flags = SDL_MESSAGEBOX_WARNING; break;
    default: box.flags = SDL_MESSAGEBOX_INFORMATION; break;
    }
    box.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    {
        // Held for the owner lookup alone. Keeping it while the box is open would block other
        // threads that need the lock until the user answers.
        std::lock_guard guard(m_window_lock);
        box.window = m_open && owner != no_window ? SDL_GetWindowFromID(owner) : nullptr;
    }
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = offered.count;
    box.buttons = buttons;
    // Stays negative when the box is closed without a button, which the end of the method turns
    // into an answer.
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        output_debug_string(std::string("no message box can be shown: ") + SDL_GetError() + "\n");
        return id_none;
    }
    if (pressed >= 0)
        return pressed;
    // Closed without a button: as Escape would answer, else the last button (No, Cancel).
    return has_cancel ? static_cast<int>(id_cancel) : offered.ids[offered.count - 1];
}

}  // namespace platform
