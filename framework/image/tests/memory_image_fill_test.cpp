/*
 * Checks filling, clearing and line drawing on an in-memory image against exact pixel words. The
 * tests give an image known pixels or a bare size, make one or more drawing calls and compare the
 * whole image, so that a write outside the intended area shows as well. One test instead looks at
 * the guard word behind the last pixel, to catch lines that run past the end.
 */
#include "framework/image/memory_image.h"

#include "framework/testing/test_image_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Tulo::Color;
using Tulo::MemoryImage;
using Tulo::Rect;
using Tulo::testing::Fill;
using Tulo::testing::Pixels;
using Words = std::vector<std::uint32_t>;

TEST(MemoryImageFill, FillRectBlendsInEveryMode)
{
    // The two weights add up to 256 and products are rounded down. In the first row red and blue
    // both give 255 * 128 / 256 = 127, or 7F. In the second, red gives 255 * 255 / 256 = 254, or
    // FE, and the new alpha of 128 is stored as 80.
    const struct { std::uint32_t dest; Color color; int mode; std::uint32_t expect; } cases[] = {
        {0xFF0000FF, {255, 0, 0, 128}, 0, 0xFF7F007F},  // na 255, sw 128
        {0x00000000, {255, 0, 0, 128}, 0, 0x80FE0000},  // na 128, sw 255, dw 1
        {0xFF0000FF, {255, 0, 0, 128}, 1, 0xFF7F007F},  // additive fills blend like normal ones
        {0x12345678, {1, 2, 3, 255}, 0, 0xFF010203},    // opaque: a plain store
        {0x80102030, {9, 9, 9, 0}, 0, 0x80102030},      // alpha 0: unchanged colour and alpha
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dest << " mode " << c.mode);
        MemoryImage image(nullptr);
        Fill(image, 3, 1, {0xFFABCDEF, c.dest, 0xFFABCDEF});
        image.FillRect({1, 0, 1, 1}, c.color, static_cast<Tulo::DrawMode>(c.mode));
        EXPECT_EQ(Pixels(image), (Words{0xFFABCDEF, c.expect, 0xFFABCDEF}));
    }
}

TEST(MemoryImageFill, FillAndClearStayInsideTheImage)
{
    MemoryImage image(nullptr);
    Fill(image, 3, 2, {1, 2, 3, 4, 5, 6});
    // Columns -5 to 1 of rows 1 to 9 are cut to pixels 4 and 5. The clear then zeroes column 2 in
    // both rows, alpha included.
    image.FillRect({-5, 1, 7, 9}, Color(0, 0, 0xFF), Tulo::DrawMode::normal);
    EXPECT_EQ(Pixels(image), (Words{1, 2, 3, 0xFF0000FF, 0xFF0000FF, 6}));
    image.ClearRect({2, -1, 5, 5});
    EXPECT_EQ(Pixels(image), (Words{1, 2, 0, 0xFF0000FF, 0xFF0000FF, 0}));
}

TEST(MemoryImageFill, LinesByModeAndDirection)
{
    constexpr std::uint32_t o = 0xFF101010;  // untouched background
    // Straight lines are stored as fills, so white stays FF, while sloping ones are blended and
    // give FE. The translucent line adds 127 of red to half of the background, 8, which makes 135,
    // or 87. The additive one gives 128 + 16 = 144, or 90.
    const struct {
        const char* name;
        bool smooth;
        double x1, y1, x2, y2;
        Color color;
        int mode;
        Words expect;  // 4 by 2
    } cases[] = {
        {"horizontal, reversed and fractional", false, 2.7, 1, 0.2, 1, {255, 255, 255}, 0,
         {o, o, o, o, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, o}},
        {"vertical smooth is a fill", true, 3, 0, 3, 1, {255, 255, 255}, 1, {o, o, o, 0xFFFFFFFF, o, o, o, 0xFFFFFFFF}},
        {"opaque diagonal", false, 0, 0, 1, 1, {255, 255, 255}, 0, {0xFFFEFEFE, o, o, o, o, 0xFFFEFEFE, o, o}},
        {"translucent", false, 0, 0, 1, 1, {255, 0, 0, 128}, 0, {0xFF870808, o, o, o, o, 0xFF870808, o, o}},
        {"additive", false, 0, 0, 3, 1, {255, 255, 255, 128}, 1,
         {0xFF909090, 0xFF909090, o, o, o, o, 0xFF909090, 0xFF909090}},
        {"multiply is not drawn in software", false, 0, 0, 3, 1, {255, 255, 255}, 2, {o, o, o, o, o, o, o, o}},
        {"smooth additive draws nothing", true, 0, 0, 3, 1, {255, 255, 255}, 1, {o, o, o, o, o, o, o, o}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage image(nullptr);
        Fill(image, 4, 2, {o, o, o, o, o, o, o, o});
        const std::uint32_t before = image.GetChangeCount();
        if (c.smooth)
            image.DrawSmoothLine(c.x1, c.y1, c.x2, c.y2, c.color, static_cast<Tulo::DrawMode>(c.mode));
        else
            image.DrawLine(c.x1, c.y1, c.x2, c.y2, c.color, static_cast<Tulo::DrawMode>(c.mode));
        EXPECT_EQ(Pixels(image), c.expect);
        // Unlike a blit in multiply mode, a line raises the count even when it draws nothing.
        EXPECT_EQ(image.GetChangeCount(), before + 1);
    }
}

TEST(MemoryImageFill, SmoothLineSpreadsCoverageOverTwoRows)
{
    MemoryImage image(nullptr);
    image.SetSize(5, 3);
    // The line falls half a row per column. At column 1 it lies between rows 0 and 1, which get
    // alpha 7F and 80, together FF.
    image.DrawSmoothLine(0, 0, 4, 2, Color(255, 255, 255), Tulo::DrawMode::normal);
    EXPECT_EQ(Pixels(image), (Words{
                                 0xFFFEFEFE, 0x7FFEFEFE, 0, 0, 0,           //
                                 0, 0x80FEFEFE, 0xFFFEFEFE, 0x7FFEFEFE, 0,  //
                                 0, 0, 0, 0x80FEFEFE, 0x7FFEFEFE,           //
                             }));
}

TEST(MemoryImageFill, LinesPastTheEdgeWriteOnlyInside)
{
    MemoryImage image(nullptr);
    image.SetSize(3, 3);
    image.DrawLine(-2, -1, 5, 2.5, Color(255, 255, 255), Tulo::DrawMode::normal);
    image.DrawSmoothLine(-2, -1, 5, 2.5, Color(255, 255, 255), Tulo::DrawMode::normal);
    image.DrawLine(-2, 5, 5, -3, Color(255, 255, 255, 100), Tulo::DrawMode::additive);
    // The image has 9 pixels, so index 9 is the guard word right behind them.
    EXPECT_EQ(image.GetBits()[9], Tulo::kBitsGuard);
}

TEST(MemoryImageFill, WeightedSpansFollowTheCoverageMap)
{
    MemoryImage image(nullptr);
    Fill(image, 4, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0, 0, 0, 0});
    // A 3 by 2 coverage map whose origin is pixel (1, 0); row pitch 3.
    const std::uint8_t coverage[] = {0, 255, 127, 0, 0, 255};
    const Tulo::Span spans[] = {{0, 1, 3}, {1, 3, 1}};
    image.FillSpansWeighted(spans, 2, Color(255, 255, 255), Tulo::DrawMode::normal, coverage, 1, 0, 3, 0);
    EXPECT_EQ(Pixels(image), (Words{0xFF000000, 0xFF000000, 0xFFFEFEFE, 0xFF7E7E7E, 0, 0, 0, 0xFFFEFEFE}));
}
