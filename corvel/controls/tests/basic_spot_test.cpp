/*
 * Checks the base spot's change hooks and two spots built on it, one for a line of text and one
 * for an image. The hooks are counted by a small subclass; the drawing spots paint into memory
 * pictures, where the tests count either the font's draw calls or the pixels covered.
 */
#include "corvel/controls/basic_spot.h"
#include "corvel/controls/image_spot.h"
#include "corvel/controls/string_spot.h"
#include "corvel/testing/fixed_advance_font.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

class HookCounter : public BasicSpot {
public:
    void on_position_changed() override { ++moved; }
    void on_dimensions_changed() override { ++resized; }
    int moved = 0;
    int resized = 0;
};

// set_position calls its hook even for an equal point, while set_dimensions and set_rect report
// real changes only. A rectangle is given by its edges, so {1, 1, 6, 7} is still 5 x 6 and counts
// as a move alone. The last position keeps that size: 3 + 5 = 8 and 4 + 6 = 10.
TEST(BasicSpot, HooksFollowWhatChanged)
{
    HookCounter spot;
    spot.set_position({0, 0});
    EXPECT_EQ(spot.moved, 1);  // even to the same point
    spot.set_dimensions({0, 0});
    EXPECT_EQ(spot.resized, 0);
    spot.set_rect({0, 0, 5, 6});
    EXPECT_EQ(spot.moved, 1);
    EXPECT_EQ(spot.resized, 1);
    spot.set_rect({0, 0, 5, 6});
    spot.set_rect({1, 1, 6, 7});
    EXPECT_EQ(spot.moved, 2);
    EXPECT_EQ(spot.resized, 1);
    spot.set_position({3, 4});
    EXPECT_EQ(spot.rect(), math::Rect2i(3, 4, 8, 10));
}

TEST(StringSpot, RendersOnceWithAMarginAndAgainAfterAChange)
{
    testing::FixedAdvanceFont font(6, 12, 0, 9);  // "ab" measures 12
    StringSpot spot;
    spot.set_font(&font);
    spot.set_text(u"ab");
    // The width is 12 for the text plus 10 on either side, and the height is the font's 12.
    EXPECT_EQ(spot.text_size(), math::Dimensions2i(32, 12));
    spot.set_dimensions(spot.text_size());
    Tulo::MemoryImage target(nullptr);
    target.SetSize(64, 16);
    Tulo::Graphics g(&target);
    spot.draw(&g);
    spot.draw(&g);
    ASSERT_EQ(font.draws.size(), 1u);
    EXPECT_EQ(font.draws[0].x, 10);
    // The text is drawn at its baseline, so y is the font's ascent of 9, not the top of the
    // picture.
    EXPECT_EQ(font.draws[0].y, 9);
    spot.set_angle(0.5f);
    spot.draw(&g);
    EXPECT_EQ(font.draws.size(), 1u);  // a new angle keeps the picture
    spot.set_color(Tulo::Color(255, 0, 0));
    spot.draw(&g);
    EXPECT_EQ(font.draws.size(), 2u);
    spot.set_text(u"");
    EXPECT_EQ(spot.text_size(), math::Dimensions2i());
}

TEST(ImageSpot, DrawsWhatItsSizeAndScaleSay)
{
    Tulo::MemoryImage image(nullptr);
    image.SetSize(100, 100);
    image.FillRect(Tulo::Rect{0, 0, 100, 100}, Tulo::Color(0, 0, 255), Tulo::DrawMode::normal);
    const struct {
        math::Dimensions2i size;
        float scale;
        int covered;  // pixels drawn along the first row of a 128-wide target
    } cases[] = {{{100, 100}, 1.0f, 100}, {{100, 100}, 0.5f, 50}, {{0, 0}, 1.0f, 0}, {{30, 10}, 1.0f, 30}};
    for (const auto& c : cases) {
        ImageSpot spot;
        spot.set_image(&image);
        spot.set_dimensions(c.size);
        spot.set_scale(c.scale);
        // A new target starts with every pixel 0, so any other value in its first row was put
        // there by the spot. A scale of 0.5 halves the 100 columns to 50, and a spot of size (0,
        // 0) draws nothing even with an image set.
        Tulo::MemoryImage target(nullptr);
        target.SetSize(128, 128);
        Tulo::Graphics g(&target);
        spot.draw(&g);
        int covered = 0;
        for (int x = 0; x < 128; ++x)
            covered += target.GetBits()[x] != 0;
        EXPECT_EQ(covered, c.covered);
    }
    EXPECT_EQ(ImageSpot().image_size(), math::Dimensions2i());
}

}  // namespace
}  // namespace kovra::corvel
