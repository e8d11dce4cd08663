// Memory-image draws under a geometric transform: the rotation loops with their alpha-weighted
// bilinear sampling, and the matrix and triangle draws handed to the software rasteriser.

#include "framework/image/draw_mode.h"
#include "framework/image/memory_image.h"

#include "framework/image/pixel_blend.h"
#include "framework/image/rotation_rows.h"
#include "framework/image/source_pixels.h"
#include "framework/image/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace Tulo {

// Turns the four corners about (centerX, centerY), shifts them by (*x, *y) and cuts their bounding
// box to the clip; false means no area is left to draw. A positive angle turns counter-clockwise
// on a screen whose y grows downwards. A 10 x 4 source turned a quarter about (5, 2) at (0, 0)
// spans x 3 to 7 and y -3 to 7, so a clip starting at 0 leaves y 0 to 7.
bool MemoryImage::RotatedBlitBounds(float* x, float* y, const Rect& srcRect, const Rect& clip, double angle,
                                    RectD* area, float centerX, float centerY)
{
    const float a = static_cast<float>(angle);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float w = static_cast<float>(srcRect.width);
    const float h = static_cast<float>(srcRect.height);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    float minX = 10000000.0f, minY = 10000000.0f, maxX = -10000000.0f, maxY = -10000000.0f;
    for (const auto& corner : corners) {
        const float X = corner[0], Y = corner[1];
        const float px = (Y - centerY) * s + (X - centerX) * c + centerX + *x;
        const float py = ((Y - centerY) * c + centerY) - (X - centerX) * s + *y;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    const RectD box{minX, minY, static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY};
    *area = Intersect(box, RectD{static_cast<double>(clip.x), static_cast<double>(clip.y),
                                 static_cast<double>(clip.width), static_cast<double>(clip.height)});
    return area->width > 0 && area->height > 0;
}

void MemoryImage::BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                              int drawMode, double angle, float centerX, float centerY)
{
    // Set ahead of the checks below, so the source counts as drawn even when no pixel is touched.
    src->mDrawn = true;
    RectD area;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr ||
        !RotatedBlitBounds(&x, &y, srcRect, Intersect(clip, {0, 0, mWidth, mHeight}), angle, &area, centerX, centerY))
        return;
    // The source rectangle must lie on the source (its edges repeat where samples pass them).
    const Rect s = Intersect(srcRect, {0, 0, source->GetWidth(), source->GetHeight()});
    // A source rectangle that sticks out of the source is not trimmed: the whole draw is dropped.
    // The side limit keeps u and v within 32 bits, since 32767 << 16 is just below 2^31.
    if (s != srcRect || s.width <= 0 || s.height <= 0 || s.width > kMaxRotatedSourceSide
        || s.height > kMaxRotatedSourceSide)
        return;
    // Unturned at a whole position every sample falls on a pixel: that is a plain blit.
    if (angle == 0.0 && x == std::floor(x) && y == std::floor(y)) {
        // Whatever the clip cuts from the left or top is skipped in the source too: at x = -3 a 10
        // wide source draws 7 columns, starting at s.x + 3.
        const Rect inside = Intersect(clip, {0, 0, mWidth, mHeight});
        const Rect dest = Intersect({static_cast<int>(x), static_cast<int>(y), s.width, s.height}, inside);
        if (dest.width > 0 && dest.height > 0)
            MemoryImage::Blit(src, dest.x, dest.y,
                 {s.x + dest.x - static_cast<int>(x), s.y + dest.y - static_cast<int>(y), dest.width, dest.height},
                 color, drawMode);
        return;
    }

    const SourcePixels pixels = SourcePixels::Of(source);
    if (pixels.bits == nullptr && pixels.indices == nullptr)
        return;
    const std::size_t srcPitch = static_cast<std::size_t>(source->GetWidth());
    // Index of the rectangle's first pixel in the whole source; u and v are relative to it, while
    // rows are still a full source width apart.
    const std::size_t origin = static_cast<std::size_t>(s.y) * srcPitch + static_cast<std::size_t>(s.x);
    std::uint32_t* bits = GetBits();
    const auto& clamp = pixel::AddClampTable();

    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    // One destination column to the right moves the sample by (cos, sin) in the source, held in
    // 16.16: at 30 degrees du is 56755. The transform is the inverse of the one in
    // RotatedBlitBounds, so the signs of both must change together.
    const int du = static_cast<int>(cosA * 65536);
    const int dv = static_cast<int>(sinA * 65536);
    const bool white = color == Color::White;
    const std::uint32_t ca = static_cast<std::uint32_t>(color.GetAlpha()) & 0xFF;
    const std::uint32_t cr = static_cast<std::uint32_t>(color.GetRed()) & 0xFF;
    const std::uint32_t cg = static_cast<std::uint32_t>(color.GetGreen()) & 0xFF;
    const std::uint32_t cb = static_cast<std::uint32_t>(color.GetBlue()) & 0xFF;
    // The tint already multiplied by its alpha, for additive draws only; normal draws put the
    // alpha into the sample weights instead. Red 200 at alpha 128 gives 100.
    const std::uint32_t kr = cr * ca / 255, kg = cg * ca / 255, kb = cb * ca / 255;

    // Each pixel samples the source at its centre turned back into the source rectangle; the
    // pixels whose centres fall on the rectangle are drawn.
    const int startX = static_cast<int>(area.x);
    // The area lies inside the image, so truncation rounds down here; the ends round up below,
    // which keeps partly covered rows and columns as candidates.
    const int startY = static_cast<int>(area.y);
    const int rows = std::min(static_cast<int>(std::ceil(area.y + area.height)), mHeight) - startY;
    const int columns = std::min(static_cast<int>(std::ceil(area.x + area.width)), mWidth) - startX;
    for (int j = 0; j < rows; ++j) {
        const int px = startX;
        const int py = startY + j;
        const double fx = px + 0.5 - centerX - x;
        const double fy = py + 0.5 - centerY - y;
        // Texel coordinates: half a texel back from the point.
        const std::int64_t u0 = ToFixed((fx * cosA - fy * sinA + centerX - 0.5) * 65536);
        const std::int64_t v0 = ToFixed((fy * cosA + fx * sinA + centerY - 0.5) * 65536);
        int first = 0;
        int last = 0;
        // Adding 0x8000 undoes the half texel, so the test is on the point itself. For the columns
        // that pass, u >> 16 runs from -1 to s.width - 1, and v likewise.
        if (!RotatedRowRange(u0 + 0x8000, du, v0 + 0x8000, dv, s.width, s.height, columns, first, last))
            continue;
        // The start may be far outside 32 bits, so the step to the first column is done in 64
        // bits; from there to the last column the position fits.
        auto u = static_cast<std::int32_t>(u0 + std::int64_t{first} * du);
        auto v = static_cast<std::int32_t>(v0 + std::int64_t{first} * dv);
        std::uint32_t* dest = bits + static_cast<std::size_t>(py) * static_cast<std::size_t>(mWidth) +
                              static_cast<std::size_t>(px + first);
        for (int column = first; column <= last; ++column, u += du, v += dv, ++dest) {
            // Samples past the rectangle's edges repeat the edge.
            const int iu = u >> 16;
            const int iv = v >> 16;
            // With iu never below -1 nor above s.width - 1, the left sample needs only the lower
            // clamp and the right one only the upper; rows work the same way.
            const std::size_t left = static_cast<std::size_t>(std::max(iu, 0));
            const std::size_t right = static_cast<std::size_t>(std::min(iu + 1, s.width - 1));
            const std::size_t top = origin + static_cast<std::size_t>(std::max(iv, 0)) * srcPitch;
            const std::size_t bottom = origin + static_cast<std::size_t>(std::min(iv + 1, s.height - 1)) * srcPitch;
            const std::uint32_t p00 = pixels.At(top + left), p10 = pixels.At(top + right);
            const std::uint32_t p01 = pixels.At(bottom + left), p11 = pixels.At(bottom + right);
            // Forcing the fraction odd keeps it within 1 to 65535. A fraction of 0 would make
            // 0x10000 * 0x10000 below wrap to 0 in 32 bits and lose the sample that should count
            // fully.
            const std::uint32_t fu = (static_cast<std::uint32_t>(u) & 0xFFFE) + 1;
            const std::uint32_t fv = (static_cast<std::uint32_t>(v) & 0xFFFE) + 1;
            // Each weight is the bilinear share of a sample times its alpha, so transparent
            // neighbours add no colour. Midway between four opaque pixels each weight is 63 and
            // their sum 252.
            std::uint32_t w00 = pixel::Alpha(p00) * (((0x10000 - fu) * (0x10000 - fv)) >> 16) >> 16;
            std::uint32_t w10 = pixel::Alpha(p10) * (((0x10000 - fv) * fu) >> 16) >> 16;
            std::uint32_t w01 = pixel::Alpha(p01) * (((0x10000 - fu) * fv) >> 16) >> 16;
            std::uint32_t w11 = pixel::Alpha(p11) * ((fu * fv) >> 16) >> 16;
            if (!white && drawMode == DrawMode::normal) {
                w00 = w00 * ca >> 8;
                w10 = w10 * ca >> 8;
                w01 = w01 * ca >> 8;
                w11 = w11 * ca >> 8;
            }
            // The alpha of the blended sample, at most 255. At 0 the destination stays as it is.
            const std::uint32_t S = w00 + w10 + w01 + w11;
            if (S == 0)
                continue;
            // Channels are summed in place and end up 8 bits higher, already multiplied by alpha.
            // Red reaches at most 0xFF0000 * 255, which still fits 32 bits.
            const auto sum = [&](std::uint32_t mask) {
                return (p00 & mask) * w00 + (p10 & mask) * w10 + (p01 & mask) * w01 + (p11 & mask) * w11;
            };
            const std::uint32_t SR = sum(0xFF0000u), SG = sum(0xFF00u), SB = sum(0xFFu);
            const std::uint32_t d = *dest;

            // Additive draws keep the destination's alpha and saturate each colour channel; two
            // 8-bit values add up to at most 510, within the clamp table.
            if (drawMode == DrawMode::additive) {
                std::uint32_t sr, sg, sb;
                if (white) {
                    sr = SR >> 24;
                    sg = SG >> 16;
                    sb = SB >> 8;
                } else {
                    // Red has to come down before the multiplication, which would overflow at its
                    // height; green and blue have room to multiply first.
                    sr = ((SR >> 24) * kr) >> 8;
                    sg = (SG * kg) >> 24;
                    sb = (SB * kb) >> 16;
                }
                *dest = (d & 0xFF000000u) | static_cast<std::uint32_t>(clamp[((d >> 16) & 0xFF) + (sr & 0xFF)]) << 16 |
                        static_cast<std::uint32_t>(clamp[((d >> 8) & 0xFF) + (sg & 0xFF)]) << 8 |
                        clamp[(d & 0xFF) + (sb & 0xFF)];
                continue;
            }
            // Modes other than normal and additive leave the pixels alone.
            if (drawMode != DrawMode::normal)
                continue;
            std::uint32_t R, G, B;
            if (white) {
                R = SR & 0xFF000000u;
                G = SG & 0xFF0000u;
                B = SB & 0xFF00u;
            } else {
                // The factor cr + 1 makes 255 an exact 256 / 256. Tinted green and blue come out 8
                // bits higher than in the white case, hence the different shifts further down.
                R = ((SR >> 8) * (cr + 1)) & 0xFF000000u;
                G = ((SG & 0xFF0000u) * (cg + 1)) & 0xFF000000u;
                B = ((SB & 0xFF00u) * (cb + 1)) & 0xFF0000u;
            }
            // Rounding down costs four opaque samples up to 4 of their 255, so an untinted opaque
            // sample has S of at least 251. It replaces the destination without blending.
            if (S > 250) {
                *dest = white ? 0xFF000000u | R >> 8 | G >> 8 | B >> 8 : 0xFF000000u | R >> 8 | G >> 16 | B >> 16;
                continue;
            }
            const std::uint32_t da = d >> 24;
            // The destination's colour is multiplied by its own alpha, to match the source sums
            // before the two are added.
            const std::uint32_t dR = ((d & 0xFF0000u) * da >> 8) & 0xFF0000u;
            const std::uint32_t dG = ((d & 0xFF00u) * da >> 8) & 0xFF00u;
            const std::uint32_t dB = ((d & 0xFFu) * da >> 8) & 0xFFu;
            const std::uint32_t inv = 256 - S;
            // The combined alpha plus one. It is never below S, so the divisions below cannot be
            // by zero. Over an empty destination, S = 128 gives out = 128: red 200 was summed as
            // 200 * 128 and divides back to 200, with alpha 127 stored.
            const std::uint32_t out = 256 - ((inv * (256 - da)) >> 8);
            const std::uint32_t g = white ? G : G >> 8;
            const std::uint32_t b = white ? B : B >> 8;
            *dest = (out - 1) << 24 | ((inv * dR + R) / out & 0xFF0000u) | ((inv * dG + g) / out & 0xFF00u) |
                    ((inv * dB + b) / out & 0xFFu);
        }
    }
    // Reached even when no row had a column to draw; the early returns above skip it.
    MarkBitsChanged();
}

// Draws into this image's own pixels; DrawMatrixQuad takes the buffer, its pitch in bytes (4 per
// pixel) and its format as arguments. The change is marked even if that call returns early.
void MemoryImage::BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                             int drawMode, const Rect& srcRect, bool bilinear)
{
    src->mDrawn = true;
    std::uint32_t* bits = GetBits();
    DrawMatrixQuad(src, x, y, matrix, clip, color, drawMode, srcRect, bilinear, bits, mWidth * 4, RasterFormat());
    MarkBitsChanged();
}

// Lays the source rectangle out around (0, 0), so the matrix acts about its middle and (x, y) is
// where that middle lands when the matrix has no translation.
void MemoryImage::DrawMatrixQuad(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                                 const Color& color, int drawMode, const Rect& srcRect, bool bilinear,
                                 std::uint32_t* bits, int pitch, int format)
{
    auto* source = dynamic_cast<MemoryImage*>(src);
    // An empty source would make the texture coordinates below divide by zero.
    if (source == nullptr || source->GetWidth() <= 0 || source->GetHeight() <= 0)
        return;
    const float hw = static_cast<float>(srcRect.width) / 2;
    const float hh = static_cast<float>(srcRect.height) / 2;
    const float sw = static_cast<float>(source->GetWidth());
    const float sh = static_cast<float>(source->GetHeight());
    // Texture coordinates are fractions of the whole source: columns 32 to 48 of a 64 wide one run
    // from 0.5 to 0.75.
    const float u0 = static_cast<float>(srcRect.x) / sw;
    const float u1 = static_cast<float>(srcRect.x + srcRect.width) / sw;
    const float v0 = static_cast<float>(srcRect.y) / sh;
    const float v1 = static_cast<float>(srcRect.y + srcRect.height) / sh;
    // Corners go row by row, top left, top right, bottom left, bottom right, not round the
    // outline.
    TriVertex quad[4] = {
        {-hw, -hh, u0, v0, 0xFFFFFFFFu},
        {hw, -hh, u1, v0, 0xFFFFFFFFu},
        {-hw, hh, u0, v1, 0xFFFFFFFFu},
        {hw, hh, u1, v1, 0xFFFFFFFFu},
    };
    for (TriVertex& vertex : quad) {
        const Vector2 p = matrix * Vector2{vertex.x, vertex.y};
        // The half pixel comes off after the matrix, so it is not scaled or turned.
        // DrawTriangleList passes its positions without this shift.
        vertex.x = p.x + x - 0.5f;
        vertex.y = p.y + y - 0.5f;
    }
    const Rect inside = Intersect(clip, {0, 0, mWidth, mHeight});
    // The corners are plain white, so vertex colours are switched off and only the draw's colour
    // tints.
    RasterizeIntoImage(quad, 4, source, &color, drawMode, &inside, this, bits, pitch, format, bilinear, false);
}

void MemoryImage::DrawTrianglesTex(Image* src, const TriVertex* triangles, int count, const Rect& clip,
                                   const Color& color, int drawMode, float offsetX, float offsetY, bool bilinear)
{
    src->mDrawn = true;
    std::uint32_t* bits = GetBits();
    DrawTriangleList(src, triangles, count, clip, color, drawMode, offsetX, offsetY, bilinear, bits, mWidth * 4,
                     RasterFormat());
    MarkBitsChanged();
}

// Count is in triangles, so the array must hold 3 * count vertices. Corners are copied before the
// offset is added, which leaves the caller's array unchanged.
void MemoryImage::DrawTriangleList(Image* src, const TriVertex* triangles, int count, const Rect& clip,
                                   const Color& color, int drawMode, float offsetX, float offsetY, bool bilinear,
                                   std::uint32_t* bits, int pitch, int format)
{
    auto* texture = dynamic_cast<MemoryImage*>(src);
    const Rect inside = Intersect(clip, {0, 0, mWidth, mHeight});
    for (int t = 0; t < count; ++t) {
        TriVertex corners[3];
        bool vertexColors = false;
        for (int k = 0; k < 3; ++k) {
            corners[k] = triangles[3 * t + k];
            corners[k].x += offsetX;
            corners[k].y += offsetY;
            // Decided per triangle: one corner with a non-zero colour turns vertex colours on for
            // all three, and three zeros mean the triangle has none.
            vertexColors |= corners[k].color != 0;
        }
        RasterizeIntoImage(corners, 3, texture, &color, drawMode, &inside, this, bits, pitch, format, bilinear,
                           vertexColors);
    }
}

}  // namespace Tulo
