// Fills, lines, smooth lines and weighted spans of surface images, and how their operations
// reach the loops.

#include "framework/surface/dd_image.h"

#include "framework/display/direct3d_interface.h"
#include "framework/surface/tests/surface_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using Tulo::Color;
using Tulo::DDImage;
using Tulo::Rect;
using Tulo::testing::SurfaceDisplay;

namespace {

using Pixel = std::pair<int, int>;

// The pixels of the image that differ from the background.
std::set<Pixel> Changed(DDImage& image, std::uint32_t background)
{
    // Pixels are compared with the native value, so the callers pass 0 for a canvas made from
    // 0xFF000000. A set makes the result independent of drawing order.
    std::set<Pixel> out;
    const platform::Surface* surface = image.PeekSurface();
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x)
            if (surface->pixel(x, y) != background)
                out.insert({x, y});
    return out;
}

}  // namespace

TEST(SurfaceFill, OpaqueAndTranslucentFillsInEveryLayout)
{
    for (const auto& f : Tulo::testing::kSurfaceFormats) {
        SCOPED_TRACE(f.name);
        SurfaceDisplay d(f.format);
        auto image = d.Canvas(4, 2, 0xFF204060);
        const std::uint32_t before = image->PeekSurface()->pixel(0, 0);
        // Opaque white fills every channel to the top of its mask.
        image->FillRect({0, 0, 2, 1}, Color::White, Tulo::DrawMode::normal);
        const std::uint32_t all = f.format.red_mask | f.format.green_mask | f.format.blue_mask;
        EXPECT_EQ(image->PeekSurface()->pixel(0, 0), all);
        EXPECT_EQ(image->PeekSurface()->pixel(2, 0), before);
        // Alpha 0 keeps every pixel as it was.
        image->FillRect({2, 0, 2, 2}, Color(255, 0, 0, 0), Tulo::DrawMode::normal);
        EXPECT_EQ(image->PeekSurface()->pixel(3, 1), before);
        // Additive white at full alpha saturates every channel.
        image->FillRect({2, 1, 2, 1}, Color::White, Tulo::DrawMode::additive);
        EXPECT_EQ(image->PeekSurface()->pixel(3, 1), all);
        EXPECT_EQ(image->mBits, nullptr) << "the surface holds the picture after a software draw";
    }
}

TEST(SurfaceFill, TranslucentFillsBlendEachChannel)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(1, 1, 0xFF000000);
    // Over black only the colour term is left, and in the next case a black colour over white
    // leaves only what the destination keeps, so the two halves of the blend are checked apart.
    image->FillRect({0, 0, 1, 1}, Color(255, 128, 0, 128), Tulo::DrawMode::normal);
    // Colour term ((255 x 128 + 128) >> 8) = 128 and ((128 x 128 + 128) >> 8) = 64.
    EXPECT_EQ(image->PeekSurface()->pixel(0, 0), 0x804000u);
    SurfaceDisplay d16(platform::PixelFormat::rgb565());
    auto image16 = d16.Canvas(1, 1, 0xFFFFFFFF);
    image16->FillRect({0, 0, 1, 1}, Color(0, 0, 0, 128), Tulo::DrawMode::normal);
    // Half of each full channel: red 31 -> 15, green 63 -> 31, blue 31 -> 15.
    EXPECT_EQ(image16->PeekSurface()->pixel(0, 0), (15u << 11) | (31u << 5) | 15u);
}

TEST(SurfaceFill, HorizontalAndVerticalLinesAreRectangleFills)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    // End points are truncated, may come in either order, and are both drawn: 10.7 to 3.2 becomes
    // columns 3 to 10, a width of 10 - 3 + 1 = 8.
    const struct {
        double x1, y1, x2, y2;
        Rect filled;
    } cases[] = {
        {10.7, 5.2, 3.2, 5.2, {3, 5, 8, 1}},
        {4, 9, 4, 2, {4, 2, 1, 8}},
    };
    for (const auto& c : cases) {
        auto image = d.Canvas(16, 16, 0xFF000000);
        image->DrawLine(c.x1, c.y1, c.x2, c.y2, Color::White, Tulo::DrawMode::normal);
        std::set<Pixel> expect;
        for (int y = c.filled.y; y < c.filled.y + c.filled.height; ++y)
            for (int x = c.filled.x; x < c.filled.x + c.filled.width; ++x)
                expect.insert({x, y});
        EXPECT_EQ(Changed(*image, 0), expect);
    }
}

TEST(SurfaceFill, SlantedLinesWalkTheTruncatedEndPoints)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    // y changes by half a pixel per column. At x = 3 and x = 5 the line is exactly between two
    // rows and takes the smaller y. The reversed line must give the same pixels, although a walk
    // from the right that held its row at a tie would reach (5, 5).
    const std::set<Pixel> walk = {{2, 3}, {3, 3}, {4, 4}, {5, 4}, {6, 5}};
    for (const bool reversed : {false, true}) {
        for (const int mode : {0, 1}) {
            SCOPED_TRACE(reversed ? "right to left" : "left to right");
            auto image = d.Canvas(10, 10, 0xFF000000);
            if (reversed)
                image->DrawLine(6, 5, 2, 3, Color::White, static_cast<Tulo::DrawMode>(mode));
            else
                image->DrawLine(2, 3, 6, 5, Color::White, static_cast<Tulo::DrawMode>(mode));
            EXPECT_EQ(Changed(*image, 0), walk);
            EXPECT_EQ(image->PeekSurface()->pixel(4, 4), 0xFFFFu);
        }
    }
}

TEST(SurfaceFill, DrawModesWithoutALoopDrawNothingAndKeepTheMemoryForms)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(8, 8, 0xFF000000);
    image->FillRect({0, 0, 4, 4}, Color::White, Tulo::DrawMode::multiply);
    image->DrawLine(0, 0, 7, 3, Color::White, Tulo::DrawMode::multiply);
    image->DrawSmoothLine(0, 0, 7, 3, Color::White, Tulo::DrawMode::additive);
    EXPECT_TRUE(Changed(*image, 0).empty());
    // After a fill that draws, mBits is null. A request without a loop must therefore give up
    // before the bits are discarded.
    EXPECT_NE(image->mBits, nullptr) << "nothing was drawn, so the bits still hold the picture";
}

TEST(SurfaceFill, PolygonsAreFilledOnlyOnThe3DFrame)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(8, 8, 0xFF000000);
    const Tulo::Point triangle[] = {{0, 0}, {7, 0}, {0, 7}};
    // False tells the caller that nothing was filled, which the unchanged canvas confirms.
    EXPECT_FALSE(image->FillPolygon(triangle, 3, nullptr, Color::White, Tulo::DrawMode::normal, 0, 0, 0));
    EXPECT_TRUE(Changed(*image, 0).empty());
}

TEST(SurfaceFill, WeightedSpansBlendByCoverage)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(4, 2, 0xFF808080);
    const Tulo::Span spans[] = {{1, 0, 3}};
    // Coverage starts at pixel (0, 0) with four entries to a row, so the span at y = 1 reads the
    // second four: 255, 127 and 0.
    const std::uint8_t coverage[] = {0, 0, 0, 0, 255, 127, 0, 0};
    // Additive requests blend like normal ones.
    image->FillSpansWeighted(spans, 1, Color(255, 255, 255, 255), Tulo::DrawMode::additive, coverage, 0, 0, 4, 0);
    const platform::Surface* s = image->PeekSurface();
    // Weight 255 leaves 1/256 of the old value: (0x80 x 1 + 0xFF x 255) >> 8 = 0xFE.
    EXPECT_EQ(s->pixel(0, 1), 0xFEFEFEu);
    // Weight 128: (0x80 x 128 + 0xFF x 128) >> 8 = 0xBF.
    EXPECT_EQ(s->pixel(1, 1), 0xBFBFBFu);
    // Coverage 0 weighs nothing.
    EXPECT_EQ(s->pixel(2, 1), 0x808080u);
    EXPECT_EQ(s->pixel(0, 0), 0x808080u);
}

TEST(SurfaceSmoothLine, WeightsComeFromTheFractionalStart)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(16, 8, 0xFF000000);
    // The start lies in row 0 and the end, at 3.5, in row 3. The second pixel of the band is one
    // row further down, hence the limit of 4.
    image->DrawSmoothLine(0.5, 0.5, 10.5, 3.5, Color::White, Tulo::DrawMode::normal);
    // e = 16384 at the start, so weight 255 - 64 = 191: 255 x 191 >> 8 = 190 per channel.
    EXPECT_EQ(image->PeekSurface()->pixel(0, 0), 0xBEBEBEu);
    // Nothing lands outside the line's two-pixel band.
    for (const auto& [x, y] : Changed(*image, 0))
        EXPECT_LE(y, 4) << x;
}

TEST(SurfaceSmoothLine, SpreadLayoutsCutTheWeightsToFiveBits)
{
    SurfaceDisplay d(platform::PixelFormat::rgb565());
    auto image = d.Canvas(8, 8, 0xFF000000);
    // Whole-pixel start: weight 255, which keeps nothing of the old pixel and 31/32 of red.
    image->DrawSmoothLine(0, 0, 6, 2, Color(255, 0, 0), Tulo::DrawMode::normal);
    // Both the weight and the channel are 31 at five bits: 31 x 31 >> 5 = 30, one short of full
    // red even at the highest weight.
    EXPECT_EQ(image->PeekSurface()->pixel(0, 0), 30u << 11);
}

TEST(SurfaceSmoothLine, NeighboursOutsideTheImageAreNotWritten)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    // A steep line down the last column and a flat one along the last row.
    auto steep = d.Canvas(4, 8, 0xFF000000);
    // Column 3 is the last one, so the second pixel of the band would fall in column 4; for the
    // flat line below it would fall in row 4. Both lines must still be drawn, without those
    // neighbours.
    steep->DrawSmoothLine(3.9, 0, 3.2, 7.9, Color::White, Tulo::DrawMode::normal);
    auto flat = d.Canvas(8, 4, 0xFF000000);
    flat->DrawSmoothLine(0, 3.1, 7.9, 3.9, Color::White, Tulo::DrawMode::normal);
    EXPECT_FALSE(Changed(*steep, 0).empty());
    EXPECT_FALSE(Changed(*flat, 0).empty());
}

TEST(SurfaceSmoothLine, ALineRisingWithinOneRowStaysInIt)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    auto image = d.Canvas(16, 4, 0xFF000000);
    // Both ends truncate to row 2, so the line stays there although y falls by 0.8 on the way; row
    // 3 is the neighbour that takes the other weight.
    image->DrawSmoothLine(1.0, 2.9, 12.0, 2.1, Color::White, Tulo::DrawMode::normal);
    for (const auto& [x, y] : Changed(*image, 0))
        EXPECT_TRUE(y == 2 || y == 3) << x << "," << y;
}

TEST(SurfaceFill, WeightedSpansOnThe3DFrameLeaveTheCallersSpansAlone)
{
    SurfaceDisplay d(platform::PixelFormat::xrgb8888());
    // SetUse3D comes before Init, and the frame is then checked to be a Direct3D target, as the
    // test would otherwise exercise the software loops.
    d.display.SetUse3D(true);
    ASSERT_EQ(d.display.Init(d.window, true), Tulo::DDInterface::RESULT_OK) << d.display.ErrorText();
    DDImage* frame = d.display.GetFrameImage();
    ASSERT_TRUE(frame->IsDirect3DTarget());
    Tulo::Span spans[] = {{10, 20, 4}, {11, 21, 2}};
    // Eight entries to a row, starting at (20, 10). The second row has weight at entries 1 and 2,
    // which are columns 21 and 22, matching the span {11, 21, 2}.
    const std::uint8_t coverage[2 * 8] = {255, 255, 255, 255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0};
    frame->FillSpansWeighted(spans, 2, Color::White, Tulo::DrawMode::normal, coverage, 20, 10, 8, 0);
    // The array is writable, so a road that shifted the spans in place would go unnoticed without
    // these checks.
    EXPECT_EQ(spans[0].x, 20);
    EXPECT_EQ(spans[0].y, 10);
    EXPECT_EQ(spans[1].x, 21);
    // Flush comes before the reads so that the 3D drawing has reached the surface. The limit 0xF0
    // leaves room for rounding.
    d.display.Direct3D()->Flush();
    EXPECT_GE(d.display.DrawSurface()->argb(21, 10) & 0xFF, 0xF0u);
    EXPECT_GE(d.display.DrawSurface()->argb(22, 11) & 0xFF, 0xF0u);
    // Column 20 of row 11 lies left of the second span and has no coverage, so it stays black.
    EXPECT_EQ(d.display.DrawSurface()->argb(20, 11) & 0xFFFFFF, 0u);
}
