/*
 * Runs tables of edge cases through the parsers and the formatter, with the limits of int among
 * them. Rejected texts are listed with the value 0, because the parsers must clear the output on
 * failure.
 */
#include "framework/util/number_text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ParseInt, Table)
{
    // "0x0x1" fails because its second "x" is not at index 1, and a lone "-" passes as 0.
    const struct { const char* text; bool ok; int value; } cases[] = {
        {"0x1F", true, 31}, {"-x1F", true, -31}, {"-0x1F", false, 0}, {"x1F", false, 0},
        {"0X10", true, 16}, {"12a", false, 0}, {"-", true, 0}, {"", false, 0},
        {"123", true, 123}, {"-45", true, -45}, {"0xff", true, 255}, {"0x0x1", false, 0},
        {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
        {"0xFFFFFFFF", true, -1}, {"0x7FFFFFFF", true, INT_MAX}, {"0x100000000", false, 0},
        {" 1", false, 0}, {"1-", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 77, so a parser that left the output untouched would be caught.
        int value = 77;
        EXPECT_EQ(Tulo::ParseInt(std::string(c.text), &value), c.ok);
        EXPECT_EQ(value, c.value);
        // Copying char by char is enough to widen these ASCII texts; both overloads must then
        // agree.
        std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
        value = 77;
        EXPECT_EQ(Tulo::ParseInt(wide, &value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParseDouble, Table)
{
    // The last row has more fractional digits than are accumulated; the rest are still checked as
    // digits but do not change the value.
    const struct { const char16_t* text; bool ok; double value; } cases[] = {
        {u"3.25", true, 3.25}, {u"-.5", true, -0.5}, {u"1e3", false, 0}, {u"", false, 0},
        {u"42", true, 42}, {u"0.1", true, 0.1}, {u"1.2.3", false, 0}, {u"-", true, 0},
        {u"1.00000000000000000000000000000000000001", true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        double value = 77;
        EXPECT_EQ(Tulo::ParseDouble(c.text, &value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(FormatThousands, Table)
{
    // 999, 1000 and 100000 guard the comma's place: it comes before a fourth digit, never in front
    // of a complete leading group.
    const struct { int n; const char16_t* text; } cases[] = {
        {0, u"0"}, {7, u"7"}, {999, u"999"}, {1000, u"1,000"}, {1234567, u"1,234,567"},
        {100000, u"100,000"}, {-1234, u"-1,234"}, {-5, u"-5"}, {INT_MIN, u"-2,147,483,648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tulo::FormatThousands(c.n), c.text) << c.n;
}
