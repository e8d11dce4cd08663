/*
 * Checks that presentation values, shadows and animation keys turn into the expected XML and back.
 * Reading tests run a table of small documents through a reader; round-trip tests write into a
 * WrittenDocument, reread it and compare whole objects. Each test builds its own documents, so
 * none depends on another having run.
 */
#include "logic/objects_data/anim_keys.h"
#include "logic/objects_data/presentation_data_xml.h"
#include "logic/objects_data/shadow_data.h"

#include "base/testing/log_capture.h"
#include "logic/testing/presentation_data_xml_testing.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

using testing::reader_of;
using testing::WrittenDocument;

TEST(PresentationXmlValues, FloatsUseTheDefaultStreamNotation)
{
    // 1234567 becomes 1.23457e+06 because the default notation keeps six significant digits and
    // switches to an exponent for numbers with more digits before the point.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1"}, {0.25f, "0.25"}, {-12.5f, "-12.5"}, {0.0f, "0"}, {1234567.0f, "1.23457e+06"}, {1.0f / 3, "0.333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presentation_xml::float_text(c.value), c.text);
    EXPECT_EQ(presentation_xml::pair_text(math::Point2f{1.5f, 2.0f}), "1.5; 2");
    EXPECT_EQ(presentation_xml::pair_text(math::Point2i{-3, 40}), "-3; 40");
}

TEST(PresentationXmlValues, NodeAtReusesExistingStepsAndSetAttributeReplacesAValue)
{
    corvel::xml::Node root("doc");
    corvel::xml::Node& first = presentation_xml::node_at(root, "a/b");
    presentation_xml::set_attribute(first, "x", "1");
    presentation_xml::set_attribute(first, "y", "2");
    corvel::xml::add_child(first, "child");
    // The second lookup must walk the existing nodes: the equal address shows that no new b was
    // made, the single child of root that no new a was.
    corvel::xml::Node& again = presentation_xml::node_at(root, "a/b");
    EXPECT_EQ(&again, &first);
    presentation_xml::set_attribute(again, "x", "3");
    ASSERT_EQ(root.children().size(), 1u);
    ASSERT_NE(again.find_attribute("x"), nullptr);
    EXPECT_EQ(again.find_attribute("x")->value(), u"3");
    EXPECT_EQ(again.find_attribute("y")->value(), u"2");
    EXPECT_EQ(again.children().size(), 1u);
    // An empty path has no steps, so the start node itself comes back.
    EXPECT_EQ(&presentation_xml::node_at(root, ""), &root);
}

TEST(ShadowData, ReadsFileNameAndJunctionPoint)
{
    const struct {
        const char* xml;
        ShadowData expected;
        int missing_name_reports;
    } cases[] = {
        {R"(<doc><s file_name="sh.png" junction_point="4.5; 6"/></doc>)", {"sh.png", {4.5f, 6.0f}}, 0},
        {R"(<doc><s file_name="sh.png"/></doc>)", {"sh.png", {0, 0}}, 0},
        {R"(<doc><s junction_point="1;2"/></doc>)", {"", {1, 2}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto reader = reader_of(c.xml);
        // Capturing starts once the reader exists, so only reports from read_xml are counted.
        const kovra::testing::LogCapture log;
        ShadowData shadow;
        shadow.read_xml(reader, "s");
        EXPECT_EQ(shadow, c.expected);
        // Reports are matched by the text of the checked expression, so rewording that check
        // breaks this test.
        EXPECT_EQ(log.expectations("xml_reader.exists(name_key)"), c.missing_name_reports);
    }
}

TEST(ShadowData, WrittenShadowReadsBackTheSame)
{
    // Both coordinates fit in six significant digits, so their text loses nothing and exact
    // equality holds.
    const ShadowData shadow{"shadows/barrel.png", {12.25f, -3.0f}};
    WrittenDocument doc;
    shadow.write_xml(*doc.root, "shadows/barrel");
    shadow.write_xml(*doc.root, "shadows/barrel");  // writing again replaces, adds nothing
    ShadowData back;
    back.read_xml(doc.reread(), "shadows/barrel");
    EXPECT_EQ(back, shadow);
    // One shadows node holding one barrel node: the second write found both again.
    ASSERT_EQ(doc.root->children().size(), 1u);
    EXPECT_EQ(doc.root->children()[0]->children().size(), 1u);
}

TEST(AnimationKeys, ReadsKeysInIndexOrderUpToTheFirstIncompleteOne)
{
    // A gap ends the reading: with key_0 and key_2 present only key_0 is kept, and a key lacking
    // its value is a gap too.
    const struct {
        const char* what;
        const char* xml;
        std::vector<AnimationKey> expected;
    } cases[] = {
        {"index order kept, times not sorted",
         R"(<doc><k><key_0 time="2" value="0.5"/><key_1 time="0.5" value="1"/></k></doc>)", {{2, 0.5f}, {0.5f, 1}}},
        {"key 1 missing", R"(<doc><k><key_0 time="1" value="2"/><key_2 time="3" value="4"/></k></doc>)", {{1, 2}}},
        {"key 1 without value",
         R"(<doc><k><key_0 time="1" value="2"/><key_1 time="3"/><key_2 time="5" value="6"/></k></doc>)", {{1, 2}}},
        {"none", R"(<doc><k/></doc>)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationKeys keys;
        keys.keys = {{9, 9}};  // reading replaces what was there
        EXPECT_TRUE(keys.read_xml(reader_of(c.xml), "k"));
        EXPECT_EQ(keys.keys, c.expected);
    }
}

TEST(AnimationKeys, WrittenKeysReadBackInTheSameOrder)
{
    AnimationKeys keys;
    // The times 0, 1.5, 0.75 are out of order, so sorting on either side would fail the
    // comparison.
    keys.keys = {{0, 0}, {1.5f, 0.25f}, {0.75f, -1}};
    WrittenDocument doc;
    keys.write_xml(presentation_xml::node_at(*doc.root, "darkening"));
    AnimationKeys back;
    back.read_xml(doc.reread(), "darkening");
    EXPECT_EQ(back, keys);
}

}  // namespace
}  // namespace kovra::game::logic
