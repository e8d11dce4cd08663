/*
 * Tests a task generator that holds title and compound elements: its XML form, its binary form,
 * and its checks against object data and places. Each test builds its input in memory, runs the
 * operation and mostly compares a short text form of the elements, so kind and order are checked
 * together. Where bad input is involved, a log capture opened before the call counts the reports.
 * The last three tests rely on the names and titles in the static objects fixture, so changing
 * that fixture can break them.
 */
#include "logic/generators/necessary_objects_titles.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_node.h"
#include "logic/objects/place.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/task_element_compound_complete.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/necessary_objects_testing.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace kovra::game::logic {
namespace {

// "t:<title key>" or "c:<presentation id>" per element, in order.
std::vector<std::string> describe(const NecessaryObjectsTitles::Elements& elements)
{
    std::vector<std::string> result;
    for (const auto& element : elements) {
        // An element of another type, or a null pointer, fails both casts and becomes "?", which
        // no expected list holds, so the comparison fails and nothing crashes.
        if (const auto* title = dynamic_cast<const TaskElementObjByTitle*>(element.get()))
            result.push_back("t:" + title->title_key());
        else if (const auto* compound = dynamic_cast<const TaskElementCompoundComplete*>(element.get()))
            result.push_back("c:" + std::string(compound->presentation_data_id().str()));
        else
            result.push_back("?");
    }
    return result;
}

// The sources are joined by kind and not by their place in the XML, which is why "t:e" comes
// before "c:clock" although its element stands last.
TEST(NecessaryObjectsTitles, ReadsNumberedTitlesThenObjChildrenThenTaskElements)
{
    // obj2 is absent, so the numbered titles end after obj1 and "gap" is not taken. The obj
    // without a title_key gives no element, and Obj is passed over because names are
    // case-sensitive.
    const auto xml = testing::level_with(R"(<necessary_objects num="5" output_group="3" obj0="a" obj1="b" obj3="gap">)"
                                R"(<task_element type="compound_complete" presentation_data_id="clock"/>)"
                                R"(<obj title_key="c" score_group="2"/>)"
                                R"(<obj score_group="4"/>)"
                                R"(<Obj title_key="wrong case"/>)"
                                R"(<task_element type="obj_by_title" title_key="d"/>)"
                                R"(<task_element type="nothing"/>)"
                                R"(<obj title_key="e"/>)"
                                R"(</necessary_objects>)");
    NecessaryObjectsTitles generator;
    // An element set beforehand must be gone after the load: reading replaces the list and does
    // not append to it.
    generator.set_given_task_elements({make_task_element_obj_by_title("old")});
    kovra::testing::LogCapture log;
    generator.load_xml(xml, testing::necessary_objects_path);
    EXPECT_EQ(generator.num(), 5);
    EXPECT_EQ(generator.output_group(), 3);
    // The unknown type "nothing" leaves no element behind and does not stop the ones after it from
    // being read.
    EXPECT_EQ(describe(generator.given_task_elements()),
              (std::vector<std::string>{"t:a", "t:b", "t:c", "t:e", "c:clock", "t:d"}));
    EXPECT_EQ(log.expectations("task_element"), 2);  // the element reader's report and ours

    // The persons' lists read the same form; an absent element gives no elements.
    EXPECT_EQ(describe(NecessaryObjectsTitles::read_task_elements_xml(xml, testing::necessary_objects_path)),
              describe(generator.given_task_elements()));
    EXPECT_TRUE(NecessaryObjectsTitles::read_task_elements_xml(xml, "root/level/absent").empty());
}

// Saving titles as children too keeps the mixed order. Were they written as numbered attributes,
// which load first, x, clock, y would come back as x, y, clock.
TEST(NecessaryObjectsTitles, WrittenElementsComeBackAsTaskElementChildren)
{
    auto xml = testing::level_with(R"(<necessary_objects/>)");
    NecessaryObjectsTitles written;
    written.set_num(4);
    auto compound = std::make_shared<TaskElementCompoundComplete>();
    compound->set_presentation_data_id(BasicStrDup<char>("clock"));
    written.set_given_task_elements({make_task_element_obj_by_title("x"), compound, make_task_element_obj_by_title("y")});
    written.save_xml(xml, testing::necessary_objects_path);

    const auto node = corvel::xml::find_node(xml, testing::necessary_objects_path);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->find_attribute("obj0"), nullptr);
    EXPECT_EQ(node->children().size(), 3u);
    NecessaryObjectsTitles read;
    read.load_xml(xml, testing::necessary_objects_path);
    EXPECT_EQ(read.num(), 4);
    EXPECT_EQ(describe(read.given_task_elements()), (std::vector<std::string>{"t:x", "c:clock", "t:y"}));
}

// Sharing is checked at two levels: one generator held twice by the outer vector, and one element
// held twice by the generator. Both must come back as one object with two owners, not as equal
// copies.
TEST(NecessaryObjectsTitles, StoredFormSharesElementsAndTheGenerator)
{
    auto generator = std::make_shared<NecessaryObjectsTitles>();
    generator->set_num(2);
    generator->set_output_group(1);
    auto shared_element = make_task_element_obj_by_title("a");
    // The first and third entries are the same pointer. Equal texts could not show whether that
    // survived, hence the pointer comparison at the end.
    generator->set_given_task_elements({shared_element, make_task_element_obj_by_title("b"), shared_element});

    const auto read = testing::shared_round_trip(std::vector<std::shared_ptr<NecessaryObjects>>{generator, generator});
    // Two null pointers would pass the equality check that follows, so null is ruled out first.
    ASSERT_NE(read[0], nullptr);
    EXPECT_EQ(read[0], read[1]);
    const auto* titles = dynamic_cast<const NecessaryObjectsTitles*>(read[0].get());
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->num(), 2);
    EXPECT_EQ(titles->output_group(), 1);
    EXPECT_EQ(describe(titles->given_task_elements()), (std::vector<std::string>{"t:a", "t:b", "t:a"}));
    EXPECT_EQ(titles->given_task_elements()[0], titles->given_task_elements()[2]);
}

// The bytes are laid out by hand, which pins the layout itself; in a round trip, a matching change
// to save and load would go unnoticed. Each stored key must turn into a title element.
TEST(NecessaryObjectsTitles, VersionZeroHoldsTitleKeysAsTexts)
{
    testing::Bytes bytes;
    bytes.u8(0).i32(3).i32(1);                           // base
    bytes.u8(0).u32(2).u32(1).text("a").u32(1).text("b");  // version 0: the keys
    testing::BytesIn in(bytes.str());
    NecessaryObjectsTitles generator;
    generator.load(in.stream());
    // Shows that the load did not ask for more bytes than were given.
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(generator.num(), 3);
    EXPECT_EQ(describe(generator.given_task_elements()), (std::vector<std::string>{"t:a", "t:b"}));
}

// A title needs an object that is not an item, and a compound needs an existing presentation with
// at least one part. One bad element fails the whole list, as t_none does after the valid t_lamp.
TEST(NecessaryObjectsTitles, ObjectDataMustServeEveryGivenElement)
{
    auto objs_data = std::make_shared<ObjsDataManager>(testing::static_objects_fixture());
    // The passing compound case needs a presentation with a part, so one is added here;
    // "barrel_closed" serves as the one without.
    auto with_parts = std::make_shared<PresentationData>();
    with_parts->id = BasicStrDup<char>("clock_whole");
    with_parts->compound_out_data.parts.push_back({"hand.png", {1.0f, 2.0f}});
    objs_data->data()->presentations[with_parts->id] = with_parts;

    const auto compound = [](const char* id) {
        auto element = std::make_shared<TaskElementCompoundComplete>();
        element->set_presentation_data_id(BasicStrDup<char>(id));
        return std::shared_ptr<TaskElementBase>(element);
    };
    // The log carries this message in the ANSI code page, so the UTF-8 literal is converted before
    // the comparison.
    const std::string missing_title = platform::utf8_to_ansi("Не найден объект c item = false и title_key = ");
    const struct {
        const char* name;
        NecessaryObjectsTitles::Elements elements;
        bool ok;
        std::string reported;
    } cases[] = {
        {"empty", {}, true, ""},
        {"randomable", {make_task_element_obj_by_title("t_barrel")}, true, ""},
        {"not randomable still counts", {make_task_element_obj_by_title("t_vase_broken")}, true, ""},
        {"only an item", {make_task_element_obj_by_title("t_key")}, false, missing_title + "t_key"},
        {"unknown title", {make_task_element_obj_by_title("t_lamp"), make_task_element_obj_by_title("t_none")},
         false, missing_title + "t_none"},
        {"compound with parts", {compound("clock_whole")}, true, ""},
        {"compound without parts", {compound("barrel_closed")}, false, "!presentation->compound_out_data.parts.empty()"},
        {"no such presentation", {compound("nothing")}, false, "objs_data.presentation_exists(presentation_data_id)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NecessaryObjectsTitles generator;
        generator.set_given_task_elements(c.elements);
        kovra::testing::LogCapture log;
        EXPECT_EQ(generator.check_objs_data(*objs_data), c.ok);
        // The total is checked as well as the text, since a search for the expected text alone
        // would miss an additional, different report.
        EXPECT_EQ(log.count("EXPECT: "), c.reported.empty() ? 0 : 1);
        if (!c.reported.empty()) {
            EXPECT_EQ(log.expectations(c.reported), 1);
        }
    }
}

// Places 2 and 3 both hold a barrel, so index 2 gets 7 and index 3 stays 0. The lamp's entry names
// no group, so index 1 keeps 0 as well.
TEST(NecessaryObjectsTitles, ScoreGroupGoesToTheFirstPlaceShowingTheTitle)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    const auto xml = testing::level_with(R"(<necessary_objects>)"
                                R"(<obj title_key="t_barrel_open" score_group="7"/>)"
                                R"(<obj title_key="t_lamp"/>)"
                                R"(<obj title_key="t_key" score_group="2"/>)"
                                R"(</necessary_objects>)");
    NecessaryObjectsTitles::MarkingPlaces places(4);
    // The empty name leaves the first place without an object, so the search has to pass over it.
    const char* names[] = {"", "lamp", "barrel", "barrel"};
    auto place = places.begin();
    for (const char* name : names)
        (place++)->set_obj_name(BasicStrDup<char>(name));

    kovra::testing::LogCapture log;
    // A default generator is enough: the groups come from the XML and go straight into the places.
    NecessaryObjectsTitles().load_score_groups(objs_data, xml, testing::necessary_objects_path, places);
    std::vector<std::uint32_t> groups;
    for (const Place& p : places)
        groups.push_back(p.obj_creation_data().score_group);
    EXPECT_EQ(groups, (std::vector<std::uint32_t>{0, 0, 7, 0}));
    EXPECT_EQ(log.count("EXPECT: "), 1);  // no place holds a key
    EXPECT_EQ(log.count("t_key"), 1);
}

// A title that a placed object already shows needs nothing more. Each other title takes an empty
// place whose keys admit it, and when num exceeds the number of titles, each extra entry needs one
// more empty place.
TEST(NecessaryObjectsTitles, MarkingCheckNeedsAPlaceForEveryTitleNotShownYet)
{
    const auto place = [](std::initializer_list<const char*> keys, const char* obj_name = "") {
        Place result;
        for (const char* key : keys)
            result.keys().add(key);
        result.set_obj_name(BasicStrDup<char>(obj_name));
        return result;
    };
    using Places = NecessaryObjects::Places;
    // In the last two cases num 3 with one title leaves two extra entries. Once t_barrel has the
    // "wood" place, one remaining place is too few and two are enough.
    const struct {
        const char* name;
        std::vector<const char*> titles;
        std::int32_t num;
        Places places;
        bool ok;
    } cases[] = {
        {"fewer entries than titles: only the titles count", {"t_barrel"}, 0, {place({"wood"})}, true},
        {"a placed object shows its title", {"t_barrel", "t_lamp"}, 2, {place({}, "barrel"), place({})}, true},
        {"the other title fits no empty place", {"t_barrel", "t_lamp"}, 2, {place({}, "barrel"), place({"glass"})},
         false},
        {"two titles, one place", {"t_barrel", "t_lamp"}, 2, {place({})}, false},
        {"extra entries need places of their own", {"t_barrel"}, 3, {place({"wood"}), place({})}, false},
        {"extra entries from the takeable objects", {"t_barrel"}, 3, {place({"wood"}), place({}), place({})}, true},
    };
    // Started once for all cases, since only the generator and the places differ between them.
    testing::StartedGame started(std::make_shared<ObjsDataManager>(testing::static_objects_fixture()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NecessaryObjectsTitles generator;
        generator.set_num(c.num);
        NecessaryObjectsTitles::Elements elements;
        for (const char* title : c.titles)
            elements.push_back(make_task_element_obj_by_title(title));
        generator.set_given_task_elements(elements);
        EXPECT_EQ(generator.check_marking(started.game, c.places), c.ok);
    }
}

}  // namespace
}  // namespace kovra::game::logic
