// Rectangle fills, lines and coverage-weighted spans written straight into the locked surface of
// a surface image, in its own 16- or 32-bit pixel format.

#include "framework/surface/dd_image.h"

#include "framework/display/display_interface.h"
#include "framework/surface/surface_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace Tulo {

namespace {

// Source-over of a translucent colour: the colour's share, then the old pixel's for each pixel.
struct TranslucentFill {
    // The colour's share, already scaled by alpha and placed in the channels' own bits, so it is
    // worked out once per fill.
    std::uint32_t source = 0;
    // Weight of the old pixel in 256ths, from 1 at alpha 255 to 256 at alpha 0.
    std::uint32_t keep = 0;
    std::array<std::uint32_t, 3> masks{};

    TranslucentFill(const SurfaceFormat& f, const ColorFactors& c)
    {
        keep = 256 - c.alpha;
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t m = f.channels[i].mask;
            masks[static_cast<std::size_t>(i)] = m;
            // Scales by alpha, then multiplies by the mask, which places the value in the channel
            // without a shift count. With red mask 0xF800, value 255 and alpha 128: 128, then 129
            // * 0xF800 >> 8 = 0x7CF8, masked to 0x7800, which is 15 of 31.
            source += (((c.Value(i) * c.alpha + 128) >> 8) * m + m) >> 8 & m;
        }
    }
    // Each channel is scaled where it stands and masked again, so fractions do not run into the
    // channel below. An old 5-bit red of 31 at alpha 128 keeps 15.
    std::uint32_t operator()(std::uint32_t d) const
    {
        std::uint32_t out = source;
        for (const std::uint32_t m : masks)
            out += ((d & m) * keep + m) >> 8 & m;
        return out;
    }
};

// Adds each channel's term to the pixel, saturating through the display's tables.
struct AdditiveOp {
    // The copied entries still point at the display's saturation tables, so the operation must not
    // outlive the display.
    std::array<ChannelFormat, 3> channels{};
    std::array<std::uint32_t, 3> terms{};

    // Alpha is folded into the terms here, so the per-pixel step has no blending to do. Value 255
    // at alpha 128 gives 128, which is then reduced from 8 bits to the channel's width.
    AdditiveOp(const SurfaceFormat& f, const ColorFactors& c) : channels(f.channels)
    {
        for (int i = 0; i < 3; ++i)
            terms[static_cast<std::size_t>(i)] = ShiftDown(c.Value(i) * c.alpha / 255, 8 - channels[static_cast<std::size_t>(i)].bits);
    }
    // The sum of old value and term is used as a table index. In a 5-bit channel it can reach 31 +
    // 31 = 62, so the table must reach beyond the channel's own maximum.
    std::uint32_t operator()(std::uint32_t d) const
    {
        std::uint32_t out = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const ChannelFormat& ch = channels[i];
            out |= static_cast<std::uint32_t>(ch.saturate[((d & ch.mask) >> ch.shift) + terms[i]]) << ch.shift;
        }
        return out;
    }
};

// The same colour written at every pixel.
struct SetOp {
    std::uint32_t value;
    std::uint32_t operator()(std::uint32_t) const { return value; }
};

// Replaces each pixel of r by op(old pixel). Nothing is checked against the surface, so r must be
// clipped beforehand. A depth other than 16 or 32 leaves the surface untouched.
template <class Op>
void ApplyToRect(const SurfaceLock& lock, const Rect& r, const Op& op)
{
    // The null pointer passed in only carries the pixel type and is never read.
    const auto run = [&](auto* typed) {
        using P = std::remove_pointer_t<decltype(typed)>;
        // Top to bottom and left to right, one call of op per pixel; FillSpansWeightedSoftware
        // counts on this order.
        for (int y = r.y; y < r.y + r.height; ++y) {
            P* row = SurfaceRow<P>(lock, y) + r.x;
            for (int i = 0; i < r.width; ++i)
                row[i] = static_cast<P>(op(row[i]));
        }
    };
    if (lock.bitsPerPixel == 16)
        run(static_cast<std::uint16_t*>(nullptr));
    else if (lock.bitsPerPixel == 32)
        run(static_cast<std::uint32_t*>(nullptr));
}

// Single-pixel form of ApplyToRect, also without a bounds check: the caller must keep x and y
// inside the surface.
template <class Op>
void ApplyAt(const SurfaceLock& lock, int x, int y, const Op& op)
{
    if (lock.bitsPerPixel == 16) {
        std::uint16_t* p = SurfaceRow<std::uint16_t>(lock, y) + x;
        *p = static_cast<std::uint16_t>(op(*p));
    } else if (lock.bitsPerPixel == 32) {
        std::uint32_t* p = SurfaceRow<std::uint32_t>(lock, y) + x;
        *p = op(*p);
    }
}

// The pixels of a line, a Bresenham walk over the truncated end points, handed to visit(x, y).
// The walk stops where a side step would leave the end points' bounding box.
template <class Visit>
void WalkLine(double x1, double y1, double x2, double y2, Visit visit)
{
    const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    // Equal lengths count as y-major, so an exact diagonal walks along y.
    const bool xMajor = std::fabs(dx) > std::fabs(dy);
    // The walk runs along the major axis a; b is the minor one.
    double a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    double a2 = xMajor ? x2 : y2;
    double da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    // Makes the walk run upward along a. The other end becomes the start, so b1 must switch to
    // that end too and db changes sign with da.
    if (da < 0) {
        da = -da;
        db = -db;
        std::swap(a1, a2);
        b1 = xMajor ? y2 : x2;
    }
    int step = 1;
    if (db < 0) {
        db = -db;
        step = -1;
    }
    const auto at = [&](int a, int b) {
        if (xMajor)
            visit(a, b);
        else
            visit(b, a);
    };
    // The first pixel is visited before any test, so a line of zero length still draws one pixel.
    at(static_cast<int>(a1), static_cast<int>(b1));
    int a = static_cast<int>(a1 + 1.0);
    int b = static_cast<int>(b1);
    const int eStep = static_cast<int>((db - da) * 2.0);
    const int eFlat = static_cast<int>(2.0 * db);
    // From (0, 0) to (4, 2), eFlat is 4, eStep is -4 and e starts at 0. The walk visits (0, 0),
    // (1, 0), (2, 1), (3, 1) and (4, 2).
    int e = static_cast<int>(2.0 * db - da);
    // A fraction in the starting b raises e and so brings the first side step nearer.
    e = static_cast<int>(eFlat * (b1 - static_cast<int>(b1)) + e);
    const double minB = xMajor ? minY : minX, maxB = xMajor ? maxY : maxX;
    const double minA = xMajor ? minX : minY, maxA = xMajor ? maxX : maxY;
    for (; a <= a2; ++a) {
        if (e > 0) {
            e += eStep;
            b += step;
            // Only a side step needs this test, since a flat move keeps b and the loop condition
            // bounds a.
            if (a < minA || b < minB || a > maxA || b > maxB)
                return;
        } else {
            e += eFlat;
        }
        at(a, b);
    }
}

}  // namespace

namespace {

// Locks the image and applies the operation made for its layout to the rectangle's pixels
// inside the surface; false when the lock failed.
template <class MakeOp>
bool FillWith(DDImage& image, const Rect& rect, const Color& color, MakeOp makeOp)
{
    SurfaceLockScope scope(image);
    if (!scope.locked())
        return false;
    const SurfaceLock& lock = scope.lock();
    Rect r = rect;
    // No pixels or an empty intersection draws nothing and still counts as success. The format is
    // built here because its masks come from the lock.
    if (scope.pixels() && ClipToSurface(r, lock.width, lock.height))
        makeOp(lock, r, FormatOf(lock, *image.GetDisplay()), FactorsOf(color));
    return true;
}

}  // namespace

bool DDImage::FillRectNormal(const Rect& rect, const Color& color)
{
    return FillWith(*this, rect, color, [](const SurfaceLock& lock, const Rect& r, const SurfaceFormat& f, const ColorFactors& c) {
        // Opaque colours are split off because the blend would keep a trace of the old pixel: with
        // keep at 1, a full 8-bit channel still adds (255 + 255) >> 8 = 1.
        if (c.alpha == 255)
            ApplyToRect(lock, r, SetOp{OpaqueTerm(f, c)});
        else
            ApplyToRect(lock, r, TranslucentFill(f, c));
    });
}

bool DDImage::FillRectAdditive(const Rect& rect, const Color& color)
{
    return FillWith(*this, rect, color, [](const SurfaceLock& lock, const Rect& r, const SurfaceFormat& f, const ColorFactors& c) {
        ApplyToRect(lock, r, AdditiveOp(f, c));
    });
}

namespace {

// The colour of a normal line: the same terms as a rectangle fill.
struct LineOp {
    // Both forms live in one type, since DrawLineWith needs a single operation type whatever the
    // alpha; the choice falls at each pixel.
    bool opaque;
    std::uint32_t source;
    TranslucentFill translucent;

    LineOp(const SurfaceFormat& f, const ColorFactors& c)
        : opaque(c.alpha == 255), source(OpaqueTerm(f, c)), translucent(f, c)
    {
    }
    std::uint32_t operator()(std::uint32_t d) const { return opaque ? source : translucent(d); }
};

template <class Op>
bool DrawLineWith(DDImage& image, double x1, double y1, double x2, double y2, const Op& makeOp)
{
    SurfaceLockScope scope(image);
    if (!scope.locked())
        return false;
    const SurfaceLock& lock = scope.lock();
    // Clipping changes the by-value end points. A line wholly outside is a success with nothing
    // drawn.
    if (!scope.pixels() || !ClipLineToSurface(x1, y1, x2, y2, lock.width, lock.height))
        return true;
    const auto op = makeOp(FormatOf(lock, *image.GetDisplay()));
    // The walk stays within the box of the clipped end points, which is what lets ApplyAt write
    // unchecked.
    WalkLine(x1, y1, x2, y2, [&](int x, int y) { ApplyAt(lock, x, y, op); });
    return true;
}

}  // namespace

bool DDImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    const ColorFactors c = FactorsOf(color);
    return DrawLineWith(*this, x1, y1, x2, y2, [&](const SurfaceFormat& f) { return LineOp(f, c); });
}

bool DDImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    const ColorFactors c = FactorsOf(color);
    return DrawLineWith(*this, x1, y1, x2, y2, [&](const SurfaceFormat& f) { return AdditiveOp(f, c); });
}

// Blends one colour into each span, weighted by a coverage byte per pixel. Coverage is addressed
// by surface position relative to the origin, pitch bytes per row, and must reach over the clipped
// spans because no size is passed. Null spans or coverage draw nothing and return true.
bool DDImage::FillSpansWeightedSoftware(const Span* spans, int count, const Color& color, const std::uint8_t* coverage,
                                        int originX, int originY, int pitch)
{
    SurfaceLockScope scope(*this);
    if (!scope.locked())
        return false;
    const SurfaceLock& lock = scope.lock();
    if (!scope.pixels() || spans == nullptr || coverage == nullptr)
        return true;
    const SurfaceFormat f = FormatOf(lock, *mDisplay);
    const ColorFactors c = FactorsOf(color);
    // The colour at full strength; alpha enters through the weight below instead.
    const std::uint32_t term = OpaqueTerm(f, c);
    for (int s = 0; s < count; ++s) {
        Rect r{spans[s].x, spans[s].y, spans[s].width, 1};
        if (!ClipToSurface(r, lock.width, lock.height))
            continue;
        // Taken from the clipped r, so coverage stays aligned: with origin -3, a span starting at
        // x = -3 is cut to 0 and reads from byte 3. The row offset is widened before the
        // multiplication.
        const std::uint8_t* cover = coverage + (static_cast<std::ptrdiff_t>(r.y) - originY) * pitch + (r.x - originX);
        int i = 0;
        ApplyToRect(lock, r, [&](std::uint32_t d) {
            // Adding 1 lets full coverage pass alpha through: 256 * 255 >> 8 = 255. Coverage 0
            // gives weight 0 for each alpha, and the pixel's channels stay as they were.
            const std::uint32_t w = ((static_cast<std::uint32_t>(cover[i++]) + 1) * c.alpha) >> 8;
            std::uint32_t out = 0;
            // The two weights add up to 256, so the mix cannot exceed the channel's maximum.
            for (const ChannelFormat& ch : f.channels)
                out |= (((d & ch.mask) * (256 - w)) + ((term & ch.mask) * w)) >> 8 & ch.mask;
            return out;
        });
    }
    return true;
}

}  // namespace Tulo
