/*
 * Checks the helpers against a destination that records each blit as text together with the last
 * colour and mode, so that clipping and alpha are compared as numbers and not as pixels.
 */
#include "corvel/utils/draw_functions.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/testing/recording_image.h"

#include <gtest/gtest.h>

namespace {

using kovra::corvel::draw_image_alpha;

struct Drawing : ::testing::Test {
    Drawing() { image.SetSize(10, 6); }
    Tulo::testing::RecordingImage screen{100, 80};
    Tulo::MemoryImage image;
    Tulo::Graphics g{&screen};
};

TEST_F(Drawing, AlphaImagesAreClippedWithoutShifting)
{
    g.Translate(3, 0);
    // The translation moves x to 95, which leaves 5 of the 10 columns before the right edge at 100
    // and 2 of the 6 rows before the bottom at 80.
    draw_image_alpha(&image, &g, 92, 78, 0.5f, Tulo::DrawMode::normal);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0], "Blit(95,78 (0,0,5,2))");
    Tulo::Graphics clipped(&screen);
    clipped.SetClipRect(98, 0, 2, 80);  // the clip cuts the left side: the visible part is not shifted
    draw_image_alpha(&image, &clipped, 95, 0, 0.5f, Tulo::DrawMode::normal);
    EXPECT_EQ(screen.calls[1], "Blit(98,0 (3,0,2,6))");
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(screen.lastColor.GetAlpha(), 128);
    // A factor of 2 is capped at 1, so the alpha is 255 and does not overflow.
    draw_image_alpha(&image, &g, 10, 10, 2.0f, Tulo::DrawMode::additive);
    EXPECT_EQ(screen.lastColor.GetAlpha(), 255);
    EXPECT_EQ(screen.lastMode, 1);
    screen.calls.clear();
    draw_image_alpha(&image, &g, 10, 10, 0.0f, Tulo::DrawMode::normal);
    draw_image_alpha(&image, &g, 200, 10, 1.0f, Tulo::DrawMode::normal);  // entirely outside
    draw_image_alpha(nullptr, &g, 10, 10, 1.0f, Tulo::DrawMode::normal);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(Drawing, StretchedImagesNeedASize)
{
    kovra::corvel::draw_image_stretched(&image, &g, 0, 0, 0, 10);
    EXPECT_TRUE(screen.calls.empty());
    kovra::corvel::draw_image_stretched(&image, &g, 1, 2, 20, 12);
    EXPECT_EQ(screen.calls.size(), 1u);
}

TEST(NumberText, FiveDigitsWithLeadingZeros)
{
    EXPECT_EQ(kovra::corvel::zero_padded(0), "00000");
    EXPECT_EQ(kovra::corvel::zero_padded(42), "00042");
    EXPECT_EQ(kovra::corvel::zero_padded(123456), "123456");
    // The rectangles overlap in part, so left and bottom come from the second one, top and right
    // from the first.
    const auto r = kovra::corvel::intersect({0, 0, 10, 10}, {5, -5, 20, 8});
    EXPECT_EQ(r.left(), 5);
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.right(), 10);
    EXPECT_EQ(r.bottom(), 8);
}

}  // namespace
