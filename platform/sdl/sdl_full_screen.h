#pragma once
// Full screen on Linux: the window takes the desktop's own mode and the game's picture is
// scaled onto it to fit (its aspect kept, black bars beside it); the pointer is mapped back into
// the picture, so that the game sees its own screen as it would after a mode switch. The display
// notes where it put the picture at each present; the window system asks (the cursor thread
// too). Kept process-wide, as SDL's windows are.

#include "platform/window_system.h"

#include <optional>

struct SDL_Window;

namespace platform {

// Where a picture of one size lies on an area of another: as large as fits, centred.
[[nodiscard]] ScreenRect letterbox(int picture_width, int picture_height, int area_width, int area_height);

// What a full-screen window shows: the picture's size and where it lies on the window.
struct FullScreenPicture {
    int width = 0;
    int height = 0;
    ScreenRect on_window;  // in the window's coordinates
    int window_x = 0;      // the window's place on the screen
    int window_y = 0;

    // A point of the window, or of the screen, in the picture's pixels (beyond its edges
    // outside it).
    void window_to_picture(int& x, int& y) const;
    void screen_to_picture(int& x, int& y) const;
};

void note_full_screen_picture(WindowHandle window, const FullScreenPicture& picture);
void forget_full_screen_picture(WindowHandle window);
[[nodiscard]] std::optional<FullScreenPicture> full_screen_picture(WindowHandle window);
// The picture a full-screen window shows, when one does: it covers the screen, whose
// coordinates are then the picture's.
[[nodiscard]] std::optional<FullScreenPicture> shown_full_screen_picture();

// Puts a window into the desktop's full-screen mode and back. SDL asks the window manager for
// it; where none answers (an X server without one) the window would keep its size while SDL
// takes it for the display's, so the window is first placed over its display here.
class FullScreenSwitch {
public:
    // Nothing happens when the window already is as asked.
    void show(SDL_Window* window, bool full_screen);

private:
    WindowHandle m_window = no_window;  // ids are not reused, addresses may be
    bool m_full_screen = false;
    // The windowed place, given back when full screen ends.
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace platform
