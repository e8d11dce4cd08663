/*
 * Checks the controls that only show something: a text that can appear step by step, a picture and
 * a filled rectangle. Text and size come from the skin or from setters, and drawing goes to small
 * in-memory images whose pixels can be read back.
 */
#include "corvel/controls/static_controls.h"
#include "corvel/testing/fixed_advance_font.h"
#include "corvel/testing/skin_fixture.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

TEST(StaticText, RevealAddsStepCharactersEveryPeriod)
{
    StaticText text;
    text.set_text(u"abcdefghij");
    text.start_reveal(2, 0.1f);
    EXPECT_EQ(text.text_spot().visible_chars(), 0);
    text.advance_reveal(0.1f);  // exactly one period: nothing yet
    EXPECT_EQ(text.revealed_count(), 0);
    text.advance_reveal(0.05f);
    EXPECT_EQ(text.revealed_count(), 2);

    text.set_text(u"abcdefghij");  // restarts
    // Setting even the same text starts again from nothing. In 0.25 seconds two periods of 0.1
    // pass, so 2 x 2 = 4 characters are out, and the latest two are still fading in.
    text.advance_reveal(0.25f);
    EXPECT_EQ(text.revealed_count(), 4);
    EXPECT_EQ(text.text_spot().visible_chars(), 4);
    EXPECT_EQ(text.text_spot().fading_chars(), 2);
    EXPECT_FALSE(text.is_revealed());
    // That makes 0.55 seconds since the restart, over five periods, enough for all ten characters.
    text.advance_reveal(0.3f);
    EXPECT_TRUE(text.is_revealed());

    StaticText whole;
    whole.start_reveal(3, 0.0f);
    whole.set_text(u"abc");
    EXPECT_EQ(whole.text_spot().visible_chars(), 3);
    whole.start_reveal(3, -1.0f);  // a negative period is no reveal either
    whole.set_text(u"abcd");
    EXPECT_EQ(whole.text_spot().visible_chars(), 4);
}

TEST(StaticText, FitsItsText)
{
    testing::FixedAdvanceFont font;
    StaticText text;
    text.set_dimensions({300, 100});
    text.set_font(&font);
    text.set_text(u"abcdefghijkl\nabc");
    text.fit_to_text();
    // The longer line sets the width, 12 characters for 120 pixels, and both lines count for the
    // height. The control shrinks from 300 x 100.
    EXPECT_EQ(text.dimensions(), math::Dimensions2i(120, 42));
}

TEST(StaticText, SkinGivesSizeTextAndColour)
{
    testing::SkinFixture fixture;
    fixture.make_skin(R"(<menu><title position="5;6" dimensions="200;40" color="10;20;30"/></menu>)",
                      "<menu><title>Hello</title></menu>");
    StaticText text("menu/title");
    EXPECT_EQ(text.text(), u"Hello");
    EXPECT_EQ(text.text_spot().dimensions(), math::Dimensions2i(200, 40));
    EXPECT_EQ(text.text_spot().color(), Tulo::Color(10, 20, 30, 255));
    EXPECT_EQ(text.text_spot().font(), nullptr);
    StaticText missing("menu/none");
    EXPECT_EQ(missing.text(), u"menu/none");  // a missing text shows its key
}

TEST(StaticImage, ImageSizesTheControlAndAMissingPictureIsReported)
{
    testing::SkinFixture fixture;
    fixture.make_skin(R"(<menu><icon path="gui/none.png" position="1;1" dimensions="8;8"/></menu>)");
    // Must exist before the control, whose constructor logs the missing picture.
    kovra::testing::LogCapture log;
    StaticImage image("menu/icon");
    EXPECT_EQ(image.image(), nullptr);
    EXPECT_EQ(log.count("The picture of \"menu/icon\" is missing"), 1);
    Tulo::MemoryImage target(nullptr);
    target.SetSize(16, 16);
    Tulo::Graphics g(&target);
    image.draw_at(&g, 0, 0);  // nothing, no crash

    Tulo::MemoryImage picture(nullptr);
    picture.SetSize(64, 32);
    image.set_image(&picture);
    EXPECT_EQ(image.dimensions(), math::Dimensions2i(64, 32));
    // Taking the picture away keeps the last size; it does not fall back to the skin's 8 x 8.
    image.set_image(nullptr);
    EXPECT_EQ(image.dimensions(), math::Dimensions2i(64, 32));
}

TEST(StaticFillRect, FillsItsRectangleUnclipped)
{
    Control root;
    StaticFillRect fill(&root);
    fill.set_color(Tulo::Color(0, 0, 255));
    fill.set_rect(Tulo::Rect{2, 2, 4, 4});
    EXPECT_EQ(fill.dimensions(), math::Dimensions2i(4, 4));
    Tulo::MemoryImage target(nullptr);
    target.SetSize(8, 8);
    Tulo::Graphics g(&target);
    fill.draw_at(&g, 0, 0);
    EXPECT_EQ(target.GetBits()[0], 0u);
    // The rectangle covers 2 to 5 both ways, so (5, 5) is its last pixel, at row x width + column.
    // The value is opaque blue, alpha in the top byte.
    EXPECT_EQ(target.GetBits()[5 * 8 + 5], 0xFF0000FFu);
}

}  // namespace
}  // namespace kovra::corvel
