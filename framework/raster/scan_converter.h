#pragma once
// The scan conversion every generated rasteriser shares: 16.16 edges stepped row by row, samples
// on integer coordinates, top-left fill (left and top edges in, right and bottom edges out), and
// attributes interpolated with one 32-bit addition per pixel. A pixel stage supplies what the
// rasteriser does at each pixel; see generated_rasterizer.h.

#include "framework/raster/raster_types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Tulo::raster_detail {

// Two's complement wrap to 32 bits, as the machine's registers do.
constexpr std::int32_t Wrap32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
constexpr std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// A 64-bit product that wraps instead of overflowing.
constexpr std::int64_t Mul64(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
// 2^48 / d: times a 16.16 difference and shifted right by 32 it gives the 16.16 quotient.
constexpr std::int64_t Reciprocal(std::int64_t d)
{
    return (std::int64_t{1} << 48) / d;
}
constexpr std::int32_t Slope(std::int64_t difference, std::int64_t reciprocal)
{
    return Wrap32(Mul64(difference, reciprocal) >> 32);
}
// (s * t) >> 16 of two 16.16 values.
constexpr std::int32_t Scale(std::int64_t s, std::int64_t t)
{
    return Wrap32(Mul64(s, t) >> 16);
}
// The smallest multiple of 65536 not below q, and the row or column it is.
constexpr std::int64_t Ceil16(std::int64_t q)
{
    return (q + 0xFFFF) & ~std::int64_t{0xFFFF};
}
constexpr std::int64_t CeilRow(std::int64_t q)
{
    return (q + 0xFFFF) >> 16;
}

// The RasterVertex fields as an array in record order: x, y, a, r, g, b, u, v.
inline constexpr int kFieldCount = 8;
inline constexpr int kFieldA = 2;
inline constexpr int kFieldU = 6;

struct Corner {
    std::int32_t f[kFieldCount];
    [[nodiscard]] std::int32_t x() const { return f[0]; }
    [[nodiscard]] std::int32_t y() const { return f[1]; }
};

inline Corner ToCorner(const RasterVertex& v)
{
    return {{v.x, v.y, v.a, v.r, v.g, v.b, v.u, v.v}};
}

// The span's pixels one by one; attributes steps along.
template <class Stage>
void ShadePixels(const Stage& stage, typename Stage::Pixel* p, std::int32_t* attributes, const std::int32_t* step,
                 int count)
{
    for (int i = 0; i < count; ++i, ++p) {
        stage.Shade(p, attributes);
        for (int k = 0; k < Stage::kCount; ++k)
            attributes[k] = Add32(attributes[k], step[k]);
    }
}

// Stage: Pixel (the destination word), kFirst and kCount (the interpolated fields
// f[kFirst .. kFirst + kCount), in record order), PrepareCorner(Corner&) (applied to the
// rasteriser's own copies before the walk) and Shade(Pixel*, const std::int32_t* attributes);
// optionally ShadeSpan(Pixel*, std::int32_t* attributes, const std::int32_t* step, int count), which
// draws a whole span as the Shade calls would.
template <class Stage>
void ScanConvert(const RasterVertex* triangle, std::uint8_t* dest_bits, int dest_pitch, const Stage& stage)
{
    using Pixel = typename Stage::Pixel;
    constexpr int kFirst = Stage::kFirst;
    constexpr int kCount = Stage::kCount;

    Corner t = ToCorner(triangle[0]);
    Corner m = ToCorner(triangle[1]);
    Corner b = ToCorner(triangle[2]);
    if (t.y() > m.y())
        std::swap(t, m);
    if (m.y() > b.y())
        std::swap(m, b);
    if (t.y() > m.y())
        std::swap(t, m);
    stage.PrepareCorner(t);
    stage.PrepareCorner(m);
    stage.PrepareCorner(b);

    const std::int64_t first = CeilRow(t.y());
    const std::int64_t end = CeilRow(b.y());
    const std::int64_t split = CeilRow(m.y());
    if (first == end)
        return;

    // Long edge, top to bottom.
    const std::int64_t inv = Reciprocal(std::int64_t{b.y()} - t.y());
    const std::int32_t dx = Slope(std::int64_t{b.x()} - t.x(), inv);
    std::int32_t dX[kCount > 0 ? kCount : 1] = {};
    for (int k = 0; k < kCount; ++k)
        dX[k] = Slope(std::int64_t{b.f[kFirst + k]} - t.f[kFirst + k], inv);

    const std::int64_t mid_height = std::int64_t{m.y()} - t.y();
    const std::int32_t xs = Add32(t.x(), Scale(mid_height, dx));
    if (xs == m.x())
        return;

    const std::int64_t py = first * 65536 - t.y();
    std::int32_t x_long = Add32(t.x(), Scale(dx, py));
    std::int32_t X_long[kCount > 0 ? kCount : 1] = {};
    for (int k = 0; k < kCount; ++k)
        X_long[k] = Add32(t.f[kFirst + k], Scale(dX[k], py));

    // Span gradients, once per triangle, from the middle vertex's row.
    const std::int64_t invw = Reciprocal(std::int64_t{m.x()} - xs);
    std::int32_t gX[kCount > 0 ? kCount : 1] = {};
    for (int k = 0; k < kCount; ++k) {
        const std::int64_t long_at_mid = std::int64_t{t.f[kFirst + k]} + (Mul64(mid_height, dX[k]) >> 16);
        gX[k] = Slope(std::int64_t{m.f[kFirst + k]} - long_at_mid, invw);
    }

    const std::size_t row_step = static_cast<std::uint32_t>(dest_pitch) / sizeof(Pixel);
    Pixel* row = reinterpret_cast<Pixel*>(dest_bits) + static_cast<std::ptrdiff_t>(first) * static_cast<std::ptrdiff_t>(row_step);
    const bool long_left = xs < m.x();

    // No sample left of the leftmost or right of the rightmost vertex belongs to the triangle;
    // holding spans to them keeps writes inside the clipped polygon's box even when an
    // extremely flat edge's slope does not fit in 16.16.
    const std::int64_t box_left = Ceil16(std::min({t.x(), m.x(), b.x()}));
    const std::int64_t box_right = Ceil16(std::max({t.x(), m.x(), b.x()}));

    auto draw_rows = [&](std::int64_t from, std::int64_t to, std::int32_t x_short, std::int32_t sx) {
        for (std::int64_t y = from; y < to; ++y) {
            const std::int64_t long_edge = Ceil16(x_long);
            const std::int64_t short_edge = Ceil16(x_short);
            const std::int64_t left = std::max(long_left ? long_edge : short_edge, box_left);
            const std::int64_t right = std::min(long_left ? short_edge : long_edge, box_right);
            const std::int64_t count = (right - left) >> 16;
            if (count > 0) {
                const std::int64_t px = left - x_long;
                std::int32_t attributes[kCount > 0 ? kCount : 1] = {};
                for (int k = 0; k < kCount; ++k)
                    attributes[k] = Add32(X_long[k], Scale(gX[k], px));
                Pixel* p = row + (left >> 16);
                if constexpr (requires { stage.ShadeSpan(p, attributes, gX, 1); })
                    stage.ShadeSpan(p, attributes, gX, static_cast<int>(count));
                else
                    ShadePixels(stage, p, attributes, gX, static_cast<int>(count));
            }
            x_long = Add32(x_long, dx);
            x_short = Add32(x_short, sx);
            for (int k = 0; k < kCount; ++k)
                X_long[k] = Add32(X_long[k], dX[k]);
            row += row_step;
        }
    };

    if (split > first) {
        const std::int32_t sx = Slope(std::int64_t{m.x()} - t.x(), Reciprocal(mid_height));
        draw_rows(first, split, Add32(t.x(), Scale(sx, py)), sx);
    }
    if (end > split) {
        const std::int32_t sx = Slope(std::int64_t{b.x()} - m.x(), Reciprocal(std::int64_t{b.y()} - m.y()));
        draw_rows(split, end, Add32(m.x(), Scale(sx, split * 65536 - m.y())), sx);
    }
}

}  // namespace Tulo::raster_detail
