/*
 * Keeps the cooperative level and display mode, and creates surfaces in the format these imply. A
 * caller sets the level first, then optionally a mode, then asks for the primary, which takes its
 * size and format from the state at that moment. The primary reports its changes through listeners
 * to the back-end's show and row_copied.
 */
#include "platform/display_device.h"

namespace platform {

HResult DisplayDevice::set_cooperative_level(WindowHandle window, CooperativeLevel level)
{
    if (window != no_window && !m_windows.window_exists(window))
        return dderr_nohwnd;
    if (level == CooperativeLevel::full_screen_exclusive && window == no_window)
        return dderr_nohwnd;
    m_window = window;
    m_level = level;
    m_level_set = true;
    // A mode may be set only at the exclusive level, so returning to the normal level drops it.
    if (level == CooperativeLevel::normal)
        restore_display_mode();
    return dd_ok;
}

HResult DisplayDevice::set_display_mode(int width, int height, int bits_per_pixel)
{
    if (m_level != CooperativeLevel::full_screen_exclusive)
        return dderr_noexclusivemode;
    if (width <= 0 || height <= 0 || (bits_per_pixel != 16 && bits_per_pixel != 32) || !accepts_mode(width, height, bits_per_pixel))
        return dderr_invalidmode;
    m_mode_set = true;
    m_mode_width = width;
    m_mode_height = height;
    m_mode_bits = bits_per_pixel;
    return dd_ok;
}

HResult DisplayDevice::restore_display_mode()
{
    m_mode_set = false;
    return dd_ok;
}

PixelFormat DisplayDevice::display_format() const
{
    if (!m_mode_set)
        return desktop_format();
    // Without a mode the desktop decides; with one, set_display_mode has let through only 16 or 32
    // bits.
    return m_mode_bits == 16 ? PixelFormat::rgb565() : PixelFormat::xrgb8888();
}

SurfaceRect DisplayDevice::display_rect() const
{
    return m_mode_set ? SurfaceRect{0, 0, m_mode_width, m_mode_height} : m_windows.screen_rect();
}

HResult DisplayDevice::create_surface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out)
{
    // Letting go of the caller's old surface first matters when it is the last reference to the
    // primary: the weak pointer then expires and a new primary can be made.
    out.reset();
    const PixelFormat format = display_format();
    if (!(desc.caps & surface_primary)) {
        if (desc.width <= 0 || desc.height <= 0 || desc.width > 16384 || desc.height > 16384)
            return dderr_invalidparams;
        out = std::make_shared<Surface>(desc.width, desc.height, format, desc.caps);
        return dd_ok;
    }
    if (!m_level_set)
        return dderr_nocooperativelevelset;
    // The device holds the primary only weakly, so the callers' references decide how long it
    // blocks another.
    if (!m_primary.expired())
        return dderr_primarysurfacealreadyexists;
    const bool flipping = (desc.caps & surface_flip) != 0;
    if (flipping && (m_level != CooperativeLevel::full_screen_exclusive || desc.back_buffer_count != 1))
        return dderr_invalidparams;
    const SurfaceRect area = display_rect();
    auto primary = std::make_shared<Surface>(area.width(), area.height(), format, desc.caps);
    // The back buffer matches the primary's size and format and inherits its 3D flag, so both ends
    // of a flip agree.
    if (flipping)
        primary->attach_back_buffer(std::make_shared<Surface>(area.width(), area.height(), format, surface_back_buffer | (desc.caps & surface_3d_device)));
    // Both listeners capture this, so the device must outlive the primary.
    primary->set_change_listener([this](const Surface& shown, std::span<const SurfaceRect> changed) { show(shown, changed); });
    primary->set_row_listener([this](const Surface& shown, int y, int left, int right) { row_copied(shown, y, left, right); });
    m_primary = primary;
    out = std::move(primary);
    return dd_ok;
}

}  // namespace platform
