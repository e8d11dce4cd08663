/*
 * Feeds descriptor texts to DescParserW and compares the commands it runs, the messages it reports
 * and the values it converts. RecordingParser overrides both callbacks: ExecuteCommand notes each
 * command with its line, and ReportError notes the message and passes it on to the base class.
 * ValueParser builds on it to tokenise one value at a time and keep it, so that the conversion
 * methods can be called on it directly. The recorded lists only grow, so the table tests that read
 * descriptors make a new parser for each case.
 */
#include "framework/fonts/desc_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tulo::DataElement;
using Tulo::DescParserW;
using Tulo::ListDataElement;

// Records each command as "line: (display text)" and each reported message.
class RecordingParser : public DescParserW {
public:
    bool ExecuteCommand(ListDataElement* params) override
    {
        // The command is noted before the result is chosen, so a command made to fail by failNext
        // still appears in the list.
        commands.push_back(std::to_string(commandLineNumber) + ": " + Narrow(ValueToDisplayText(*params)));
        return !failNext;
    }
    bool ReportError(const std::u16string& message) override
    {
        messages.push_back(Narrow(message));
        return DescParserW::ReportError(message);
    }
    static std::string Narrow(const std::u16string& text)
    {
        std::string out;
        for (char16_t c : text)
            out += c < 128 ? static_cast<char>(c) : '?';
        return out;
    }
    std::vector<std::string> commands;
    std::vector<std::string> messages;
    bool failNext = false;
};

std::string Utf16(const std::u16string& text, bool bigEndian)
{
    // The byte order mark comes first, then two bytes per character: U+0416 is 16 04 in
    // little-endian and 04 16 in big-endian order.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

TEST(DescParser, ReadsCommandsWithTheirFirstLine)
{
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> commands;
    } cases[] = {
        {"nothing but comments", "# a\n\n;;\n   # b ; c\n", {}},
        {"comment after a command", "Define a 1; # the rest is ignored\n", {"1: (Define, a, 1)"}},
        {"command over lines 3 to 5", "# intro\n\nCreateLayer\n  Main\n  ;", {"3: (CreateLayer, Main)"}},
        {"last command without a semicolon", "A 1;\nB 2", {"1: (A, 1)", "2: (B, 2)"}},
        {"carriage returns never reach a word", "A 'x\r\ny';", {"1: (A, 'x\ny')"}},
        {"blanks at the start of a quoted line drop", "A 'x\n    y';", {"1: (A, 'x\ny')"}},
        {"a comment line inside quotes", "A 'x\n# hidden\ny';", {"1: (A, 'x\ny')"}},
        {"semicolon inside quotes", "A 'a;b'; B;", {"1: (A, 'a;b')", "1: (B)"}},
        {"backslash before a semicolon outside quotes", "A x\\; B;", {"1: (A, x)", "1: (B)"}},
        {"escaped parenthesis", "A \\( b;", {"1: (A, (, b)"}},
        {"escaped quote inside quotes", "A 'it\\'s';", {"1: (A, 'it's')"}},
        {"lists and separators", "A (a,b ,, c) (x (y z));", {"1: (A, (a, b, c), (x, (y, z)))"}},
        {"a list before a word", "A (a)b;", {"1: (A, (a), b)"}},
        {"quotes inside a word", "A abc'd e'f;", {"1: (A, abc'd e'f)"}},
        {"UTF-8 mark read as bytes", "\xEF\xBB\xBF" "A;", {"1: (???A)"}},
        {"UTF-16 little-endian", Utf16(u"A \u0416;\nB;", false), {"1: (A, ?)", "2: (B)"}},
        {"UTF-16 big-endian", Utf16(u"A 1;\n\nB 2;", true), {"1: (A, 1)", "3: (B, 2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingParser parser;
        EXPECT_TRUE(parser.ReadDescriptorBytes(c.file));
        EXPECT_EQ(parser.commands, c.commands);
        EXPECT_EQ(parser.commandLineNumber, 0);
        EXPECT_TRUE(parser.commandText.empty());
    }
}

TEST(DescParser, ListErrorsStopTheReading)
{
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"A a(b); B;", "Unexpected List Start"},
        {"A ); B;", "Unexpected List End"},
        {"A (a; B;", "Unterminated List"},
        {"A 'abc", "Unterminated Single Quotes"},
        {"A \"abc", "Unterminated Double Quotes"},
        {"(A) b; B;", "Missing Command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingParser parser;
        EXPECT_FALSE(parser.ReadDescriptorBytes(c.file));
        // No command may run at all: neither the broken one nor, where the text has one, the B
        // after it.
        EXPECT_EQ(parser.commands, std::vector<std::string>{});
        EXPECT_EQ(parser.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(parser.lastError, std::u16string(c.message, c.message + std::char_traits<char>::length(c.message)));
    }
}

TEST(DescParser, DeepNestingIsRefusedNotRecursedInto)
{
    RecordingParser parser;
    // One message and a plain false show that the depth limit ends in an ordinary error instead of
    // 100,000 nested calls.
    EXPECT_FALSE(parser.ReadDescriptorBytes("A " + std::string(100000, '(') + ";"));
    EXPECT_EQ(parser.messages, std::vector<std::string>{"Lists Nested Too Deeply"});
}

TEST(DescParser, AFailedCommandKeepsWhatCameBefore)
{
    RecordingParser parser;
    EXPECT_TRUE(parser.ReadDescriptorBytes("A;"));
    parser.failNext = true;
    EXPECT_FALSE(parser.ReadDescriptorBytes("B;\nC;"));
    EXPECT_EQ(parser.commands, (std::vector<std::string>{"1: (A)", "1: (B)"}));
    EXPECT_FALSE(parser.ReadDescriptorFile("/no/such/descriptor.txt"));
    EXPECT_TRUE(parser.lastError.empty());  // a missing file reports nothing
}

TEST(DescParser, StripQuotes)
{
    // Inside quotes a doubled quote of the same kind yields one, and the other kind is kept as it
    // is; text after the closing quote is joined on, so 'ab'cd gives abcd.
    const struct {
        std::u16string word;
        std::u16string expect;
    } cases[] = {
        {u"plain", u"plain"},         {u"'it''s'", u"it's"},   {u"'ab'cd", u"abcd"},
        {u"\"'\"", u"'"},             {u"'\"'", u"\""},        {u"''", u""},
        {u"'''", u"'"},               {u"''''", u"'"},         {u"'a'''", u"a'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescParserW::StripQuotes(c.word), c.expect) << RecordingParser::Narrow(c.word);
}

// The value of the command's first parameter after tokenising "X <text>".
class ValueParser : public RecordingParser {
public:
    bool ExecuteCommand(ListDataElement* params) override
    {
        last = std::make_unique<ListDataElement>(*params);
        return true;
    }
    const DataElement& Param(const char* text)
    {
        const std::string command = std::string("X ") + text;
        EXPECT_TRUE(RunCommandText(std::u16string(command.begin(), command.end())));
        // Child 0 is the X, child 1 the value. The reference lives only until the next Param call,
        // which replaces last.
        return *last->children.at(1);
    }
    void Define(const char* name, const char* text)
    {
        const std::string n = name;
        // This writes the map directly, without upper-casing, so names are passed in capitals; the
        // lookups of "word" below then find "WORD".
        defines[std::u16string(n.begin(), n.end())] = Param(text).Copy();
    }
    std::unique_ptr<ListDataElement> last;
};

TEST(DescParser, DefinesAndConversions)
{
    ValueParser p;
    p.Define("WORD", "'abc'");
    p.Define("LIST", "(1 2)");
    p.Define("NUM", "12");

    ListDataElement resolved;
    EXPECT_TRUE(p.ResolveList(static_cast<const ListDataElement&>(p.Param("(word list 'q' -3)")), resolved));
    // A quoted literal loses its quotes when resolved, while the value of a define keeps them: 'q'
    // becomes q, but word becomes 'abc'.
    EXPECT_EQ(RecordingParser::Narrow(DescParserW::ValueToDisplayText(resolved)), "('abc', (1, 2), q, -3)");
    EXPECT_FALSE(p.ResolveList(static_cast<const ListDataElement&>(p.Param("(word Missing)")), resolved));
    EXPECT_EQ(p.messages.back(), "Unable to Dereference \"Missing\"");

    std::u16string text;
    EXPECT_TRUE(p.ValueAsText(p.Param("word"), text));
    EXPECT_EQ(text, u"abc");
    EXPECT_TRUE(p.ValueAsText(p.Param("\"x y\""), text));
    EXPECT_EQ(text, u"x y");
    EXPECT_FALSE(p.ValueAsText(p.Param("list"), text));

    std::vector<int> ints;
    // The hexadecimal 0x1F is read as 31, and a quoted '7' counts as a number.
    EXPECT_TRUE(p.ValueAsIntList(p.Param("(1 -2 0x1F '7')"), ints));
    EXPECT_EQ(ints, (std::vector<int>{1, -2, 31, 7}));
    EXPECT_TRUE(p.ValueAsIntList(p.Param("list"), ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));
    EXPECT_FALSE(p.ValueAsIntList(p.Param("(1.5)"), ints));
    EXPECT_FALSE(p.ValueAsIntList(p.Param("num"), ints));  // a define holding a word is no list
    std::vector<double> reals;
    EXPECT_TRUE(p.ValueAsDoubleList(p.Param("(1 0.5 -2.25)"), reals));
    EXPECT_EQ(reals, (std::vector<double>{1, 0.5, -2.25}));
    EXPECT_FALSE(p.ValueAsDoubleList(p.Param("(1e3)"), reals));

    std::vector<std::u16string> texts;
    EXPECT_FALSE(p.ValueAsTextList(p.Param("((1))"), texts));
    EXPECT_FALSE(p.ValueAsTextList(p.Param("Unknown"), texts));
    EXPECT_EQ(p.messages.back(), "Unable to Dereference \"Unknown\"");
}

}  // namespace
