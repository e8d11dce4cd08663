/*
 * Draws through a graphics context into a target that records its calls as text, then compares
 * those texts and the context's state with what the drawing helpers should leave behind. The tests
 * that draw start from a fresh Canvas, so the recorded list begins empty. The helpers that only
 * compute a rectangle are checked on their results, without a recording.
 */
#include "gui/lib/drawing_functions.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/testing/recording_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::lib {
namespace {

using Tulo::testing::RecordingImage;

// "DrawLine(x1,y1,x2,y2)" with the lesser end first: the context may draw a line from either end.
std::vector<std::string> segments(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (const auto& call : calls) {
        int a, b, c, d;
        // Anything that isn't a line is passed on unchanged, so an unexpected call still makes the
        // comparison fail.
        if (std::sscanf(call.c_str(), "DrawLine(%d,%d,%d,%d)", &a, &b, &c, &d) != 4) {
            out.push_back(call);
            continue;
        }
        // Ends are ordered by x and then by y: DrawLine(60,50,50,60) becomes
        // DrawLine(50,60,60,50).
        if (std::pair(c, d) < std::pair(a, b)) {
            std::swap(a, c);
            std::swap(b, d);
        }
        out.push_back("DrawLine(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                      std::to_string(d) + ")");
    }
    return out;
}

// The target is declared before the context that draws into it, so it is constructed first and
// outlives it.
struct Canvas {
    RecordingImage target{200, 100};
    RecordingImage picture{20, 10};
    Tulo::Graphics g{&target};
};

TEST(DrawingFunctions, AlphaDrawsTintWhiteAndPutTheContextBack)
{
    Canvas c;
    // A colour other than the white the helpers draw with, so that a missing restore shows in the
    // last checks.
    const Tulo::Color before(10, 20, 30, 40);
    c.g.SetColor(before);
    c.g.SetTintImages(false);
    draw_image_alpha(c.g, c.picture, {5, 6}, 128);
    draw_image_alpha_f(c.g, c.picture, {5.5f, 6.25f}, 255, {2, 2, 4, 4});
    // Alpha 0 isn't skipped: it still reaches the target as a blit, and its white with alpha 0 is
    // the lastColor expected below.
    draw_image_alpha(c.g, c.picture, {7, 8}, 0);
    EXPECT_EQ(c.target.calls, (std::vector<std::string>{"Blit(5,6 (0,0,20,10))", "BlitFloat(5.5,6.25 (2,2,4,4) (0,0,200,100))",
                                                        "Blit(7,8 (0,0,20,10))"}));
    EXPECT_EQ(c.target.lastColor, Tulo::Color(255, 255, 255, 0));
    EXPECT_EQ(c.g.GetColor(), before);
    EXPECT_FALSE(c.g.GetTintImages());
}

TEST(DrawingFunctions, AFrameIsDrawnByItsFourCornerQuarters)
{
    // A smaller rectangle makes the quarters overlap instead of shrinking: at (3,4) with 16 x 8
    // the right ones start at 3 + 16 - 10 = 9 and the lower ones at 4 + 8 - 5 = 7. A larger
    // rectangle would leave a gap between them, and nothing is drawn at all.
    const struct {
        Tulo::Rect rect;
        std::vector<std::string> calls;
    } cases[] = {
        // The picture is 20 x 10: its quarters are 10 x 5, at the rectangle's corners.
        {{0, 0, 20, 10},
         {"Blit(0,0 (0,0,10,5))", "Blit(10,0 (10,0,10,5))", "Blit(0,5 (0,5,10,5))", "Blit(10,5 (10,5,10,5))"}},
        {{3, 4, 16, 8},
         {"Blit(3,4 (0,0,10,5))", "Blit(9,4 (10,0,10,5))", "Blit(3,7 (0,5,10,5))", "Blit(9,7 (10,5,10,5))"}},
        {{0, 0, 21, 10}, {}},  // wider than the picture
        {{0, 0, 20, 11}, {}},  // taller
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.x);
        Canvas canvas;
        draw_frame(canvas.g, canvas.picture, c.rect);
        EXPECT_EQ(canvas.target.calls, c.calls);
    }
}

// A frame of 20 x 10 whose band is 2 wide on the left, 1 at the top, 3 on the right and 2 at the
// bottom (one pixel of the left band half clear, which still covers).
TEST(DrawingFunctions, WhatAFrameLeavesInSightIsTheRectangleLessItsBands)
{
    Tulo::MemoryImage frame(nullptr);
    frame.SetSize(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool band = x < 2 || y < 1 || x >= 17 || y >= 8;
            frame.GetBits()[y * 20 + x] = band ? (x == 1 ? 0x80604020u : 0xFFB08A40u) : 0x00000000u;
        }
    Tulo::MemoryImage clear(nullptr);
    clear.SetSize(20, 10);
    clear.ClearToTransparent();
    const struct {
        Tulo::MemoryImage* picture;
        Tulo::Rect rect;
        // Edges, not a size: for the 16 x 8 rectangle at (3,4) they are 3 + 2, 4 + 1, 3 + 16 - 3
        // and 4 + 8 - 2, as the bands keep their width. Where no band applies, the whole rectangle
        // comes back.
        math::Rect2<int> inside;
    } cases[] = {
        {&frame, {0, 0, 20, 10}, {2, 1, 17, 8}},
        {&frame, {3, 4, 16, 8}, {5, 5, 16, 10}},  // drawn by its corners over a smaller one
        {&frame, {0, 0, 21, 10}, {0, 0, 21, 10}},  // wider than the picture: no frame
        {&clear, {0, 0, 20, 10}, {0, 0, 20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.width);
        EXPECT_EQ(frame_inside(*c.picture, c.rect), c.inside);
    }
}

TEST(DrawingFunctions, SnappedPositionsAreTruncatedTowardZero)
{
    // Truncation differs from flooring only below zero: -0.5 gives column 0, where flooring would
    // give -1 and cut a column.
    const struct {
        float x, y;
        bool snap;
        const char* call;
    } cases[] = {
        {10.5f, 3.49f, true, "Blit(10,3 (0,0,20,10))"},
        {-0.5f, 2.99f, true, "Blit(0,2 (0,0,20,10))"},
        {-1.5f, 2.99f, true, "Blit(0,2 (1,0,19,10))"},  // one column left of the target is cut
        {10.5f, 3.25f, false, "BlitFloat(10.5,3.25 (0,0,20,10) (0,0,200,100))"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.call);
        Canvas c;
        draw_image_at(c.g, c.picture, {t.x, t.y}, t.snap);
        // The alpha variant must land on the same pixels, so one expected call serves for both.
        draw_image_alpha_at(c.g, c.picture, {t.x, t.y}, 100, t.snap);
        EXPECT_EQ(c.target.calls, (std::vector<std::string>{t.call, t.call}));
    }
}

TEST(DrawingFunctions, CircleOfFourSegmentsIsASquareOfTruncatedPoints)
{
    Canvas c;
    // The centre moves to (50,50), so the four points of radius 10 are (60,50), (50,60), (40,50)
    // and (50,40).
    c.g.Translate(50, 50);
    const Tulo::Color before(1, 2, 3);
    c.g.SetColor(before);
    draw_circle(c.g, {0, 0, 10}, Tulo::Color(255, 0, 0), 4);
    EXPECT_EQ(segments(c.target.calls), (std::vector<std::string>{"DrawLine(50,60,60,50)", "DrawLine(40,50,50,60)",
                                                                  "DrawLine(40,50,50,40)", "DrawLine(50,40,60,50)"}));
    EXPECT_EQ(c.target.lastColor, Tulo::Color(255, 0, 0));
    EXPECT_EQ(c.g.GetColor(), before);
    c.target.calls.clear();
    draw_circle(c.g, {0, 0, 10}, Tulo::Color(255, 0, 0), 0);
    EXPECT_TRUE(c.target.calls.empty());
}

TEST(DrawingFunctions, TriangleOutlineLeavesItsColourAndDarkenRectFillsBlack)
{
    Canvas c;
    // The corners truncate to (1,2), (30,2) and (1,40); rounding would move 1.9 to 2 and 40.7 to
    // 41.
    draw_triangle_outline(c.g, {{{1.9f, 2.5f, 0, 0, 0}, {30.2f, 2, 0, 0, 0}, {1, 40.7f, 0, 0, 0}}}, Tulo::Color(255, 0, 0));
    EXPECT_EQ(segments(c.target.calls),
              (std::vector<std::string>{"DrawLine(1,2,30,2)", "DrawLine(1,40,30,2)", "DrawLine(1,2,1,40)"}));
    EXPECT_EQ(c.g.GetColor(), Tulo::Color(255, 0, 0));

    c.target.calls.clear();
    // The rectangle is given by its edges, hence a width of 50 - 10 = 40 and a height of 25 - 20 =
    // 5. Unlike the outline, this helper puts the context's colour back, so the red from above is
    // still set.
    darken_rect(c.g, {10, 20, 50, 25}, 150);
    EXPECT_EQ(c.target.calls, (std::vector<std::string>{"FillRect(10,20,40,5)"}));
    EXPECT_EQ(c.target.lastColor, Tulo::Color(0, 0, 0, 150));
    EXPECT_EQ(c.g.GetColor(), Tulo::Color(255, 0, 0));

    const ImageRegion region = image_region(64, 32);
    EXPECT_EQ(region.offset, math::Point2<int>(0, 0));
    EXPECT_EQ(region.rect, (Tulo::Rect{0, 0, 64, 32}));
}

}  // namespace
}  // namespace kovra::game::lib
