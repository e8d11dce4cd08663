// Rectangle fills, plain, additive and smooth lines, and coverage-weighted spans of memory images.
// The drawing context clips before it calls these; they still keep every write inside the image.

#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"

#include "framework/image/blit_rows.h"
#include "framework/image/image_bits.h"
#include "framework/image/pixel_blend.h"
#include "framework/image/smooth_line_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tulo {

namespace {

// Draws plain colours into an image's pixel array as rectangles, lines and spans weighted by
// coverage bytes. Rectangles and spans are cut to the image before their loops, while slanted
// lines test each pixel. DrawLine and DrawSmoothLine first offer the line to DrawStraightLine,
// which turns exact horizontals and verticals into FillRect. Other lines go to a routine for the
// draw mode: the plain and additive ones share WalkLine, the smooth one runs its own fixed-point
// walk. These routines do not mark the bits changed themselves, so their callers do it afterwards.
std::uint32_t Packed(const Color& c)
{
    return static_cast<std::uint32_t>(c.ToInt());
}

Rect InsideImage(const Rect& r, const Image& image)
{
    return Intersect(r, {0, 0, image.GetWidth(), image.GetHeight()});
}

// Alpha-over with source alpha a, each channel on its own.
std::uint32_t BlendOver(std::uint32_t d, std::uint32_t c, std::uint32_t a)
{
    return pixel::BlendChannels(d, c, pixel::ComputeAlphaOver(a, pixel::Alpha(d)));
}

}  // namespace

void MemoryImage::FillRect(const Rect& rect, const Color& color, DrawMode)
{
    const Rect r = InsideImage(rect, *this);
    // An opaque fill of the whole of an image that holds no pixels yet writes every one of them:
    // they need no clearing first. (A derived image brings its own pixels to bits before it gets
    // here.)
    const bool whole = r.x == 0 && r.y == 0 && r.width == mWidth && r.height == mHeight;
    // Uncleared memory holds no defined values, so it is taken only when the loop below overwrites
    // every pixel: the rectangle covers the image, and an alpha of 255 leads to the plain fill.
    if (whole && color.GetAlpha() == 255 && mBits == nullptr && mPaletteColors == nullptr && mPaletteIndices == nullptr &&
        mNativeAlpha == nullptr && mTexture == nullptr)
        mBits = UnclearedBits(PixelCount());
    std::uint32_t* bits = GetBits();
    const std::uint32_t c = Packed(color);
    const std::uint32_t ca = static_cast<std::uint32_t>(color.GetAlpha()) & 0xFF;
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::uint32_t* row = bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth);
        // At 255 nothing of the old pixel shows through, so the colour is stored as it is, alpha
        // included.
        if (color.GetAlpha() == 255) {
            std::fill(row + r.x, row + r.x + r.width, c);
            continue;
        }
        pixel::FillOverRow(row + r.x, r.width, c, ca);
    }
    MarkBitsChanged();
}

void MemoryImage::ClearRect(const Rect& rect)
{
    const Rect r = InsideImage(rect, *this);
    std::uint32_t* bits = GetBits();
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::uint32_t* row = bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth);
        // Zero goes into all four channels, replacing the old pixel and not blending with it, so
        // the area ends up fully transparent.
        std::fill(row + r.x, row + r.x + r.width, 0u);
    }
    MarkBitsChanged();
}

// Returns true when it has drawn the line, and false when the line slants and is left to the
// caller. Both end pixels belong to the line, hence the + 1: x from 2.7 to 7.2 fills columns 2 to
// 7, six pixels. A single point passes the first test and fills one pixel.
bool MemoryImage::DrawStraightLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    if (y1 == y2) {
        const int left = static_cast<int>(std::min(x1, x2));
        const int right = static_cast<int>(std::max(x1, x2));
        FillRect({left, static_cast<int>(y1), right - left + 1, 1}, color, drawMode);
        return true;
    }
    if (x1 == x2) {
        const int top = static_cast<int>(std::min(y1, y2));
        const int bottom = static_cast<int>(std::max(y1, y2));
        FillRect({static_cast<int>(x1), top, 1, bottom - top + 1}, color, drawMode);
        return true;
    }
    return false;
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    if (DrawStraightLine(x1, y1, x2, y2, color, drawMode))
        return;
    if (drawMode == DrawMode::normal)
        DrawLineNormal(x1, y1, x2, y2, color);
    else if (drawMode == DrawMode::additive)
        DrawLineAdditive(x1, y1, x2, y2, color);
    MarkBitsChanged();
}

void MemoryImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, DrawMode drawMode)
{
    if (DrawStraightLine(x1, y1, x2, y2, color, drawMode))
        return;
    if (drawMode == DrawMode::normal)
        DrawSmoothLineNormal(x1, y1, x2, y2, color);
    MarkBitsChanged();
}

namespace {

// Walks a Bresenham line over double end points, calling plot(x, y) for each pixel; stops where a
// step would leave the bounding box of the end points.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, Plot plot)
{
    const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    // Asked only after a step along the slower axis, where fractional end points can make the
    // rounded error term call for one step too many.
    const auto inBox = [&](int x, int y) { return x >= minX && x <= maxX && y >= minY && y <= maxY; };
    double dx = x2 - x1;
    double dy = y2 - y1;
    // The longer axis is walked pixel by pixel so that the line has no gaps; a 45 degree line
    // takes the other branch. Swapping the ends makes the walked axis ascend, and step keeps the
    // direction of the other one.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = 1;
        if (dy < 0) {
            dy = -dy;
            step = -1;
        }
        int y = static_cast<int>(y1);
        plot(static_cast<int>(x1), y);
        // From (0, 0) to (5, 2) e starts at -1, with eE 4 and eNE -6. It runs -1, 3, -3, 1, -5,
        // -1, and y goes up after each positive value, so columns 0 to 5 get rows 0, 0, 1, 1, 2,
        // 2.
        int e = static_cast<int>(2 * dy - dx);
        const int eNE = static_cast<int>((dy - dx) * 2);
        const int eE = static_cast<int>(2 * dy);
        // Adds the start's position within its pixel: a y1 of 0.5 with dy 2 raises e by 4 * 0.5 =
        // 2, so the first step of y comes sooner.
        e = static_cast<int>(eE * (y1 - static_cast<int>(y1)) + e);
        for (int x = static_cast<int>(x1 + 1.0); x <= x2; ++x) {
            if (e > 0) {
                e += eNE;
                y += step;
                if (!inBox(x, y))
                    return;
            } else {
                e += eE;
            }
            plot(x, y);
        }
    } else {
        if (dy < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int step = 1;
        if (dx < 0) {
            dx = -dx;
            step = -1;
        }
        int x = static_cast<int>(x1);
        plot(x, static_cast<int>(y1));
        int e = static_cast<int>(2 * dx - dy);
        const int eNE = static_cast<int>((dx - dy) * 2);
        const int eE = static_cast<int>(2 * dx);
        e = static_cast<int>(eE * (x1 - static_cast<int>(x1)) + e);
        for (int y = static_cast<int>(y1 + 1.0); y <= y2; ++y) {
            if (e > 0) {
                e += eNE;
                x += step;
                if (!inBox(x, y))
                    return;
            } else {
                e += eE;
            }
            plot(x, y);
        }
    }
}

}  // namespace

void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    std::uint32_t* bits = GetBits();
    const int ca = color.GetAlpha();
    // This scaling leaves 0 at 0 and turns 255 into 254, so a full channel is stored as 254 on
    // both the opaque and the blended path.
    const auto q = [](int v) { return static_cast<std::uint32_t>((v * 255 + 127) >> 8) & 0xFF; };
    const auto p = [ca](int v) { return (v * ca + 128) >> 8; };
    const int channels[3] = {color.GetRed(), color.GetGreen(), color.GetBlue()};
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        // WalkLine knows the line's own box but not the image's size, so every pixel is checked
        // before bits is indexed.
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        std::uint32_t& d = bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)];
        if (ca == 255) {
            d = 0xFF000000u | q(channels[0]) << 16 | q(channels[1]) << 8 | q(channels[2]);
            return;
        }
        std::uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            const std::uint32_t dc = (d >> shift) & 0xFF;
            // Channel 200 at alpha 128 over an old 100: p and q give 100, the old part gives
            // (12800 + 127) >> 8 = 50, and 150 is stored. The pixel becomes opaque whatever its
            // alpha was.
            const std::uint32_t v = ((dc * static_cast<std::uint32_t>(256 - ca) + 127) >> 8) + q(p(channels[i]));
            out |= (v & 0xFF) << shift;
        }
        d = out;
    });
}

void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    std::uint32_t* bits = GetBits();
    const auto& clamp = pixel::AddClampTable();
    const int ca = color.GetAlpha();
    const int k[3] = {color.GetRed() * ca / 255, color.GetGreen() * ca / 255, color.GetBlue() * ca / 255};
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        std::uint32_t& d = bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)];
        std::uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            // Two bytes add up to 510 at most, so the sum stays within the index range 0 to 511.
            const int sum = std::clamp(static_cast<int>((d >> shift) & 0xFF) + k[i], 0, 511);
            out |= static_cast<std::uint32_t>(clamp[static_cast<std::size_t>(sum)]) << shift;
        }
        d = out;
    });
}

void MemoryImage::DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    std::uint32_t* bits = GetBits();
    const std::uint32_t c = Packed(color);
    const int ca = color.GetAlpha();
    const auto blend = [&](int x, int y, std::uint32_t weight) {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        // Scales the weight by the colour's alpha: weight 191 at alpha 127 gives 191 * 128 >> 8 =
        // 95. At 255 the product would return the weight itself, so it is skipped.
        const std::uint32_t a = ca == 255 ? weight : (weight * static_cast<std::uint32_t>(ca + 1)) >> 8;
        std::uint32_t& d = bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)];
        d = BlendOver(d, c, a);
    };
    const auto nearest = [](double v) { return static_cast<std::int64_t>(std::nearbyint(v)); };

    // The far end comes as the walk reaches it, by its whole-pixel corner.
    [[maybe_unused]] const auto [sx1, sy1, sx2, sy2, X1, Y1, X2, Y2, DX, DY, fdx, fdy, columnStep] = SetUpSmoothLine(x1, y1, x2, y2);
    std::int64_t f = nearest(std::fabs(sy1 - Y1) * std::fabs(sx1 - X1) * 65536);
    // The low 16 bits of f tell how far the line lies towards the neighbouring pixel, and their
    // upper byte is the weight: 0x4000 gives the neighbour 64 and the line's pixel 191, together
    // 255.
    const auto lineWeight = [&] { return 255 - static_cast<std::uint32_t>((f >> 8) & 0xFF); };
    const auto neighbourWeight = [&] { return static_cast<std::uint32_t>((f >> 8) & 0xFF); };

    blend(X1, Y1, lineWeight());
    int x = X1;
    int y = Y1;
    if (DX < DY) {
        const std::int64_t step = nearest((fdx / fdy) * 65536);
        for (int i = 0; i < DY - 1; ++i) {
            f += step;
            // Passing 0xFFFF means the line has reached the next column. With f at 0 and a step of
            // 49152, the second turn gives 98304, so x moves and 32768 remains as the new
            // fraction.
            if (f > 0xFFFF) {
                f &= 0xFFFF;
                x += columnStep;
            }
            // y only counts up, so SetUpSmoothLine has to deliver the upper end first; columnStep
            // carries the direction in x.
            ++y;
            blend(x, y, lineWeight());
            blend(x + columnStep, y, neighbourWeight());
        }
    } else if (DX > 0) {
        // When DX and DY are both 0 neither branch runs, which avoids dividing by a zero extent
        // and leaves just the two end blends.
        const std::int64_t step = nearest((fdy / fdx) * 65536);
        for (int i = 0; i < DX - 1; ++i) {
            f += step;
            if (f > 0xFFFF) {
                f &= 0xFFFF;
                ++y;
            }
            x += columnStep;
            blend(x, y, lineWeight());
            blend(x, y + 1, neighbourWeight());
        }
    }
    blend(X2, Y2, lineWeight());
}

// The first coverage byte belongs to pixel (originX, originY), and pitch bytes lead to the next
// row. The coverage has to reach every span pixel inside the image, since its own bounds are not
// tested.
void MemoryImage::FillSpansWeighted(const Span* spans, int count, const Color& color, DrawMode, const std::uint8_t* coverage,
                                    int originX, int originY, int pitch, int)
{
    std::uint32_t* bits = GetBits();
    const std::uint32_t c = Packed(color);
    const std::uint32_t ca = static_cast<std::uint32_t>(color.GetAlpha()) & 0xFF;
    for (int s = 0; s < count; ++s) {
        const Span& span = spans[s];
        if (span.y < 0 || span.y >= mHeight)
            continue;
        const std::uint8_t* weights = coverage + static_cast<std::ptrdiff_t>(span.y - originY) * pitch;
        std::uint32_t* row = bits + static_cast<std::size_t>(span.y) * static_cast<std::size_t>(mWidth);
        // Cutting the span needs no change to weights, which is indexed by the image column less
        // originX.
        const int begin = std::max(span.x, 0);
        const int end = std::min(span.x + span.width, mWidth);
        for (int x = begin; x < end; ++x) {
            // Coverage 127 at alpha 200 gives 128 * 200 >> 8 = 100. The added 1 lets full coverage
            // keep the alpha unchanged, and coverage 0 still gives 0 because ca is at most 255.
            const std::uint32_t a = ((weights[x - originX] + 1u) * ca) >> 8;
            if (a > 0)
                row[x] = BlendOver(row[x], c, a);
        }
    }
    MarkBitsChanged();
}

}  // namespace Tulo
