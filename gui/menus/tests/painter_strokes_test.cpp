#include "gui/menus/painter_strokes.h"

#include "gui/lib/brush_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kovra::game::gui {
namespace {

constexpr int kSide = 32;

// A board of kSide x kSide, paintable where the mask is white; the mask's left quarter is black.
PaintableArea board_with_black_left_quarter()
{
    std::vector<std::uint32_t> mask(kSide * kSide, 0xFFFFFFFFu);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide / 4; ++x)
            mask[y * kSide + x] = 0xFF000000u;
    return paintable_area(kSide, kSide, mask.data(), kSide, kSide);
}

PaintableArea open_board()
{
    const std::vector<std::uint32_t> mask(kSide * kSide, 0xFFFFFFFFu);
    return paintable_area(kSide, kSide, mask.data(), kSide, kSide);
}

// The distance of a pixel to the segment, as geometry says.
float distance_to_segment(int x, int y, math::Point2i a, math::Point2i b)
{
    const double abx = b.x() - a.x();
    const double aby = b.y() - a.y();
    const double length2 = abx * abx + aby * aby;
    double t = length2 > 0 ? ((x - a.x()) * abx + (y - a.y()) * aby) / length2 : 0.0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double dx = x - (a.x() + t * abx);
    const double dy = y - (a.y() + t * aby);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int alpha_of(std::uint32_t p) { return static_cast<int>(p >> 24); }

TEST(PaintableArea, AMaskPixelPaintsWhenItsChannelsSumAbove300)
{
    const struct {
        std::uint32_t pixel;
        bool paintable;
    } cases[] = {{0xFFFFFFFFu, true}, {0xFF646464u, false}, {0xFF656464u, true}, {0x00FFFFFFu, true}, {0xFF000000u, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixel);
        const PaintableArea area = paintable_area(1, 1, &c.pixel, 1, 1);
        EXPECT_EQ(area.at(0, 0), c.paintable);
    }
    // No mask: nothing paints; a smaller mask leaves the rest of the board unpaintable.
    EXPECT_FALSE(paintable_area(4, 4, nullptr, 0, 0).at(1, 1));
    const std::uint32_t white = 0xFFFFFFFFu;
    const PaintableArea small = paintable_area(4, 4, &white, 1, 1);
    EXPECT_TRUE(small.at(0, 0));
    EXPECT_FALSE(small.at(1, 0));
    EXPECT_FALSE(small.at(-1, 0));
}

// Every pixel of the board takes the brush profile of its distance to the segment (truncated),
// whatever the segment's direction: the scan misses no pixel and paints none beyond the brush.
TEST(PainterStrokes, EveryPixelTakesTheProfileOfItsDistanceToTheSegment)
{
    const lib::BrushParams brush{9.0f, 200.0f, 3.0f};
    const struct {
        math::Point2i a, b;
    } cases[] = {
        {{16, 16}, {16, 16}},  // standing still: one round dab
        {{4, 10}, {27, 10}},   // along a row
        {{10, 3}, {10, 29}},   // down a column
        {{3, 4}, {28, 25}},    // slanted
        {{28, 2}, {6, 27}},    // slanted the other way, drawn upwards
        {{5, 20}, {30, 17}},   // nearly flat
        {{-6, 5}, {12, 40}},   // leaving the board
    };
    const PaintableArea area = open_board();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x() << ',' << c.a.y() << " -> " << c.b.x() << ',' << c.b.y());
        std::vector<std::uint32_t> stroke(kSide * kSide, 0u);
        paint_segment(stroke.data(), area, c.a, c.b, brush, 0x123456);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float profile = brush_alpha_at_distance(distance_to_segment(x, y, c.a, c.b), brush);
                const int expected = profile >= 1.0f ? static_cast<int>(profile) : 0;
                const std::uint32_t p = stroke[y * kSide + x];
                // The line distance is computed in single precision: one step of alpha either way.
                ASSERT_NEAR(alpha_of(p), expected, 1) << x << ',' << y;
                if (alpha_of(p) > 0) {
                    ASSERT_EQ(p & 0xFFFFFF, 0x123456u) << x << ',' << y;
                }
            }
    }
}

TEST(PainterStrokes, DabsOfOneStrokeKeepTheLargestAlphaAndTheMaskBlocks)
{
    const lib::BrushParams brush{10.0f, 180.0f, 4.0f};
    const PaintableArea area = board_with_black_left_quarter();
    std::vector<std::uint32_t> stroke(kSide * kSide, 0u);
    // Across the board, then back down over the first segment, then standing still.
    paint_segment(stroke.data(), area, {2, 12}, {29, 12}, brush, 0xFF0000);
    const std::vector<std::uint32_t> after_one = stroke;
    paint_segment(stroke.data(), area, {20, 2}, {20, 29}, brush, 0xFF0000);
    paint_segment(stroke.data(), area, {20, 29}, {20, 29}, brush, 0xFF0000);
    paint_segment(stroke.data(), area, {20, 29}, {20, 29}, brush, 0xFF0000);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int alpha = alpha_of(stroke[y * kSide + x]);
            ASSERT_LE(alpha, 180) << x << ',' << y;  // crossing never darkens beyond the brush
            ASSERT_GE(alpha, alpha_of(after_one[y * kSide + x])) << x << ',' << y;
            if (x < kSide / 4) {
                ASSERT_EQ(stroke[y * kSide + x], 0u) << x << ',' << y;  // unpaintable: untouched
            }
        }
    EXPECT_EQ(alpha_of(stroke[12 * kSide + 20]), 180);  // the crossing: the core's alpha, once
}

TEST(PainterStrokes, TheEraserNeverRaisesAlphaAndErasesEachPlaceOncePerStroke)
{
    const lib::BrushParams eraser{8.0f, 100.0f, 2.0f};
    const PaintableArea area = open_board();
    std::vector<std::uint32_t> picture(kSide * kSide, 0xC0336699u);
    picture[16 * kSide + 16] = 0x20336699u;  // a faint pixel the eraser must not raise
    std::vector<std::uint32_t> source = picture;  // the picture as the stroke began
    for (int pass = 0; pass < 3; ++pass)
        erase_segment(picture.data(), source.data(), area, {16, 16}, {16, 16}, eraser);
    EXPECT_EQ(picture[16 * kSide + 16], 0x00336699u);             // erased to 0, colour kept
    EXPECT_EQ(alpha_of(picture[16 * kSide + 14]), 0xC0 - 100);     // the core: one dab only
    EXPECT_EQ(picture[16 * kSide + 2], 0xC0336699u);               // beyond the brush: untouched
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            ASSERT_LE(alpha_of(picture[y * kSide + x]), alpha_of(source[y * kSide + x])) << x << ',' << y;
    // A new stroke starts from the erased picture and erases further.
    source = picture;
    erase_segment(picture.data(), source.data(), area, {16, 16}, {16, 16}, eraser);
    EXPECT_EQ(alpha_of(picture[16 * kSide + 14]), 0);
}

TEST(PainterStrokes, AnAlphaBeyond255IsClampedAndABrushWithoutSizePaintsNothing)
{
    const PaintableArea area = open_board();
    std::vector<std::uint32_t> stroke(kSide * kSide, 0u);
    paint_segment(stroke.data(), area, {16, 16}, {16, 16}, lib::BrushParams{6.0f, 400.0f, 1.0f}, 0x00FF00);
    EXPECT_EQ(stroke[16 * kSide + 16], 0xFF00FF00u);
    std::vector<std::uint32_t> untouched(kSide * kSide, 0u);
    paint_segment(untouched.data(), area, {1, 1}, {30, 30}, lib::BrushParams{}, 0x00FF00);
    EXPECT_EQ(untouched, std::vector<std::uint32_t>(kSide * kSide, 0u));
}

}  // namespace
}  // namespace kovra::game::gui
