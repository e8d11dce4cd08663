/*
 * Checks which pixels the triangle walk visits and what it interpolates on the way. Most tests
 * draw with CountingStage, which adds one to each visited pixel, so a canvas shows gaps as zeros
 * and double visits as twos. The last two call real rasterisers, to see that the caller's vertices
 * survive and that attributes are sampled at the right place. Coordinates are 16.16 fixed point,
 * and pixels are sampled at whole coordinates.
 */
#include "framework/raster/scan_converter.h"

#include "framework/raster/rasterizer_table.h"
#include "framework/raster/rasterizers_32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Tulo::RasterVertex;

// Counts how often the walk visits each pixel of a 32-bit buffer.
struct CountingStage {
    using Pixel = std::uint32_t;
    // With a count of zero there are no attributes to step, which leaves coverage as the one thing
    // under test.
    static constexpr int kFirst = 6;
    static constexpr int kCount = 0;
    void PrepareCorner(Tulo::raster_detail::Corner&) const {}
    void Shade(Pixel* p, const std::int32_t*) const { ++*p; }
};

struct ScanCanvas {
    int width;
    int height;
    // Sized from width and height, so those two must stay declared before it.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width * height));

    void Fill(const RasterVertex (&t)[3])
    {
        Tulo::raster_detail::ScanConvert(t, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, CountingStage{});
    }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Rows as text, '.' for untouched pixels and the visit count otherwise.
    std::string Picture() const
    {
        // One digit per pixel, so a picture is readable for counts up to 9.
        std::string s;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                s += at(x, y) ? static_cast<char>('0' + at(x, y)) : '.';
            s += '\n';
        }
        return s;
    }
};

constexpr std::int32_t Fx(double v)
{
    // The cast cuts towards zero: 1.2 becomes 78643, slightly below the exact 78643.2.
    return static_cast<std::int32_t>(v * 65536.0);
}

RasterVertex vtx(double x, double y)
{
    return {Fx(x), Fx(y)};
}

// Left and top edges belong to the triangle, right and bottom edges do not. In the first case row
// 0 runs from x = 0 to 4 and fills columns 0 to 3, and row 4 stays empty. With half-pixel corners,
// row 1 runs from 0.5 to 4 and fills columns 1 to 3.
TEST(ScanConvert, DrawsTheTopLeftFillRule)
{
    const struct {
        const char* name;
        RasterVertex corners[3];
        const char* picture;
    } cases[] = {
        {"right angle top left", {vtx(0, 0), vtx(4, 0), vtx(0, 4)},
         "1111.\n111..\n11...\n1....\n.....\n"},
        {"right angle bottom left", {vtx(0, 0), vtx(0, 4), vtx(4, 4)},
         ".....\n1....\n11...\n111..\n.....\n"},
        {"half-pixel corners", {vtx(0.5, 0.5), vtx(4.5, 0.5), vtx(0.5, 4.5)},
         ".....\n.111.\n.11..\n.1...\n.....\n"},
        {"rows between the same two rows", {vtx(0, 1.2), vtx(4, 1.5), vtx(1, 1.9)},
         ".....\n.....\n.....\n.....\n.....\n"},
        {"top on a row, bottom half a row below", {vtx(0, 1), vtx(4, 1), vtx(0, 1.5)},
         ".....\n1111.\n.....\n.....\n.....\n"},
        {"flat top", {vtx(1, 1), vtx(4, 1), vtx(1, 4)},
         ".....\n.111.\n.11..\n.1...\n.....\n"},
        {"flat bottom, any winding", {vtx(2, 0), vtx(4, 4), vtx(0, 4)},
         ".....\n..1..\n.11..\n.111.\n.....\n"},
        {"middle vertex on the long edge", {vtx(0, 0), vtx(2, 2), vtx(4, 4)},
         ".....\n.....\n.....\n.....\n.....\n"},
        {"all three equal", {vtx(2, 2), vtx(2, 2), vtx(2, 2)},
         ".....\n.....\n.....\n.....\n.....\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScanCanvas canvas{5, 5};
        canvas.Fill(c.corners);
        EXPECT_EQ(canvas.Picture(), c.picture);
    }
}

TEST(ScanConvert, TrianglesSharingEdgesCoverEachPixelOnce)
{
    // A mesh of jittered grid points cut into triangles both ways: every pixel whose sample lies
    // inside the mesh is visited exactly once, and none outside it.
    constexpr int kCells = 6;
    constexpr double kStep = 7.3;
    auto point = [](int i, int j) {
        const bool border_x = i == 0 || i == kCells;
        const bool border_y = j == 0 || j == kCells;
        // Points on the outline move only along it, so the mesh stays an exact square. Inner
        // points move by at most 2 * 0.61 = 1.22 across and 3 * 0.43 = 1.29 down, too little to
        // fold a cell of 7.3.
        const double jx = border_x ? 0.0 : ((i * 7 + j * 3) % 5 - 2) * 0.61;
        const double jy = border_y ? 0.0 : ((i * 5 + j * 11) % 7 - 3) * 0.43;
        return vtx(2 + i * kStep + jx, 2 + j * kStep + jy);
    };
    ScanCanvas canvas{52, 52};
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const RasterVertex a = point(i, j), b = point(i + 1, j), c = point(i, j + 1), d = point(i + 1, j + 1);
            // Neighbouring cells are cut along opposite diagonals, so shared edges slope both
            // ways.
            const bool flip = (i + j) % 2 != 0;
            const RasterVertex first[3] = {a, b, flip ? d : c};
            const RasterVertex second[3] = {flip ? a : b, d, c};
            canvas.Fill(first);
            canvas.Fill(second);
        }
    // The mesh ends at 2 + 6 * 7.3 = 45.8, so column 45 is inside and the 52-pixel canvas leaves a
    // margin where stray visits would show.
    const double lo = 2;
    const double hi = 2 + kCells * kStep;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const bool inside = x >= lo && x < hi && y >= lo && y < hi;
            ASSERT_EQ(canvas.at(x, y), inside ? 1u : 0u) << x << ',' << y;
        }
}

// In the first case an edge crosses 29 columns within 2/65536 of a row. That is 950272 columns per
// row, while a signed 16.16 number ends just below 32768. What gets filled inside the box is left
// open; the check covers the pixels outside columns 1 to 30 and rows 1 to 3.
TEST(ScanConvert, FlatEdgesStayInsideTheTrianglesBox)
{
    // Short edges far flatter than 16.16 slopes can carry: the walk must not leave the box of
    // the three vertices, whatever the slopes come to.
    const struct { RasterVertex corners[3]; } cases[] = {
        {{{Fx(1), 65535}, {Fx(30), 65537}, {Fx(2), Fx(3)}}},
        {{{Fx(30), 65535}, {Fx(1), 65536 + 3}, {Fx(29), Fx(3.5)}}},
        {{{Fx(1), Fx(1) - 1}, {Fx(30), Fx(1) + 1}, {Fx(1), Fx(1) + 2}}},
    };
    for (const auto& c : cases) {
        ScanCanvas canvas{40, 8};
        canvas.Fill(c.corners);
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                if (x < 1 || x > 30 || y < 1 || y > 3) {
                    ASSERT_EQ(canvas.at(x, y), 0u) << x << ',' << y;
                }
    }
}

// Preparing a corner may fold the global colour into its channels, which has to happen on a copy.
// The colour is far from white so that a change to the caller's array would show, and each of the
// three rasterisers uses both vertex colours and tint.
TEST(ScanConvert, LeavesTheCallersCornersUnchanged)
{
    Tulo::InitRasterizerTable();
    const std::uint32_t texel = 0xFFFFFFFFu;
    const Tulo::RasterTexture texture{&texel, 16, 0, 0, 1, 1, 1};
    const Tulo::RasterColor color{128, 200, 100, 50};
    RasterVertex corners[3] = {{0, 0, 255 << 16, 255 << 16, 255 << 16, 255 << 16},
                               {Fx(4), 0, 255 << 16, 255 << 16, 255 << 16, 255 << 16},
                               {0, Fx(4), 255 << 16, 255 << 16, 255 << 16, 255 << 16}};
    const RasterVertex before[3] = {corners[0], corners[1], corners[2]};
    std::vector<std::uint32_t> pixels(16);
    for (const Tulo::RasterizerFn fn : {Tulo::Rasterize8888_VC, Tulo::Rasterize8888_TBVC, Tulo::Rasterize888_TBVCF}) {
        fn(corners, reinterpret_cast<std::uint8_t*>(pixels.data()), 16, &texture, &color);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(corners[k].a, before[k].a);
            EXPECT_EQ(corners[k].r, before[k].r);
            EXPECT_EQ(corners[k].b, before[k].b);
        }
    }
}

TEST(ScanConvert, InterpolatesAttributesAtSamplePoints)
{
    // u runs 0..8 texels across an 8-pixel span: each pixel samples the texel of its own column.
    std::vector<std::uint32_t> texels;
    for (std::uint32_t i = 0; i < 8; ++i)
        texels.push_back(0xFF000000u | i);
    // Eight columns give shift 16 - 3 = 13 and a u mask of 7 << 16; the single row needs no v
    // mask.
    const Tulo::RasterTexture texture{texels.data(), 13, 7 << 16, 0, 8, 8, 1};
    // u grows by exactly one texel per column, and v stops at 0.99 so that it stays within the
    // only row.
    const RasterVertex corners[3] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                     {Fx(8), 0, 0, 0, 0, 0, Fx(8), 0},
                                     {0, Fx(8), 0, 0, 0, 0, 0, Fx(0.99)}};
    std::vector<std::uint32_t> pixels(64);
    // The colour may be null here because this rasteriser applies no tint.
    Tulo::Rasterize32_T(corners, reinterpret_cast<std::uint8_t*>(pixels.data()), 8 * 4, &texture, nullptr);
    for (std::uint32_t x = 0; x < 8; ++x)
        EXPECT_EQ(pixels[x], 0xFF000000u | x) << x;
    // In row 7 the slanted edge has come in to x = 1, which is excluded, so column 0 is drawn and
    // column 1 keeps its zero.
    EXPECT_EQ(pixels[8 * 7], 0xFF000000u);
    EXPECT_EQ(pixels[8 * 7 + 1], 0u);
}

}  // namespace
