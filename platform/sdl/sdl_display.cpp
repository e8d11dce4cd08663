#include "platform/sdl/sdl_display.h"

#include "platform/debug_output.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace platform {

SdlDisplay::~SdlDisplay()
{
    release();
}

void SdlDisplay::release()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_sdl_window = nullptr;
    m_texture_width = m_texture_height = 0;
}

SDL_Renderer* SdlDisplay::renderer()
{
    SDL_Window* sdl_window = window() == no_window ? nullptr : SDL_GetWindowFromID(window());
    if (sdl_window != m_sdl_window)
        release();
    if (!sdl_window)
        return nullptr;
    if (!m_renderer) {
        m_sdl_window = sdl_window;
        m_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer)
            output_debug_string(std::string("SDL_CreateRenderer: ") + SDL_GetError() + "\n");
    }
    return m_renderer;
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

void SdlDisplay::show(const Surface& primary, const SurfaceRect&)
{
    SDL_Renderer* target = renderer();
    if (!target)
        return;
    SurfaceRect area = primary.rect();
    if (cooperative_level() == CooperativeLevel::normal) {
        area = windows().client_rect_on_screen(window());
        SDL_SetWindowFullscreen(m_sdl_window, 0);
    } else {
        SDL_SetWindowFullscreen(m_sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (area.width() <= 0 || area.height() <= 0)
        return;
    if (!m_texture || m_texture_width != area.width() || m_texture_height != area.height()) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.width(), area.height());
        m_texture_width = area.width();
        m_texture_height = area.height();
        if (!m_texture)
            return;
    }
    const std::vector<std::uint32_t> pixels = primary.read_argb(area);
    const SurfaceRect inside = intersect(area, primary.rect());
    if (inside.width() != area.width() || inside.height() != area.height())
        return;  // a window partly off the desktop is shown at the next full present
    SDL_UpdateTexture(m_texture, nullptr, pixels.data(), area.width() * 4);
    SDL_RenderSetLogicalSize(target, area.width(), area.height());
    SDL_RenderCopy(target, m_texture, nullptr, nullptr);
    SDL_RenderPresent(target);
}

}  // namespace platform
