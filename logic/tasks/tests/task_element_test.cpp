/*
 * Tests how task elements are read from and written to XML and binary streams. node_of and
 * attributes_of convert between plain attribute lists and XML nodes, and seen reduces an element
 * to its class, type and text, so expected and actual values compare as plain data. Where reports
 * matter, the captured log is compared too. The stream tests check the exact bytes of single
 * records first, then send a list of shared elements through a whole stream by way of
 * ElementsHolder.
 */
#include "logic/tasks/task_element_compound_complete.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/tasks/task_element_xml.h"

#include "base/objects/factory.h"
#include "base/io/mem_buf.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_node.h"
#include "logic/testing/byte_streams.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace kovra::game::logic {
namespace {

using Attributes = std::vector<std::pair<std::string, std::u16string>>;

// Attributes are added in the given order, so a test can place type before or after the other
// attribute.
corvel::xml::Node node_of(const Attributes& attributes)
{
    corvel::xml::Node node("task_element");
    for (const auto& [name, value] : attributes)
        node.add_attribute(corvel::xml::Attribute(name, value));
    return node;
}

// Keeps the node's order, which makes a comparison of the lists sensitive to the order in which
// the attributes were written.
Attributes attributes_of(const corvel::xml::Node& node)
{
    Attributes attributes;
    for (const corvel::xml::Attribute& a : node.attributes())
        attributes.emplace_back(a.name(), a.value());
    return attributes;
}

// What an element holds: its class, its type word and its text.
struct Seen {
    // The defaults stand for no element; the type -2 differs from the 0 and 1 that the two kinds
    // report.
    const char* kind = "none";
    std::int32_t type = -2;
    std::string text;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Accepts null: dynamic_cast of a null pointer gives null, so both branches are passed over and
// the default Seen comes back. A read that yields no element can thus be compared like any other
// result.
Seen seen(const TaskElementBase* element)
{
    if (const auto* by_title = dynamic_cast<const TaskElementObjByTitle*>(element))
        return {"obj_by_title", by_title->type(), by_title->title_key()};
    if (const auto* compound = dynamic_cast<const TaskElementCompoundComplete*>(element))
        return {"compound_complete", compound->type(), compound->presentation_data_id().str()};
    return {};
}

// Only the Russian text is converted, since the log is compared in the ANSI code page; the
// attribute names used here are ASCII and need no conversion.
std::string missing(const char* name)
{
    return platform::utf8_to_ansi("У xml_node нет атрибута ") + name;
}

// Covers three outcomes: a full element, an element with empty text and one report when its own
// attribute is absent, and no element at all. A missing type gives none silently, while an unknown
// or empty type gives two reports.
TEST(TaskElement, FromXml)
{
    const struct {
        const char* what;
        Attributes attributes;
        Seen expected;
        std::vector<std::string> reports;
    } cases[] = {
        {"obj_by_title", {{"type", u"obj_by_title"}, {"title_key", u"objs/candle"}}, {"obj_by_title", 0, "objs/candle"}, {}},
        {"compound_complete",
         {{"presentation_data_id", u"clock_whole"}, {"type", u"compound_complete"}},
         {"compound_complete", 1, "clock_whole"},
         {}},
        {"compound_complete without its id",
         {{"type", u"compound_complete"}},
         {"compound_complete", 1, ""},
         {missing("presentation_data_id")}},
        {"obj_by_title without its key", {{"type", u"obj_by_title"}}, {"obj_by_title", 0, ""}, {missing("title_key")}},
        {"a wide key comes out in the ANSI code page",
         {{"type", u"obj_by_title"}, {"title_key", u"\u0441\u0432\u0435\u0447\u0430"}},
         {"obj_by_title", 0, "\xf1\xe2\xe5\xf7\xe0"},
         {}},
        {"no type", {{"title_key", u"objs/candle"}}, {}, {}},
        {"a type of another case", {{"type", u"Obj_by_title"}, {"title_key", u"k"}}, {},
         {"type != task_element_type_invalid", "task_element"}},
        {"an empty type", {{"type", u""}}, {}, {"type != task_element_type_invalid", "task_element"}},
    };
    for (const auto& c : cases) {
        kovra::testing::LogCapture log;
        const std::shared_ptr<TaskElementBase> element = task_element_from_xml(node_of(c.attributes), Tulo::XMLEncoding::Utf16);
        EXPECT_EQ(seen(element.get()), c.expected) << c.what;
        std::string expected_log;
        // Builds the whole log, one EXPECT line per report, so an extra line or another order
        // fails as well.
        for (const std::string& report : c.reports)
            expected_log += "EXPECT: " + report + "\n";
        EXPECT_EQ(log.text(), expected_log) << c.what;
    }
}

TEST(TaskElement, AnEightBitFilesKeyKeepsItsBytes)
{
    // The parser widens an 8-bit (Windows-1251) file byte by byte: "свеча" arrives as the codes
    // 0xF1 0xE2 0xE5 0xF7 0xE0 and must come back as those bytes, not as '?'.
    const std::shared_ptr<TaskElementBase> element = task_element_from_xml(
        node_of({{"type", u"obj_by_title"}, {"title_key", u"\u00f1\u00e2\u00e5\u00f7\u00e0"}}),
        Tulo::XMLEncoding::EightBit);
    EXPECT_EQ(seen(element.get()), (Seen{"obj_by_title", 0, "\xf1\xe2\xe5\xf7\xe0"}));
}

// Writes each element to a fresh node, checks the attributes and their order, then reads the node
// back. An empty text has to survive without a missing-attribute report.
TEST(TaskElement, XmlRoundTrip)
{
    TaskElementCompoundComplete compound;
    compound.set_presentation_data_id(BasicStrDup<char>("clock_whole"));
    const std::vector<std::pair<std::shared_ptr<TaskElementBase>, Attributes>> cases = {
        {make_task_element_obj_by_title("objs/candle"), {{"title_key", u"objs/candle"}, {"type", u"obj_by_title"}}},
        {std::make_shared<TaskElementCompoundComplete>(compound),
         {{"presentation_data_id", u"clock_whole"}, {"type", u"compound_complete"}}},
        {std::make_shared<TaskElementCompoundComplete>(), {{"presentation_data_id", u""}, {"type", u"compound_complete"}}},
    };
    for (const auto& [element, attributes] : cases) {
        corvel::xml::Node node("task_element");
        element->write_xml(node);
        EXPECT_EQ(attributes_of(node), attributes);
        kovra::testing::LogCapture log;
        EXPECT_EQ(seen(task_element_from_xml(node, Tulo::XMLEncoding::Utf16).get()), seen(element.get()));
        EXPECT_EQ(log.text(), "");
    }
}

// The name groups is not known as a type, so the type stays at the 1 the object already had, and
// reading goes on to the id.
TEST(TaskElement, ReadXmlKeepsTheKindsTypeForAnUnknownName)
{
    kovra::testing::LogCapture log;
    TaskElementCompoundComplete compound;
    compound.read_xml(node_of({{"type", u"groups"}, {"presentation_data_id", u"p"}}), Tulo::XMLEncoding::Utf8);
    EXPECT_EQ(seen(&compound), (Seen{"compound_complete", 1, "p"}));
    EXPECT_EQ(log.count("Not exists string = groups"), 1);
}

// A record is a version byte, the u32 type, a second version byte, then the text as u32 length and
// bytes: for "key" that is 1 + 4 + 1 + 4 + 3 = 13 bytes.
TEST(TaskElement, RecordLayouts)
{
    TaskElementCompoundComplete compound;
    compound.set_presentation_data_id(BasicStrDup<char>("clock"));
    const std::vector<std::pair<std::shared_ptr<TaskElementBase>, std::string>> cases = {
        {make_task_element_obj_by_title("key"), testing::Bytes().u8(0).u32(0).u8(0).u32(3).text("key").str()},
        {std::make_shared<TaskElementCompoundComplete>(compound),
         testing::Bytes().u8(0).u32(1).u8(0).u32(5).text("clock").str()},
        {std::make_shared<TaskElementCompoundComplete>(), testing::Bytes().u8(0).u32(1).u8(0).u32(0).str()},
    };
    for (const auto& [element, bytes] : cases) {
        testing::BytesOut out;
        element->save(out.stream());
        EXPECT_EQ(out.bytes(), bytes);
    }
    // Reading skips both versions and takes the type word from the stream.
    testing::BytesIn in(testing::Bytes().u8(7).u32(0).u8(9).u32(2).text("ab").str());
    // Starting from another text shows that load replaces it; the versions 7 and 9 in the stream
    // differ from the 0 that save writes.
    TaskElementObjByTitle read("old");
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(seen(&read), (Seen{"obj_by_title", 0, "ab"}));
}

// A list of shared elements inside an object's record, as the titles list keeps them.
struct ElementsHolder : io::Object {
    std::vector<std::shared_ptr<TaskElementBase>> elements;
    void save(io::OStream& out) const override
    {
        io::write_container(out, elements, [](io::OStream& o, const auto& e) { io::write_shared(o, e); });
    }
    void load(io::IStream& in) override
    {
        io::read_container(in, elements, [](io::IStream& i) {
            std::shared_ptr<TaskElementBase> e;
            io::read_shared(i, e);
            return e;
        });
    }
};
// Registers the holder under its class name, so that the stream can create one when reading.
const Factory<ElementsHolder, 3> holder_factory("class kovra::game::logic::test::ElementsHolder");

TEST(TaskElement, StreamRoundTripKeepsKindsAndSharing)
{
    ElementsHolder holder;
    auto compound = std::make_shared<TaskElementCompoundComplete>();
    compound->set_presentation_data_id(BasicStrDup<char>("clock_whole"));
    // compound appears at 1 and at 3, which gives the sharing check at the end its shared element.
    holder.elements = {make_task_element_obj_by_title("a"), compound, make_task_element_obj_by_title(""), compound};

    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(&holder);
    ASSERT_TRUE(out);

    io::IStream in(&buffer);
    // The same buffer was just written, so reading has to start from its beginning, with the
    // header before the object.
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    const std::unique_ptr<ElementsHolder> read(in.read_object<ElementsHolder>());
    ASSERT_TRUE(in);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->elements.size(), holder.elements.size());
    for (std::size_t i = 0; i < holder.elements.size(); ++i)
        EXPECT_EQ(seen(read->elements[i].get()), seen(holder.elements[i].get())) << i;
    // Compares the pointers, not the contents: two separate copies of the compound would look
    // equal through seen and fail only here.
    EXPECT_EQ(read->elements[1], read->elements[3]);
    EXPECT_EQ(seen(task_elements_from_titles({"x", "y"})[1].get()), (Seen{"obj_by_title", 0, "y"}));
}

}  // namespace
}  // namespace kovra::game::logic
