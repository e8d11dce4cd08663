/*
 * Checks how an object record is read from XML and written to it, with its values, numbered states
 * and their reactions, for the general record and the static one. The record leaves presentations
 * to callbacks, so the tests pass in a stub that deals in plain ids and notes the paths it was
 * asked for. States are then compared by presentation name, after a read from text or after a
 * write and a reread.
 */
#include "logic/objects_data/obj_data.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/obj_action_data_cursor_type.h"
#include "logic/objects_data/presentation_data_xml.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/obj_data_xml_files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::attribute_at;
using testing::XmlFile;

// Stands in for the registry's presentation callbacks: a presentation is its attribute "id";
// every path asked for is remembered.
struct Presentations {
    // Kept in the order of the requests, so the last entry tells what was read last.
    std::vector<std::string> asked;

    ReadPresentationFunc reader()
    {
        // The function holds a pointer to this object, which must therefore outlive the reads made
        // with it. A node without an id is what the tests use as an unreadable presentation.
        return [this](const corvel::XmlAttributesReader& reader, const std::string& path) {
            asked.push_back(path);
            return BasicStrDup<char>(reader.value(path + "/@id"));
        };
    }
    static bool write(corvel::xml::Node& node, BasicStrDup<char> id)
    {
        // Uses the same attribute that reader() looks up; the round trip depends on the two
        // agreeing.
        presentation_xml::set_attribute(node, "id", id.str());
        return true;
    }
};

std::vector<std::string> names_of(const std::vector<ObjDataState>& states)
{
    // Keeps order and duplicates, so a test sees a state that is repeated or out of place.
    std::vector<std::string> names;
    for (const ObjDataState& state : states)
        names.push_back(state.presentation_name.str());
    return names;
}

TEST(ObjData, ReadsValuesAndStatesUpToTheFirstUnreadableOne)
{
    const struct {
        const char* what;
        const char* xml;
        // "Others" is what remains when the group node is absent. A group node with an empty value
        // counts as given and replaces it with an empty string.
        const char* group;
        bool item, randomable;
        // Numbers are tried from 0 upwards and the first failure ends the list, so "c" under
        // state_2 is lost in both cases, although its own node is sound.
        std::vector<std::string> states;
    } cases[] = {
        {"only a name", "<o><name value=\"cup\"/></o>", "Others", false, false, {}},
        {"values", "<o><group value=\"\"/><item value=\"true\"/><randomable value=\"false\"/></o>", "", true, false, {}},
        {"a gap in the state numbers",
         "<o><state_0><presentation id=\"a\"/></state_0><state_2><presentation id=\"c\"/></state_2></o>", "Others",
         false, false, {"a"}},
        {"a state without readable presentation ends the list",
         "<o><state_0><presentation id=\"a\"/></state_0><state_1><presentation/></state_1>"
         "<state_2><presentation id=\"c\"/></state_2></o>",
         "Others", false, false, {"a"}},
    };
    XmlFile file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Presentations presentations;
        ObjData data(ObjData::dynamic_kind);
        data.read_xml(file.read(std::string("<objects>") + c.xml + "</objects>"), "o", presentations.reader());
        EXPECT_EQ(data.group, c.group);
        EXPECT_EQ(data.item, c.item);
        EXPECT_EQ(data.randomable, c.randomable);
        EXPECT_EQ(names_of(data.states), c.states);
        // The kind given to the constructor has to survive the read.
        EXPECT_EQ(data.kind, ObjData::dynamic_kind);
    }
}

TEST(ObjData, ReadingAppendsStatesAndRejectsFlagsThatAreNoBooleans)
{
    XmlFile file;
    Presentations presentations;
    ObjData data(ObjData::static_kind);
    // A read does not clear the states. Whoever reads into a record a second time gets the earlier
    // states first and the new ones behind them.
    data.states.push_back({pooled("old"), {}});
    data.read_xml(file.read("<objects><o><state_0><presentation id=\"new\"/></state_0></o></objects>"), "o",
                  presentations.reader());
    EXPECT_EQ(names_of(data.states), (std::vector<std::string>{"old", "new"}));

    try {
        // A flag that is no boolean throws rather than falling back to false.
        data.read_xml(file.read("<objects><o><item value=\"yes\"/></o></objects>"), "o", presentations.reader());
        // Reached only if the read does not throw; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no conversion error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Cannot convert value to bool");
    }
}

TEST(ObjData, PresentationsNamesListEachOnceAtItsFirstState)
{
    ObjData data(ObjData::static_kind);
    // The empty name is dropped, and the rest keep the order of their first appearance instead of
    // being sorted: b, a, c.
    for (const char* name : {"b", "a", "", "b", "c", "a"})
        data.states.push_back({pooled(name), {}});
    std::vector<std::string> names;
    for (BasicStrDup<char> name : data.presentations_names())
        names.push_back(name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(ObjData, RoundTripsThroughTheFile)
{
    ObjData data(ObjData::static_kind);
    data.name = pooled("\xd7\xe0\xf8\xea\xe0");  // a Cyrillic name in the 8-bit code page
    data.group = "Kitchen";
    data.item = true;
    data.randomable = true;
    ObjReaction reaction;
    reaction.event_type = ObjEventType::cursor_pointing;
    reaction.action_type = ObjActionId::set_cursor_type;
    reaction.action_data = std::make_shared<ObjActionData_CursorType>();
    // Only the first state has a reaction, so the read back also shows that reactions stay with
    // their own state.
    data.states = {{pooled("cup_full"), {reaction}}, {pooled("cup_empty"), {}}};

    XmlFile file;
    // The tree starts empty, so the write has to create both levels of the path.
    data.write_xml(file.root(), "lib/obj", Presentations::write);
    EXPECT_EQ(attribute_at(file.root(), "lib/obj/item", "value"), "true");
    EXPECT_EQ(attribute_at(file.root(), "lib/obj/state_1/presentation", "id"), "cup_empty");

    Presentations presentations;
    ObjData back(ObjData::static_kind);
    back.read_xml(file.reread(), "lib/obj", presentations.reader());
    // The name consists of bytes above 0x7F, which must come back from the file unchanged.
    EXPECT_EQ(back.name, data.name);
    EXPECT_EQ(back.group, "Kitchen");
    EXPECT_TRUE(back.item);
    EXPECT_TRUE(back.randomable);
    EXPECT_EQ(names_of(back.states), names_of(data.states));
    ASSERT_EQ(back.states[0].reactions.size(), 1u);
    EXPECT_EQ(back.states[0].reactions[0].action_type, ObjActionId::set_cursor_type);
    EXPECT_TRUE(back.states[1].reactions.empty());
}

TEST(ObjData, WritingWithoutStatesGivesTheFourValueNodes)
{
    ObjData data(ObjData::static_kind);
    XmlFile file;
    data.write_xml(file.root(), "obj", Presentations::write);
    // The only child is the node "obj" itself; the value nodes are one level further down.
    ASSERT_EQ(file.root().children().size(), 1u);
    std::vector<std::string> nodes;
    for (const auto& child : file.root().children()[0]->children())
        nodes.push_back(child->name());
    // The order is part of the check. The nodes are written even when they hold nothing but
    // initial values, and no state node appears.
    EXPECT_EQ(nodes, (std::vector<std::string>{"name", "group", "item", "randomable"}));
    EXPECT_EQ(attribute_at(file.root(), "obj/name", "value"), "");
    EXPECT_EQ(attribute_at(file.root(), "obj/randomable", "value"), "false");
}

TEST(StaticObjData, ADirectPresentationMakesTheOnlyState)
{
    const struct {
        const char* what;
        const char* xml;
        // A presentation placed directly under the object becomes a state only when the numbered
        // nodes gave none, so "s" keeps "p" out.
        std::vector<std::string> states;
    } cases[] = {
        {"direct presentation only", "<o><presentation id=\"p\"/></o>", {"p"}},
        {"state nodes win", "<o><state_0><presentation id=\"s\"/></state_0><presentation id=\"p\"/></o>", {"s"}},
        {"neither", "<o><name value=\"x\"/></o>", {}},
    };
    XmlFile file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Presentations presentations;
        StaticObjData data;
        data.read_xml(file.read(std::string("<objects>") + c.xml + "</objects>"), "o", presentations.reader());
        EXPECT_EQ(names_of(data.states), c.states);
        EXPECT_EQ(data.kind, ObjData::static_kind);
        // The direct presentation is read (and so registered) whatever the states.
        EXPECT_EQ(presentations.asked.back(), "o/presentation");
    }
}

TEST(StaticObjData, SetPresentationKeepsAnExistingState)
{
    StaticObjData fresh;
    // With no states yet, the call sets the name and adds one state.
    fresh.set_presentation(pooled("lamp"), pooled("lamp_on"));
    EXPECT_EQ(fresh.name.str(), "lamp");
    EXPECT_EQ(names_of(fresh.states), (std::vector<std::string>{"lamp_on"}));

    kovra::testing::LogCapture log;
    // The second call breaks the expectation that there are no states, which is logged but does
    // not stop it: the new name is taken, while the presentation "lamp_off" is not.
    fresh.set_presentation(pooled("lamp2"), pooled("lamp_off"));
    EXPECT_EQ(log.count("EXPECT: states.empty()\n"), 1) << log.text();
    EXPECT_EQ(fresh.name.str(), "lamp2");
    EXPECT_EQ(names_of(fresh.states), (std::vector<std::string>{"lamp_on"}));
}

}  // namespace
}  // namespace kovra::game::logic
