/*
 * Checks how the XML of a compound object becomes a first presentation and a list of steps, which
 * presentation names the object lists and what writing leaves out. read_compound reads a fragment
 * with a callback that notes the ids it finds and with the log captured, so a case can check data,
 * registrations and reports together. The other cases fill the record directly.
 */
#include "logic/objects_data/compound_obj_data.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/testing/obj_data_xml_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::XmlFile;

struct Reading {
    CompoundObjData data;
    std::vector<std::string> registered;  // presentations the callback found, in order
    std::string log;
};

Reading read_compound(const std::string& xml)
{
    XmlFile file;
    Reading result;
    // Must exist before read_xml runs, or the reports made while reading would not be caught.
    kovra::testing::LogCapture log;
    result.data.read_xml(file.read("<objects><o>" + xml + "</o></objects>"), "o",
                         [&](const corvel::XmlAttributesReader& reader, const std::string& path) {
                             const std::string id = reader.value(path + "/@id");
                             // An empty id is kept out of the list but is still returned as the
                             // name, so read_xml sees that the presentation is missing.
                             if (!id.empty())
                                 result.registered.push_back(id);
                             return pooled(id);
                         });
    result.log = log.text();
    return result;
}

TEST(CompoundObjData, StepsEndAtTheFirstWithoutItemOrPresentation)
{
    // state1 has a presentation but no item, so the steps end there with one entry. state2 is
    // complete but not looked at any more, which is why clock_full is missing from the registered
    // ids.
    const Reading r = read_compound(
        "<CompoundObj><presentation id=\"empty_clock\"/>"
        "<state0 item_obj_name=\"hand\"><presentation id=\"clock_hand\"/></state0>"
        "<state1><presentation id=\"clock_face\"/></state1>"
        "<state2 item_obj_name=\"pendulum\"><presentation id=\"clock_full\"/></state2>"
        "</CompoundObj>");
    EXPECT_EQ(r.data.kind, ObjData::compound_kind);
    EXPECT_EQ(r.data.first_presentation_id.str(), "empty_clock");
    EXPECT_EQ(r.data.steps, (std::vector<CompoundObjStep>{{pooled("hand"), pooled("clock_hand")}}));
    // The presentation of the step without item is still read, and so registered.
    EXPECT_EQ(r.registered, (std::vector<std::string>{"empty_clock", "clock_hand", "clock_face"}));
    EXPECT_EQ(r.log, "");

    // The other way to end the list: state0 names an item but has no presentation, so even the
    // complete state1 after it is not taken and no step is left.
    const Reading no_presentation = read_compound(
        "<CompoundObj><presentation id=\"a\"/><state0 item_obj_name=\"hand\"/>"
        "<state1 item_obj_name=\"key\"><presentation id=\"b\"/></state1></CompoundObj>");
    EXPECT_TRUE(no_presentation.data.steps.empty());
}

TEST(CompoundObjData, MissingFirstPresentationIsReportedAndListedEmpty)
{
    const Reading r = read_compound("<state_0><presentation id=\"shelf\"/></state_0>"
                                "<CompoundObj><state0 item_obj_name=\"book\"><presentation id=\"shelf\"/></state0>"
                                "<state1 item_obj_name=\"vase\"><presentation id=\"shelf_full\"/></state1>"
                                "</CompoundObj>");
    // The missing first presentation is reported once and does not stop the reading: both steps
    // are still there.
    EXPECT_EQ(r.log, "EXPECT: !first_presentation_id.empty()\n");
    EXPECT_TRUE(r.data.first_presentation_id.empty());
    EXPECT_EQ(r.data.steps.size(), 2u);
    // "shelf" comes from the base state and "" from the missing first presentation, which is added
    // unchecked. The first step's "shelf" is listed already and skipped, and the second adds
    // "shelf_full".
    EXPECT_EQ(texts(r.data.presentations_names()), (std::vector<std::string>{"shelf", "", "shelf_full"}));
}

TEST(CompoundObjData, FirstPresentationIsListedEvenWhenListedAlready)
{
    CompoundObjData data;
    data.states = {{pooled("a"), {}}};
    data.first_presentation_id = pooled("a");
    data.steps = {{pooled("i"), pooled("b")}, {pooled("j"), pooled("a")}, {pooled("k"), pooled("b")}};
    // The state gives the first "a" and the first presentation the second, without a check for
    // duplicates. Of the steps' b, a and b only the first "b" is new, so callers must not take the
    // names as unique.
    EXPECT_EQ(texts(data.presentations_names()), (std::vector<std::string>{"a", "a", "b"}));
}

TEST(CompoundObjData, WritingLeavesTheCompoundPartOut)
{
    CompoundObjData data;
    data.name = pooled("clock");
    data.first_presentation_id = pooled("empty_clock");
    data.steps = {{pooled("hand"), pooled("clock_hand")}};
    XmlFile file;
    kovra::testing::LogCapture log;
    // Unlike the animated object, this one reports and returns normally, so only the log tells a
    // caller that the output is incomplete.
    data.write_xml(file.root(), "o", nullptr);
    EXPECT_EQ(log.text(), "EXPECT: M_NOT_IMPLEMENTED;//!!!!\n");
    EXPECT_EQ(testing::attribute_at(file.root(), "o/name", "value"), "clock");
    // The one child is the object's node "o"; with just the four base nodes below it, neither the
    // first presentation nor the step was written.
    ASSERT_EQ(file.root().children().size(), 1u);
    EXPECT_EQ(file.root().children()[0]->children().size(), 4u);  // name, group, item, randomable
}

}  // namespace
}  // namespace kovra::game::logic
