/*
 * Pins down how a Color is built from packed words, arrays and separate channels, then packed and
 * compared. Channels are held as given, so a value outside 0 to 255 survives until ToInt, where it
 * disturbs its neighbours.
 */
#include "framework/image/color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace Tulo {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in Color's own namespace
// for failures to print the channels.
void PrintTo(const Color& c, std::ostream* out)
{
    *out << '(' << c.GetRed() << ", " << c.GetGreen() << ", " << c.GetBlue() << ", " << c.GetAlpha() << ')';
}
}  // namespace Tulo

using Tulo::Color;

TEST(Color, FromPackedArgb)
{
    const struct { std::uint32_t argb; Color expect; } cases[] = {
        {0x00FF0000u, {255, 0, 0, 255}},  // alpha 0 counts as opaque
        {0x80FF0000u, {255, 0, 0, 128}},
        {0x01000000u, {0, 0, 0, 1}},
        {0xFF123456u, {0x12, 0x34, 0x56, 255}},
        {0x00000000u, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argb);
        EXPECT_EQ(Color(static_cast<std::int32_t>(c.argb)), c.expect);
    }
}

TEST(Color, OtherConstructors)
{
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(0xFF8040, 0), Color(255, 128, 64, 0));      // alpha 0 kept: fully transparent
    EXPECT_EQ(Color(0x7FFF8040, 17), Color(255, 128, 64, 17));  // high byte ignored
    // Nothing is clamped or wrapped: 300 and -5 come back unchanged, and the missing alpha becomes
    // 255.
    const Color loud(300, -5, 20);
    EXPECT_EQ(loud.GetRed(), 300);
    EXPECT_EQ(loud.GetGreen(), -5);
    EXPECT_EQ(loud.GetAlpha(), 255);
    const std::int32_t rgb[] = {1, 2, 3};
    EXPECT_EQ(Color(rgb), Color(1, 2, 3, 255));
    EXPECT_EQ(Color::White, Color(255, 255, 255, 255));
}

TEST(Color, ToIntPacksWithoutMasking)
{
    // 256 shifted left by 16 is 0x01000000, which is alpha's lowest bit.
    const struct { Color c; std::uint32_t expect; } cases[] = {
        {Color(0x12345678), 0x12345678u},
        {Color(), 0xFF000000u},
        {Color(0xFF8040, 0), 0x00FF8040u},
        {Color(256, 0, 0, 0), 0x01000000u},      // red spills into alpha
        {Color(0, 0, -1, 0), 0xFFFFFFFFu},       // a negative channel fills every bit above it
        {Color(1, 2, 3, 0x80), 0x80010203u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(c.c.ToInt()), c.expect);
}

TEST(Color, ComparesAllFourChannels)
{
    const Color base(10, 20, 30, 40);
    // One channel differs in each entry, so a comparison that skipped a channel would fail here.
    const Color differing[] = {{11, 20, 30, 40}, {10, 21, 30, 40}, {10, 20, 31, 40}, {10, 20, 30, 41}};
    for (const Color& other : differing) {
        EXPECT_TRUE(base != other);
        EXPECT_FALSE(base == other);
    }
    EXPECT_TRUE(base == Color(10, 20, 30, 40));
    EXPECT_FALSE(base != Color(10, 20, 30, 40));
}
