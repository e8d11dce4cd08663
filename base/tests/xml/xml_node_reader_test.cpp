/*
 * Checks the reader that keeps an XML file as a tree of nodes which can be queried by path,
 * changed and written out again. Several tests load a file and either look nodes up or write a
 * copy and read that back to compare. A parse error ends reading but keeps the part already built.
 * The encoding found on reading is kept and decides how the copy is written. The last test makes
 * the same round trip with nesting far beyond what the parser accepts.
 */
#include "base/xml/xml_node_reader.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_parser.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kovra::corvel::xml;
using platform::testing::TempDir;

std::u16string value_at(const XmlNodeReader& reader, const char* path, const char* attribute)
{
    // Starts with a marker because a missing attribute leaves the value untouched, which tells it
    // from an attribute that is present but empty.
    std::u16string value = u"<missing>";
    get_value(reader, path, attribute, value);
    return value;
}

TEST(XmlNodeReader, WritesTheDocumentLayout)
{
    const TempDir dir;
    XmlNodeReader reader;
    const NodePtr root = create_node(reader, "root");
    add_child(*root, "a")->add_attribute(Attribute("x", u"1"));
    add_child(*root, "b")->set_value(u"hi");
    ASSERT_TRUE(reader.write_document((dir / "out.xml").string()));
    // Each attribute takes a line of its own, one level deeper than its element; a node without
    // children or text closes itself, and no line break follows the root's end tag.
    EXPECT_EQ(TempDir::read(dir / "out.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n"
              "<root>\r\n  <a\r\n    x=\"1\"\r\n  />\r\n  <b>\r\n    hi\r\n  </b>\r\n</root>");
}

TEST(XmlNodeReader, AwkwardValuesSurviveWriteAndRead)
{
    const std::u16string awkward[] = {
        u"say \"hi\" & <bye> 'now'", u"line\nbreak", u"&amp; stays literal", u"a & b;c", u"x=\"1\"/>",
    };
    const TempDir dir;
    XmlNodeReader written;
    const NodePtr list = create_node(written, "root/list");
    for (std::size_t i = 0; i < std::size(awkward); ++i)
        add_child(*list, "v" + std::to_string(i))->add_attribute(Attribute("text", awkward[i]));
    list->set_value(u"a value & <more>");
    // These folders do not exist yet, so writing has to create them.
    const std::string path = (dir / "deep/folder/doc.xml").string();
    ASSERT_TRUE(written.write_document(path));

    const XmlNodeReader read(path);
    EXPECT_EQ(read.encoding(), 0);
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(value_at(read, ("root/list/v" + std::to_string(i)).c_str(), "text"), awkward[i]);
    }
    // The writer puts line breaks and indents around node text, so equality here also shows that
    // reading strips them.
    EXPECT_EQ(find_node(read, "root/list")->value(), u"a value & <more>");
}

TEST(XmlNodeReader, KeepsTheEncodingItWasReadIn)
{
    const TempDir dir;
    // Encoding 1 goes with the UTF-8 mark at the start; the other two report 0, so the UTF-16 file
    // is written back as windows-1251. Its text contains zero bytes, hence the explicit length of
    // 10: two for the mark and two for each of four characters.
    const struct { const char* name; std::string bytes; int encoding; const char* head; } cases[] = {
        {"utf8", "\xEF\xBB\xBF<a v=\"\xE4\xB8\xAD\"/>", 1, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {"8-bit", "<a v=\"\xC6\xF3\xEA\"/>", 0, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"},
        {"utf16", std::string("\xFF\xFE<\0a\0/\0>\0", 10), 0, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlNodeReader reader(dir.write(std::string(c.name) + ".xml", c.bytes).string());
        ASSERT_EQ(reader.nodes().size(), 1u);
        EXPECT_EQ(reader.encoding(), c.encoding);
        const std::string copy = (dir / (std::string(c.name) + "-copy.xml")).string();
        ASSERT_TRUE(reader.write_document(copy));
        const std::string text = TempDir::read(copy);
        EXPECT_EQ(text.substr(0, std::string(c.head).size()), c.head);
        const XmlNodeReader again(copy);
        EXPECT_EQ(value_at(again, "a", "v"), value_at(reader, "a", "v"));
    }
    // An 8-bit file's bytes come back unchanged (they are not Unicode until a caller converts).
    EXPECT_NE(TempDir::read(dir / "8-bit-copy.xml").find("v=\"\xC6\xF3\xEA\""), std::string::npos);
}

TEST(XmlNodeReader, ReadsTextRunsSortsAttributesAndStopsAtErrors)
{
    const TempDir dir;
    XmlNodeReader reader(dir.write("t.xml", "<?xml version=\"1.0\"?><r><a z=\"2\" b=\"1\">x<b/>y</a><c/></r>").string());
    const NodePtr a = find_node(reader, "r\\a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->value(), u"y");  // each text run replaces the one before
    ASSERT_EQ(a->attributes().size(), 2u);
    // Attributes are ordered by name, so b comes first although z is written first.
    EXPECT_EQ(a->attributes().begin()->name(), "b");
    EXPECT_TRUE(find_node(reader, "r/c"));

    XmlNodeReader broken;
    // Loading answers true in spite of the mismatched end tag, while a missing file answers false
    // and empties the tree.
    EXPECT_TRUE(broken.load(dir.write("b.xml", "<r><a/><b></c><d/></r>").string()));
    ASSERT_EQ(broken.nodes().size(), 1u);
    EXPECT_TRUE(find_node(broken, "r/a"));
    EXPECT_TRUE(find_node(broken, "r/b"));
    EXPECT_FALSE(find_node(broken, "r/d"));  // nothing after the error

    EXPECT_FALSE(broken.load((dir / "missing.xml").string()));
    EXPECT_TRUE(broken.nodes().empty());
    EXPECT_FALSE(broken.load(""));
}

TEST(XmlNodeReader, PathQueries)
{
    XmlNodeReader reader;
    EXPECT_FALSE(create_node(reader, ""));
    EXPECT_FALSE(create_node(reader, "//"));
    const NodePtr c = create_node(reader, "/a//b/c");  // empty steps are skipped when creating
    ASSERT_TRUE(c);
    EXPECT_EQ(create_node(reader, "a/b/c"), c);
    EXPECT_EQ(find_node(reader, "a/b/c"), c);
    EXPECT_EQ(find_node(reader, "a\\b\\c"), c);
    EXPECT_FALSE(find_node(reader, ""));
    EXPECT_FALSE(find_node(reader, "/a/b/c"));  // ... but not when finding
    EXPECT_FALSE(find_node(reader, "a//b/c"));

    find_or_create(reader, "a/b/c", "k", u"first");
    // The attribute exists by now, so its value first is kept.
    find_or_create(reader, "a/b/c", "k", u"second");
    EXPECT_EQ(value_at(reader, "a/b/c", "k"), u"first");
    find_or_create(reader, "a/x", "k", u"new");
    EXPECT_EQ(value_at(reader, "a/x", "k"), u"new");
    EXPECT_EQ(value_at(reader, "a/x", "none"), u"<missing>");

    // Leading blanks are skipped and reading stops at x; text that does not start with a number
    // gives 0.
    EXPECT_EQ(Attribute("n", u"  -42xyz").int_value(), -42);
    EXPECT_EQ(Attribute("n", u"abc").int_value(), 0);
    EXPECT_EQ(split_steps("a/"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(split_steps("/a"), (std::vector<std::string>{"", "a"}));
}

// Levels of a chain of first children below the node, counted without recursion.
int chain_depth(const Node& top)
{
    // The given node is level one, so a node without children answers 1.
    int depth = 1;
    for (const Node* node = &top; !node->children().empty(); node = node->children().front().get())
        ++depth;
    return depth;
}

// Reading stops at the parser's nesting limit and says so naming the file; what was read is
// written back whole; a tree built deeper is destroyed without a call per level and is not
// written, since it would not read back.
TEST(XmlNodeReader, DeepNestingDoesNotExhaustTheStack)
{
    const TempDir dir;
    for (const int depth : {20000, 200000}) {
        SCOPED_TRACE(depth);
        std::string deep;
        for (int i = 0; i < depth; ++i)
            deep += "<a>";
        const std::string path = dir.write("deep.xml", deep).string();
        kovra::testing::LogCapture log;
        XmlNodeReader reader(path);
        ASSERT_EQ(reader.nodes().size(), 1u);
        // Both depths are cut to the same limit. A tree of just that depth is written and reads
        // back in full, so the limit itself still counts as readable.
        EXPECT_EQ(chain_depth(*reader.nodes().front()), Tulo::XMLParser::kMaxDepth);
        EXPECT_EQ(log.count("\"" + path + "\" line 1: Elements Nested Too Deep"), 1);

        const std::string copy = (dir / "copy.xml").string();
        ASSERT_TRUE(reader.write_document(copy));
        const XmlNodeReader again(copy);
        ASSERT_EQ(again.nodes().size(), 1u);
        EXPECT_EQ(chain_depth(*again.nodes().front()), Tulo::XMLParser::kMaxDepth);

        XmlNodeReader built;
        std::string steps;
        for (int i = 0; i < depth; ++i)
            steps += "a/";
        // Each step ends in a slash, which leaves an empty last step; creation skips it, so the
        // depth comes out exact.
        ASSERT_TRUE(create_node(built, steps));
        EXPECT_EQ(chain_depth(*built.nodes().front()), depth);
        EXPECT_FALSE(built.write_document((dir / "built.xml").string()));
    }
}

}  // namespace
