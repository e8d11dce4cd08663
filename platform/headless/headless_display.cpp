/*
 * Stands in for a screen by keeping a copy of what was last shown and by working out the scan
 * position from a clock. Showing a picture normally copies just the changed parts in the primary's
 * own pixel format, and the conversion to ARGB waits until somebody asks for the frame. Palette
 * pictures and areas reaching beyond the primary are converted at once instead. A stale flag tells
 * which of the two stores, raw bytes or finished frame, is the newer one.
 */
#include "platform/headless/headless_display.h"

#include "platform/pixel_conversion.h"

#include <algorithm>
#include <cstring>

namespace platform {

HResult HeadlessDisplay::monitor_frequency(int& hz) const
{
    hz = m_refresh_hz;
    return m_refresh_hz > 0 ? dd_ok : dderr_unsupported;
}

HResult HeadlessDisplay::scan_line(int& line) const
{
    line = 0;
    if (m_scan_fails || m_refresh_hz <= 0)
        return dderr_unsupported;
    // The last twentieth of each period is the vertical blank.
    const std::uint32_t period_us = 1000000u / static_cast<std::uint32_t>(m_refresh_hz);
    const auto phase = static_cast<std::uint32_t>(m_clock.now_us() % period_us);
    const int lines = display_rect().height();
    const std::uint32_t visible_us = period_us - period_us / 20;
    if (phase >= visible_us)
        return dderr_verticalblankinprogress;
    // The phase is below visible_us here, so the result stays below the number of lines. The
    // product is formed in 64 bits to avoid overflow.
    line = static_cast<int>(static_cast<std::uint64_t>(phase) * static_cast<std::uint64_t>(lines) / visible_us);
    return dd_ok;
}

HResult HeadlessDisplay::wait_for_vertical_blank()
{
    // Does not wait; the call is only counted.
    ++m_vblank_waits;
    return dd_ok;
}

bool HeadlessDisplay::accepts_mode(int width, int height, int) const
{
    const SurfaceRect screen = windows().screen_rect();
    // Without the restriction any size is accepted; with it, only the size of the screen. The
    // third argument plays no part.
    return !m_only_desktop_mode || (width == screen.width() && height == screen.height());
}

void HeadlessDisplay::show(const Surface& primary, std::span<const SurfaceRect> changed)
{
    ++m_shown;
    // Calls from a thread other than the owner are counted separately as well.
    if (std::this_thread::get_id() != m_owner)
        ++m_shown_elsewhere;
    SurfaceRect area = primary.rect();
    // In normal mode only the window's client area is captured, in screen coordinates, which are
    // also used as coordinates on the primary.
    if (cooperative_level() == CooperativeLevel::normal && window() != no_window)
        area = windows().client_rect_on_screen(window());
    // An area partly off the primary, or a palette, is converted at once, whole.
    if (intersect(area, primary.rect()) != area || primary.palette()) {
        show_converted(primary, area);
        return;
    }
    const int bytes = primary.format().bytes_per_pixel();
    const auto row_bytes = static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(bytes);
    const SurfaceRect whole[] = {area};
    // The changed parts are enough only on top of an earlier copy of the same area and format.
    // Otherwise the buffer is rebuilt and the whole area copied, whatever the caller listed.
    if (m_raw.bytes.empty() || !(m_raw.area == area) || !(m_raw.format == primary.format())) {
        m_raw.area = area;
        m_raw.format = primary.format();
        m_raw.bytes.assign(row_bytes * static_cast<std::size_t>(std::max(area.height(), 0)), 0);
        changed = whole;
    }
    // Only the rows and columns that changed are copied, as they are.
    for (const SurfaceRect& part : changed) {
        // The copy is packed without padding and starts at the area's corner, while the primary's
        // rows are pitch bytes apart. With an area starting at column 100 and 4 bytes per pixel,
        // column 110 lands 40 bytes into its row.
        const SurfaceRect copy = intersect(part, area);
        if (is_empty(copy))
            continue;
        const auto copy_bytes = static_cast<std::size_t>(copy.width()) * static_cast<std::size_t>(bytes);
        for (int y = copy.top; y < copy.bottom; ++y)
            std::memcpy(m_raw.bytes.data() + static_cast<std::size_t>(y - area.top) * row_bytes +
                            static_cast<std::size_t>(copy.left - area.left) * static_cast<std::size_t>(bytes),
                        primary.bits() + static_cast<std::ptrdiff_t>(y) * primary.pitch() +
                            static_cast<std::ptrdiff_t>(copy.left) * bytes,
                        copy_bytes);
        m_frame_stale = true;
    }
}

const CapturedFrame& HeadlessDisplay::last_frame() const
{
    // Several shows in a row cost one conversion, done here on the first request. The returned
    // reference is to the shared frame, which later shows and requests overwrite.
    if (!m_frame_stale)
        return m_frame;
    m_frame_stale = false;
    const SurfaceRect& area = m_raw.area;
    m_frame.width = area.width();
    m_frame.height = area.height();
    m_frame.argb.resize(static_cast<std::size_t>(std::max(area.width(), 0)) * static_cast<std::size_t>(std::max(area.height(), 0)));
    const int bytes = m_raw.format.bytes_per_pixel();
    const auto row_bytes = static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(bytes);
    const PixelConversion to_argb(m_raw.format, PixelFormat::argb8888());
    for (int y = 0; y < area.height(); ++y)
        to_argb.convert_row(m_raw.bytes.data() + static_cast<std::size_t>(y) * row_bytes, bytes,
                            reinterpret_cast<std::uint8_t*>(m_frame.argb.data() + static_cast<std::size_t>(y) * m_frame.width), 4,
                            area.width());
    return m_frame;
}

void HeadlessDisplay::show_converted(const Surface& primary, const SurfaceRect& area)
{
    // Emptying the raw copy forces the next unconverted show to start from the whole area. The
    // flag is cleared too, or last_frame would convert from the emptied bytes.
    m_raw.bytes.clear();
    m_frame_stale = false;
    m_frame.width = area.width();
    m_frame.height = area.height();
    const SurfaceRect inside = intersect(area, primary.rect());
    if (inside == area) {
        primary.read_argb(inside, m_frame.argb);
        return;
    }
    // Parts of the area outside the primary stay opaque black.
    m_frame.argb.assign(static_cast<std::size_t>(m_frame.width) * m_frame.height, 0xFF000000u);
    const std::vector<std::uint32_t> shown = primary.read_argb(inside);
    const auto inside_width = static_cast<std::size_t>(std::max(inside.width(), 0));
    // Rows are placed relative to the area's corner: with the area starting at column -10 and the
    // visible part at 0, each row begins at column 10 of the frame.
    for (int y = inside.top; y < inside.bottom; ++y)
        std::copy_n(shown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y - inside.top) * inside_width),
                    inside_width,
                    m_frame.argb.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y - area.top) * m_frame.width +
                                                                        static_cast<std::size_t>(inside.left - area.left)));
}

}  // namespace platform
