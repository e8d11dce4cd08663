// Whatever the vertices (slivers, huge or non-finite coordinates, texture coordinates far outside
// the texture), the software triangle path writes only inside the clip rectangle and reads only
// the texture's texels.

#include "framework/raster/rasterize_triangle_strip.h"
#include "framework/raster/rasterizer_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Half of the picks take a hard case, the other half a plain value from -20.00 to 59.99 in steps
// of 0.01. Cases 0 and 2 mostly stay at or near base, so vertices often share a coordinate and
// their triangle shrinks to a sliver or to no area at all.
float PickCoordinate(std::mt19937& random, float base)
{
    switch (random() % 8) {
    case 0: return base + static_cast<float>(random() % 3) * 1e-5f;  // slivers
    case 1: return (random() % 2 ? 1.0f : -1.0f) * 1e9f;
    case 2: return random() % 16 ? base : std::numeric_limits<float>::quiet_NaN();
    case 3: return random() % 2 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    // The cast to int comes before the subtraction: in unsigned arithmetic a pick below 2000 would
    // wrap to a huge number instead of going negative.
    default: return static_cast<float>(static_cast<int>(random() % 8000) - 2000) / 100.0f;
    }
}

// Streamed into ASSERT_EQ, whose message operands are evaluated on failure only, so passing pixels
// do not pay for building the string.
std::string Describe(const std::vector<Tulo::TriVertex>& strip, Tulo::Rect clip, int format)
{
    std::string s = " format " + std::to_string(format) + " clip " + std::to_string(clip.x) + ',' +
                    std::to_string(clip.y) + ',' + std::to_string(clip.width) + ',' + std::to_string(clip.height);
    for (const auto& v : strip)
        s += " (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ')';
    return s;
}

TEST(SoftwareTrianglesBounds, WritesStayInsideTheClipRectangle)
{
    Tulo::InitRasterizerTable();
    std::mt19937 random(20261213);
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    constexpr int kGuard = 8;  // rows and columns around the destination that nothing may touch
    // Exactly the six texels of the 3 x 2 texture below, with clear, translucent and opaque
    // alphas. No assertion looks at reads; a read beyond index 5 leaves the vector's elements,
    // which a memory checker can report.
    const std::vector<std::uint32_t> texels = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF, 0x40404040, 0xC0C0C0C0};
    const int formats[4] = {Tulo::kRasterFormatArgb8888, Tulo::kRasterFormatRgb888, Tulo::kRasterFormatRgb565,
                            Tulo::kRasterFormatRgb555};
    for (int trial = 0; trial < 3000; ++trial) {
        const int format = formats[trial % 4];
        const int bytes = format == Tulo::kRasterFormatRgb565 || format == Tulo::kRasterFormatRgb555 ? 2 : 4;
        const int pitch = (kWidth + 2 * kGuard) * bytes;
        std::vector<std::uint8_t> storage(static_cast<std::size_t>(pitch * (kHeight + 2 * kGuard)), 0xA5);
        // The view starts eight rows and eight pixels into the storage: with 4-byte pixels the
        // pitch is 224, so at byte 8 * 224 + 32 = 1824.
        const Tulo::PixelBufferView dest{storage.data() + kGuard * pitch + kGuard * bytes, pitch, kWidth, kHeight,
                                         format};
        // x runs from -10 to 39 and width from 0 to 59, so clips may be empty, hang over an edge
        // or lie wholly outside the destination.
        const Tulo::Rect clip{static_cast<int>(random() % 50) - 10, static_cast<int>(random() % 40) - 10,
                                    static_cast<int>(random() % 60), static_cast<int>(random() % 50)};
        std::vector<Tulo::TriVertex> strip(3 + random() % 3);
        for (auto& v : strip) {
            v.x = PickCoordinate(random, 7.0f);
            v.y = PickCoordinate(random, 7.0f);
            v.u = PickCoordinate(random, 0.5f);
            v.v = PickCoordinate(random, 0.5f);
            v.color = static_cast<std::uint32_t>(random());
        }
        const Tulo::TextureView texture{texels.data(), 3, 2, (random() % 2) != 0, false};
        const Tulo::Color color(static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                                static_cast<int>(random() % 256), static_cast<int>(random() % 256));
        Tulo::RasterizeTriangleStrip(strip.data(), static_cast<int>(strip.size()), random() % 4 ? &texture : nullptr,
                                     random() % 3 ? &color : &Tulo::Color::White, Tulo::DrawMode::normal, &clip, dest, (random() % 2) != 0,
                                     (random() % 2) != 0);

        // The writable area is the clip cut to the destination. A clip with x -10 and width 5
        // gives x0 = 0 and x1 = -5: no pixel is exempt then, and the whole buffer must keep its
        // fill.
        const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
        const int x1 = std::min(clip.x + clip.width, kWidth), y1 = std::min(clip.y + clip.height, kHeight);
        for (int y = -kGuard; y < kHeight + kGuard; ++y)
            for (int x = -kGuard; x < kWidth + kGuard; ++x) {
                if (x >= x0 && x < x1 && y >= y0 && y < y1)
                    continue;
                const std::uint8_t* p = storage.data() + (y + kGuard) * pitch + (x + kGuard) * bytes;
                // ASSERT rather than EXPECT ends the test at the first stray byte, so one bad
                // trial does not print thousands of failures.
                for (int k = 0; k < bytes; ++k)
                    ASSERT_EQ(p[k], 0xA5) << "trial " << trial << " wrote " << x << ',' << y << Describe(strip, clip, format);
            }
    }
}

}  // namespace
