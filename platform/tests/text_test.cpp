/*
 * Checks the Windows-1251, UTF-16 and UTF-8 conversions against each other and against fixed
 * pairs. Sending single bytes to Unicode and back catches two bytes that share a character, while
 * the fixed pairs catch a wrong table entry that still round-trips.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

TEST(Text, Cp1251RoundTripsEveryByte)
{
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;  // the one unassigned byte
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(platform::utf16_to_ansi(platform::ansi_to_utf16(one)), one) << b;
        EXPECT_EQ(platform::utf8_to_ansi(platform::ansi_to_utf8(one)), one) << b;
    }
}

TEST(Text, KnownCharacters)
{
    const struct { unsigned char byte; char16_t unicode; } cases[] = {
        {'A', u'A'}, {0xC0, u'\u0410'}, {0xFF, u'\u044F'}, {0xA8, u'\u0401'}, {0xB8, u'\u0451'},
        {0x88, u'\u20AC'}, {0xB9, u'\u2116'}, {0x98, u'\uFFFD'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ansi_char_to_utf16(static_cast<char>(c.byte)), c.unicode) << int(c.byte);
    }
    EXPECT_EQ(platform::utf16_char_to_ansi(u'\u4E2D'), '?');
}

TEST(Text, Utf8BadSequencesBecomeReplacement)
{
    // A rejected lead uses up one byte only, so the byte after it is judged afresh: two bad bytes
    // in, two U+FFFD out.
    const struct { std::string in; std::u16string out; } cases[] = {
        {"abc", u"abc"},
        {"\xD0\x96", u"\u0416"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong
        {"\xE2\x82", u"\uFFFD\uFFFD"},  // truncated
        {"\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::utf8_to_utf16(c.in), c.out) << c.in;
    }
    EXPECT_EQ(platform::utf16_to_utf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // A high surrogate with nothing after it; EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(platform::utf16_to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
