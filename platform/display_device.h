#pragma once
// The display device, shaped after what the display code expects of DirectDraw: a cooperative
// level per window, a full-screen display mode, surfaces (one primary at a time, optionally with
// a back buffer to flip), the monitor's refresh rate and beam position. What lands on the
// primary is shown by the back-end: in a window the part of the primary under the window's
// client area, in full screen the whole primary. The SDL2 back-end shows it in a real window;
// the headless one keeps the shown frames for tests.

#include "platform/display_surface.h"
#include "platform/window_system.h"

#include <memory>

namespace platform {

enum class CooperativeLevel { normal, full_screen_exclusive };

struct SurfaceDesc {
    int width = 0;  // ignored for a primary (it has the display's size)
    int height = 0;
    std::uint32_t caps = surface_off_screen | surface_system_memory;
    int back_buffer_count = 0;  // a primary with surface_flip: 1 back buffer
};

class DisplayDevice {
public:
    explicit DisplayDevice(WindowSystem& windows) : m_windows(windows) {}
    virtual ~DisplayDevice() = default;
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    HResult set_cooperative_level(WindowHandle window, CooperativeLevel level);
    [[nodiscard]] CooperativeLevel cooperative_level() const { return m_level; }
    [[nodiscard]] WindowHandle window() const { return m_window; }

    // Needs the full-screen level; 16 or 32 bits per pixel and a size the back-end accepts.
    HResult set_display_mode(int width, int height, int bits_per_pixel);
    HResult restore_display_mode();
    [[nodiscard]] bool in_display_mode() const { return m_mode_set; }

    // The desktop's (or the display mode's) pixel format and size.
    [[nodiscard]] PixelFormat display_format() const;
    [[nodiscard]] SurfaceRect display_rect() const;

    // A new surface in the display's format. A primary needs a cooperative level and there is at
    // most one alive; its pixels are what the back-end shows.
    HResult create_surface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out);

    [[nodiscard]] virtual HResult monitor_frequency(int& hz) const = 0;
    // The beam's line on the screen; dderr_verticalblankinprogress during the blank.
    [[nodiscard]] virtual HResult scan_line(int& line) const = 0;
    virtual HResult wait_for_vertical_blank() = 0;
    // Full screen: shows the desktop's surface (system dialogs) until the next flip.
    virtual HResult flip_to_gdi_surface() { return dd_ok; }

protected:
    [[nodiscard]] WindowSystem& windows() const { return m_windows; }
    // The desktop as the back-end sees it.
    [[nodiscard]] virtual PixelFormat desktop_format() const = 0;
    // Whether a full-screen mode is possible here.
    [[nodiscard]] virtual bool accepts_mode(int width, int height, int bits_per_pixel) const = 0;
    // The primary's rectangles changed (none: a present that changed nothing): show them.
    virtual void show(const Surface& primary, std::span<const SurfaceRect> changed) = 0;
    // A row of a present copied into the primary (y, columns left to right), heard before the
    // present is shown while the row is still in the processor's cache.
    virtual void row_copied(const Surface& primary, int y, int left, int right)
    {
        (void)primary, (void)y, (void)left, (void)right;
    }

private:
    WindowSystem& m_windows;
    WindowHandle m_window = no_window;
    CooperativeLevel m_level = CooperativeLevel::normal;
    bool m_level_set = false;
    bool m_mode_set = false;
    int m_mode_width = 0;
    int m_mode_height = 0;
    int m_mode_bits = 0;
    std::weak_ptr<Surface> m_primary;
};

}  // namespace platform
