/*
 * Checks how TextSpot breaks text into lines and draws them. The font used is 10 wide per
 * character and 20 high with 2 between lines, so the expected numbers can be worked out by hand.
 * Layout tests mostly go through lay_out, which builds a spot, reads its lines and drops it again.
 * Drawing tests go through draw_spot, which returns the DrawText calls the font recorded, so no
 * pixels are compared.
 */
#include "corvel/controls/text_spot.h"
#include "corvel/testing/fixed_advance_font.h"

#include "framework/image/graphics.h"

#include <gtest/gtest.h>

namespace kovra::corvel {
namespace {

using testing::FixedAdvanceFont;

// Holds copies, because the spot and font they come from are gone once lay_out returns.
struct Laid {
    std::vector<std::u16string> lines;
    std::vector<math::Point2i> offsets;
    math::Dimensions2i extent;
};

Laid lay_out(const std::u16string& text, int width, bool split = true, math::Point2i paragraph = {})
{
    FixedAdvanceFont font;
    TextSpot spot;
    spot.set_dimensions({width, 100});
    spot.set_font(&font);
    spot.set_split_long_words(split);
    spot.set_paragraph_offset(paragraph);
    spot.set_text(text);
    Laid laid;
    // The first line_count() call triggers the layout, so the extent is read after this loop.
    for (int i = 0; i < spot.line_count(); ++i) {
        laid.lines.push_back(spot.line_text(i));
        laid.offsets.push_back(spot.line_offset(i));
    }
    laid.extent = spot.extent();
    return laid;
}

using Lines = std::vector<std::u16string>;

// At 10 per character a width of 100 holds ten characters, and a line of exactly 100 still fits.
TEST(TextSpotLayout, BreaksLinesToFitTheWidth)
{
    const struct {
        const char16_t* text;
        int width;
        bool split;
        Lines expect;
    } cases[] = {
        {u"abcd efgh ijkl", 100, true, {u"abcd efgh", u"ijkl"}},   // the breaking space is in no line
        {u"abcdefghijklmno", 100, true, {u"abcdefghij", u"klmno"}}, // a long word is split
        {u"abcdefghijklmno", 100, false, {u"abcdefghijklmno"}},     // or runs past the edge
        {u"abc", 0, true, {u"", u"a", u"b", u"c"}},                 // an empty line first, then one each
        {u"one\n", 100, true, {u"one"}},                            // a trailing line feed: no empty line
        {u"one\n\ntwo", 100, true, {u"one", u"", u"two"}},          // two make an empty line
        {u"a\\nb", 100, true, {u"a", u"b"}},                        // the escape becomes a line feed
        {u"say &quot;hi&quot;", 100, true, {u"say \"hi\""}},
        {u"a\\tb", 100, true, {u"a    b"}},
    };
    for (const auto& c : cases) {
        // The case texts are plain ASCII, so narrowing each char16_t to char loses nothing.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(lay_out(c.text, c.width, c.split).lines, c.expect);
    }
}

// The paragraph offset applies to the first line (x only) and to a line after a line feed (x and
// y), not to a wrapped line. The indent uses up width: "cd efgh i" needs 20 + 90 = 110 and breaks,
// though it would fit without the 20.
TEST(TextSpotLayout, ParagraphOffsetsAndExtent)
{
    const Laid laid = lay_out(u"ab\ncd efgh ijkl mnop", 100, true, {20, 8});
    EXPECT_EQ(laid.lines, (Lines{u"ab", u"cd efgh", u"ijkl mnop"}));
    EXPECT_EQ(laid.offsets, (std::vector<math::Point2i>{{20, 0}, {20, 8}, {0, 0}}));
    // Widest: 20 + 70 for the second line; heights 20 + 2 per line, one offset less, 8 above line 2.
    EXPECT_EQ(laid.extent, math::Dimensions2i(90, 8 + 3 * 22 - 2));
    EXPECT_EQ(lay_out(u"one", 100).extent, math::Dimensions2i(30, 20));
    EXPECT_EQ(lay_out(u"a\nb", 100).extent, math::Dimensions2i(10, 42));
}

TEST(TextSpotLayout, NoFontLaysOutNothing)
{
    TextSpot spot;
    spot.set_dimensions({100, 100});
    spot.set_text(u"text");
    EXPECT_EQ(spot.line_count(), 0);
    EXPECT_EQ(spot.extent(), math::Dimensions2i());
    Tulo::Graphics g;
    spot.draw(&g);  // nothing, no crash
}

// The 14 characters need 140, so they fit in 300 but wrap at 100. The fitted size is then the
// wider line, 90, by 20 + 2 + 20 = 42.
TEST(TextSpotLayout, ANewSizeLaysOutAgainAndFitTakesTheExtent)
{
    FixedAdvanceFont font;
    TextSpot spot;
    spot.set_font(&font);
    spot.set_dimensions({300, 100});
    spot.set_text(u"abcd efgh ijkl");
    EXPECT_EQ(spot.line_count(), 1);
    spot.set_dimensions({100, 100});
    EXPECT_EQ(spot.line_count(), 2);
    spot.fit_to_text();
    EXPECT_EQ(spot.dimensions(), math::Dimensions2i(90, 42));
}

// One entry per DrawText call, not per line: a line that is part full and part faded gives two
// entries.
struct Drawn {
    std::vector<std::u16string> texts;
    std::vector<int> xs;
    std::vector<int> ys;
    std::vector<int> alphas;
};

// The font must be the one set on the spot, since the result is read from its record. That record
// is cleared first and stays filled afterwards, so a test can still look at the clip.
Drawn draw_spot(TextSpot& spot, FixedAdvanceFont& font, float translate_x = 0)
{
    font.draws.clear();
    Tulo::Graphics g;
    g.SetTranslation(translate_x, 0);
    spot.draw(&g);
    Drawn drawn;
    for (const auto& d : font.draws) {
        drawn.texts.push_back(d.text);
        drawn.xs.push_back(d.x);
        drawn.ys.push_back(d.y);
        drawn.alphas.push_back(d.color.GetAlpha());
    }
    return drawn;
}

// The lines are 90 and 20 wide and the block is 90 x 42 in a 100 x 100 area. The first baseline is
// the top, 50, plus an ascent of 15.
TEST(TextSpotDraw, AlignsLinesOrTheBlock)
{
    FixedAdvanceFont font;
    TextSpot spot;
    spot.set_font(&font);
    spot.set_rect({10, 50, 110, 150});
    spot.set_text(u"abcd efgh ij");
    const struct {
        int line_alignment;
        int hor;
        int ver;
        std::vector<int> xs;
        int first_y;
    } cases[] = {
        {0, 0, 0, {10, 10}, 65},
        {1, 0, 0, {15, 50}, 65},    // each line centred on its own width
        {2, 0, 0, {20, 90}, 65},
        {0, 1, 0, {15, 15}, 65},    // the block centred on its widest line
        {0, 2, 1, {20, 20}, 65 + 29},  // (100 - 42) / 2 lower
        {0, 0, 2, {10, 10}, 65 + 58},
    };
    for (const auto& c : cases) {
        spot.set_alignment(c.line_alignment);
        spot.set_rect_alignment_hor(c.hor);
        spot.set_rect_alignment_ver(c.ver);
        const Drawn drawn = draw_spot(spot, font);
        EXPECT_EQ(drawn.xs, c.xs);
        ASSERT_EQ(drawn.ys.size(), 2u);
        EXPECT_EQ(drawn.ys[0], c.first_y);
        EXPECT_EQ(drawn.ys[1], c.first_y + 22);
    }
    spot.set_rect_alignment_ver(0);
    // The clip includes the translation, cut to whole pixels: 10 + 5.7 gives 15. Its sides are one
    // larger than the area's.
    draw_spot(spot, font, 5.7f);
    EXPECT_EQ(font.draws[0].clip, (Tulo::Rect{15, 50, 101, 101}));
}

// Five full characters end at 50, and the kerning of -3 between e and f pulls the faded part back
// to 47. The faded alpha is 201 * 0.5, cut to 100.
TEST(TextSpotDraw, RevealDrawsFullThenFadedCharactersWithKerning)
{
    FixedAdvanceFont font;
    font.set_kerning(u'e', u'f', -3);
    TextSpot spot;
    spot.set_font(&font);
    spot.set_rect({0, 0, 200, 100});
    spot.set_color(Tulo::Color(0, 0, 0, 201));
    spot.set_text(u"abcdefghijk");
    spot.set_visible_chars(5);
    spot.set_fading_chars(3, 0.5f);
    Drawn drawn = draw_spot(spot, font);
    EXPECT_EQ(drawn.texts, (Lines{u"abcde", u"fgh"}));
    EXPECT_EQ(drawn.xs, (std::vector<int>{0, 47}));
    EXPECT_EQ(drawn.alphas, (std::vector<int>{201, 100}));

    spot.set_text(u"abcd efgh ijkl");  // a new text shows whole again
    spot.set_visible_chars(6);
    spot.set_fading_chars(2, 0.25f);
    spot.set_rect({0, 0, 100, 100});
    EXPECT_EQ(draw_spot(spot, font).texts, (Lines{u"abcd e", u"fg"}));  // counts run over the lines

    // A negative count draws nothing either, just like zero.
    for (const int visible : {0, -1}) {
        spot.set_visible_chars(visible);
        spot.set_fading_chars(0, 0.5f);
        EXPECT_TRUE(draw_spot(spot, font).texts.empty());
    }
    // Setting even the same text again ends the reveal.
    spot.set_text(u"abcd efgh ijkl");
    EXPECT_EQ(draw_spot(spot, font).texts, (Lines{u"abcd efgh", u"ijkl"}));
}

// The callback runs even when the text is equal to the old one.
TEST(TextSpot, TextChangedCallbackFollowsEverySetText)
{
    TextSpot spot;
    int calls = 0;
    spot.set_text_changed_callback([&] { ++calls; });
    spot.set_text(u"a");
    spot.set_text(u"a");
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace kovra::corvel
