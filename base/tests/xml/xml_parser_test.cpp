/*
 * Checks what Tulo::XMLParser returns for small documents, including its lenient grammar, its
 * error texts and its line counting. Most input goes into an in-memory pak under a plain file
 * name; one test reads from disk instead. Two table tests flatten a whole parse into one string
 * through dump, so a row is just input and expected text. The others call NextElement themselves,
 * because they look at sections, attribute order, line numbers or nesting depth, which dump does
 * not show. In all of them a false NextElement means either a clean end or a failure, and IsFailed
 * or the error text tells which.
 */
#include "base/xml/xml_parser.h"

#include "base/tests/memory_pak.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using platform::utf16_to_utf8;

// Every record of the input as a line: "S name k=v ...", "E name", "T text", "P target|text";
// then "!" + the error text when the parser failed.
std::string dump(const std::string& bytes, Tulo::XMLEncoding* encoding = nullptr)
{
    // Declared before the parser, so it is destroyed after it and the file stays available for the
    // whole parse.
    kovra::testing::MemoryPak pak;
    EXPECT_TRUE(pak.registered());
    pak.add("in.xml", bytes);
    Tulo::XMLParser parser;
    EXPECT_TRUE(parser.OpenFile("in.xml"));
    // Read straight after opening: the encoding has to be known before the first element is asked
    // for.
    if (encoding)
        *encoding = parser.Encoding();
    std::string out;
    Tulo::XMLElement e;
    while (parser.NextElement(e)) {
        // The break goes before each record except the first, so the expected texts carry no
        // trailing line feed.
        if (!out.empty())
            out += '\n';
        switch (e.type) {
        case Tulo::XMLElement::StartTag:
            out += "S " + utf16_to_utf8(e.value);
            // Walks the attributes by name, not attribute_order, so a repeated name appears once:
            // x=1 x=2 prints as "x=2". An attribute without a value prints as "y=".
            for (const auto& [k, v] : e.attributes)
                out += ' ' + utf16_to_utf8(k) + '=' + utf16_to_utf8(v);
            break;
        case Tulo::XMLElement::EndTag: out += "E " + utf16_to_utf8(e.value); break;
        case Tulo::XMLElement::Text: out += "T " + utf16_to_utf8(e.value); break;
        case Tulo::XMLElement::Instruction:
            out += "P " + utf16_to_utf8(e.value) + '|' + utf16_to_utf8(e.instruction_text);
            break;
        // A record type outside the four known ones prints its number, so it shows up as a
        // mismatch instead of vanishing.
        default: out += "? " + std::to_string(e.type);
        }
    }
    // Records read before the failure stay in the output, so a row fixes both how far the parser
    // got and why it stopped. With no records the "!" comes first, as for "<a x=1".
    if (parser.IsFailed())
        out += (out.empty() ? "!" : "\n!") + utf16_to_utf8(parser.ErrorMessage());
    return out;
}

TEST(XMLParser, QuirksOfTheGrammar)
{
    // Rows fix the outcome for malformed input as well as for valid XML. In "a & b;c" the
    // reference runs from the ampersand to the next semicolon; " b" is no known name, so all of it
    // becomes one "&" and "a &c" is left. "fish & chips" has no semicolon and stays whole. The
    // blank from "&nbsp;" survives at the start of a text, where typed blanks are dropped. Without
    // a mark each byte becomes one character: \xE9 turns into U+00E9, which dump prints as C3 A9.
    const struct { const char* name; std::string input; const char* expect; } cases[] = {
        {"empty file", "", ""},
        {"only blanks", "  \r\n\t ", ""},
        {"empty element", "<a/>", "S a\nE a"},
        {"empty element with attribute", "<a x=1/>", "S a x=1\nE a"},
        {"blank before the slash", "<a x=\"1\" />", "S a x=1\nE a"},
        {"blank before the slash, no attribute", "<a />", "S a\nE a"},
        {"unquoted and value-less attributes", "<a x = 1 y></a>", "S a x=1 y=\nE a"},
        {"empty quoted value", "<a x=\"\" y=2></a>", "S a x= y=2\nE a"},
        {"later duplicate wins", "<a x=1 x=2/>", "S a x=2\nE a"},
        {"quoted value keeps blanks and signs", "<a v=\"1 > <2 = 3\"/>", "S a v=1 > <2 = 3\nE a"},
        {"slash ending a quoted value empties the tag", "<a x=\"1/\">", "S a x=1\nE a"},
        {"white space collapses in text", "<a>   two \r\n\t words   </a>", "S a\nT two words\nE a"},
        {"quotes stay in text", "<a>say \"a  b\"</a>", "S a\nT say \"a  b\"\nE a"},
        {"entities", "<a v=\"&lt;&gt;&amp;&quot;&apos;\">&nbsp;x&cr;y</a>",
         "S a v=<>&\"'\nT  x\ny\nE a"},
        {"unknown entity is a lone ampersand", "<a v=\"[&foo;]\"/>", "S a v=[&]\nE a"},
        {"ampersand without semicolon stays", "<a>fish & chips</a>", "S a\nT fish & chips\nE a"},
        {"ampersand before a later semicolon", "<a>a & b;c</a>", "S a\nT a &c\nE a"},
        {"numeric references are not known", "<a>&#65;</a>", "S a\nT &\nE a"},
        {"comment skipped", "<a><!-- note <b> --></a>", "S a\nE a"},
        {"comment without blank is a tag", "<a><!--x--></a>", "S a\nS !--x--\n!End 'a' Doesn't Match Start '!--x--'"},
        {"instruction", "<?xml version=\"1.0\"?><a/>", "P xml| version=\"1.0\"\nS a\nE a"},
        {"nested sections", "<r><a><b/></a></r>", "S r\nS a\nS b\nE b\nE a\nE r"},
        {"text after the root", "<a></a>tail", "S a\nE a\n!Unexpected End of File"},
        {"unclosed tag at the end", "<a x=1", "!Unexpected End of File"},
        {"greater-than in text", "<a>x>y</a>", "S a\n!Unexpected '>'"},
        {"less-than in a tag", "<a<b>", "!Unexpected '<'"},
        {"end without start", "</a>", "!Unexpected End"},
        {"mismatched end", "<a></b>", "S a\n!End 'b' Doesn't Match Start 'a'"},
        {"control character", "<a>\x01</a>", "S a\n!Illegal Character"},
        {"open element at the end is a clean end", "<a>", "S a"},
        {"8-bit bytes widen one by one", "<a>\xC0\xE9</a>", "S a\nT \xC3\x80\xC3\xA9\nE a"},
        {"UTF-8 without mark is read byte by byte", "<a>\xC3\xA9</a>", "S a\nT \xC3\x83\xC2\xA9\nE a"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message. The check below does not stop the test, so the
        // remaining rows still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dump(c.input), c.expect);
    }
}

TEST(XMLParser, EncodingsByMark)
{
    // Builds a marked UTF-16 file unit by unit, without checking surrogates, so a broken pair can
    // be written too. U+0416 becomes 04 16 in big-endian order and 16 04 in little-endian.
    const auto utf16 = [](std::u16string_view text, bool big_endian) {
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t u : text) {
            // ASCII characters have a zero high byte, so the result contains zero bytes;
            // std::string keeps them because its length is stored apart from its content.
            const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            bytes += big_endian ? hi : lo;
            bytes += big_endian ? lo : hi;
        }
        return bytes;
    };
    const struct { const char* name; std::string input; const char* expect; Tulo::XMLEncoding encoding; } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF<a v=\"\xD0\x96\">\xC3\xA9</a>", "S a v=\xD0\x96\nT \xC3\xA9\nE a",
         Tulo::XMLEncoding::Utf8},
        {"UTF-8 beyond 16 bits", "\xEF\xBB\xBF<a>\xF0\x9F\x98\x80</a>", "S a\nT \xF0\x9F\x98\x80\nE a",
         Tulo::XMLEncoding::Utf8},
        {"UTF-8 illegal byte inside text", "\xEF\xBB\xBF<a>x\x80</a>", "S a\n!Unexpected End of File",
         Tulo::XMLEncoding::Utf8},
        {"UTF-8 overlong form", "\xEF\xBB\xBF<a>\xC0\xAF</a>", "S a\n!Illegal Character", Tulo::XMLEncoding::Utf8},
        {"UTF-8 encoded surrogate", "\xEF\xBB\xBF<a>\xED\xA0\x80</a>", "S a\n!Illegal Character",
         Tulo::XMLEncoding::Utf8},
        {"UTF-8 cut short", "\xEF\xBB\xBF<a>\xE2\x82", "S a\n!Illegal Character", Tulo::XMLEncoding::Utf8},
        {"UTF-16 little-endian", utf16(u"<a>\u0416\u00E9</a>", false), "S a\nT \xD0\x96\xC3\xA9\nE a",
         Tulo::XMLEncoding::Utf16},
        {"UTF-16 big-endian", utf16(u"<a>\u0416\u00E9</a>", true), "S a\nT \xD0\x96\xC3\xA9\nE a",
         Tulo::XMLEncoding::Utf16},
        {"UTF-16 surrogate pair", utf16(u"<a>\xD83D\xDE00</a>", false), "S a\nT \xF0\x9F\x98\x80\nE a",
         Tulo::XMLEncoding::Utf16},
        {"UTF-16 broken pair ends the input", utf16(u"<a>x\xD800y</a>", false), "S a\n!Unexpected End of File",
         Tulo::XMLEncoding::Utf16},
        {"UTF-16 odd byte at the end", utf16(u"<a/>", false) + "x", "S a\nE a", Tulo::XMLEncoding::Utf16},
        {"two bytes only", "<a", "!Unexpected End of File", Tulo::XMLEncoding::EightBit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tulo::XMLEncoding encoding{};
        // Has to come before the encoding check, since dump is what fills the variable.
        EXPECT_EQ(dump(c.input, &encoding), c.expect);
        EXPECT_EQ(encoding, c.encoding);
    }
}

TEST(XMLParser, SectionsLinesAndAttributeOrder)
{
    kovra::testing::MemoryPak pak;
    // Five lines, with the wrong end tag alone on the last one while "r" is still open.
    pak.add("f.xml", "<r>\n<a z=1 y=2 z=3>\n<b/>\n</a>\n</x>");
    Tulo::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile("f.xml"));
    EXPECT_EQ(parser.CurrentLine(), 1);
    EXPECT_EQ(parser.SourceName(), "f.xml");
    // The section of a start tag is the path of its open parents, without the tag itself; that of
    // an end tag still includes the element being closed. So "b" starts in "r/a" and ends in
    // "r/a/b".
    const struct { int type; const char16_t* section; const char16_t* value; } expected[] = {
        {Tulo::XMLElement::StartTag, u"", u"r"},     {Tulo::XMLElement::StartTag, u"r", u"a"},
        {Tulo::XMLElement::StartTag, u"r/a", u"b"},  {Tulo::XMLElement::EndTag, u"r/a/b", u"b"},
        {Tulo::XMLElement::EndTag, u"r/a", u"a"},
    };
    Tulo::XMLElement e;
    for (const auto& x : expected) {
        // Stops the test on a missing record, since e would not hold the record the row describes.
        ASSERT_TRUE(parser.NextElement(e));
        EXPECT_EQ(e.type, x.type);
        EXPECT_EQ(e.section, x.section);
        EXPECT_EQ(e.value, x.value);
        if (e.value == u"a" && e.type == Tulo::XMLElement::StartTag) {
            // The order list keeps each occurrence, so "z" stands in it twice, while the lookup by
            // name holds only the last value, 3.
            EXPECT_EQ(e.attribute_order, (std::vector<std::u16string>{u"z", u"y", u"z"}));
            EXPECT_EQ(e.attributes.at(u"z"), u"3");
        }
    }
    // The mismatched end tag yields no record, only the failure.
    EXPECT_FALSE(parser.NextElement(e));
    EXPECT_TRUE(parser.IsFailed());
    EXPECT_EQ(parser.ErrorMessage(), u"End 'x' Doesn't Match Start 'r'");
    // Four line feeds come before the bad tag, so the count stands at its line, 5.
    EXPECT_EQ(parser.CurrentLine(), 5);
}

TEST(XMLParser, OpensLooseFilesAndReportsMissingOnes)
{
    const platform::testing::TempDir dir;
    const std::string path = dir.write("sub/loose.xml", "<a/>").string();
    Tulo::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Tulo::XMLElement e;
    // Only the start tag is taken, so the end tag of "<a/>" is still to come when the same parser
    // is asked to open another file.
    EXPECT_TRUE(parser.NextElement(e));

    const std::string missing = (dir / "missing.xml").string();
    EXPECT_FALSE(parser.OpenFile(missing));
    EXPECT_TRUE(parser.IsFailed());
    // A failed open also drops the state of the earlier file: the line goes back to 0, and the
    // pending end tag must not come out of NextElement below.
    EXPECT_EQ(parser.CurrentLine(), 0);
    EXPECT_EQ(parser.ErrorMessage(), u"Unable to open file " + platform::ansi_to_utf16(missing));
    EXPECT_FALSE(parser.NextElement(e));
}

TEST(XMLParser, ReadsLargeFilesAcrossBufferBoundaries)
{
    // Multi-byte characters and the end tags an empty tag puts back fall on every boundary of
    // the file's chunks and of the decoded blocks somewhere in 20,000 items.
    const struct { const char* name; const char* mark; const char* word; const char16_t* decoded; } cases[] = {
        {"8-bit", "", "text", u"text"},
        {"UTF-8", "\xEF\xBB\xBF", "\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82", u"\u0442\u0435\u043A\u0441\u0442"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark, if there is one, has to be the very first bytes of the file.
        std::string big = std::string(c.mark) + "<r>";
        for (int i = 0; i < 20000; ++i)
            big += "<item n=\"" + std::to_string(i) + "\">" + c.word + " " + std::to_string(i) + "<e v=\"" + std::to_string(i)
                + "\"/></item>\r\n";
        big += "</r>";
        kovra::testing::MemoryPak pak;
        pak.add("big.xml", big);
        Tulo::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile("big.xml"));
        Tulo::XMLElement e;
        int items = 0;
        int texts = 0;
        int empty_ends = 0;
        while (parser.NextElement(e)) {
            if (e.type == Tulo::XMLElement::StartTag && e.value == u"item") {
                // The expected number comes from a running counter, so a lost, repeated or swapped
                // item shows at once. A missing attribute reads as an empty text here and fails
                // the comparison.
                EXPECT_EQ(e.attributes[u"n"], platform::ansi_to_utf16(std::to_string(items++)));
            }
            if (e.type == Tulo::XMLElement::Text) {
                EXPECT_EQ(e.value, c.decoded + (u" " + platform::ansi_to_utf16(std::to_string(texts++))));
            }
            // Counts just the ends made for "<e .../>", which have no end tag of their own in the
            // file.
            if (e.type == Tulo::XMLElement::EndTag && e.value == u"e")
                ++empty_ends;
        }
        // The loop also stops on a failure, so this is checked apart from the totals.
        EXPECT_FALSE(parser.IsFailed());
        EXPECT_EQ(items, 20000);
        // Equal to the number of items, so the line ends between items must not come out as text
        // records.
        EXPECT_EQ(texts, 20000);
        EXPECT_EQ(empty_ends, 20000);
        // 20,000 line ends plus the first line: "\r\n" counts as one line, not two.
        EXPECT_EQ(parser.CurrentLine(), 20001);
    }
}

TEST(XMLParser, NestingBeyondTheLimitFails)
{
    const auto nested = [](int depth, const std::string& innermost) {
        std::string xml;
        for (int i = 1; i < depth; ++i)
            xml += "<a>\n";
        return xml + innermost;
    };
    const int limit = Tulo::XMLParser::kMaxDepth;
    // The depth column is the deepest start tag still delivered. In the last row the quotes let a
    // slash into the name, so the tag adds two steps to a path of limit - 1 and is refused,
    // leaving limit - 1 as the deepest.
    const struct { const char* name; std::string input; int depth; const char* error; } cases[] = {
        {"at the limit", nested(limit, "<b/>"), limit, ""},
        {"one deeper", nested(limit + 1, "<b>"), limit, "Elements Nested Too Deep"},
        {"one deeper, empty tag", nested(limit + 1, "<b x=1/>"), limit, "Elements Nested Too Deep"},
        {"a slash in a name counts as a step", nested(limit, "<\"b/c\">"), limit - 1, "Elements Nested Too Deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kovra::testing::MemoryPak pak;
        pak.add("deep.xml", c.input);
        Tulo::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile("deep.xml"));
        Tulo::XMLElement e;
        int deepest = 0;
        // A start tag's section lists its parents only, so a tag at depth d has d - 2 slashes
        // there: "a/a" has one and means depth 3. The root's empty section gives 2 instead of 1,
        // which the maximum hides in inputs this deep.
        while (parser.NextElement(e))
            if (e.type == Tulo::XMLElement::StartTag)
                deepest = std::max(deepest, static_cast<int>(std::count(e.section.begin(), e.section.end(), u'/')) + 2);
        // The text is empty when nothing failed, so one comparison covers both outcomes.
        EXPECT_EQ(utf16_to_utf8(parser.ErrorMessage()), c.error);
        EXPECT_EQ(deepest, c.depth);
        if (*c.error) {
            const int last_line = static_cast<int>(std::count(c.input.begin(), c.input.end(), '\n')) + 1;
            EXPECT_EQ(parser.CurrentLine(), last_line);  // where the refused tag is
        }
    }
}

}  // namespace
