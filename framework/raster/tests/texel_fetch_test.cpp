/*
 * Checks the texel fetches on small hand-made textures, with coordinates in 16.16 fixed point
 * where 0x10000 is one texel. The nearest fetch turns a coordinate pair into one linear index, and
 * only that index is checked against the texel count, so a column past the edge can read the next
 * row. The bilinear fetch moves half a texel back, floors, and mixes four such reads by area and
 * alpha. Expected values are exact, truncation included, so a change in rounding shows up here.
 */
#include "framework/raster/texel_fetch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Tulo::raster_detail::FetchBilinear;
using Tulo::raster_detail::FetchNearest;

// Keeps a pointer to the caller's texels, so the vector must outlive the result. The texel count
// is width * height after a truncating division: a size that is no multiple of width would leave
// the last texels out.
Tulo::RasterTexture Texture(const std::vector<std::uint32_t>& texels, int width)
{
    const int height = static_cast<int>(texels.size()) / width;
    return {texels.data(), 16, 0, 0, width, width * height, height};
}

TEST(RasterFixedFloor, RoundsTowardMinusInfinity)
{
    // -0x4000 tells a floor from a truncation: it must give -0x10000, where cutting toward zero
    // would give 0.
    const struct { std::int32_t q, floor; } cases[] = {
        {0x18000, 0x10000}, {0, 0}, {-0x4000, -0x10000}, {-0x10000, -0x10000}, {-1, -0x10000}, {0xFFFF, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tulo::RasterFixedFloor(c.q), c.floor) << c.q;
}

TEST(FetchNearest, IndexesWithoutWrapOrClamp)
{
    // 3 x 2 texels numbered by index.
    const std::vector<std::uint32_t> texels = {0xFF000000, 0xFF000001, 0xFF000002, 0xFF000010, 0xFF000011, 0xFF000012};
    const auto texture = Texture(texels, 3);
    const struct { const char* name; std::int32_t u, v; std::uint32_t texel; } cases[] = {
        {"first", 0, 0, 0xFF000000},
        {"inside a cell", 0x1FFFF, 0x1C000, 0xFF000011},
        {"past the last column reads the next row", 3 << 16, 0, 0xFF000010},
        {"below the last row", 0, 2 << 16, 0},
        {"just below zero is column 65535", -1, 0, 0},
        {"negative row", 0, -0x8000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FetchNearest(texture, c.u, c.v), c.texel);
    }
}

TEST(FetchNearest, LargeTextureReachesIndexOfNegativeColumn)
{
    std::vector<std::uint32_t> texels(70000);
    // With a single row of 70000 texels, index 65535 lies inside the texture, so u = -1 reads this
    // texel and not 0.
    texels[65535] = 0xFFABCDEFu;
    EXPECT_EQ(FetchNearest(Texture(texels, 70000), -1, 0), 0xFFABCDEFu);
}

TEST(FetchBilinear, WeightsByAreaAndAlphaAndPremultiplies)
{
    const std::vector<std::uint32_t> red_blue = {0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF};
    const std::vector<std::uint32_t> white_clear = {0xFFFFFFFF, 0x00000000, 0xFFFFFFFF, 0x00000000};
    const std::vector<std::uint32_t> one_white = {0xFFFFFFFF};
    const std::vector<std::uint32_t> one_red = {0xFFFF0000};
    const std::vector<std::uint32_t> clear = {0, 0, 0, 0};
    const struct {
        const char* name;
        const std::vector<std::uint32_t>* texels;
        int width;
        std::int32_t u, v;
        // At a common corner each opaque texel weighs 63, so alpha is 252 = 0xFC; two red ones
        // give 255 * 126 >> 8 = 125 = 0x7D. At a lone texel's centre the weight is 254, and the
        // channel 255 * 254 >> 8 = 253.
        std::uint32_t result;
    } cases[] = {
        {"common corner of four texels", &red_blue, 2, 0x10000, 0x10000, 0xFC7D007D},
        {"transparent texels add nothing", &white_clear, 2, 0x10000, 0x10000, 0x7E7D7D7D},
        {"centre of a lone opaque texel", &one_white, 1, 0x8000, 0x8000, 0xFEFDFDFD},
        {"centre of a lone red texel", &one_red, 1, 0x8000, 0x8000, 0xFEFD0000},
        {"left edge of the first row mixes in nothing", &one_white, 1, 0, 0x8000, 0x7F7E7E7E},
        {"fully transparent", &clear, 2, 0x10000, 0x10000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FetchBilinear(Texture(*c.texels, c.width), c.u, c.v), c.result);
    }
}

TEST(FetchBilinear, OpaqueTextureNeverReachesFullAlpha)
{
    const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
    const auto texture = Texture(white, 4);
    // From the first texel centre to the last, so all four texels lie inside; the uneven steps
    // visit many different fractions.
    for (std::int32_t v = 0x8000; v <= 0x38000; v += 0x1234)
        for (std::int32_t u = 0x8000; u <= 0x38000; u += 0x1357) {
            const std::uint32_t t = FetchBilinear(texture, u, v);
            // Each of the four weights is truncated on its own, which costs up to three more than
            // the single loss at a centre. A white channel is then 255 * alpha >> 8, one below
            // alpha.
            ASSERT_GE(t >> 24, 252u) << u << ',' << v;
            ASSERT_LE(t >> 24, 254u);
            ASSERT_GE(t & 0xFF, 251u);
            ASSERT_LE(t & 0xFF, 253u);
        }
}

TEST(FetchBilinear, RightEdgeMixesInTheNextRow)
{
    // 2 x 2: white top row, black bottom row; right of the last centre of row 0 comes row 1's
    // first texel (opaque black), so the colour darkens while the alpha stays high.
    const std::vector<std::uint32_t> texels = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000};
    // Column 1 of row 0 and index 2, the next row's first texel, weigh 127 each: alpha is 254 and
    // the channel 255 * 127 >> 8 = 126.
    const std::uint32_t t = FetchBilinear(Texture(texels, 2), 0x20000, 0x8000);
    EXPECT_GE(t >> 24, 252u);
    EXPECT_LT(t & 0xFF, 0x80u);
}

}  // namespace
