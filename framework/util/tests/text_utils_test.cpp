/*
 * Pins down the text helpers, the printf-like formatters and the application data folder by
 * comparing results with literal values. The conversion tests use escaped bytes and code points,
 * so they do not depend on the encoding of the source. The formatter tests cover odd arguments as
 * well as plain ones. The folder test changes state shared by the process and puts it back at the
 * end.
 */
#include "framework/util/text_utils.h"

#include "framework/util/application_data_folder.h"
#include "framework/util/format_text.h"

#include <gtest/gtest.h>

TEST(DecodeXmlEntities, Table)
{
    // References that name no character come out as a single "&", with the name and semicolon
    // dropped: D800 is half of a surrogate pair, 99999999 lies above 10FFFF, and "12a" has a
    // letter among decimal digits.
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"a&lt;b&gt;", u"a<b>"}, {u"x &copy; y", u"x & y"}, {u"a & b", u"a & b"},
        {u"&amp;&quot;&apos;&nbsp;&cr;", u"&\"' \n"}, {u"&#1040;&#x416;", u"\u0410\u0416"},
        {u"&#65;", u"A"}, {u"&#x1F600;", u"\U0001F600"}, {u"&#xD800;", u"&"}, {u"&#;", u"&"},
        {u"&#99999999;", u"&"}, {u"&#12a;", u"&"}, {u"end &", u"end &"}, {u"&;", u"&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tulo::DecodeXmlEntities(c.in), c.out) << testing::PrintToString(std::u16string(c.in));
}

TEST(FindIgnoringCase, Table)
{
    EXPECT_EQ(Tulo::FindIgnoringCase("ATI Radeon 9600", "radeon"), 4);
    EXPECT_EQ(Tulo::FindIgnoringCase("ATI Radeon 9600", "geforce"), -1);
    // Empty text gives -1 even for an empty pattern, while in other text an empty pattern is found
    // at 0.
    EXPECT_EQ(Tulo::FindIgnoringCase("", ""), -1);
    EXPECT_EQ(Tulo::FindIgnoringCase("abc", ""), 0);
    EXPECT_EQ(Tulo::FindIgnoringCase("ab", "abc"), -1);
}

TEST(TextConversions, Table)
{
    EXPECT_EQ(Tulo::TrimSpaces(" \t a b \r\n"), "a b");
    EXPECT_EQ(Tulo::TrimSpaces("   "), "");
    EXPECT_EQ(Tulo::LowerCase("AbC-\xC0"), "abc-\xC0");  // bytes above ASCII stay
    EXPECT_EQ(Tulo::UpperCase("aBc-\xE0"), "ABC-\xE0");
    EXPECT_EQ(Tulo::UpperCase(u"abc \u0430\u044F\u0451 z"), u"ABC \u0410\u042F\u0401 Z");
    EXPECT_EQ(Tulo::Widen("a\xE9"), u"a\u00E9");  // the byte's value, no code page
    EXPECT_EQ(Tulo::Narrow(u"\u041F\u0440\u0438\u0432\u0435\u0442"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(Tulo::Narrow(u"\u4E2D"), "?");
}

TEST(FormatText, Table)
{
    EXPECT_EQ(Tulo::FormatText("Total Time: %.2f\n", 12.345), "Total Time: 12.35\n");
    EXPECT_EQ(Tulo::FormatText("%s(%d) : Leak %d byte%s", "a.cpp", 12, 3, "s"), "a.cpp(12) : Leak 3 bytes");
    // A negative int under %x shows its 32-bit pattern, so -1 gives eight f digits.
    EXPECT_EQ(Tulo::FormatText("%%%.1f|%5s|%-4d|%04X|%x", 2.5, "ab", 7, 255, -1), "%2.5|   ab|7   |00FF|ffffffff");
    EXPECT_EQ(Tulo::FormatText("%I64d %lld %u", std::int64_t{1} << 40, -(std::int64_t{1} << 40), -1),
              "1099511627776 -1099511627776 4294967295");
    // Each star takes its number from the arguments before the value: width 3 for 5, then
    // precision 2 for the string.
    EXPECT_EQ(Tulo::FormatText("%*d|%.*s|%c", 3, 5, 2, "abcdef", 'z'), "  5|ab|z");
    EXPECT_EQ(Tulo::FormatText("%s %s", u"\u0416"), "\xC6 ");  // 16-bit text narrowed; missing argument empty
    // %n prints nothing and writes nowhere, but still uses up its argument, so %d gets the 2.
    EXPECT_EQ(Tulo::FormatText("%n%d", 1, 2), "2");
    EXPECT_EQ(Tulo::FormatText("100%"), "100%");
    const std::string big(5000, 'x');
    // The 5000 characters and two brackets must arrive uncut, whatever buffer the formatter uses.
    EXPECT_EQ(Tulo::FormatText("<%s>", big).size(), 5002u);
    // An 8-bit argument goes through the code page here: byte C6 becomes U+0416, not U+00C6 as
    // Widen would make it.
    EXPECT_EQ(Tulo::FormatWideText(u"%s=%d %s", u"\u0416", 5, "\xC6"), u"\u0416=5 \u0416");
    EXPECT_EQ(Tulo::FormatWideText(u"FPS: %d", 60), u"FPS: 60");
}

TEST(ApplicationDataFolder, GetsATrailingBackslash)
{
    // The folder is one per process: an earlier test in the same run may have set it.
    const std::string before = Tulo::ApplicationDataFolder();
    Tulo::SetApplicationDataFolder("/home/me/.local/share/Publisher");
    EXPECT_EQ(Tulo::ApplicationDataFolder(), "/home/me/.local/share/Publisher\\");
    Tulo::SetApplicationDataFolder("/x/");
    EXPECT_EQ(Tulo::ApplicationDataFolder(), "/x/");
    Tulo::SetApplicationDataFolder("");
    EXPECT_EQ(Tulo::ApplicationDataFolder(), "");
    // The checks above are EXPECT, not ASSERT, so a failed one still lets this line run.
    Tulo::SetApplicationDataFolder(before);
}
