/*
 * Checks the reader that flattens an XML file into a map from path keys to attribute values. The
 * tests write small or generated files, load them and compare the keys or read values back through
 * the typed accessors. Elements whose name ends in a dot are list entries and can get a number in
 * their key. A load that fails leaves the reader empty and not loaded.
 */
#include "base/xml/xml_attributes_reader.h"

#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kovra::corvel::XmlAttributesReader;
using platform::testing::TempDir;

// Entries come out in key order, not document order, so the expected lists are sorted; a dot sorts
// before a slash, which puts g.00002 ahead of a plain g.
std::vector<std::string> entries(const XmlAttributesReader& reader)
{
    std::vector<std::string> out;
    for (auto it = reader.begin(); it != reader.end(); ++it)
        out.push_back(it->first + "=" + it->second.str());
    return out;
}

TEST(XmlAttributesReader, Keys)
{
    const TempDir dir;
    // The root's name appears only in the keys of its own attributes; paths below it start at its
    // children. A dotted element takes a number only if it has attributes. Without them both item.
    // entries share the path item./pos, and the second x replaces the first.
    const struct { const char* name; const char* xml; std::vector<std::string> expect; } cases[] = {
        {"list entries are numbered",
         "<level size=\"2\"><obj. name=\"a\"/><obj. name=\"b\"><pos x=\"1\"/></obj.></level>",
         {"level/@size=2", "obj.00001/@name=a", "obj.00002/@name=b", "obj.00002/pos/@x=1"}},
        {"entries without attributes are not counted",
         "<r><item.><pos x=\"1\"/></item.><item.><pos x=\"2\"/></item.></r>", {"item./pos/@x=2"}},
        {"numbering restarts per parent",
         "<r><g.><e. v=\"1\"/><e. v=\"2\"/></g.><g. k=\"1\"><e. v=\"3\"/></g.></r>",
         {"g./e.00001/@v=1", "g./e.00002/@v=2", "g.00001/@k=1", "g.00001/e.00001/@v=3"}},
        {"same path without mark overwrites", "<r><a x=\"1\" y=\"1\"/><a x=\"2\"/></r>", {"a/@x=2", "a/@y=1"}},
        {"deeper paths and entities", "<c type=\"graph\"><c><chapter0 bg=\"a &amp; b\"/></c></c>",
         {"c/@type=graph", "c/chapter0/@bg=a & b"}},
        {"closing a namesake without the mark keeps the list's count",
         "<r><g. k=\"1\"/><g x=\"1\"/><g. k=\"2\"/></r>", {"g.00001/@k=1", "g.00002/@k=2", "g/@x=1"}},
        {"a name with a slash opens two steps", "<r><\"g./e.\" v=\"1\"><f. w=\"2\"/></e.><e. v=\"3\"/></g.></r>",
         {"g./e.00001/@v=1", "g./e.00001/f.00001/@w=2", "g./e.00002/@v=3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlAttributesReader reader(dir.write("f.xml", c.xml).string());
        EXPECT_TRUE(reader.loaded());
        EXPECT_EQ(entries(reader), c.expect);
    }
}

// A file that does not parse loads nothing and says why, naming the file and the line; deep
// nesting stops at the parser's limit without taking time or stack in proportion to it.
TEST(XmlAttributesReader, DamagedFilesFailTheLoad)
{
    // Only opening tags are written, so these files also end too early; the expected message shows
    // that the depth limit is met first.
    const auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<e. v=\"1\">";
        return xml;
    };
    const struct { const char* name; std::string xml; const char* error; } cases[] = {
        {"mismatched end", "<r><a x=\"1\"/>\n<b></c><d y=\"2\"/></r>", "line 2: End 'c' Doesn't Match Start 'b'"},
        {"cut inside a tag", "<r><a x=\"1\"/><b y=", "line 1: Unexpected End of File"},
        {"20,000 levels", nested(20000), "line 1: Elements Nested Too Deep"},
        {"200,000 levels", nested(200000), "line 1: Elements Nested Too Deep"},
    };
    const TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("damaged.xml", c.xml).string();
        kovra::testing::LogCapture log;
        XmlAttributesReader reader;
        // An entry made beforehand shows that a failed load empties the reader as well.
        reader["old/@key"] = "stays not";
        EXPECT_FALSE(reader.load(path));
        EXPECT_FALSE(reader.loaded());
        EXPECT_EQ(entries(reader), std::vector<std::string>{});
        EXPECT_EQ(log.count("\"" + path + "\" " + c.error + "\n"), 1) << log.text();
    }
}

TEST(XmlAttributesReader, NumbersBeyondFiveDigitsAreWrittenWhole)
{
    std::string xml = "<r>";
    for (int i = 0; i < 100000; ++i)
        xml += "<e. v=\"1\"/>";
    xml += "</r>";
    const TempDir dir;
    const XmlAttributesReader reader(dir.write("many.xml", xml).string());
    // Five digits are a minimum width: 1 is padded to 00001, while 100000 keeps all six digits
    // instead of being cut and clashing with another key.
    EXPECT_TRUE(reader.contains("e.00001/@v"));
    EXPECT_TRUE(reader.contains("e.99999/@v"));
    EXPECT_TRUE(reader.contains("e.100000/@v"));
}

TEST(XmlAttributesReader, Accessors)
{
    const TempDir dir;
    XmlAttributesReader reader;
    EXPECT_FALSE(reader.load((dir / "missing.xml").string()));
    EXPECT_FALSE(reader.loaded());
    ASSERT_TRUE(reader.load(
        dir.write("a.xml", "<level on=\"1\" f=\"2.5\" n=\"-4\" bad=\"x\"><objs count=\"3\" kind=\"box\"/></level>").string()));

    EXPECT_TRUE(reader.exists("level/@on"));
    EXPECT_FALSE(reader.contains("level/@off"));
    EXPECT_EQ(reader.value("objs/@kind"), "box");
    EXPECT_EQ(reader.value("objs/@none"), "");
    EXPECT_EQ(reader.required_value("objs/@none"), "");  // and an EXPECT line in the error log
    EXPECT_EQ(reader.value_or("objs/@none", "dflt"), "dflt");
    EXPECT_EQ(reader.value_or("objs/@kind", "dflt"), "box");
    EXPECT_TRUE(reader.get_bool("level/@on", false));
    EXPECT_TRUE(reader.get_bool("level/@off", true));
    EXPECT_EQ(reader.get_float("level/@f"), 2.5f);
    EXPECT_EQ(reader.get_float("level/@none"), 0.0f);
    EXPECT_EQ(reader.get_int("level/@n"), -4);
    EXPECT_EQ(reader.get_uint("objs/@count"), 3u);
    // Text that is present but not a number throws, unlike a missing key, which gave zero above.
    EXPECT_THROW((void)reader.get_float("level/@bad"), std::domain_error);

    XmlAttributesReader objs;
    // The copies are keyed by bare attribute name, without the path or the @ sign.
    reader.attributes_of("objs", objs);
    EXPECT_EQ(entries(objs), (std::vector<std::string>{"count=3", "kind=box"}));

    reader["new/@key"] = "v";
    EXPECT_EQ(reader.value("new/@key"), "v");
    // Indexing inserts a missing key with an empty value, unlike value(), so the key exists
    // afterwards.
    EXPECT_EQ(reader["absent/@key"].str(), "");
    EXPECT_TRUE(reader.contains("absent/@key"));
}

}  // namespace
