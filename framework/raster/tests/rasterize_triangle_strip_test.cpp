/*
 * Checks what the strip code hands to the rasterisers, without drawing anything. The fixture fills
 * each slot of the global rasteriser table with a Record instantiation that knows its slot number,
 * Draw runs RasterizeTriangleStrip, and the calls collect in g_dispatched for the test to read.
 * The list is emptied in SetUp only, so a test that draws repeatedly must clear it or count on the
 * earlier draws having added nothing. Two tests stand outside the fixture, one for
 * MakeRasterTexture and one for an empty table.
 */
#include "framework/raster/rasterize_triangle_strip.h"

#include "framework/raster/rasterizer_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Tulo::RasterVertex;
using Tulo::TriVertex;

// Holds copies of the corners, texture and colour, so a record stays valid after the call that
// passed them has returned.
struct Dispatch {
    int slot;
    std::array<RasterVertex, 3> corners;
    Tulo::RasterTexture texture;
    Tulo::RasterColor color;
    std::uint8_t* bits;
    int pitch;
};

// Global because the table holds plain function pointers, which cannot carry a reference to the
// fixture.
std::vector<Dispatch> g_dispatched;

template <int Slot>
void Record(const RasterVertex* t, std::uint8_t* bits, int pitch, const Tulo::RasterTexture* texture,
            const Tulo::RasterColor* color)
{
    // Both pointers are dereferenced, so the strip code has to pass a texture structure even for
    // an untextured draw.
    g_dispatched.push_back({Slot, {t[0], t[1], t[2]}, *texture, *color, bits, pitch});
}

// Every slot records what it was given and its own index; the real table is put back afterwards.
class RasterizeTriangleStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        Install(std::make_integer_sequence<int, Tulo::kRasterizerTableSize>{});
        g_dispatched.clear();
    }
    void TearDown() override { Tulo::InitRasterizerTable(); }

    template <int... Slots>
    static void Install(std::integer_sequence<int, Slots...>)
    {
        ((Tulo::gRasterizerTable[Slots] = &Record<Slots>), ...);
    }

    void Draw(const std::vector<TriVertex>& strip, const Tulo::TextureView* texture = nullptr,
              Tulo::Color color = Tulo::Color::White, bool filtered = false, bool vertex_colors = false,
              Tulo::Rect clip = {0, 0, 64, 64}, int format = Tulo::kRasterFormatArgb8888, int draw_mode = 0)
    {
        m_dest.format = format;
        Tulo::RasterizeTriangleStrip(strip.data(), static_cast<int>(strip.size()), texture, &color,
                                     static_cast<Tulo::DrawMode>(draw_mode), &clip, m_dest, filtered, vertex_colors);
    }

    std::vector<std::uint32_t> m_pixels = std::vector<std::uint32_t>(64 * 64);
    // Declared after m_pixels because it takes the address of that vector's storage, and members
    // are initialised in order of declaration.
    Tulo::PixelBufferView m_dest{reinterpret_cast<std::uint8_t*>(m_pixels.data()), 64 * 4, 64, 64,
                                 Tulo::kRasterFormatArgb8888};
};

// Vertex k of the strip sits at (k + 1, 2k + 1) so that a corner tells which vertex it came from.
std::vector<TriVertex> Strip(int count)
{
    // x is 3, 6, 9 and so on, while y jumps between a low and a high row: the first four vertices
    // are (3, 2), (6, 21), (9, 4) and (12, 23). This gives every triangle an area and keeps short
    // strips inside the 64 x 64 clip.
    std::vector<TriVertex> strip;
    for (int k = 0; k < count; ++k)
        strip.push_back({static_cast<float>(k + 1) * 3, static_cast<float>(k % 2 ? 20 : 2) + k});
    return strip;
}

int VertexOf(const RasterVertex& corner)
{
    // Undoes the x of Strip: 9 << 16 divided by 3 << 16 is 3, less one is vertex 2. It holds for
    // unclipped corners only, as clipping makes new x values.
    return corner.x / (3 << 16) - 1;
}

// A strip of n vertices gives n - 2 triangles, and none below three. Odd triangles swap their last
// two vertices, so the second is 1, 3, 2 and keeps the winding of the first.
TEST_F(RasterizeTriangleStripTest, WalksTheStripWithAlternatingWinding)
{
    const struct {
        int count;
        std::vector<std::array<int, 3>> triangles;
    } cases[] = {
        {0, {}},
        {1, {}},
        {2, {}},
        {3, {{0, 1, 2}}},
        {4, {{0, 1, 2}, {1, 3, 2}}},
        {5, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        g_dispatched.clear();
        Draw(Strip(c.count));
        ASSERT_EQ(g_dispatched.size(), c.triangles.size());
        for (std::size_t t = 0; t < c.triangles.size(); ++t)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(VertexOf(g_dispatched[t].corners[k]), c.triangles[t][k]) << t << ',' << k;
    }
}

TEST_F(RasterizeTriangleStripTest, OnlyTheNormalDrawModeDraws)
{
    for (const int mode : {1, 2, -1}) {
        Draw(Strip(4), nullptr, Tulo::Color::White, false, false, {0, 0, 64, 64}, Tulo::kRasterFormatArgb8888, mode);
        EXPECT_TRUE(g_dispatched.empty()) << mode;
    }
}

// Positions become 16.16, so 1.5 is 0x18000. Texture coordinates are first scaled by the texture
// size: u = 0.25 on 64 columns is 16, and v = 0.5 on 2 rows is 1. The packed colour 0x80FF4010
// splits into alpha 0x80, red 0xFF, green 0x40 and blue 0x10. Each mask is the size less one,
// shifted into the integer part.
TEST_F(RasterizeTriangleStripTest, ConvertsVerticesToFixedPoint)
{
    std::vector<std::uint32_t> texels(64 * 2);
    const Tulo::TextureView texture{texels.data(), 64, 2, false, false};
    Draw({{1.5f, 2.25f, 1.0f, 0.5f, 0x80FF4010u}, {10.0f, 2.0f, 0.0f, 0.0f, 0}, {1.5f, 9.0f, 0.25f, 1.0f, 0}},
         &texture, Tulo::Color::White, false, true);
    ASSERT_EQ(g_dispatched.size(), 1u);
    const RasterVertex& v = g_dispatched[0].corners[0];
    EXPECT_EQ(v.x, 0x18000);
    EXPECT_EQ(v.y, 0x24000);
    EXPECT_EQ(v.u, 64 << 16);  // u = 1.0 is one column past the last texel
    EXPECT_EQ(v.v, 1 << 16);
    EXPECT_EQ(v.a, 0x80 << 16);
    EXPECT_EQ(v.r, 0xFF << 16);
    EXPECT_EQ(v.g, 0x40 << 16);
    EXPECT_EQ(v.b, 0x10 << 16);
    EXPECT_EQ(g_dispatched[0].corners[2].u, 16 << 16);
    const Tulo::RasterTexture& t = g_dispatched[0].texture;
    EXPECT_EQ(t.bits, texels.data());
    EXPECT_EQ(t.width, 64);
    EXPECT_EQ(t.height, 2);
    EXPECT_EQ(t.texel_count, 128);
    EXPECT_EQ(t.shift, 10);
    EXPECT_EQ(t.u_mask, 63 << 16);
    EXPECT_EQ(t.v_mask, 1 << 16);
    EXPECT_EQ(g_dispatched[0].bits, m_dest.bits);
    EXPECT_EQ(g_dispatched[0].pitch, 64 * 4);
}

// The shift is 16 less the number of times the width can be halved before it reaches 1, remainders
// dropped: 100 goes 50, 25, 12, 6, 3, 1, six halvings, so 10. Widths 0 and 1 are not halved and
// give 16.
TEST(MakeRasterTexture, ShiftCountsWholeHalvings)
{
    const struct { int width; int shift; } cases[] = {{0, 16}, {1, 16}, {2, 15}, {3, 15}, {64, 10}, {100, 10}, {1024, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Tulo::MakeRasterTexture(nullptr, c.width, 1).shift, c.shift);
    }
    EXPECT_EQ(Tulo::MakeRasterTexture(nullptr, 1, 1).u_mask, 0);
}

// The slot is a sum: 1 for filtered, 2 for tinted, 4 for vertex colours, 8 for blended and 16 for
// textured, plus 0, 32, 64 or 96 for ARGB8888, RGB888, 565 or 555. A translucent texture, one with
// holes, or filtering a texture brings in the 8, so the filtered opaque texture lands in 16 + 8 +
// 1 = 25. A colour counts as a tint unless its alpha is full too.
TEST_F(RasterizeTriangleStripTest, PicksTheSlotFromFlagsAndFormat)
{
    std::vector<std::uint32_t> texels(4, 0xFF000000u);
    const Tulo::TextureView opaque{texels.data(), 2, 2, false, false};
    const Tulo::TextureView translucent{texels.data(), 2, 2, true, false};
    const Tulo::TextureView holed{texels.data(), 2, 2, false, true};
    const Tulo::Color white = Tulo::Color::White;
    const struct {
        const char* name;
        const Tulo::TextureView* texture;
        Tulo::Color color;
        bool filtered;
        bool vertex_colors;
        int format;
        int slot;
    } cases[] = {
        {"untextured", nullptr, white, false, false, Tulo::kRasterFormatArgb8888, 0},
        {"untextured filtered: never blended", nullptr, white, true, false, Tulo::kRasterFormatArgb8888, 1},
        {"untextured, vertex colours, filtered", nullptr, white, true, true, Tulo::kRasterFormatArgb8888, 5},
        {"white with alpha 254 is tinted", nullptr, {255, 255, 255, 254}, false, false, Tulo::kRasterFormatArgb8888, 2},
        {"opaque texture", &opaque, white, false, false, Tulo::kRasterFormatRgb888, 48},
        {"translucent texture", &translucent, white, false, false, Tulo::kRasterFormatArgb8888, 24},
        {"texture with holes", &holed, white, false, false, Tulo::kRasterFormatArgb8888, 24},
        {"filtering blends", &opaque, white, true, false, Tulo::kRasterFormatArgb8888, 25},
        {"everything into 555", &opaque, {1, 2, 3, 4}, true, true, Tulo::kRasterFormatRgb555, 127},
        {"565", &opaque, {1, 2, 3}, false, false, Tulo::kRasterFormatRgb565, 64 + 18},
        {"unknown format", &opaque, white, false, false, 0x1555, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_dispatched.clear();
        Draw(Strip(3), c.texture, c.color, c.filtered, c.vertex_colors, {0, 0, 64, 64}, c.format);
        ASSERT_EQ(g_dispatched.size(), 1u);
        EXPECT_EQ(g_dispatched[0].slot, c.slot);
        const Tulo::RasterColor& rc = g_dispatched[0].color;
        EXPECT_EQ(rc.alpha, c.color.GetAlpha());
        EXPECT_EQ(rc.red, c.color.GetRed());
        EXPECT_EQ(rc.green, c.color.GetGreen());
        EXPECT_EQ(rc.blue, c.color.GetBlue());
    }
}

// A polygon of n corners is cut into n - 2 triangles that share corner 0, so seven corners give
// five dispatches.
TEST_F(RasterizeTriangleStripTest, FansTheClippedPolygonAroundItsFirstVertex)
{
    // One triangle across all four edges of the clip rectangle: a polygon of seven vertices.
    Draw({{-3, 5}, {5, -3}, {12, 12}}, nullptr, Tulo::Color::White, false, false, {0, 0, 10, 10});
    ASSERT_EQ(g_dispatched.size(), 5u);
    for (const auto& d : g_dispatched) {
        EXPECT_EQ(d.corners[0].x, g_dispatched[0].corners[0].x);
        EXPECT_EQ(d.corners[0].y, g_dispatched[0].corners[0].y);
        for (const auto& v : d.corners) {
            EXPECT_GE(v.x, 0);
            EXPECT_LE(v.x, 9 << 16);  // the last column, not x + width
            EXPECT_GE(v.y, 0);
            EXPECT_LE(v.y, 9 << 16);
        }
    }
    // Consecutive fan triangles share a side.
    for (std::size_t t = 1; t < g_dispatched.size(); ++t) {
        EXPECT_EQ(g_dispatched[t].corners[1].x, g_dispatched[t - 1].corners[2].x);
        EXPECT_EQ(g_dispatched[t].corners[1].y, g_dispatched[t - 1].corners[2].y);
    }
}

// A rasteriser receives a pitch but no width or height, so it cannot check the bounds itself. The
// clip must therefore be cut down to the 64 x 64 destination beforehand, even when the caller
// passes a larger one.
TEST_F(RasterizeTriangleStripTest, ClipIsNarrowedToTheDestination)
{
    Draw({{-30, -30}, {200, -30}, {-30, 200}}, nullptr, Tulo::Color::White, false, false, {-100, -100, 1000, 1000});
    ASSERT_FALSE(g_dispatched.empty());
    for (const auto& d : g_dispatched)
        for (const auto& v : d.corners) {
            EXPECT_GE(v.x, 0);
            EXPECT_LE(v.x, 63 << 16);
            EXPECT_GE(v.y, 0);
            EXPECT_LE(v.y, 63 << 16);
        }
}

// The list is not cleared between the draws: each check relies on the earlier draws having added
// nothing, and the last expects one entry in total. A NaN fails every ordered comparison, so a
// range test written the wrong way round would let it pass.
TEST_F(RasterizeTriangleStripTest, SkipsWhatCannotBeDrawn)
{
    const Tulo::TextureView no_texels{nullptr, 4, 4, false, false};
    Draw(Strip(3), &no_texels);
    EXPECT_TRUE(g_dispatched.empty()) << "texture without texels";
    Draw({{NAN, 1}, {5, 1}, {1, 5}});
    EXPECT_TRUE(g_dispatched.empty()) << "coordinate that does not compare";
    Draw({{INFINITY, 1}, {5, 1}, {1, 5}});
    EXPECT_TRUE(g_dispatched.empty()) << "infinite coordinate";
    Draw(Strip(3), nullptr, Tulo::Color::White, false, false, {0, 0, 0, 64});
    EXPECT_TRUE(g_dispatched.empty()) << "empty clip";
    Draw({{5, 5}, {5, 5}, {5, 5}});
    EXPECT_EQ(g_dispatched.size(), 1u) << "a degenerate triangle is still dispatched";
}

// A null slot must make the call do nothing. The table is saved and put back by hand because this
// test does not use the fixture, and the other tests share the same global table.
TEST(RasterizeTriangle, DispatchesNothingBeforeTheTableIsFilled)
{
    std::array<Tulo::RasterizerFn, Tulo::kRasterizerTableSize> saved;
    std::copy(std::begin(Tulo::gRasterizerTable), std::end(Tulo::gRasterizerTable), saved.begin());
    std::fill(std::begin(Tulo::gRasterizerTable), std::end(Tulo::gRasterizerTable), nullptr);
    std::uint32_t pixel = 0x12345678u;
    const RasterVertex triangle[3] = {{0, 0, 255 << 16, 255 << 16}, {4 << 16, 0, 255 << 16}, {0, 4 << 16, 255 << 16}};
    const Tulo::RasterColor color;
    Tulo::RasterizeTriangle(false, false, true, false, triangle, reinterpret_cast<std::uint8_t*>(&pixel), 4, nullptr,
                            &color, Tulo::kRasterFormatArgb8888, false);
    EXPECT_EQ(pixel, 0x12345678u);
    std::copy(saved.begin(), saved.end(), std::begin(Tulo::gRasterizerTable));
}

}  // namespace
