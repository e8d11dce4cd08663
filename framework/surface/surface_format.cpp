/*
 * Supplies the arithmetic that drawing code needs before it touches pixels: the channel layout of
 * a locked surface, a colour's clamped factors and packed value, and the clipping of blits,
 * rectangles and lines. The fill code clips first, then combines the format with the factors and
 * writes without further bounds checks. Nothing is stored between calls, but a SurfaceFormat
 * points into the display's tables and so depends on that display staying alive.
 */
#include "framework/surface/surface_format.h"

#include "framework/display/display_interface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tulo {

namespace {

std::uint32_t Clamp8(int value)
{
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
}

// Cuts [start, start + length) to [0, limit), returning how much was cut at the start; length
// becomes what is left (0 or more).
std::int64_t CutSpan(std::int64_t& start, std::int64_t& length, std::int64_t limit)
{
    // Start -3, length 10 and limit 5 give a cut of 3, then start 0 and length 7, and at last
    // length 5. 64-bit values keep the negation and the sum from overflowing for int inputs.
    std::int64_t cutStart = 0;
    if (start < 0) {
        cutStart = -start;
        length -= cutStart;
        start = 0;
    }
    if (start + length > limit)
        length = limit - start;
    // A span wholly outside on either side has gone negative by now and becomes empty.
    if (length < 0)
        length = 0;
    return cutStart;
}

}  // namespace

// Masks and depth come from the lock, shifts, bit counts and saturation tables from the display,
// so both must describe the same pixel layout.
SurfaceFormat FormatOf(const SurfaceLock& lock, const DDInterface& display)
{
    SurfaceFormat f;
    f.bitsPerPixel = lock.bitsPerPixel;
    f.channels[0] = {lock.redMask, display.mRedShift, display.mRedBits, display.mRedAddTable.data()};
    f.channels[1] = {lock.greenMask, display.mGreenShift, display.mGreenBits, display.mGreenAddTable.data()};
    f.channels[2] = {lock.blueMask, display.mBlueShift, display.mBlueBits, display.mBlueAddTable.data()};
    f.redHigh = IsRedHighChannelOrder();
    // Green alone tells the 16-bit layouts apart: six bits at 0x07E0, five at 0x03E0. Depths other
    // than 16 and 32 get none.
    if (lock.bitsPerPixel == 16)
        f.layout = lock.greenMask == 0x07E0u ? SurfaceLayout::rgb565
                   : lock.greenMask == 0x03E0u ? SurfaceLayout::rgb555
                                                : SurfaceLayout::other16;
    else
        f.layout = lock.bitsPerPixel == 32 ? SurfaceLayout::rgb32 : SurfaceLayout::none;
    return f;
}

NativePixelFormat NativeFormatOf(const DDInterface& display)
{
    NativePixelFormat f;
    f.redMask = display.mRedMask;
    f.greenMask = display.mGreenMask;
    f.blueMask = display.mBlueMask;
    f.redBits = display.mRedBits;
    f.greenBits = display.mGreenBits;
    f.blueBits = display.mBlueBits;
    f.redShift = display.mRedShift;
    f.greenShift = display.mGreenShift;
    f.blueShift = display.mBlueShift;
    return f;
}

ColorFactors FactorsOf(const Color& color)
{
    ColorFactors f;
    f.red = Clamp8(color.GetRed());
    f.green = Clamp8(color.GetGreen());
    f.blue = Clamp8(color.GetBlue());
    f.alpha = Clamp8(color.GetAlpha());
    // Colour times alpha, rounded down: 200 at alpha 128 gives 100, and alpha 255 leaves the
    // channel unchanged.
    f.cr = f.red * f.alpha / 255;
    f.cg = f.green * f.alpha / 255;
    f.cb = f.blue * f.alpha / 255;
    return f;
}

std::uint32_t OpaqueTerm(const SurfaceFormat& f, const ColorFactors& c)
{
    // Adding the mask before the shift keeps a full channel full.
    std::uint32_t s = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t m = f.channels[static_cast<std::size_t>(i)].mask;
        // For a blue mask of 31, value 255 gives (7905 + 31) >> 8 = 31, where 7905 >> 8 would be
        // 30. The final mask drops the fraction bits.
        s |= ((c.Value(i) * m + m) >> 8) & m;
    }
    return s;
}

// Trims a blit to both images, first against the source and then against the destination, moving
// the other side along so that pixels keep their partners. On false, x, y and src are left as they
// were.
bool ClipBlit(int& x, int& y, Rect& src, int sourceWidth, int sourceHeight, int destWidth, int destHeight,
              bool mirrored)
{
    std::int64_t sx = src.x, sy = src.y, w = src.width, h = src.height;
    std::int64_t dx = x, dy = y;
    if (w <= 0 || h <= 0)
        return false;

    // The source: a cut at its left moves the destination right (or, mirrored, shortens it
    // on the right, which needs no move).
    const std::int64_t widthBefore = w;
    // Source x 6, width 16 and source width 16 lose 6 columns on the right. Mirrored, those
    // columns would have landed at the left, so the destination moves right by 6; unmirrored it
    // stays.
    const std::int64_t cutLeft = CutSpan(sx, w, sourceWidth);
    if (!mirrored)
        dx += cutLeft;
    else
        dx += widthBefore - cutLeft - w;  // what the source lost on its right
    dy += CutSpan(sy, h, sourceHeight);
    if (w == 0 || h == 0)
        return false;

    // The destination: a cut at its left moves the source right (mirrored: the source loses
    // columns at its right instead).
    const std::int64_t destWidthBefore = w;
    // A destination at -5 with width 16 drops 5 columns. Unmirrored the source starts 5 further
    // right; mirrored its start stays and only the width shrinks to 11. Rows are never mirrored,
    // so sy simply follows the cut.
    const std::int64_t destCutLeft = CutSpan(dx, w, destWidth);
    if (!mirrored)
        sx += destCutLeft;
    else
        sx += destWidthBefore - destCutLeft - w;
    sy += CutSpan(dy, h, destHeight);
    if (w == 0 || h == 0)
        return false;

    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    src = {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// Leaves rect unchanged when it returns false, which covers an empty rectangle as well as one
// wholly outside.
bool ClipToSurface(Rect& rect, int width, int height)
{
    std::int64_t x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    if (w <= 0 || h <= 0)
        return false;
    CutSpan(x, w, width);
    CutSpan(y, h, height);
    if (w == 0 || h == 0)
        return false;
    rect = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
    return true;
}

bool ClipLineToSurface(double& x1, double& y1, double& x2, double& y2, int width, int height)
{
    // Infinite or NaN coordinates would spoil the divisions and comparisons below, so they are
    // refused first.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || width <= 0 || height <= 0)
        return false;
    // Just inside the far edges, so that the last point still truncates to the last pixel.
    const double maxX = width - 1.0 / 1024;
    const double maxY = height - 1.0 / 1024;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    // One pair per edge, in the order left, right, top, bottom. The line crosses an edge at t = q
    // / p, with t running from 0 at the first point to 1 at the second.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1, maxX - x1, y1, maxY - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // Parallel to this edge and beyond it: no part can be inside.
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this edge, a positive one that it leaves. From
        // x = -50 to 150 on width 100, t0 becomes 0.25 and t1 about 0.75.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1 || !std::isfinite(t0) || !std::isfinite(t1))
        return false;
    const double sx = x1, sy = y1;
    // Only an end that was cut is recomputed, so an end already inside avoids rounding here. Both
    // cuts are measured from the original first point.
    if (t1 < 1.0) {
        x2 = sx + t1 * dx;
        y2 = sy + t1 * dy;
    }
    if (t0 > 0.0) {
        x1 = sx + t0 * dx;
        y1 = sy + t0 * dy;
    }
    // Rounding may leave a point a hair outside.
    x1 = std::clamp(x1, 0.0, maxX);
    x2 = std::clamp(x2, 0.0, maxX);
    y1 = std::clamp(y1, 0.0, maxY);
    y2 = std::clamp(y2, 0.0, maxY);
    return true;
}

int TruncToInt(double value)
{
    // Casting NaN or an out-of-range double to int is undefined, hence the early 0 and the clamp.
    // -2.7 gives -2, and infinities end at the int limits.
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), lowest, highest));
}

}  // namespace Tulo
