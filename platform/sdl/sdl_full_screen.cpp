/*
 * Fits a picture onto a full-screen window, maps points back into it, and switches a window into
 * and out of desktop full screen. Placements are kept per window in one process-wide map, and each
 * access to it takes the same mutex, so threads can note and ask at once. Leaving full screen
 * through the switch also drops the window's entry, which ends the mapping for it.
 */
#include "platform/sdl/sdl_full_screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex& pictures_lock()
{
    static std::mutex lock;
    return lock;
}

// Call only with pictures_lock() held. The mutex is not recursive, so a function holding it must
// not call another that takes it.
std::map<WindowHandle, FullScreenPicture>& pictures()
{
    static std::map<WindowHandle, FullScreenPicture> shown;
    return shown;
}

// (value - origin) * picture / shown, rounded down also left of the origin.
int scale_back(int value, int origin, int picture, int shown)
{
    if (shown <= 0)
        return value - origin;
    // Widened before multiplying, as the product of two ints can exceed an int.
    const long long scaled = static_cast<long long>(value - origin) * picture;
    // Integer division rounds toward zero, which would pull points just left of the picture into
    // column 0. With origin 240, picture 640 and shown 1440, value 239 gives -640, and -((640 +
    // 1439) / 1440) is -1.
    return static_cast<int>(scaled >= 0 ? scaled / shown : -((-scaled + shown - 1) / shown));
}

}  // namespace

ScreenRect letterbox(int picture_width, int picture_height, int area_width, int area_height)
{
    if (picture_width <= 0 || picture_height <= 0 || area_width <= 0 || area_height <= 0)
        return {0, 0, std::max(area_width, 0), std::max(area_height, 0)};
    // The smaller ratio keeps both sides within the area: 640x480 on 1920x1080 has ratios 3 and
    // 2.25, so it becomes 1440x1080 with left 240 and right 1680.
    const double scale = std::min(static_cast<double>(area_width) / picture_width,
                                  static_cast<double>(area_height) / picture_height);
    const int width = std::min(area_width, static_cast<int>(std::lround(picture_width * scale)));
    const int height = std::min(area_height, static_cast<int>(std::lround(picture_height * scale)));
    const int left = (area_width - width) / 2;
    const int top = (area_height - height) / 2;
    return {left, top, left + width, top + height};
}

// Nothing is clamped: a point on the bars comes out negative or at least the picture's size.
void FullScreenPicture::window_to_picture(int& x, int& y) const
{
    x = scale_back(x, on_window.left, width, on_window.width());
    y = scale_back(y, on_window.top, height, on_window.height());
}

void FullScreenPicture::screen_to_picture(int& x, int& y) const
{
    x -= window_x;
    y -= window_y;
    window_to_picture(x, y);
}

void note_full_screen_picture(WindowHandle window, const FullScreenPicture& picture)
{
    const std::lock_guard guard(pictures_lock());
    pictures()[window] = picture;
}

void forget_full_screen_picture(WindowHandle window)
{
    const std::lock_guard guard(pictures_lock());
    pictures().erase(window);
}

std::optional<FullScreenPicture> full_screen_picture(WindowHandle window)
{
    const std::lock_guard guard(pictures_lock());
    const auto found = pictures().find(window);
    if (found == pictures().end())
        return std::nullopt;
    // Returned as a copy, so the caller holds nothing of the map once the lock is released.
    return found->second;
}

std::optional<FullScreenPicture> shown_full_screen_picture()
{
    const std::lock_guard guard(pictures_lock());
    if (pictures().empty())
        return std::nullopt;
    // With several entries, the one with the lowest window handle is taken.
    return pictures().begin()->second;
}

void FullScreenSwitch::show(SDL_Window* window, bool full_screen)
{
    if (!window)
        return;
    // A window not seen at the last call has its state read from SDL, so the comparison below does
    // not use another window's.
    if (SDL_GetWindowID(window) != m_window) {
        m_window = SDL_GetWindowID(window);
        m_full_screen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    if (full_screen == m_full_screen)
        return;
    m_full_screen = full_screen;
    if (!full_screen) {
        forget_full_screen_picture(m_window);
        // Full screen is left first, so that the size and position then apply to the ordinary
        // window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, m_width, m_height);
        SDL_SetWindowPosition(window, m_x, m_y);
        return;
    }
    // Must be read before the window is moved over its display, or the display's bounds would be
    // given back later as the windowed place.
    SDL_GetWindowPosition(window, &m_x, &m_y);
    SDL_GetWindowSize(window, &m_width, &m_height);
    const int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect display{};
    // Without bounds the window is not moved, but full screen is still requested.
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0) {
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform
