/*
 * Checks the system font's metrics, widths, face fallback, drawing and cloning against DejaVu
 * Sans. Metrics are compared with exact numbers, while widths are only compared with one another,
 * so they do not depend on the glyphs' exact advances. The drawing test paints into a real
 * MemoryImage and inspects its pixels.
 */
#include "framework/fonts/sys_font.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace {

using Tulo::Color;
using Tulo::SysFont;

// DejaVu Sans is installed with the build's packages; its Windows extents are 1901 and 483 of
// 2048 units per em.
TEST(SysFont, MetricsAtThePointSizes)
{
    // Pixels are points * 96 / 72, rounded: 8 points give 10.67, so 11. Ascent and descent are
    // then rounded up separately: at 13 pixels 1901 / 2048 gives 12.07, so 13, and 483 / 2048
    // gives 3.07, so 4, for a height of 17.
    const struct {
        int points;
        int pixels;
        int ascent;
        int height;
    } cases[] = {
        {12, 16, 15, 19},
        {8, 11, 11, 14},
        {10, 13, 13, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        SysFont font("DejaVu Sans", c.points, false, false, false);
        ASSERT_TRUE(font.HasFace());
        EXPECT_EQ(font.GetPixelSize(), c.pixels);
        EXPECT_EQ(font.GetAscent(), c.ascent);
        EXPECT_EQ(font.GetHeight(), c.height);
        EXPECT_EQ(font.GetLineSpacing(), c.height);
        EXPECT_EQ(font.GetAscentPadding(), 0);
    }
}

TEST(SysFont, MissingFaceIsServedByDejaVuAndLoggedOnce)
{
    // Must exist before the fonts, so that it catches the message. Two fonts ask for the same
    // missing name in different sizes and weights, yet one line is logged.
    kovra::testing::LogCapture log;
    SysFont a("No Such Face 1", 12, false, false, false);
    SysFont b("No Such Face 1", 10, true, false, false);
    EXPECT_TRUE(a.HasFace());
    EXPECT_EQ(a.GetAscent(), 15);
    EXPECT_EQ(log.count("\"No Such Face 1\" is not installed"), 1);
    EXPECT_GT(b.TextWidth(u"Bold"), 0);
}

TEST(SysFont, WidthsHaveNoKerningAndTakeTheWidestLine)
{
    SysFont font("DejaVu Sans", 12, false, false, false);
    EXPECT_EQ(font.CharAdvanceAfter(u'V', u'A'), font.CharAdvance(u'V'));
    EXPECT_EQ(font.TextWidth(u"AV"), font.CharAdvance(u'A') + font.CharAdvance(u'V'));
    EXPECT_EQ(font.TextWidth(u"ab\nabcd\nc"), font.TextWidth(u"abcd"));
    EXPECT_GT(font.TextWidth(u"W"), font.TextWidth(u"i"));
    SysFont bold("DejaVu Sans", 12, true, false, false);
    EXPECT_GT(bold.TextWidth(u"Hello"), font.TextWidth(u"Hello"));
}

TEST(SysFont, DrawsOpaqueTextInsideTheClipOnly)
{
    // The last flag turns on the underline, which is checked at the end.
    SysFont font("DejaVu Sans", 12, false, false, true);
    Tulo::MemoryImage image(nullptr);
    image.SetSize(80, 30);
    Tulo::Graphics g(&image);
    g.Translate(2, 0);
    // The clip is in image coordinates and is not moved by the translation, so columns from 30 on
    // stay blank, and the text begins at column 2.
    const Tulo::Rect clip{0, 0, 30, 30};
    font.DrawText(&g, 0, 20, u"Mmmmmmm", Color(255, 0, 0, 0), clip);
    const std::uint32_t* bits = image.GetBits();
    int inked = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const std::uint32_t p = bits[y * 80 + x];
            if (x >= 30 || x < 2) {
                ASSERT_EQ(p, 0u) << x << ',' << y;
            }
            if (p != 0) {
                ++inked;
                ASSERT_EQ(p & 0x0000FFFF, 0u);  // red only: alpha 0 still draws, colour kept
            }
        }
    }
    // A blank image would pass every check in the loop, so this makes sure that something was
    // drawn.
    EXPECT_GT(inked, 30);
    EXPECT_EQ(bits[(20 + 1 + 1) * 80 + 10] >> 24, 0xFFu);  // the underline, one pixel below y + 1's baseline
}

TEST(SysFont, CopiesMeasureAlike)
{
    SysFont font("DejaVu Sans", 14, false, true, false);
    const auto copy = font.Clone();
    EXPECT_EQ(copy->TextWidth(u"Italic text"), font.TextWidth(u"Italic text"));
    EXPECT_EQ(copy->GetAscent(), font.GetAscent());
}

}  // namespace
