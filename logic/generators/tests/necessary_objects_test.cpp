/*
 * Checks what the abstract generator base does by itself, through a subclass that adds nothing:
 * reading and writing its number and output group in XML, passing through a stream, and ignoring
 * score groups. The XML tests address the element by a path whose last part names the node that
 * holds the attributes. Recognisable values are set beforehand, so an unwanted change or a lost
 * value shows.
 */
#include "logic/generators/necessary_objects.h"

#include "base/objects/factory.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_node.h"
#include "logic/objects/place.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/testing/necessary_objects_testing.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

// The base alone: a generator that adds nothing of its own.
class PlainGenerator final : public NecessaryObjects {
public:
    bool check_marking(const ObjContext&, const Places&) const override { return true; }
    GenerationResult generate_objs(const ObjContext&, Places, float, float) const override { return {}; }
    bool check_objs_data(const ObjsDataManager&) const override { return true; }
};
// Registers the class by name, so that the stream test can create it again when reading. The
// string has the form MSVC gives a class in an unnamed namespace; renaming or moving the class
// means changing it as well.
const Factory<PlainGenerator, 3> plain_factory("class kovra::game::logic::`anonymous-namespace'::PlainGenerator");

TEST(NecessaryObjects, ReadsNumAndOutputGroupOnlyWhenBothAreThere)
{
    // The generator starts with 9 and 8, so those numbers mean that loading changed nothing. With
    // one attribute missing, the one present is ignored too. Numbers are read as atoi does: a
    // leading blank and a sign are accepted, and text without digits gives 0.
    const struct {
        const char* element;
        std::int32_t num;
        std::int32_t output_group;
        const char* reported;
    } cases[] = {
        {R"(<necessary_objects num="4" output_group="2"/>)", 4, 2, nullptr},
        {R"(<necessary_objects num=" -3" output_group="+5"/>)", -3, 5, nullptr},
        {R"(<necessary_objects num="7abc" output_group="abc"/>)", 7, 0, nullptr},  // leading digits only
        {R"(<necessary_objects num="4"/>)", 9, 8, "num && output_group"},
        {R"(<necessary_objects output_group="4"/>)", 9, 8, "num && output_group"},
        {R"(<other num="4" output_group="2"/>)", 9, 8, "node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto xml = testing::xml_tree(std::string("<root><level><play_params>") + c.element +
                                           "</play_params></level></root>");
        PlainGenerator generator;
        generator.set_num(9);
        generator.set_output_group(8);
        kovra::testing::LogCapture log;
        generator.load_xml(xml, "root/level/play_params/necessary_objects");
        EXPECT_EQ(generator.num(), c.num);
        EXPECT_EQ(generator.output_group(), c.output_group);
        // Counting all reports rules out extra ones; the next check ties the single report to its
        // condition.
        EXPECT_EQ(log.count("EXPECT: "), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(log.expectations(c.reported), 1);
        }
    }
}

TEST(NecessaryObjects, WritesItsAttributesOverOldValuesAndReadsThemBack)
{
    // The base does not write obj0, so saving must leave it as it is.
    auto xml = testing::xml_tree(R"(<root><level><play_params>)"
                                 R"(<necessary_objects num="1" output_group="1" obj0="kept"/>)"
                                 R"(</play_params></level></root>)");
    PlainGenerator written;
    written.set_num(12);
    written.set_output_group(-2);
    written.save_xml(xml, "root/level/play_params/necessary_objects");
    written.save_xml(xml, "root/level/play_params1/necessary_objects");  // created

    for (const char* path : {"root/level/play_params/necessary_objects", "root/level/play_params1/necessary_objects"}) {
        SCOPED_TRACE(path);
        PlainGenerator read;
        read.load_xml(xml, path);
        EXPECT_EQ(read.num(), 12);
        EXPECT_EQ(read.output_group(), -2);
    }
    const auto node = corvel::xml::find_node(xml, "root/level/play_params/necessary_objects");
    ASSERT_NE(node->find_attribute("obj0"), nullptr);
    EXPECT_EQ(node->find_attribute("obj0")->value(), u"kept");
}

TEST(NecessaryObjects, StreamFormKeepsTheFieldsAndOneSharedGenerator)
{
    auto generator = std::make_shared<PlainGenerator>();
    generator->set_num(6);
    generator->set_output_group(3);
    // The same pointer twice: after the round trip both entries must again be one object, not two
    // equal copies.
    const std::vector<std::shared_ptr<NecessaryObjects>> written{generator, generator};
    const auto read = testing::shared_round_trip(written);
    ASSERT_NE(read[0], nullptr);
    EXPECT_EQ(read[0], read[1]);
    // The derived type must come back, not just the base fields.
    EXPECT_NE(dynamic_cast<PlainGenerator*>(read[0].get()), nullptr);
    EXPECT_EQ(read[0]->num(), 6);
    EXPECT_EQ(read[0]->output_group(), 3);
}

TEST(NecessaryObjects, BaseLeavesScoreGroupsAlone)
{
    const auto xml = testing::xml_tree(R"(<root><level><play_params><necessary_objects>)"
                                       R"(<obj title_key="t" score_group="3"/>)"
                                       R"(</necessary_objects></play_params></level></root>)");
    NecessaryObjects::MarkingPlaces places(1);
    places.front().set_obj_name(BasicStrDup<char>("chest"));
    // The copy is taken after the name is set, so a change to the place would show in the
    // comparison, although the XML offers a score group.
    const NecessaryObjects::MarkingPlaces before = places;
    PlainGenerator().load_score_groups(ObjsDataManager(), xml, "root/level/play_params/necessary_objects", places);
    EXPECT_EQ(places, before);
}

}  // namespace
}  // namespace kovra::game::logic
