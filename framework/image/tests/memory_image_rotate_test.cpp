#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/image/triangle_rasterizer.h"

#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

using Tulo::Color;
using Tulo::MemoryImage;
using Tulo::Rect;
using Tulo::RectD;
using Tulo::TriVertex;
using Tulo::testing::Fill;
using Tulo::testing::Pixels;
using Words = std::vector<std::uint32_t>;

namespace {

constexpr std::uint32_t o = 0xFF101010;  // untouched background

// A 3 by 2 source whose top row is black, white, white and whose bottom row is black: at x = 10.5
// the pixels 10 to 12 have their centres on it; pixel 10 takes the first column whole, 11 and 12
// mix two neighbours half and half (fractions 0x7FFF and 0x8001 of 0x10000).
void MakeSource(MemoryImage& src)
{
    Fill(src, 3, 2, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000});
}

// Records what reaches the rasteriser, one entry per call.
struct RasterCall {
    std::vector<TriVertex> vertices;
    MemoryImage* texture;
    int mode;
    Rect clip;
    int pitch;
    int format;
    bool bilinear;
    bool vertexColors;
};

class RecordingRasterizer {
public:
    RecordingRasterizer()
    {
        Tulo::SetTriangleStripRasterizer([this](const TriVertex* v, int count, MemoryImage* texture, const Color*,
                                                Tulo::DrawMode mode, const Rect* clip, std::uint32_t*, int pitch,
                                                int format, bool bilinear, bool vertexColors) {
            calls.push_back({{v, v + count}, texture, static_cast<int>(mode), *clip, pitch, format, bilinear, vertexColors});
        });
    }
    ~RecordingRasterizer() { Tulo::SetTriangleStripRasterizer(nullptr); }
    std::vector<RasterCall> calls;
};

}  // namespace

TEST(MemoryImageRotate, BoundsTurnCounterClockwiseOnScreen)
{
    float x = 0, y = 0;
    RectD area;
    ASSERT_TRUE(MemoryImage::RotatedBlitBounds(&x, &y, {0, 0, 4, 2}, {-10, -10, 20, 20}, std::numbers::pi / 2, &area,
                                               0, 0));
    // The top-right corner (4, 0) lands at the box's top-left (0, -4), the top-left corner at its
    // bottom-left (0, 0).
    EXPECT_NEAR(area.x, 0, 1e-5);
    EXPECT_NEAR(area.y, -4, 1e-5);
    EXPECT_NEAR(area.width, 2, 1e-5);
    EXPECT_NEAR(area.height, 4, 1e-5);
    EXPECT_FALSE(MemoryImage::RotatedBlitBounds(&x, &y, {0, 0, 4, 2}, {5, 5, 20, 20}, 0.0, &area, 0, 0));
}

TEST(MemoryImageRotate, HalfPixelPositionsMixNeighboursInEveryMode)
{
    constexpr std::uint32_t black = 0xFF000000;
    const struct {
        const char* name;
        bool palettised;
        bool viaBlitFloat;
        Color color;
        int mode;
        std::uint32_t atTen, atEleven, atTwelve, bottomRow;
    } cases[] = {
        {"normal", false, false, Color::White, 0, black, 0xFF7E7E7E, 0xFFFDFDFD, black},
        {"through BlitFloat", false, true, Color::White, 0, black, 0xFF7E7E7E, 0xFFFDFDFD, black},
        {"palettised source", true, false, Color::White, 0, black, 0xFF7E7E7E, 0xFFFDFDFD, black},
        {"additive", false, false, Color::White, 1, o, 0xFF8E8E8E, 0xFFFFFFFF, o},
        {"additive tinted", false, false, {255, 0, 0, 255}, 1, o, 0xFF8D1010, 0xFFFF1010, o},
        {"multiply draws nothing", false, false, Color::White, 2, o, o, o, o},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage src(nullptr);
        MakeSource(src);
        if (c.palettised) {
            ASSERT_TRUE(src.Palletize());
        }
        MemoryImage dest(nullptr);
        const Words background(20 * 2, o);
        dest.AssignBits(background.data(), 20, 2, true);
        if (c.viaBlitFloat)
            dest.BlitFloat(&src, 10.5f, 0, {0, 0, 3, 2}, {0, 0, 20, 2}, c.color, static_cast<Tulo::DrawMode>(c.mode));
        else
            dest.BlitRotated(&src, 10.5f, 0, {0, 0, 3, 2}, {0, 0, 20, 2}, c.color, static_cast<Tulo::DrawMode>(c.mode), 0.0, 0, 0);
        Words expect = background;
        expect[10] = c.atTen;
        expect[11] = c.atEleven;
        expect[12] = c.atTwelve;
        for (int x = 30; x <= 32; ++x)
            expect[static_cast<std::size_t>(x)] = c.bottomRow;
        EXPECT_EQ(Pixels(dest), expect);
        EXPECT_EQ(src.IsPalettized(), c.palettised);
    }
}

TEST(MemoryImageRotate, TranslucentEdgesBlendOverTheDestination)
{
    MemoryImage src(nullptr);
    Fill(src, 2, 2, {0x00000000, 0xFFFFFFFF, 0x00000000, 0x00000000});
    MemoryImage dest(nullptr);
    Fill(dest, 4, 4, {o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o});
    dest.BlitRotated(&src, 0.5f, 0.5f, {0, 0, 2, 2}, {0, 0, 4, 4}, Color::White, Tulo::DrawMode::normal, 0.0, 0, 0);
    const std::uint32_t* bits = dest.GetBits();
    // Pixel (1, 1) samples all four source pixels, one quarter from the white one: weights below
    // 250 mix with the premultiplied destination, the white pixel weighs 63 of 256: 0x49.
    EXPECT_EQ(bits[5], 0xFF494949u);
    // Pixel (1, 0) lies on the rectangle's top edge, which repeats: half of it from the white pixel.
    EXPECT_GT(bits[1] & 0xFF, 0x70u);
    EXPECT_LT(bits[1] & 0xFF, 0xA0u);
    // Outside the rectangle (centres from 0.5 to 2.5), and over its transparent edge, nothing
    // changes.
    for (const int i : {0, 2, 4, 10, 15})
        EXPECT_EQ(bits[i], o) << i;
}

TEST(MemoryImageRotate, RotatedSamplesStayInsideTheSourceRectangle)
{
    // A source rectangle inside a larger image: the red frame around it must never be sampled.
    MemoryImage src(nullptr);
    Words pixels(8 * 8, 0xFFFF0000);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            pixels[static_cast<std::size_t>(y * 8 + x)] = 0xFF00FF00;
    src.AssignBits(pixels.data(), 8, 8, true);
    for (const double angle : {0.3, 1.0, 2.5, -0.7, std::numbers::pi}) {
        SCOPED_TRACE(angle);
        MemoryImage dest(nullptr);
        dest.SetSize(16, 16);
        dest.BlitRotated(&src, 6, 6, {2, 2, 4, 4}, {0, 0, 16, 16}, Color::White, Tulo::DrawMode::normal, angle, 2, 2);
        for (const std::uint32_t p : Pixels(dest))
            EXPECT_EQ(p & 0x00FF0000, 0u);
    }
}

TEST(MemoryImageRotate, MatrixQuadGoesToTheRasteriser)
{
    RecordingRasterizer raster;
    MemoryImage src(nullptr);
    src.SetSize(8, 4);
    MemoryImage dest(nullptr);
    dest.SetSize(10, 10);
    Tulo::Matrix3 m;
    m.Scale(2, 2);
    const std::uint32_t before = dest.GetChangeCount();
    dest.BlitMatrix(&src, 5, 5, m, {1, 1, 20, 20}, Color::White, Tulo::DrawMode::normal, {4, 0, 4, 2}, true);
    ASSERT_EQ(raster.calls.size(), 1u);
    const RasterCall& call = raster.calls[0];
    ASSERT_EQ(call.vertices.size(), 4u);
    const TriVertex& first = call.vertices[0];
    EXPECT_FLOAT_EQ(first.x, -4 + 5 - 0.5f);
    EXPECT_FLOAT_EQ(first.y, -2 + 5 - 0.5f);
    EXPECT_FLOAT_EQ(first.u, 0.5f);
    EXPECT_FLOAT_EQ(first.v, 0);
    const TriVertex& last = call.vertices[3];
    EXPECT_FLOAT_EQ(last.x, 4 + 5 - 0.5f);
    EXPECT_FLOAT_EQ(last.u, 1);
    EXPECT_FLOAT_EQ(last.v, 0.5f);
    EXPECT_EQ(call.texture, &src);
    EXPECT_EQ(call.clip, (Rect{1, 1, 9, 9}));
    EXPECT_EQ(call.pitch, 40);
    EXPECT_EQ(call.format, 0x8888);
    EXPECT_TRUE(call.bilinear);
    EXPECT_FALSE(call.vertexColors);
    EXPECT_TRUE(src.mDrawn);
    EXPECT_EQ(dest.GetChangeCount(), before + 1);
}

TEST(MemoryImageRotate, TrianglesKeepTheirColoursAndTranslation)
{
    RecordingRasterizer raster;
    Tulo::Image foreign;
    MemoryImage dest(nullptr);
    dest.SetSize(10, 10);
    dest.ForceAlphaFlags(false, false);  // alpha known unused: the 0x888 format
    const TriVertex triangles[6] = {
        {0, 0, 0, 0, 0}, {4, 0, 1, 0, 0}, {0, 4, 0, 1, 0},
        {1, 1, 0, 0, 0}, {5, 1, 1, 0, 0xFF00FF00}, {1, 5, 0, 1, 0},
    };
    dest.DrawTrianglesTex(&foreign, triangles, 2, {0, 0, 10, 10}, Color(1, 2, 3), Tulo::DrawMode::normal, 2.5f, -1, false);
    ASSERT_EQ(raster.calls.size(), 2u);
    EXPECT_EQ(raster.calls[0].texture, nullptr);  // not a memory image: filled untextured
    EXPECT_FALSE(raster.calls[0].vertexColors);
    EXPECT_TRUE(raster.calls[1].vertexColors);
    EXPECT_EQ(raster.calls[0].format, 0x888);
    EXPECT_FLOAT_EQ(raster.calls[1].vertices[1].x, 7.5f);
    EXPECT_FLOAT_EQ(raster.calls[1].vertices[1].y, 0);
    EXPECT_EQ(raster.calls[1].vertices[1].color, 0xFF00FF00u);
    EXPECT_TRUE(foreign.mDrawn);
}

TEST(MemoryImageRotate, SoftwareRasteriserDrawsMatrixAndTriangles)
{
    Tulo::InitRasterizerTable();  // done once at start-up by the application
    MemoryImage src(nullptr);
    const Words red(16, 0xFFFF0000);
    src.AssignBits(red.data(), 4, 4, true);
    MemoryImage dest(nullptr);
    dest.SetSize(8, 8);
    dest.BlitMatrix(&src, 4, 4, Tulo::Matrix3(), {0, 0, 8, 8}, Color::White, Tulo::DrawMode::normal, {0, 0, 4, 4}, false);
    const Words afterMatrix = Pixels(dest);
    // The quad covers pixels 2 to 5 on each axis (its corners at 1.5 and 5.5).
    EXPECT_EQ(afterMatrix[3 * 8 + 3], 0xFFFF0000u);
    EXPECT_EQ(afterMatrix[4 * 8 + 4], 0xFFFF0000u);
    EXPECT_EQ(afterMatrix[0], 0u);
    EXPECT_EQ(afterMatrix[7 * 8 + 7], 0u);

    // Untextured (the source is no memory image), coloured by its vertices.
    Tulo::Image foreign;
    const std::uint32_t green = 0xFF00FF00;
    const TriVertex triangle[3] = {{0, 0, 0, 0, green}, {8, 0, 0, 0, green}, {0, 8, 0, 0, green}};
    dest.DrawTrianglesTex(&foreign, triangle, 1, {0, 0, 8, 8}, Color::White, Tulo::DrawMode::normal, 0, 0, false);
    const Words afterTriangle = Pixels(dest);
    EXPECT_EQ(afterTriangle[1 * 8 + 1], 0xFF00FF00u);
    EXPECT_EQ(afterTriangle[7 * 8 + 7], 0u);
}

TEST(MemoryImageRotate, AdditiveMatrixDrawsLeavePixelsButCountTheChange)
{
    MemoryImage src(nullptr);
    Fill(src, 1, 1, {0xFFFFFFFF});
    MemoryImage dest(nullptr);
    Fill(dest, 1, 1, {o});
    const std::uint32_t before = dest.GetChangeCount();
    dest.BlitMatrix(&src, 0, 0, Tulo::Matrix3(), {0, 0, 1, 1}, Color::White, Tulo::DrawMode::additive, {0, 0, 1, 1}, false);
    EXPECT_EQ(Pixels(dest), Words{o});
    EXPECT_EQ(dest.GetChangeCount(), before + 1);
}
