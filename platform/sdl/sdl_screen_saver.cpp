/*
 * Reports the X screen saver's timeout, whether it is showing and how long the user has been idle,
 * asking the X server over a connection separate from SDL's. The first call of state() checks
 * SDL's video driver and, for "x11", loads the libraries and connects. That outcome, good or bad,
 * is kept for the object's life, so SDL's video must be running by then. Later calls just query
 * again through the same X11 object, which owns the libraries, the connection and the info buffer.
 */
#include "platform/sdl/sdl_screen_saver.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <dlfcn.h>

#include <cstring>

namespace platform {

// The few calls of libX11 and libXss the state needs, found at run time.
struct SdlScreenSaver::X11 {
    void* xlib = nullptr;
    void* xss = nullptr;
    Display* display = nullptr;
    int (*close_display)(Display*) = nullptr;
    int (*get_screen_saver)(Display*, int*, int*, int*, int*) = nullptr;
    Window (*default_root_window)(Display*) = nullptr;
    XScreenSaverInfo* (*alloc_info)() = nullptr;
    Status (*query_info)(Display*, Drawable, XScreenSaverInfo*) = nullptr;
    int (*free)(void*) = nullptr;
    XScreenSaverInfo* info = nullptr;

    // open() can stop at any step, so each member is checked before it is released. The libraries
    // go last because free and close_display point into libX11.
    ~X11()
    {
        if (info && free)
            free(info);
        if (display && close_display)
            close_display(display);
        if (xss)
            dlclose(xss);
        if (xlib)
            dlclose(xlib);
    }

    // Stores the symbol in out with the type out already has; a missing symbol leaves out null and
    // returns false.
    template <typename Function>
    static bool find(void* library, const char* name, Function& out)
    {
        out = reinterpret_cast<Function>(dlsym(library, name));
        return out != nullptr;
    }

    // A connection of its own to the display SDL uses; false when any piece is missing.
    bool open()
    {
        xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!xlib)
            return false;
        Display* (*open_display)(const char*) = nullptr;
        // XCloseDisplay is found before the display is opened, so an open connection can be closed
        // again.
        if (!find(xlib, "XOpenDisplay", open_display) || !find(xlib, "XCloseDisplay", close_display) ||
            !find(xlib, "XGetScreenSaver", get_screen_saver) || !find(xlib, "XDefaultRootWindow", default_root_window) ||
            !find(xlib, "XFree", free))
            return false;
        display = open_display(nullptr);
        if (!display)
            return false;
        // The idle time is optional: without the extension the timeout alone is known.
        xss = dlopen("libXss.so.1", RTLD_NOW | RTLD_LOCAL);
        int event_base = 0;
        int error_base = 0;
        Bool (*query_extension)(Display*, int*, int*) = nullptr;
        // The chain stops at the first missing piece, or when the server lacks the extension. A
        // non-null info is thus the one sign state() needs that the idle time can be queried.
        if (xss && find(xss, "XScreenSaverQueryExtension", query_extension) &&
            find(xss, "XScreenSaverAllocInfo", alloc_info) && find(xss, "XScreenSaverQueryInfo", query_info) &&
            query_extension(display, &event_base, &error_base))
            info = alloc_info();
        return true;
    }
};

SdlScreenSaver::SdlScreenSaver() = default;
SdlScreenSaver::~SdlScreenSaver() = default;

std::optional<ScreenSaverState> SdlScreenSaver::state()
{
    if (!m_tried) {
        // Set before the attempt, so a failure is not retried on each call.
        m_tried = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) {
            m_x11 = std::make_unique<X11>();
            if (!m_x11->open())
                m_x11.reset();
        }
    }
    if (!m_x11)
        return std::nullopt;
    ScreenSaverState state;
    int timeout = 0;
    int interval = 0;
    int prefer_blanking = 0;
    int allow_exposures = 0;
    m_x11->get_screen_saver(m_x11->display, &timeout, &interval, &prefer_blanking, &allow_exposures);
    state.timeout_seconds = timeout;
    // SDL may hold the screen saver off while a window is up; a timeout of 0 switches it off.
    state.enabled = SDL_IsScreenSaverEnabled() == SDL_TRUE && timeout > 0;
    // When the query is impossible or fails, running and idle_ms keep the defaults of
    // ScreenSaverState.
    if (m_x11->info && m_x11->query_info(m_x11->display, m_x11->default_root_window(m_x11->display), m_x11->info)) {
        state.running = m_x11->info->state == ScreenSaverOn;
        state.idle_ms = static_cast<std::uint32_t>(m_x11->info->idle);
    }
    return state;
}

}  // namespace platform
