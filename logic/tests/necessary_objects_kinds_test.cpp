// The generators of search_pairs, search_differences and by_image: their configuration, stored
// forms and checks; and what every generator but by-title refuses.
#include "logic/necessary_objects_differences.h"
#include "logic/necessary_objects_images.h"
#include "logic/necessary_objects_keys.h"
#include "logic/necessary_objects_pairs.h"

#include "base/testing/log_capture.h"
#include "logic/objs_data_manager.h"
#include "logic/place.h"
#include "logic/tests/byte_streams.h"
#include "logic/tests/necessary_objects_testing.h"
#include "logic/tests/objs_data_manager_fixture.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::game::logic {
namespace {

// The path given to each load_xml, load_score_groups and save_xml call below. It has to agree with
// the nesting that level_with builds, or the loaders would not find the fragment.
constexpr const char* path = "root/level/play_params/necessary_objects";

corvel::xml::XmlNodeReader level_with(const std::string& necessary_objects)
{
    return testing::xml_tree("<root><level><play_params>" + necessary_objects + "</play_params></level></root>");
}

// Builds one place for each name, in the order given, so a test can predict the score groups by
// index. An empty name still yields a place, which the tests use for a place that holds nothing.
NecessaryObjects::MarkingPlaces places_holding(std::initializer_list<const char*> names)
{
    NecessaryObjects::MarkingPlaces places;
    for (const char* name : names) {
        places.emplace_back();
        places.back().set_obj_name(BasicStrDup<char>(name));
    }
    return places;
}

// Reads the groups back in place order. A place that no configuration entry reached shows as 0 in
// the expected lists below.
std::vector<std::uint32_t> score_groups(const NecessaryObjects::MarkingPlaces& places)
{
    std::vector<std::uint32_t> groups;
    for (const Place& place : places)
        groups.push_back(place.obj_creation_data().score_group);
    return groups;
}

TEST(NecessaryObjectsPairs, ReadsTitleKeysLikeTheTitlesGenerator)
{
    // Numbered attributes are read from obj0 up to the first missing number: obj0 and obj1 give a
    // and b, and obj3 is not reached because there is no obj2. The child nodes follow, where one
    // without a title_key adds nothing and the second a is kept as a duplicate.
    const auto xml = level_with(R"(<necessary_objects num="3" output_group="1" obj0="a" obj1="b" obj3="gap">)"
                                R"(<obj title_key="c"/><obj/><obj title_key="a"/></necessary_objects>)");
    NecessaryObjectsPairs generator(SearchPairsTaskMode::num);
    // A key set beforehand shows that loading replaces the list instead of appending to it: "old"
    // is absent from the result.
    generator.set_title_keys({"old"});
    generator.load_xml(xml, path);
    EXPECT_EQ(generator.num(), 3);
    EXPECT_EQ(generator.task_mode(), SearchPairsTaskMode::num);
    EXPECT_EQ(generator.title_keys(), (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST(NecessaryObjectsPairs, StoredFormWithTheCountEscape)
{
    auto written = std::make_shared<NecessaryObjectsPairs>(SearchPairsTaskMode::num);
    written->set_num(2);
    written->set_title_keys({"a", "bb"});
    // The generator travels as a pointer to the base class, so the cast below succeeds only if
    // loading rebuilt the concrete type.
    const auto read = testing::shared_round_trip(std::vector<std::shared_ptr<NecessaryObjects>>{written});
    const auto* pairs = dynamic_cast<const NecessaryObjectsPairs*>(read[0].get());
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->num(), 2);
    EXPECT_EQ(pairs->task_mode(), SearchPairsTaskMode::num);
    EXPECT_EQ(pairs->title_keys(), written->title_keys());

    // Bytes laid out by hand: the base part with num 2 and output group 0, then the pairs' own
    // leading byte and task mode 1, which is num. Each key is a length followed by its characters.
    testing::Bytes bytes;
    bytes.u8(0).i32(2).i32(0).u8(0).i32(1);
    bytes.u32(0xFFFFFFFE).u32(2).u32(1).text("a").u32(2).text("bb");  // the real count follows the escape
    testing::BytesIn in(bytes.str());
    NecessaryObjectsPairs escaped;
    escaped.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(escaped.task_mode(), SearchPairsTaskMode::num);
    EXPECT_EQ(escaped.title_keys(), written->title_keys());
}

TEST(NecessaryObjectsPairs, EveryTitleNeedsAnObjectThatIsNoItem)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    // The source holds UTF-8 while the log is compared in the ANSI code page, so the expected text
    // is converted before the search.
    const std::string missing = platform::utf8_to_ansi("Не найден объект c item = false и title = ");
    const struct {
        std::vector<std::string> keys;
        bool ok;
        // The one title the check should name. In the last case t_lamp is found and passes, so the
        // message must carry t_key alone.
        const char* reported;
    } cases[] = {{{}, true, ""}, {{"t_barrel", "t_vase_broken"}, true, ""}, {{"t_lamp", "t_key"}, false, "t_key"}};
    for (const auto& c : cases) {
        NecessaryObjectsPairs generator;
        generator.set_title_keys(c.keys);
        kovra::testing::LogCapture log;
        EXPECT_EQ(generator.check_objs_data(objs_data), c.ok);
        // The newline closes the match right after the title, so a longer title with the same
        // beginning would not count.
        EXPECT_EQ(log.count(missing + c.reported + "\n"), c.ok ? 0 : 1);
    }
}

TEST(NecessaryObjectsPairs, ScoreGroupGoesToEveryPlaceOfThePair)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    // Entries apply in order and a later one overwrites: both barrel places get 4 first and then
    // 5. The value " 5x" reads as 5, so a leading space and trailing letters do not spoil the
    // number.
    const auto xml = level_with(R"(<necessary_objects>)"
                                R"(<obj title_key="t_barrel" score_group="4"/>)"
                                R"(<obj title_key="t_lamp" score_group="6"/>)"
                                R"(<obj title_key="t_barrel" score_group=" 5x"/>)"
                                R"(</necessary_objects>)");
    // Two barrels make a full pair, while the single lamp is one short. The empty name and ghost
    // match no title and keep 0 without a message.
    auto places = places_holding({"barrel", "", "lamp", "barrel", "ghost"});
    kovra::testing::LogCapture log;
    NecessaryObjectsPairs().load_score_groups(objs_data, xml, path, places);
    // The lamp still receives its 6 although its pair is incomplete; the shortage is only
    // reported, once, by the expectation checked next.
    EXPECT_EQ(score_groups(places), (std::vector<std::uint32_t>{5, 0, 6, 5, 0}));
    EXPECT_EQ(log.expectations(platform::utf8_to_ansi("На уровне меньше 2 предметов с title_key = ") + "t_lamp"), 1);
    EXPECT_EQ(log.count("EXPECT: "), 1);
}

TEST(NecessaryObjectsDifferences, StoredFormIsTheBaseAndAVersion)
{
    NecessaryObjectsDifferences generator;
    generator.set_num(3);
    testing::BytesOut out;
    generator.save(out.stream());
    // The base part is a version byte, num and output group; the last byte is this generator's own
    // version, with no fields after it.
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).i32(3).i32(0).u8(0).str());
    // A version byte of 9 instead of 0 is read and accepted, and the stream stays good because
    // nothing is expected to follow it.
    testing::BytesIn in(testing::Bytes().u8(0).i32(7).i32(1).u8(9).str());
    NecessaryObjectsDifferences read;
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read.num(), 7);
    EXPECT_EQ(read.output_group(), 1);
    // An empty data manager passes, since this generator names no objects that would have to
    // exist.
    EXPECT_TRUE(read.check_objs_data(ObjsDataManager()));
}

TEST(NecessaryObjectsImages, ReadsPresentationNamesAndKeepsThemStored)
{
    // The numbered attributes stop at the missing obj1, so obj2 is not read. Of the child nodes,
    // the one with only a title_key contributes nothing, because this generator looks for
    // presentation_name.
    const auto xml = level_with(R"(<necessary_objects num="2" output_group="0" obj0="barrel_open" obj2="gap">)"
                                R"(<obj presentation_name="lamp"/><obj title_key="not a name"/></necessary_objects>)");
    // The image type comes from the constructor, not from the XML, and has to survive the round
    // trip below. A default-constructed generator has ImageType::none.
    auto generator = std::make_shared<NecessaryObjectsImages>(ImageType::part);
    generator->load_xml(xml, path);
    const NecessaryObjectsImages::Names expected{BasicStrDup<char>("barrel_open"), BasicStrDup<char>("lamp")};
    EXPECT_EQ(generator->presentation_names(), expected);

    const auto read = testing::shared_round_trip(std::vector<std::shared_ptr<NecessaryObjects>>{generator});
    const auto* images = dynamic_cast<const NecessaryObjectsImages*>(read[0].get());
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->num(), 2);
    EXPECT_EQ(images->image_type(), ImageType::part);
    EXPECT_EQ(images->presentation_names(), expected);
    EXPECT_EQ(NecessaryObjectsImages().image_type(), ImageType::none);
}

TEST(NecessaryObjectsImages, EveryNameNeedsAnObjectThatIsNoItem)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    const std::string missing = platform::utf8_to_ansi("Не найден объект c item = false и presentation_name = ");
    const struct {
        std::vector<const char*> names;
        bool ok;
        const char* reported;
    } cases[] = {{{}, true, ""}, {{"barrel_open", "vase"}, true, ""}, {{"lamp", "key"}, false, "key"},
                 {{"nothing"}, false, "nothing"}};
    for (const auto& c : cases) {
        NecessaryObjectsImages generator;
        NecessaryObjectsImages::Names names;
        for (const char* name : c.names)
            names.emplace_back(name);
        generator.set_presentation_names(names);
        kovra::testing::LogCapture log;
        EXPECT_EQ(generator.check_objs_data(objs_data), c.ok);
        // A failing check logs exactly one expectation in these cases: for lamp and key, lamp
        // passes and key alone is reported.
        EXPECT_EQ(log.count("EXPECT: "), c.ok ? 0 : 1);
        if (!c.ok) {
            EXPECT_EQ(log.expectations(missing + c.reported), 1);
        }
    }
}

TEST(NecessaryObjectsImages, ScoreGroupGoesToTheFirstPlaceShowingThePresentation)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    const auto xml = level_with(R"(<necessary_objects>)"
                                R"(<obj presentation_name="barrel_open" score_group="3"/>)"
                                R"(<obj presentation_name="vase" score_group="8"/>)"
                                R"(</necessary_objects>)");
    // The first two places come before the barrels on purpose, so that each search has to pass
    // them. The second barrel shows that the search ends at the first match.
    auto places = places_holding({"", "nobody", "barrel", "barrel"});
    kovra::testing::LogCapture log;
    NecessaryObjectsImages().load_score_groups(objs_data, xml, path, places);
    // For barrel_open the walk stops at index 2 and sets 3 there, leaving the second barrel at 0.
    // For vase it runs through all four places, finds no match and sets nothing.
    EXPECT_EQ(score_groups(places), (std::vector<std::uint32_t>{0, 0, 3, 0}));
    // Each walk reports the places without registered objects it passes.
    EXPECT_EQ(log.expectations("objs_data_manager.exist()"), 2);
    EXPECT_EQ(log.expectations("objs_data_manager.exist(nobody)"), 2);
    EXPECT_EQ(log.expectations("Could not find place with presentation_name = vase"), 1);
}

TEST(NecessaryObjects, OnlyTheTitlesGeneratorWritesItsConfiguration)
{
    auto xml = testing::xml_tree("<root/>");
    const std::shared_ptr<NecessaryObjects> generators[] = {
        std::make_shared<NecessaryObjectsPairs>(), std::make_shared<NecessaryObjectsDifferences>(),
        std::make_shared<NecessaryObjectsImages>(), std::make_shared<NecessaryObjectsKeys>()};
    for (const auto& generator : generators) {
        // Reaching ADD_FAILURE means save_xml returned normally. An exception of another type is
        // not caught here and fails the test as well.
        try {
            generator->save_xml(xml, path);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
        }
    }
    // The refusals must come before any change to the tree: after all four calls the node at the
    // path still does not exist.
    EXPECT_EQ(corvel::xml::find_node(xml, path), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic
