#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/testing/recording_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tulo::Color;
using Tulo::Graphics;
using Tulo::Rect;

// Every character 10 pixels wide; ascent 8, padding 2, height 12, line spacing 14. Records what
// it draws as "text@x,y #rrggbbaa".
class FixedFont : public Tulo::Font {
public:
    FixedFont()
    {
        mAscent = 8;
        mAscentPadding = 2;
        mHeight = 12;
        mLineSpacingOffset = 2;
    }
    int TextWidth(const std::u16string& text) override { return 10 * static_cast<int>(text.size()); }
    void DrawText(Graphics*, int x, int y, const std::u16string& text, const Color& c, const Rect&) override
    {
        // Empty runs are left out, so the expected lists name only text that shows.
        if (text.empty())
            return;
        char color[16];
        std::snprintf(color, sizeof color, "#%02x%02x%02x%02x", c.GetRed(), c.GetGreen(), c.GetBlue(), c.GetAlpha());
        drawn.push_back(std::string(text.begin(), text.end()) + "@" + std::to_string(x) + "," + std::to_string(y) + " " + color);
    }
    std::unique_ptr<Tulo::Font> Clone() const override { return std::make_unique<FixedFont>(*this); }
    std::vector<std::string> drawn;
};

struct TextFixture {
    TextFixture() : image(400, 400), g(&image)
    {
        g.SetFont(&font);
        // The alpha of 128 shows that a colour code replaces red, green and blue but keeps alpha.
        g.SetColor(Color(1, 2, 3, 128));
    }
    Tulo::testing::RecordingImage image;
    Graphics g;
    FixedFont font;
};

TEST(WriteString, ColourCodes)
{
    // Codes take no width: "ab^FF0000^cd" shows four characters, hence 40, and "cd" starts at 20.
    // A code without its closing caret swallows the rest of the string.
    const struct {
        const char* name;
        std::u16string text;
        bool codes;
        int oldColor;
        std::vector<std::string> drawn;
        int width;
    } cases[] = {
        {"caret pair on", u"a^^b", true, -1, {"a^b@0,0 #01020380"}, 30},
        {"caret pair off", u"a^^b", false, -1, {"a^^b@0,0 #01020380"}, 40},
        {"colour change", u"ab^FF0000^cd", true, -1, {"ab@0,0 #01020380", "cd@20,0 #ff000080"}, 40},
        {"incomplete code", u"ab^FF00", true, -1, {"ab@0,0 #01020380"}, 20},
        {"bad old colour word", u"^oldcXX^x", true, -1, {"x@0,0 #00000080"}, 10},
        {"old colour", u"^FF0000^a^oldclr^b", true, 0x00A0B0C0, {"a@0,0 #ff000080", "b@10,0 #a0b0c080"}, 20},
        {"old colour at the call", u"^FF0000^a^oldclr^b", true, -1, {"a@0,0 #ff000080", "b@10,0 #01020380"}, 20},
        {"other digits count as 0", u"^12G4zz^x", true, -1, {"x@0,0 #12040080"}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFixture f;
        f.g.SetColorCodes(c.codes);
        EXPECT_EQ(f.g.WriteString(c.text, 0, 0, -1, -1, true, 0, -1, c.oldColor), c.width);
        EXPECT_EQ(f.font.drawn, c.drawn);
    }
    TextFixture f;
    f.g.WriteString(u"ab^FF0000^cd", 0, 0);
    EXPECT_EQ(f.g.GetColor(), (Color{255, 0, 0, 128}));  // the last code's colour stays
    TextFixture measure;
    EXPECT_EQ(measure.g.WriteString(u"ab^FF0000^cd", 0, 0, -1, -1, false), 40);
    EXPECT_TRUE(measure.font.drawn.empty());
    EXPECT_EQ(measure.g.GetColor(), (Color{1, 2, 3, 128}));
}

TEST(WriteString, JustificationAndLimits)
{
    TextFixture f;
    f.g.WriteString(u"abcd", 5, 7, 101, 0);  // 40 wide centred in 101
    // The spare 101 - 40 = 61 is halved to 30 for centring, giving x 35, and added whole for right
    // justification, giving x 66.
    f.g.WriteString(u"abcd", 5, 7, 101, 1);
    f.g.WriteString(u"abcdef", 0, 0, -1, -1, true, 2, 3);
    EXPECT_EQ(f.font.drawn, (std::vector<std::string>{"abcd@35,7 #01020380", "abcd@66,7 #01020380", "cde@0,0 #01020380"}));
    // The limit of 4 counts from the start of the text, not from the offset. From offset 4 nothing
    // is left, giving -1; from offset 2 only "cd" remains, giving 20.
    EXPECT_EQ(Tulo::WriteStringLimited(&f.g, u"abcdef", 0, 0, -1, -1, true, 4, 2, -1, 4), -1);
    EXPECT_EQ(Tulo::WriteStringLimited(&f.g, u"abcdef", 0, 0, -1, -1, true, 2, 4, -1, 4), 20);
}

TEST(WriteWordWrapped, BreaksLines)
{
    // The first baseline is ascent 8 minus padding 2, so 6, and further lines follow at 20 and 34.
    // The heights are 14 per line less 4: 10, 24 and 38. A trailing line feed adds a line of its
    // own, and empty text counts as none, hence -4.
    const struct {
        const char* name;
        std::u16string text;
        int width;
        int maxChars;
        std::vector<std::string> drawn;
        int height;
        int widest;
    } cases[] = {
        // "aaa b" fits in 55, "aaa bb" does not: the line width counts the overflowing character.
        {"at a space", u"aaa bbb", 55, -1, {"aaa@0,6 #01020380", "bbb@0,20 #01020380"}, 24, 60},
        {"a word wider than the box", u"abc", 15, -1, {"a@0,6 #01020380", "b@0,20 #01020380", "c@0,34 #01020380"}, 38, 10},
        {"narrower than one character", u"ab", 5, -1, {"a@0,6 #01020380", "b@0,20 #01020380"}, 24, 10},
        {"line feed", u"ab\ncd", 100, -1, {"ab@0,6 #01020380", "cd@0,20 #01020380"}, 24, 111},
        {"trailing line feed", u"x\n", 100, -1, {"x@0,6 #01020380"}, 24, 111},
        {"empty", u"", 100, -1, {}, -4, 0},
        {"character limit", u"abcdef", 100, 3, {"abc@0,6 #01020380"}, 10, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFixture f;
        // Starts at -1 so that the 0 expected for empty text proves the value was written.
        int widest = -1;
        EXPECT_EQ(f.g.WriteWordWrapped(Rect{0, 0, c.width, 100}, c.text, -1, -1, &widest, c.maxChars), c.height);
        EXPECT_EQ(f.font.drawn, c.drawn);
        EXPECT_EQ(widest, c.widest);
    }
}

TEST(WriteWordWrapped, LastWidthCarriesOverAndHiddenLinesKeepTheirCodes)
{
    TextFixture f;
    int last = 30;  // the first line continues one that already took 30 pixels
    f.g.WriteWordWrapped(Rect{10, 0, 100, 100}, u"ab cd\nef", -1, -1, nullptr, -1, &last);
    // The carried 30 moves only the first line, to 10 + 30 = 40; the next starts at the box's
    // edge, and last ends as the width of "ef".
    EXPECT_EQ(f.font.drawn, (std::vector<std::string>{"ab cd@40,6 #01020380", "ef@10,20 #01020380"}));
    EXPECT_EQ(last, 20);

    TextFixture hidden;
    hidden.g.SetClipRect(0, 25, 400, 100);  // the first baseline (6) lies above the clip
    // The code stands on the line that is skipped, so it never takes effect: "bbb" and the colour
    // left behind are the caller's.
    hidden.g.WriteWordWrapped(Rect{0, 0, 45, 100}, u"^FF0000^aaa bbb", -1, -1, nullptr);
    EXPECT_EQ(hidden.font.drawn, (std::vector<std::string>{"bbb@0,20 #01020380"}));
    EXPECT_EQ(hidden.g.GetColor(), (Color{1, 2, 3, 128}));

    TextFixture measure;
    int widest = 0;
    EXPECT_EQ(measure.g.GetWordWrappedHeight(55, u"aaa bbb", -1, &widest), 24);
    EXPECT_EQ(widest, 60);
}

}  // namespace
