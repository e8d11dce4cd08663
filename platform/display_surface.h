#pragma once
// A display surface shaped after what the display code expects of DirectDraw: a block of pixels
// in a given format that is locked for direct access, filled, and blitted from other surfaces
// (stretching, converting formats, skipping a source colour key). A surface that the display
// shows (the primary) tells its listener what changed, so the back-end can put it on screen.

#include "platform/display_palette.h"
#include "platform/display_result.h"
#include "platform/pixel_format.h"
#include "platform/window_system.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

using SurfaceRect = ScreenRect;

// What a surface is for (a bit set, the caller's wish; memory surfaces all behave alike).
enum SurfaceCaps : std::uint32_t {
    surface_primary = 1u << 0,
    surface_back_buffer = 1u << 1,
    surface_off_screen = 1u << 2,
    surface_system_memory = 1u << 3,
    surface_video_memory = 1u << 4,
    surface_3d_device = 1u << 5,
    surface_flip = 1u << 6,
};

struct LockedArea {
    std::uint8_t* bits = nullptr;  // first pixel of the locked rectangle
    int pitch = 0;                 // bytes from one row to the next
    int width = 0;
    int height = 0;
};

struct BltOptions {
    bool source_color_key = false;      // skip source pixels equal to the source's colour key
    std::optional<std::uint32_t> fill;  // with no source: fill with this native colour
};

class Surface {
public:
    Surface(int width, int height, PixelFormat format, std::uint32_t caps);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] const PixelFormat& format() const { return m_format; }
    [[nodiscard]] std::uint32_t caps() const { return m_caps; }
    [[nodiscard]] int pitch() const { return m_pitch; }
    [[nodiscard]] SurfaceRect rect() const { return {0, 0, m_width, m_height}; }

    // The whole surface (null) or a rectangle inside it; busy while already locked.
    [[nodiscard]] HResult lock(const SurfaceRect* area, LockedArea& out);
    // Ends a lock; the listener hears about the whole locked rectangle.
    HResult unlock();
    [[nodiscard]] bool is_locked() const { return m_locked.has_value(); }

    void set_color_key(std::optional<std::uint32_t> key) { m_color_key = key; }
    [[nodiscard]] std::optional<std::uint32_t> color_key() const { return m_color_key; }

    // The palette a palette-indexed surface reads its pixels through (null: none, pixels read
    // as opaque black); dderr_invalidpixelformat for a surface of another format.
    HResult set_palette(std::shared_ptr<Palette> palette);
    [[nodiscard]] const std::shared_ptr<Palette>& palette() const { return m_palette; }

    // A clip rectangle (what a clipper on a window gives): blits are clipped to it instead of
    // failing when they leave the surface.
    void set_clip(std::optional<SurfaceRect> clip) { m_clip = clip; }
    [[nodiscard]] std::optional<SurfaceRect> clip() const { return m_clip; }

    // Copies source's src rectangle (null: all of it) onto dest (null: all of this surface),
    // stretching with nearest pixels. Without a clip, rectangles outside either surface give
    // dderr_invalidrect; with no source, options.fill is required. Palette indices are copied only
    // between palette-indexed surfaces (dderr_invalidpixelformat otherwise).
    HResult blt(const SurfaceRect* dest, const Surface* source, const SurfaceRect* src, const BltOptions& options = {});
    HResult fill(const SurfaceRect* dest, std::uint32_t native_color);

    // A flippable surface's attached back buffer; flip swaps their pixels.
    void attach_back_buffer(std::shared_ptr<Surface> back) { m_back_buffer = std::move(back); }
    [[nodiscard]] const std::shared_ptr<Surface>& back_buffer() const { return m_back_buffer; }
    HResult flip();

    // A lost surface refuses locks and blits until restored (its pixels are undefined).
    void set_lost(bool lost) { m_lost = lost; }
    [[nodiscard]] bool is_lost() const { return m_lost; }

    [[nodiscard]] std::uint32_t pixel(int x, int y) const;
    void set_pixel(int x, int y, std::uint32_t native);
    [[nodiscard]] std::uint32_t argb(int x, int y) const
    {
        return m_palette ? m_palette->argb(pixel(x, y)) : m_format.to_argb(pixel(x, y));
    }
    // The rectangle's pixels as ARGB rows (clamped to the surface).
    [[nodiscard]] std::vector<std::uint32_t> read_argb(SurfaceRect area) const;
    // The same into out, whose memory is kept from one read to the next (a frame a present).
    void read_argb(SurfaceRect area, std::vector<std::uint32_t>& out) const;
    // The same written straight into rows of pitch bytes at dest (a locked texture): area must lie
    // inside the surface.
    void read_argb(SurfaceRect area, std::uint8_t* dest, int pitch) const;

    // The pixel memory, for a renderer that draws into the surface directly; call changed_by_renderer
    // afterwards. Moves on a flip.
    [[nodiscard]] std::uint8_t* bits() { return m_bits.data(); }
    [[nodiscard]] const std::uint8_t* bits() const { return m_bits.data(); }
    void changed_by_renderer(const SurfaceRect& area) { changed(area); }
    // Moves on every change (blits, fills, unlocks, flips), so copies know when they are stale.
    [[nodiscard]] std::uint32_t version() const { return m_version; }

    // Tells the listener, with no rectangle, that a present found nothing to change, so a
    // back-end that counts presents still hears of it.
    void notify_unchanged() const
    {
        if (m_listener)
            m_listener(*this, {});
    }
    // The changes made until release_changes reach the listener once, as the rectangles they
    // touched (none: it hears nothing), so that a present of several parts is shown once.
    void hold_changes();
    void release_changes();

    // Hears each change (one rectangle), or the rectangles of changes held together.
    using ChangeListener = std::function<void(const Surface&, std::span<const SurfaceRect>)>;
    void set_change_listener(ChangeListener listener) { m_listener = std::move(listener); }
    // While changes are held, hears each row an unscaled copy from a surface of the same format
    // has just written (row y, columns left to right): still in the processor's cache, it can be
    // passed on at once instead of read again when the changes are released.
    using RowListener = std::function<void(const Surface&, int y, int left, int right)>;
    void set_row_listener(RowListener listener) { m_row_listener = std::move(listener); }
    // Whether the row listener heard every row of the changes held (told to the change listener
    // as they are released): false once a change was made otherwise.
    [[nodiscard]] bool held_rows_heard() const { return m_held_rows_heard; }

private:
    // rows_heard: the row listener heard each row of the area.
    void changed(const SurfaceRect& area, bool rows_heard = false);

    int m_width;
    int m_height;
    PixelFormat m_format;
    std::uint32_t m_caps;
    int m_pitch;
    std::vector<std::uint8_t> m_bits;
    std::optional<SurfaceRect> m_locked;
    std::optional<std::uint32_t> m_color_key;
    std::optional<SurfaceRect> m_clip;
    std::shared_ptr<Surface> m_back_buffer;
    std::shared_ptr<Palette> m_palette;
    bool m_lost = false;
    std::uint32_t m_version = 0;
    ChangeListener m_listener;
    RowListener m_row_listener;
    bool m_held_rows_heard = false;
    bool m_holding = false;
    std::vector<SurfaceRect> m_held;
};

[[nodiscard]] SurfaceRect intersect(const SurfaceRect& a, const SurfaceRect& b);
[[nodiscard]] inline bool is_empty(const SurfaceRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace platform
