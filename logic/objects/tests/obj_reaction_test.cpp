/*
 * Checks how reactions, and the object states that hold them, travel between memory and XML.
 * Round-trip tests build an ObjDataState, write it with write_state_xml, look at the written
 * attributes and read the tree back through reread(); the reading tests feed literal XML or a
 * hand-filled attribute reader to read_reaction or read_state. Errors take two routes: an unknown
 * type text or a missing required attribute is logged and reading goes on, while text that does
 * not convert throws. A LogCapture has to be created before the call whose reports it counts.
 */
#include "logic/objects_data/obj_reaction.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/obj_action_data_compound_set_part.h"
#include "logic/objects_data/obj_action_data_cursor_type.h"
#include "logic/objects_data/obj_action_set_state.h"
#include "logic/objects_data/obj_action_tooltip.h"
#include "logic/objects_data/obj_data_state.h"
#include "logic/objects_data/presentation_data_xml.h"
#include "logic/testing/obj_data_xml_files.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace kovra::game::logic {
namespace {

using testing::attribute_at;
using testing::XmlFile;

// The pointer cast yields null both for an empty action_data and for data of another class, so
// either case ends the test with a message instead of a null dereference. The result refers into
// the reaction and must not outlive it.
template <class Data>
const Data& data_of(const ObjReaction& reaction)
{
    const auto* data = dynamic_cast<const Data*>(reaction.action_data.get());
    if (!data)
        throw std::logic_error("the reaction holds other action data");
    return *data;
}

// Leaves event_data at its default; the caller has to pass an action id that fits the class of the
// data, since nothing here compares the two.
ObjReaction reaction(ObjEventType event, std::shared_ptr<ObjActionData> data, ObjActionId action)
{
    ObjReaction r;
    r.event_type = event;
    r.action_data = std::move(data);
    r.action_type = action;
    return r;
}

// The presentation callbacks of the registry, reduced to one attribute "id".
BasicStrDup<char> read_id(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    // The path already names the presentation element: for a state at "state" the key becomes
    // "state/presentation/@id", the attribute that write_id sets on the node it is given.
    return BasicStrDup<char>(reader.value(path + "/@id"));
}
bool write_id(corvel::xml::Node& node, BasicStrDup<char> id)
{
    presentation_xml::set_attribute(node, "id", id.str());
    return true;
}

// Starts from a fresh state, so whatever a test finds in the result was put there by the read or
// is a default.
ObjDataState read_state(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    ObjDataState state;
    read_state_xml(state, reader, path, read_id);
    return state;
}

TEST(ObjReaction, EveryActionKindRoundTripsThroughTheFile)
{
    auto set_state = std::make_shared<ObjActionSetState>();
    set_state->obj_name = BasicStrDup<char>("door");
    set_state->state_index = 2;
    set_state->item_required_obj_name = BasicStrDup<char>("key");
    auto unset_index = std::make_shared<ObjActionSetState>();  // index -1 is written unsigned
    auto cursor = std::make_shared<ObjActionData_CursorType>();
    cursor->cursor_type = cursor_type::open_locked;
    auto tooltip = std::make_shared<ObjActionTooltip>();
    tooltip->lang_xml_path = "tips/door";
    // An explicit position goes together with position_from_obj = false. With the flag at true no
    // position attribute is written, which TooltipDefaultsReadAndWriteBack checks.
    tooltip->position = {-10, 20};
    tooltip->position_from_obj = false;
    tooltip->times_num = 3;
    // 2.5 has an exact binary form, so the text compared below can be the short "2.5".
    tooltip->dtime = 2.5f;
    auto part = std::make_shared<ObjActionDataCompoundSetPart>();
    part->compound_obj_name = BasicStrDup<char>("clock");
    part->part_index = 1;
    part->need_appear_compound_part_and_disappear_obj = true;

    ObjDataState state;
    state.presentation_name = BasicStrDup<char>("door_closed");
    // The place in this list becomes the number in the element name, reaction_0 to reaction_4, and
    // the checks below rely on it. The click event appears twice, at 0 and 4, so the list must
    // keep both and not merge them by event.
    state.reactions = {reaction(ObjEventType::click, set_state, ObjActionId::set_state),
                       reaction(ObjEventType::take, unset_index, ObjActionId::set_state),
                       reaction(ObjEventType::cursor_pointing, cursor, ObjActionId::set_cursor_type),
                       reaction(ObjEventType::animation_has_played, tooltip, ObjActionId::tooltip),
                       reaction(ObjEventType::click, part, ObjActionId::compound_set_part)};
    XmlFile file;
    corvel::xml::Node& root = *corvel::xml::add_child(file.root(), "state");
    write_state_xml(state, root, write_id);

    EXPECT_EQ(attribute_at(root, "presentation", "id"), "door_closed");
    EXPECT_EQ(attribute_at(root, "reactions/reaction_0/event", "type"), "click");
    EXPECT_EQ(attribute_at(root, "reactions/reaction_0/action", "type"), "set_state");
    // -1 held in 32 unsigned bits is 2^32 - 1 = 4294967295; a signed "-1" in the file would be a
    // change of format.
    EXPECT_EQ(attribute_at(root, "reactions/reaction_1/action", "state_index"), "4294967295");
    EXPECT_EQ(attribute_at(root, "reactions/reaction_2/action", "cursor_type"), "open_locked");
    // Pairs are written with a blank after the semicolon; the reader also takes them without it,
    // as "10;20.7" shows in a later test.
    EXPECT_EQ(attribute_at(root, "reactions/reaction_3/action", "position"), "-10; 20");
    EXPECT_EQ(attribute_at(root, "reactions/reaction_3/action", "dtime"), "2.5");
    EXPECT_EQ(attribute_at(root, "reactions/reaction_4/action", "need_appear_compound_part_and_disappear_obj"), "true");

    // From here on the values come from the written file, not from the objects built above. The
    // path is relative to the root, under which the "state" element was added.
    const ObjDataState back = read_state(file.reread(), "state");
    EXPECT_EQ(back.presentation_name, state.presentation_name);
    // Must be fatal: the checks below index back.reactions up to 4 and would run past the end of a
    // shorter list.
    ASSERT_EQ(back.reactions.size(), state.reactions.size());
    for (std::size_t i = 0; i < back.reactions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.reactions[i].event_type, state.reactions[i].event_type);
        EXPECT_EQ(back.reactions[i].action_type, state.reactions[i].action_type);
        EXPECT_FALSE(back.reactions[i].event_data);
    }
    const auto& s = data_of<ObjActionSetState>(back.reactions[0]);
    EXPECT_EQ(s.obj_name.str(), "door");
    EXPECT_EQ(s.state_index, 2u);
    EXPECT_EQ(s.item_required_obj_name.str(), "key");
    // The unsigned text converts back to the same 32 bits, so an index that was never set survives
    // the file. Its empty obj_name comes back empty as well.
    EXPECT_EQ(data_of<ObjActionSetState>(back.reactions[1]).state_index, 0xFFFFFFFFu);
    EXPECT_TRUE(data_of<ObjActionSetState>(back.reactions[1]).obj_name.empty());
    EXPECT_EQ(data_of<ObjActionData_CursorType>(back.reactions[2]).cursor_type, cursor_type::open_locked);
    const auto& t = data_of<ObjActionTooltip>(back.reactions[3]);
    EXPECT_EQ(t.lang_xml_path, "tips/door");
    EXPECT_FALSE(t.position_from_obj);
    EXPECT_EQ(t.position, (ObjActionTooltip::Point{-10, 20}));
    EXPECT_EQ(t.times_num, 3);
    EXPECT_FLOAT_EQ(t.dtime, 2.5f);
    const auto& p = data_of<ObjActionDataCompoundSetPart>(back.reactions[4]);
    EXPECT_EQ(p.compound_obj_name.str(), "clock");
    EXPECT_EQ(p.part_index, 1u);
    EXPECT_TRUE(p.need_appear_compound_part_and_disappear_obj);
}

// The reader counts up from reaction_0 and stops at the first number it cannot read, so a gap
// hides whatever follows it. Under "s" the numbers 0, 1 and 3 exist: two reactions are read and
// number 3 is lost. Under "t" number 0 has an event but no action type, which counts as missing,
// so the complete number 1 is not reached and the list stays empty.
TEST(ObjReaction, ReactionListEndsAtTheFirstMissingIndex)
{
    XmlFile file;
    const auto reader = file.read(
        "<objects><s><reactions>"
        "<reaction_0><event type=\"click\"/><action type=\"set_cursor_type\" cursor_type=\"magnify\"/></reaction_0>"
        "<reaction_1><event type=\"take\"/><action type=\"set_state\" state_index=\"1\"/></reaction_1>"
        "<reaction_3><event type=\"click\"/><action type=\"set_state\" state_index=\"2\"/></reaction_3>"
        "</reactions></s>"
        "<t><reactions>"
        "<reaction_0><event type=\"click\"/></reaction_0>"  // no action type: nothing is read
        "<reaction_1><event type=\"click\"/><action type=\"set_state\" state_index=\"2\"/></reaction_1>"
        "</reactions></t></objects>");
    const ObjDataState s = read_state(reader, "s");
    ASSERT_EQ(s.reactions.size(), 2u);
    EXPECT_EQ(data_of<ObjActionData_CursorType>(s.reactions[0]).cursor_type, cursor_type::magnify);
    EXPECT_EQ(data_of<ObjActionSetState>(s.reactions[1]).state_index, 1u);
    EXPECT_TRUE(read_state(reader, "t").reactions.empty());
}

TEST(ObjReaction, TooltipDefaultsReadAndWriteBack)
{
    XmlFile file;
    const auto reader = file.read("<objects><r><event type=\"cursor_pointing\"/>"
                                  "<action type=\"tooltip\" lang_xml_path=\"tips/a\" position=\"10;20.7\"/></r>"
                                  "<d><event type=\"click\"/><action type=\"tooltip\" lang_xml_path=\"tips/b\"/></d>"
                                  "</objects>");
    // "d" gives nothing but the required lang_xml_path, so the other values checked here are
    // defaults: times_num -1, dtime 0 and a position taken from the object.
    ObjReaction defaults;
    ASSERT_TRUE(read_reaction(defaults, reader, "d"));
    const auto& t = data_of<ObjActionTooltip>(defaults);
    EXPECT_EQ(t.times_num, -1);
    EXPECT_EQ(t.dtime, 0.0f);
    EXPECT_TRUE(t.position_from_obj);

    // "r" does give a position. Its text "10;20.7" becomes the whole-number point 10, 20 and is
    // later written as "10; 20", so the fraction does not come back.
    ObjReaction placed;
    ASSERT_TRUE(read_reaction(placed, reader, "r"));
    EXPECT_EQ(data_of<ObjActionTooltip>(placed).position, (ObjActionTooltip::Point{10, 20}));  // fraction dropped

    corvel::xml::Node& root = file.root();
    write_reaction(defaults, *corvel::xml::add_child(root, "d"));
    write_reaction(placed, *corvel::xml::add_child(root, "r"));
    // Defaults are written out although the input had no such attributes. The position alone is
    // left out, since it has no meaning while position_from_obj is true.
    EXPECT_EQ(attribute_at(root, "d/action", "times_num"), "-1");
    EXPECT_EQ(attribute_at(root, "d/action", "dtime"), "0");
    EXPECT_EQ(attribute_at(root, "d/action", "position"), std::nullopt);
    EXPECT_EQ(attribute_at(root, "r/action", "position"), "10; 20");
}

// Type texts are compared with case and blanks: "Set_State" and "set_state " are both unknown. An
// unknown text gives the invalid value and one report that quotes the text as it was read, and the
// other type of the same reaction is still read normally.
TEST(ObjReaction, TypeTextsMatchExactly)
{
    const struct {
        const char* event;
        const char* action;
        ObjEventType event_type;
        ObjActionId action_type;
        // Null means that the log has to stay empty; otherwise this exact text, with its line end,
        // has to appear once.
        const char* report;
    } cases[] = {
        {"click", "set_state", ObjEventType::click, ObjActionId::set_state, nullptr},
        {"take", "compound_set_part", ObjEventType::take, ObjActionId::compound_set_part, nullptr},
        {"click", "Set_State", ObjEventType::click, ObjActionId::invalid, "EXPECT: Wrong obj_action_type: Set_State\n"},
        {"click", "set_state ", ObjEventType::click, ObjActionId::invalid, "EXPECT: Wrong obj_action_type: set_state \n"},
        {"Click", "tooltip", ObjEventType::invalid, ObjActionId::tooltip, "EXPECT: Wrong obj_event_type: Click\n"},
        {"", "tooltip", ObjEventType::invalid, ObjActionId::tooltip, "EXPECT: Wrong obj_event_type: \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + "/" + c.action);
        corvel::XmlAttributesReader reader;
        reader["r/event/@type"] = c.event;
        reader["r/action/@type"] = c.action;
        // Holds the required attributes of each action kind used in the table, whichever one the
        // case reads. Without them a missing-attribute report would break the check for an empty
        // log.
        reader["r/action/@state_index"] = "1";
        reader["r/action/@compound_obj_name"] = "c";
        reader["r/action/@part_index"] = "1";
        reader["r/action/@need_appear_compound_part_and_disappear_obj"] = "false";
        reader["r/action/@lang_xml_path"] = "t";
        kovra::testing::LogCapture log;
        ObjReaction r;
        EXPECT_TRUE(read_reaction(r, reader, "r"));  // read also when a type is unknown
        EXPECT_EQ(r.event_type, c.event_type);
        EXPECT_EQ(r.action_type, c.action_type);
        // Action data exists exactly when the action type is known. A wrong event type does not
        // prevent it: "Click" with "tooltip" still yields tooltip data.
        EXPECT_EQ(static_cast<bool>(r.action_data), c.action_type != ObjActionId::invalid);
        if (c.report)
            EXPECT_EQ(log.count(c.report), 1) << log.text();
        else
            EXPECT_EQ(log.text(), "");
    }
}

// Each case leaves out one required attribute and keeps the rest valid. The read has to succeed,
// name the full path of the missing attribute once, and put an empty value in its place: 0, false,
// an empty string or the invalid cursor type.
TEST(ObjReaction, MissingRequiredAttributesAreReportedAndReadAsEmpty)
{
    const struct {
        const char* action;
        const char* missing;
    } cases[] = {
        {"set_state", "state_index"},
        {"set_cursor_type", "cursor_type"},
        {"tooltip", "lang_xml_path"},
        {"compound_set_part", "compound_obj_name"},
        {"compound_set_part", "part_index"},
        {"compound_set_part", "need_appear_compound_part_and_disappear_obj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        corvel::XmlAttributesReader reader;
        reader["obj/r/event/@type"] = "click";
        reader["obj/r/action/@type"] = c.action;
        // The valid values differ from the empty ones, 7 against 0 and "true" against false, so an
        // empty result cannot come from an attribute that was filled in by mistake.
        const std::map<std::string, const char*> valid = {
            {"state_index", "7"},   {"cursor_type", "attach"}, {"lang_xml_path", "tips/a"},
            {"compound_obj_name", "clock"}, {"part_index", "7"},
            {"need_appear_compound_part_and_disappear_obj", "true"}};
        for (const auto& [name, text] : valid) {
            // name is a std::string, so this compares the characters and not the address of the
            // literal.
            if (name != c.missing)
                reader["obj/r/action/@" + name] = text;
        }
        kovra::testing::LogCapture log;
        ObjReaction r;
        ASSERT_TRUE(read_reaction(r, reader, "obj/r"));
        // The nested path "obj/r" shows that the report carries the whole key, for example
        // "obj/r/action/@part_index", and not just the attribute name.
        EXPECT_EQ(log.count(std::string("EXPECT: Not exists value for: obj/r/action/@") + c.missing + "\n"), 1)
            << log.text();
        const std::string missing = c.missing;
        if (missing == "state_index") {
            // An untouched ObjActionSetState holds -1, so 0 proves that the read stored a value
            // instead of leaving the default.
            EXPECT_EQ(data_of<ObjActionSetState>(r).state_index, 0u);
        } else if (missing == "part_index") {
            EXPECT_EQ(data_of<ObjActionDataCompoundSetPart>(r).part_index, 0u);
        } else if (missing == "need_appear_compound_part_and_disappear_obj") {
            EXPECT_FALSE(data_of<ObjActionDataCompoundSetPart>(r).need_appear_compound_part_and_disappear_obj);
        } else if (missing == "compound_obj_name") {
            EXPECT_TRUE(data_of<ObjActionDataCompoundSetPart>(r).compound_obj_name.empty());
        } else if (missing == "lang_xml_path") {
            EXPECT_EQ(data_of<ObjActionTooltip>(r).lang_xml_path, "");
        } else if (missing == "cursor_type") {  // an empty name is no cursor type
            EXPECT_EQ(data_of<ObjActionData_CursorType>(r).cursor_type, cursor_type::invalid);
        }
    }
}

// Text that is present but malformed is not replaced by an empty value as a missing attribute is:
// it throws, and the message names the target type. "1x" shows that digits followed by other
// characters are refused as a whole, and "yes" that it does not count as a bool.
TEST(ObjReaction, AttributesThatDoNotConvertThrow)
{
    const struct {
        const char* action;
        const char* attribute;
        const char* text;
        const char* message;
    } cases[] = {
        {"set_state", "state_index", "two", "Cannot convert value to UInt"},
        {"compound_set_part", "part_index", "1x", "Cannot convert value to UInt"},
        {"tooltip", "times_num", "many", "Cannot convert value to Int"},
        {"tooltip", "dtime", "soon", "Cannot convert value to float"},
        {"compound_set_part", "need_appear_compound_part_and_disappear_obj", "yes", "Cannot convert value to bool"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        corvel::XmlAttributesReader reader;
        reader["r/event/@type"] = "click";
        reader["r/action/@type"] = c.action;
        reader["r/action/@lang_xml_path"] = "t";
        reader["r/action/@compound_obj_name"] = "c";
        reader["r/action/@part_index"] = "1";
        reader["r/action/@need_appear_compound_part_and_disappear_obj"] = "true";
        // Has to come after the valid values: for part_index it replaces "1" by "1x", and in the
        // opposite order the valid text would win and nothing would throw.
        reader[std::string("r/action/@") + c.attribute] = c.text;
        ObjReaction r;
        try {
            read_reaction(r, reader, "r");
            // Reached when the read returns normally; without it such a case would pass, because
            // the check of the message sits in the catch block.
            ADD_FAILURE() << "no conversion error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// An empty presentation name is reported but does not stop the writing: the presentation element
// is left out and the reactions element is still added, without children. Reading such an empty
// element gives an empty list.
TEST(ObjReaction, StateWithoutReactionsOrPresentation)
{
    XmlFile file;
    ObjDataState state;
    kovra::testing::LogCapture log;
    write_state_xml(state, file.root(), write_id);
    EXPECT_EQ(log.count("EXPECT: !presentation_name.empty()\n"), 1) << log.text();
    // Fatal, because children()[0] is used right after it.
    ASSERT_EQ(file.root().children().size(), 1u);  // no presentation, an empty reactions element
    EXPECT_EQ(file.root().children()[0]->name(), "reactions");
    EXPECT_TRUE(file.root().children()[0]->children().empty());

    state.presentation_name = BasicStrDup<char>("p");
    XmlFile written;
    write_state_xml(state, *corvel::xml::add_child(written.root(), "state"), write_id);
    const ObjDataState back = read_state(written.reread(), "state");
    EXPECT_EQ(back.presentation_name.str(), "p");
    EXPECT_TRUE(back.reactions.empty());
}

// Invalid types are written as type="", not left out. The attribute therefore exists when read, so
// reaction_0 counts as present and reaction_1 is still reached; a missing action type would have
// ended the list at 0.
TEST(ObjReaction, InvalidTypesWriteAsEmptyTextAndKeepTheListGoing)
{
    ObjDataState state;
    state.presentation_name = BasicStrDup<char>("p");
    // The first reaction has no action data at all, so this also covers writing a null pointer.
    state.reactions = {reaction(ObjEventType::invalid, nullptr, ObjActionId::invalid),
                       reaction(ObjEventType::click, std::make_shared<ObjActionData_CursorType>(),
                                ObjActionId::set_cursor_type)};
    XmlFile file;
    write_state_xml(state, *corvel::xml::add_child(file.root(), "state"), write_id);
    EXPECT_EQ(attribute_at(file.root(), "state/reactions/reaction_0/event", "type"), "");
    // Created after the writing, so the counts below cover the reading alone.
    kovra::testing::LogCapture log;
    const ObjDataState back = read_state(file.reread(), "state");
    ASSERT_EQ(back.reactions.size(), 2u);
    EXPECT_EQ(back.reactions[0].event_type, ObjEventType::invalid);
    EXPECT_EQ(back.reactions[0].action_type, ObjActionId::invalid);
    EXPECT_EQ(back.reactions[1].action_type, ObjActionId::set_cursor_type);
    EXPECT_EQ(log.count("EXPECT: Wrong obj_event_type: \n"), 1) << log.text();
    EXPECT_EQ(log.count("EXPECT: Wrong obj_action_type: \n"), 1) << log.text();
}

}  // namespace
}  // namespace kovra::game::logic
