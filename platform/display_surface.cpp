/*
 * Holds pixels in memory and moves them between surfaces: lock hands out a pointer, blt copies,
 * stretches, converts or fills, and read_argb turns pixels into ARGB for showing. Unlocking,
 * blitting and flipping end in changed, which moves the version on and either tells the listener
 * at once or, between hold_changes and release_changes, collects the rectangle for one later call.
 * A lock keeps blits and flips out until unlock. The tests in blt and flip come before the first
 * write, so a refused call leaves the pixels as they were.
 */
#include "platform/display_surface.h"

#include "platform/pixel_conversion.h"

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

// One pixel of `bytes` bytes, little-endian (the loops' order, and the host's).
std::uint32_t load_pixel(const std::uint8_t* at, int bytes)
{
    // Zeroed first, so the bytes a narrow pixel does not fill cannot upset a comparison with a
    // colour key.
    std::uint32_t v = 0;
    std::memcpy(&v, at, static_cast<std::size_t>(std::clamp(bytes, 0, 4)));
    return v;
}

void store_pixel(std::uint8_t* at, std::uint32_t v, int bytes)
{
    std::memcpy(at, &v, static_cast<std::size_t>(std::clamp(bytes, 0, 4)));
}

// count pixels of the value from `at` on: the first written, then doubled by copying.
void fill_row(std::uint8_t* at, std::uint32_t v, int bytes, int count)
{
    const std::size_t total = static_cast<std::size_t>(count) * static_cast<std::size_t>(bytes);
    if (total == 0)
        return;
    store_pixel(at, v, bytes);
    // Each pass copies what is already there, at most `done` bytes, so the two ranges never
    // overlap. Five 4-byte pixels take 20 bytes: 4 stored, then 4, 8 and 4 copied.
    for (std::size_t done = static_cast<std::size_t>(bytes); done < total; done *= 2)
        std::memcpy(at + done, at, std::min(done, total - done));
}

}  // namespace

SurfaceRect intersect(const SurfaceRect& a, const SurfaceRect& b)
{
    // Rectangles that miss each other come back with no size instead of a negative one: columns 0
    // to 10 and 20 to 30 give left and right both 20.
    SurfaceRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (is_empty(r))
        return {r.left, r.top, r.left, r.top};
    return r;
}

// Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15 and get a pitch of 16. The
// members must stay declared in this order, as m_pitch is worked out from m_width and m_bits is
// sized from m_pitch.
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

HResult Surface::set_palette(std::shared_ptr<Palette> palette)
{
    if (palette && !m_format.is_palette_indexed())
        return dderr_invalidpixelformat;
    m_palette = std::move(palette);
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
    return load_pixel(m_bits.data() + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(x) * m_format.bytes_per_pixel(),
                      m_format.bytes_per_pixel());
}

void Surface::set_pixel(int x, int y, std::uint32_t native)
{
    // Moves even for a point outside, and the listener is not told; a renderer reports its area
    // itself when done.
    ++m_version;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    store_pixel(m_bits.data() + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(x) * m_format.bytes_per_pixel(),
                native, m_format.bytes_per_pixel());
}

std::vector<std::uint32_t> Surface::read_argb(SurfaceRect area) const
{
    std::vector<std::uint32_t> out;
    read_argb(area, out);
    return out;
}

void Surface::read_argb(SurfaceRect area, std::vector<std::uint32_t>& out) const
{
    area = intersect(area, rect());
    const auto width = static_cast<std::size_t>(std::max(area.width(), 0));
    // Every pixel is written below: a buffer that keeps its size is not cleared first.
    out.resize(width * static_cast<std::size_t>(std::max(area.height(), 0)));
    if (out.empty())
        return;
    read_argb(area, reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(width * 4));
}

void Surface::read_argb(SurfaceRect area, std::uint8_t* dest, int pitch) const
{
    // dest stands for the corner of the clipped area, so an area hanging over the left or top edge
    // would shift the picture.
    area = intersect(area, rect());
    if (is_empty(area))
        return;
    const int bytes = m_format.bytes_per_pixel();
    const std::uint8_t* first = m_bits.data() + static_cast<std::size_t>(area.top) * m_pitch + static_cast<std::size_t>(area.left) * bytes;
    if (m_palette) {
        for (int y = area.top; y < area.bottom; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(dest + static_cast<std::ptrdiff_t>(y - area.top) * pitch);
            for (int x = area.left; x < area.right; ++x)
                row[x - area.left] = argb(x, y);
        }
        return;
    }
    // Row by row, the channel shifts worked out once (a present reads the whole frame).
    const PixelConversion to_argb(m_format, PixelFormat::argb8888());
    for (int y = 0; y < area.height(); ++y)
        to_argb.convert_row(first + static_cast<std::size_t>(y) * m_pitch, bytes, dest + static_cast<std::ptrdiff_t>(y) * pitch, 4,
                            area.width());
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
    if (source && source->m_format.is_palette_indexed() != m_format.is_palette_indexed())
        return dderr_invalidpixelformat;  // indices mean nothing without their palette

    const SurfaceRect d = dest ? *dest : rect();
    const SurfaceRect s = source ? (src ? *src : source->rect()) : d;
    if (is_empty(d) || is_empty(s))
        return dd_ok;
    if (source && !inside(s, source->rect()))
        return dderr_invalidrect;
    // Clipping narrows only what is written. The source position is still worked out from the
    // unclipped d, so a cut stretch keeps its scale.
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
        // The copy serves only as a source of pixels, so it lets go of the listeners and the back
        // buffer but keeps the colour key, which is read below.
        copy->m_listener = nullptr;
        copy->m_row_listener = nullptr;
        copy->m_back_buffer.reset();
        source = copy.get();
    }
    const bool same_format = source && source->m_format == m_format;
    // 64 bits wide, so that offset times size cannot overflow in the scaling below.
    const std::int64_t dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();
    if (same_format && dw == sw && dh == sh && !options.source_color_key) {
        // Unscaled copy between equal formats: whole rows at a time.
        const int bytes = m_format.bytes_per_pixel();
        const std::size_t row_bytes = static_cast<std::size_t>(visible.width()) * static_cast<std::size_t>(bytes);
        // Rows are passed on only while changes are held, and not with a palette, where the pixels
        // are indices.
        const bool tell_rows = m_holding && m_row_listener && !m_palette;
        for (int y = visible.top; y < visible.bottom; ++y) {
            const int sy = s.top + (y - d.top);
            // With d.left at -10, visible.left at 0 and s.left at 5, the copy starts at source
            // column 15.
            const int sx = s.left + (visible.left - d.left);
            std::memcpy(m_bits.data() + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(visible.left) * bytes,
                        source->m_bits.data() + static_cast<std::size_t>(sy) * source->m_pitch + static_cast<std::size_t>(sx) * bytes,
                        row_bytes);
            if (tell_rows)
                m_row_listener(*this, y, visible.left, visible.right);
        }
        changed(visible, tell_rows);
        return dd_ok;
    }
    const int bytes = m_format.bytes_per_pixel();
    const int width = visible.width();
    const auto dest_row = [&](int y) {
        return m_bits.data() + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(visible.left) * bytes;
    };
    if (!source) {
        for (int y = visible.top; y < visible.bottom; ++y)
            fill_row(dest_row(y), *options.fill, bytes, width);
        changed(visible);
        return dd_ok;
    }
    // Nearest source pixels: the column of every destination column, worked out once.
    const int src_bytes = source->m_format.bytes_per_pixel();
    std::vector<int> columns(static_cast<std::size_t>(width));
    // The division rounds down: 2 source columns over 4 give 0, 0, 1, 1. The offset stays below
    // dw, so the result stays inside s.
    for (int i = 0; i < width; ++i)
        columns[static_cast<std::size_t>(i)] = s.left + static_cast<int>((visible.left + i - d.left) * sw / dw);
    // Reached with equal widths when the heights or the formats differ; a colour key rules it out
    // because pixels must be tested singly.
    const bool straight = dw == sw && !options.source_color_key;  // source columns follow one another
    const PixelConversion convert(source->m_format, m_format);
    for (int y = visible.top; y < visible.bottom; ++y) {
        const int sy = s.top + static_cast<int>((y - d.top) * sh / dh);
        const std::uint8_t* src_row = source->m_bits.data() + static_cast<std::size_t>(sy) * source->m_pitch;
        std::uint8_t* out = dest_row(y);
        if (straight) {
            const std::uint8_t* from = src_row + static_cast<std::size_t>(columns[0]) * src_bytes;
            if (same_format)
                std::memcpy(out, from, static_cast<std::size_t>(width) * static_cast<std::size_t>(bytes));
            else
                convert.convert_row(from, src_bytes, out, bytes, width);
            continue;
        }
        for (int i = 0; i < width; ++i) {
            const std::uint32_t v =
                load_pixel(src_row + static_cast<std::size_t>(columns[static_cast<std::size_t>(i)]) * src_bytes, src_bytes);
            // The key is compared before conversion, so it is a value in the source's own format.
            // A skipped pixel leaves the destination as it was.
            if (options.source_color_key && v == *source->m_color_key)
                continue;
            store_pixel(out + static_cast<std::size_t>(i) * bytes, same_format ? v : convert(v), bytes);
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
    // Swaps the buffers without copying pixels, so a pointer taken from bits before now leads into
    // the other surface's pixels.
    std::swap(m_bits, m_back_buffer->m_bits);
    changed(rect());
    return dd_ok;
}

void Surface::changed(const SurfaceRect& area, bool rows_heard)
{
    ++m_version;
    if (m_holding) {
        m_held.push_back(area);
        // One change the row listener did not hear turns the flag off for the rest of the hold.
        m_held_rows_heard = m_held_rows_heard && rows_heard;
    } else if (m_listener)
        m_listener(*this, std::span<const SurfaceRect>(&area, 1));
}

// Holds do not nest: a second call drops the rectangles gathered so far. The flag starts true so
// that each change can only turn it off.
void Surface::hold_changes()
{
    m_holding = true;
    m_held.clear();
    m_held_rows_heard = true;
}

void Surface::release_changes()
{
    m_holding = false;
    if (m_listener && !m_held.empty())
        m_listener(*this, m_held);
    // Cleared only after the call: the listener is given a view of m_held and may ask
    // held_rows_heard meanwhile.
    m_held.clear();
    m_held_rows_heard = false;
}

}  // namespace platform
