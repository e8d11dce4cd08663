#pragma once
// The display on a real SDL2 window: what changes on the primary is converted straight into a
// locked streaming texture (no frame in between) and presented through the window's SDL renderer (the one a 3D device draws with).
// Where SDL draws the window in software and the frame fits it one to one, the changes go
// straight into the window's own surface instead, and only they are sent to the screen.
// A full-screen mode becomes the desktop's full-screen mode with the frame scaled to fit
// (sdl_full_screen.h).

#include "platform/display_device.h"
#include "platform/pixel_conversion.h"
#include "platform/sdl/sdl_full_screen.h"

#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class SdlDisplay final : public DisplayDevice {
public:
    explicit SdlDisplay(WindowSystem& windows);
    ~SdlDisplay() override;

    HResult monitor_frequency(int& hz) const override;
    // SDL does not report the beam: the callers fall back to waiting for the blank.
    HResult scan_line(int& line) const override
    {
        line = 0;
        return dderr_unsupported;
    }
    // Presents are paced by the renderer's vertical sync.
    HResult wait_for_vertical_blank() override { return dd_ok; }

    // The renderer of the display's window (created on first use); null without a window. Once
    // asked for, presents go through it (SDL lets a window have a renderer or its surface).
    [[nodiscard]] SDL_Renderer* renderer();

protected:
    PixelFormat desktop_format() const override;
    bool accepts_mode(int width, int height, int bits_per_pixel) const override;
    void show(const Surface& primary, std::span<const SurfaceRect> changed) override;
    void row_copied(const Surface& primary, int y, int left, int right) override;

private:
    void release();
    void release_renderer();
    // The SDL window of the display's window; what belonged to another is released first.
    SDL_Window* attach();
    SDL_Renderer* make_renderer();
    // The parts of the window to write at this present: all of it on the desktop when whole,
    // else the changed rectangles that fall on it (into m_updates).
    void take_updates(bool whole, std::span<const SurfaceRect> changed, const SurfaceRect& on_desktop);
    // Writes the changes straight into the window's surface; false when the frame does not fit
    // the window one to one (the renderer scales it). rows_written: every changed row is there
    // already, written as the present copied it.
    bool show_on_window_surface(const Surface& primary, std::span<const SurfaceRect> changed, const SurfaceRect& area,
                                const SurfaceRect& on_desktop, bool rows_written);
    // Writes the updates from the primary into the surface; false when that failed.
    bool write_updates(const Surface& primary, SDL_Surface& surface, const SurfaceRect& area);
    // Whether the rows of the present now copied can go on into the window's surface as they
    // come: shown on it one to one, holding the last frame, in the primary's own layout.
    bool start_rows(const Surface& primary);
    void show_through_renderer(const Surface& primary, std::span<const SurfaceRect> changed, const SurfaceRect& area,
                               const SurfaceRect& on_desktop, bool full_screen);
    // Where the full-screen picture went, for the pointer.
    void note_picture(const SurfaceRect& picture, const ScreenRect& on_output, int output_width, int output_height);

    SDL_Window* m_sdl_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_texture_width = 0;
    int m_texture_height = 0;
    SurfaceRect m_texture_area;  // the primary's rectangle the texture holds; empty: stale
    int m_output_width = 0;      // the renderer's output at the last present
    int m_output_height = 0;
    // The software renderer draws into the window's own surface, which keeps what was copied
    // there: a present copies only the changed parts onto it, or writes them there itself.
    bool m_software_renderer = false;
    bool m_renderer_lent = false;  // renderer() handed it out: it stays
    SurfaceRect m_surface_area;    // the primary's rectangle the window surface holds; empty: stale
    std::vector<SurfaceRect> m_updates;  // kept from one present to the next
    std::vector<SDL_Rect> m_rects;         // the same on the window, for SDL
    std::vector<std::uint32_t> m_converted;  // a change on its way to a window surface of another layout
    // The rows of a present written into the window's surface as they are copied, each read once
    // while still in the cache: decided at its first row, until it is shown.
    enum class RowsGo { undecided, to_window_surface, nowhere };
    RowsGo m_rows_go = RowsGo::undecided;
    SDL_Surface* m_rows_surface = nullptr;
    SurfaceRect m_rows_area;        // the window's client area on the screen then
    SurfaceRect m_rows_on_desktop;  // the part of it on the desktop
    std::optional<PixelConversion> m_rows_conversion;  // the primary's pixels as the surface takes them
    FullScreenSwitch m_full_screen;
    WindowHandle m_picture_window = no_window;  // the window whose full-screen picture is noted
};

}  // namespace platform
