#include "platform/display_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {

bool inside(const SurfaceRect& r, const SurfaceRect& bounds)
{
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom
           && r.left <= r.right && r.top <= r.bottom;
}

}  // namespace

SurfaceRect intersect(const SurfaceRect& a, const SurfaceRect& b)
{
    SurfaceRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (is_empty(r))
        return {r.left, r.top, r.left, r.top};
    return r;
}

Surface::Surface(int width, int height, PixelFormat format, std::uint32_t caps)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_format(format), m_caps(caps),
      m_pitch((m_width * format.bytes_per_pixel() + 3) & ~3),
      m_bits(static_cast<std::size_t>(m_pitch) * static_cast<std::size_t>(m_height))
{
}

HResult Surface::lock(const SurfaceRect* area, LockedArea& out)
{
    out = {};
    if (m_lost)
        return dderr_surfacelost;
    if (m_locked)
        return dderr_surfacebusy;
    const SurfaceRect r = area ? *area : rect();
    if (!inside(r, rect()))
        return dderr_invalidrect;
    m_locked = r;
    out.bits = m_bits.data() + static_cast<std::size_t>(r.top) * m_pitch + static_cast<std::size_t>(r.left) * m_format.bytes_per_pixel();
    out.pitch = m_pitch;
    out.width = r.width();
    out.height = r.height();
    return dd_ok;
}

HResult Surface::unlock()
{
    if (!m_locked)
        return dderr_notlocked;
    const SurfaceRect r = *m_locked;
    m_locked.reset();
    changed(r);
    return dd_ok;
}

std::uint32_t Surface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const std::uint8_t* p = m_bits.data() + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(x) * m_format.bytes_per_pixel();
    std::uint32_t v = 0;
    for (int i = 0; i < m_format.bytes_per_pixel(); ++i)  // little-endian, as the loops expect
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

void Surface::set_pixel(int x, int y, std::uint32_t native)
{
    ++m_version;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    std::uint8_t* p = m_bits.data() + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(x) * m_format.bytes_per_pixel();
    for (int i = 0; i < m_format.bytes_per_pixel(); ++i)
        p[i] = static_cast<std::uint8_t>(native >> (8 * i));
}

std::vector<std::uint32_t> Surface::read_argb(SurfaceRect area) const
{
    area = intersect(area, rect());
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            out.push_back(argb(x, y));
    return out;
}

HResult Surface::fill(const SurfaceRect* dest, std::uint32_t native_color)
{
    BltOptions options;
    options.fill = native_color;
    return blt(dest, nullptr, nullptr, options);
}

HResult Surface::blt(const SurfaceRect* dest, const Surface* source, const SurfaceRect* src, const BltOptions& options)
{
    if (m_lost || (source && source->m_lost))
        return dderr_surfacelost;
    if (m_locked || (source && source->m_locked))
        return dderr_surfacebusy;
    if (!source && !options.fill)
        return dderr_invalidparams;
    if (options.source_color_key && source && !source->m_color_key)
        return dderr_colorkeynotset;

    const SurfaceRect d = dest ? *dest : rect();
    const SurfaceRect s = source ? (src ? *src : source->rect()) : d;
    if (is_empty(d) || is_empty(s))
        return dd_ok;
    if (source && !inside(s, source->rect()))
        return dderr_invalidrect;
    SurfaceRect visible = d;
    if (m_clip)
        visible = intersect(intersect(d, *m_clip), rect());
    else if (!inside(d, rect()))
        return dderr_invalidrect;
    if (is_empty(visible))
        return dd_ok;

    // A blit within one surface reads from a copy, so overlapping rectangles come out right.
    std::unique_ptr<Surface> copy;
    if (source == this) {
        copy = std::make_unique<Surface>(*this);
        copy->m_listener = nullptr;
        copy->m_back_buffer.reset();
        source = copy.get();
    }
    const bool same_format = source && source->m_format == m_format;
    const std::int64_t dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();
    for (int y = visible.top; y < visible.bottom; ++y) {
        const int sy = source ? s.top + static_cast<int>((y - d.top) * sh / dh) : 0;
        for (int x = visible.left; x < visible.right; ++x) {
            if (!source) {
                set_pixel(x, y, *options.fill);
                continue;
            }
            const int sx = s.left + static_cast<int>((x - d.left) * sw / dw);
            const std::uint32_t v = source->pixel(sx, sy);
            if (options.source_color_key && v == *source->m_color_key)
                continue;
            set_pixel(x, y, same_format ? v : m_format.from_argb(source->m_format.to_argb(v)));
        }
    }
    changed(visible);
    return dd_ok;
}

HResult Surface::flip()
{
    if (!m_back_buffer)
        return dderr_notflippable;
    if (m_lost || m_back_buffer->m_lost)
        return dderr_surfacelost;
    if (m_locked || m_back_buffer->m_locked)
        return dderr_surfacebusy;
    if (m_back_buffer->m_bits.size() != m_bits.size())
        return dderr_invalidparams;
    std::swap(m_bits, m_back_buffer->m_bits);
    changed(rect());
    return dd_ok;
}

void Surface::changed(const SurfaceRect& area)
{
    ++m_version;
    if (m_listener)
        m_listener(*this, area);
}

}  // namespace platform
