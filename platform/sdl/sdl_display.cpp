#include "platform/sdl/sdl_display.h"

#include "platform/debug_output.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

SdlDisplay::SdlDisplay(WindowSystem& windows) : DisplayDevice(windows) {}

SdlDisplay::~SdlDisplay()
{
    release();
}

void SdlDisplay::release()
{
    forget_full_screen_picture(m_picture_window);
    m_picture_window = no_window;
    release_renderer();
    m_sdl_window = nullptr;
    m_software_renderer = false;
    m_renderer_lent = false;
    m_surface_area = {};
}

void SdlDisplay::release_renderer()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_texture_width = m_texture_height = 0;
    m_texture_area = {};
}

SDL_Window* SdlDisplay::attach()
{
    SDL_Window* sdl_window = window() == no_window ? nullptr : SDL_GetWindowFromID(window());
    if (sdl_window != m_sdl_window) {
        release();
        m_sdl_window = sdl_window;
        // Which renderer SDL draws the window with is known only by making it: the hint naming
        // the software one is not all, as SDL falls back on it where no other can be made (no
        // 3D driver). Made here once, and given up for the window's surface where that suffices.
        if (sdl_window) {
            make_renderer();
            SDL_RendererInfo info{};
            m_software_renderer = m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name &&
                                  std::strcmp(info.name, "software") == 0;
        }
    }
    return sdl_window;
}

SDL_Renderer* SdlDisplay::make_renderer()
{
    if (!m_renderer) {
        m_renderer = SDL_CreateRenderer(m_sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_sdl_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer)
            output_debug_string(std::string("SDL_CreateRenderer: ") + SDL_GetError() + "\n");
        // The software renderer draws onto the window's surface: what a direct present left
        // there is no longer known.
        m_surface_area = {};
    }
    return m_renderer;
}

SDL_Renderer* SdlDisplay::renderer()
{
    if (!attach())
        return nullptr;
    m_renderer_lent = true;
    return make_renderer();
}

HResult SdlDisplay::monitor_frequency(int& hz) const
{
    hz = 0;
    SDL_DisplayMode mode;
    const int index = m_sdl_window ? SDL_GetWindowDisplayIndex(m_sdl_window) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0 || mode.refresh_rate <= 0)
        return dderr_unsupported;
    hz = mode.refresh_rate;
    return dd_ok;
}

PixelFormat SdlDisplay::desktop_format() const
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return PixelFormat::xrgb8888();
    switch (SDL_BITSPERPIXEL(mode.format)) {
    case 16:
        return mode.format == SDL_PIXELFORMAT_RGB555 ? PixelFormat::rgb555() : PixelFormat::rgb565();
    case 15:
        return PixelFormat::rgb555();
    case 24:
        return SDL_BYTESPERPIXEL(mode.format) == 4 ? PixelFormat::xrgb8888() : PixelFormat::rgb888();
    default:
        return PixelFormat::xrgb8888();
    }
}

bool SdlDisplay::accepts_mode(int, int, int) const
{
    return true;  // scaled onto the desktop's own mode
}

void SdlDisplay::show(const Surface& primary, std::span<const SurfaceRect> changed)
{
    const bool rows_written = std::exchange(m_rows_go, RowsGo::undecided) == RowsGo::to_window_surface &&
                              primary.held_rows_heard();
    if (!attach())
        return;
    const bool full_screen = cooperative_level() != CooperativeLevel::normal;
    m_full_screen.show(m_sdl_window, full_screen);  // the window's mode is set only when it changes
    const SurfaceRect area = full_screen ? primary.rect() : windows().client_rect_on_screen(window());
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // A window partly off the desktop shows the part on it (the primary holds no more); the
    // rest is seen by no one.
    const SurfaceRect on_desktop = intersect(area, primary.rect());
    if (is_empty(on_desktop)) {
        m_texture_area = {};
        m_surface_area = {};
        return;
    }
    // The software renderer would only copy the frame once more on its way to the window's
    // surface; scaled (full screen, a window the frame does not fill) it filters as before.
    if (m_software_renderer && !full_screen && !m_renderer_lent &&
        show_on_window_surface(primary, changed, area, on_desktop,
                               rows_written && m_rows_area == area && SDL_GetWindowSurface(m_sdl_window) == m_rows_surface))
        return;
    show_through_renderer(primary, changed, area, on_desktop, full_screen);
}

bool SdlDisplay::start_rows(const Surface& primary)
{
    if (!attach() || cooperative_level() != CooperativeLevel::normal || !m_software_renderer || m_renderer_lent || m_renderer)
        return false;
    const SurfaceRect area = windows().client_rect_on_screen(window());
    const SurfaceRect on_desktop = intersect(area, primary.rect());
    if (area.width() <= 0 || area.height() <= 0 || is_empty(on_desktop) || !(m_surface_area == area))
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdl_window);
    if (!surface || surface->userdata != this || surface->w != area.width() || surface->h != area.height() ||
        surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface))
        return false;
    m_rows_surface = surface;
    m_rows_area = area;
    m_rows_on_desktop = on_desktop;
    if (!m_rows_conversion)
        m_rows_conversion.emplace(primary.format(), PixelFormat::argb8888());
    return true;
}

void SdlDisplay::row_copied(const Surface& primary, int y, int left, int right)
{
    if (m_rows_go == RowsGo::undecided)
        m_rows_go = start_rows(primary) ? RowsGo::to_window_surface : RowsGo::nowhere;
    if (m_rows_go != RowsGo::to_window_surface)
        return;
    const SurfaceRect row = intersect({left, y, right, y + 1}, m_rows_on_desktop);
    if (is_empty(row))
        return;
    // The primary's rows as the renderer's texture took them, as show_on_window_surface writes them.
    const int bytes = primary.format().bytes_per_pixel();
    m_rows_conversion->convert_row(primary.bits() + static_cast<std::ptrdiff_t>(y) * primary.pitch() +
                                       static_cast<std::ptrdiff_t>(row.left) * bytes,
                                   bytes,
                                   static_cast<std::uint8_t*>(m_rows_surface->pixels) +
                                       static_cast<std::ptrdiff_t>(y - m_rows_area.top) * m_rows_surface->pitch +
                                       static_cast<std::ptrdiff_t>(row.left - m_rows_area.left) * 4,
                                   4, row.width());
}

bool SdlDisplay::write_updates(const Surface& primary, SDL_Surface& surface, const SurfaceRect& area)
{
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0)
        return false;
    // The primary's rows as the renderer's texture took them (opaque, the layout of the X
    // server's 24-bit surface); any other layout is converted by SDL as the renderer did.
    const bool same_layout = surface.format->format == SDL_PIXELFORMAT_RGB888;
    bool written = true;
    for (const SurfaceRect& update : m_updates) {
        auto* at = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(update.top - area.top) * surface.pitch +
                   static_cast<std::ptrdiff_t>(update.left - area.left) * surface.format->BytesPerPixel;
        if (same_layout) {
            primary.read_argb(update, at, surface.pitch);
            continue;
        }
        primary.read_argb(update, m_converted);
        written = written && SDL_ConvertPixels(update.width(), update.height(), SDL_PIXELFORMAT_RGB888, m_converted.data(),
                                               update.width() * 4, surface.format->format, at, surface.pitch) == 0;
    }
    if (SDL_MUSTLOCK(&surface))
        SDL_UnlockSurface(&surface);
    return written;
}

bool SdlDisplay::show_on_window_surface(const Surface& primary, std::span<const SurfaceRect> changed,
                                        const SurfaceRect& area, const SurfaceRect& on_desktop, bool rows_written)
{
    if (m_renderer) {
        int output_width = 0, output_height = 0;
        if (SDL_GetRendererOutputSize(m_renderer, &output_width, &output_height) != 0 || output_width != area.width() ||
            output_height != area.height())
            return false;
        release_renderer();  // SDL forbids drawing on the surface of a window that has a renderer
    }
    // SDL makes the surface anew when the window's size changes (and may at other times): one
    // not tagged by the last present holds nothing of the frame.
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdl_window);
    if (!surface || surface->w != area.width() || surface->h != area.height() ||
        SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        m_surface_area = {};
        return false;
    }
    const bool whole = surface->userdata != this || !(m_surface_area == area);
    take_updates(whole, changed, on_desktop);
    surface->userdata = this;
    m_surface_area = {};  // until the surface holds the frame again
    if (m_updates.empty()) {
        m_surface_area = area;
        return true;  // nothing changed: the window still shows the frame
    }
    // The rows a present wrote into the surface as it copied them are there already.
    if ((!rows_written || whole) && !write_updates(primary, *surface, area))
        return true;
    // Only what was written goes to the screen (when whole, all of the window a player can see).
    m_rects.clear();
    for (const SurfaceRect& update : m_updates)
        m_rects.push_back(SDL_Rect{update.left - area.left, update.top - area.top, update.width(), update.height()});
    if (SDL_UpdateWindowSurfaceRects(m_sdl_window, m_rects.data(), static_cast<int>(m_rects.size())) == 0)
        m_surface_area = area;
    return true;
}

void SdlDisplay::show_through_renderer(const Surface& primary, std::span<const SurfaceRect> changed, const SurfaceRect& area,
                                       const SurfaceRect& on_desktop, bool full_screen)
{
    SDL_Renderer* target = make_renderer();
    if (!target)
        return;
    if (!m_texture || m_texture_width != area.width() || m_texture_height != area.height()) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        // The frame is opaque: without an alpha channel the texture has the window surface's own
        // layout, so the software renderer copies it onto the window row by row.
        m_texture = SDL_CreateTexture(target, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, area.width(), area.height());
        m_texture_width = area.width();
        m_texture_height = area.height();
        m_texture_area = {};
        if (!m_texture)
            return;
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    }
    int output_width = 0, output_height = 0;
    if (SDL_GetRendererOutputSize(target, &output_width, &output_height) != 0)
        return;
    // The texture holds what the primary held under the area at the last present, so only the
    // changed parts are written again; a moved window, a new texture or a resized output takes
    // the whole area.
    const bool whole = !(m_texture_area == area) || output_width != m_output_width || output_height != m_output_height;
    take_updates(whole, changed, on_desktop);
    m_texture_area = area;
    m_output_width = output_width;
    m_output_height = output_height;
    if (m_updates.empty())
        return;  // nothing changed: the window still shows the frame
    const auto on_texture = [&area](const SurfaceRect& r) {
        return SDL_Rect{r.left - area.left, r.top - area.top, r.width(), r.height()};
    };
    for (const SurfaceRect& update : m_updates) {
        const SDL_Rect locked = on_texture(update);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(m_texture, &locked, &pixels, &pitch) != 0) {
            m_texture_area = {};
            return;
        }
        primary.read_argb(update, static_cast<std::uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(m_texture);
    }
    // Scaled to fit: the bars beside the picture are black.
    const ScreenRect shown = letterbox(area.width(), area.height(), output_width, output_height);
    const SDL_Rect on_output{shown.left, shown.top, shown.width(), shown.height()};
    const bool fills_output = shown.width() == output_width && shown.height() == output_height;
    if (!fills_output) {
        SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
        SDL_RenderClear(target);
    }
    if (m_software_renderer && !whole && fills_output && area.width() == output_width && area.height() == output_height) {
        for (const SurfaceRect& update : m_updates) {
            const SDL_Rect part = on_texture(update);
            SDL_RenderCopy(target, m_texture, &part, &part);
        }
    } else {
        SDL_RenderCopy(target, m_texture, nullptr, &on_output);
    }
    SDL_RenderPresent(target);
    if (full_screen)
        note_picture(area, shown, output_width, output_height);
}

void SdlDisplay::take_updates(bool whole, std::span<const SurfaceRect> changed, const SurfaceRect& on_desktop)
{
    m_updates.clear();
    if (whole) {
        m_updates.push_back(on_desktop);
        return;
    }
    for (const SurfaceRect& part : changed)
        if (const SurfaceRect inside = intersect(part, on_desktop); !is_empty(inside))
            m_updates.push_back(inside);
}

void SdlDisplay::note_picture(const SurfaceRect& picture, const ScreenRect& on_output, int output_width, int output_height)
{
    // The pointer comes in the window's coordinates, which a scaled desktop (HiDPI) counts apart
    // from the renderer's pixels.
    FullScreenPicture noted;
    int window_width = 0, window_height = 0;
    SDL_GetWindowSize(m_sdl_window, &window_width, &window_height);
    SDL_GetWindowPosition(m_sdl_window, &noted.window_x, &noted.window_y);
    const auto to_window = [](int value, int window, int output) {
        return output > 0 ? static_cast<int>(static_cast<long long>(value) * window / output) : value;
    };
    noted.width = picture.width();
    noted.height = picture.height();
    noted.on_window = {to_window(on_output.left, window_width, output_width), to_window(on_output.top, window_height, output_height),
                       to_window(on_output.right, window_width, output_width),
                       to_window(on_output.bottom, window_height, output_height)};
    m_picture_window = window();
    note_full_screen_picture(m_picture_window, noted);
}

}  // namespace platform
