// The generators of search_pairs, search_differences and by_image: their configuration, stored
// forms and checks; and what every generator but by-title refuses.
#include "logic/generators/necessary_objects_differences.h"
#include "logic/generators/necessary_objects_images.h"
#include "logic/generators/necessary_objects_keys.h"
#include "logic/generators/necessary_objects_pairs.h"

#include "base/testing/log_capture.h"
#include "logic/objects/place.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/tasks/tasks_list_differences.h"
#include "logic/tasks/tasks_list_images.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/necessary_objects_testing.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/random.h"
#include "platform/text.h"

#include <map>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kovra::game::logic {
namespace {

// Only the object name is filled in, which is all the score-group tests need. An empty string
// stands for a place without an object.
NecessaryObjects::MarkingPlaces places_holding(std::initializer_list<const char*> names)
{
    NecessaryObjects::MarkingPlaces places;
    for (const char* name : names) {
        places.emplace_back();
        places.back().set_obj_name(BasicStrDup<char>(name));
    }
    return places;
}

// One number for each place, in order, so places that were passed over show up as 0.
std::vector<std::uint32_t> score_groups(const NecessaryObjects::MarkingPlaces& places)
{
    std::vector<std::uint32_t> groups;
    for (const Place& place : places)
        groups.push_back(place.obj_creation_data().score_group);
    return groups;
}

// The numbered attributes come first and end at the missing obj2, so "gap" is not read. The
// children follow in document order, and the one without title_key adds nothing. The second "a" is
// kept, because duplicates are not merged, and "old" is replaced. The mode comes from the
// constructor and survives the load.
TEST(NecessaryObjectsPairs, ReadsTitleKeysLikeTheTitlesGenerator)
{
    const auto xml = testing::level_with(R"(<necessary_objects num="3" output_group="1" obj0="a" obj1="b" obj3="gap">)"
                                R"(<obj title_key="c"/><obj/><obj title_key="a"/></necessary_objects>)");
    NecessaryObjectsPairs generator(SearchPairsTaskMode::num);
    generator.set_title_keys({"old"});
    generator.load_xml(xml, testing::necessary_objects_path);
    EXPECT_EQ(generator.num(), 3);
    EXPECT_EQ(generator.task_mode(), SearchPairsTaskMode::num);
    EXPECT_EQ(generator.title_keys(), (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST(NecessaryObjectsPairs, StoredFormWithTheCountEscape)
{
    auto written = std::make_shared<NecessaryObjectsPairs>(SearchPairsTaskMode::num);
    written->set_num(2);
    written->set_title_keys({"a", "bb"});
    // The generator goes through a pointer to the base class, so the cast below also shows that
    // its actual type is restored.
    const auto read = testing::shared_round_trip(std::vector<std::shared_ptr<NecessaryObjects>>{written});
    const auto* pairs = dynamic_cast<const NecessaryObjectsPairs*>(read[0].get());
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->num(), 2);
    EXPECT_EQ(pairs->task_mode(), SearchPairsTaskMode::num);
    EXPECT_EQ(pairs->title_keys(), written->title_keys());

    testing::Bytes bytes;
    // After num and the output group, the last 1 on this line is the task mode. The generator that
    // reads it is built without a mode, so the expected value has to come from the stream.
    bytes.u8(0).i32(2).i32(0).u8(0).i32(1);
    bytes.u32(0xFFFFFFFE).u32(2).u32(1).text("a").u32(2).text("bb");  // the real count follows the escape
    testing::BytesIn in(bytes.str());
    NecessaryObjectsPairs escaped;
    escaped.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(escaped.task_mode(), SearchPairsTaskMode::num);
    EXPECT_EQ(escaped.title_keys(), written->title_keys());
}

// The title of any state will do, as t_vase_broken shows. In the failing case t_lamp passes and
// t_key does not, because the key is an item.
TEST(NecessaryObjectsPairs, EveryTitleNeedsAnObjectThatIsNoItem)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    const std::string missing = platform::utf8_to_ansi("Не найден объект c item = false и title = ");
    const struct {
        std::vector<std::string> keys;
        bool ok;
        const char* reported;
    } cases[] = {{{}, true, ""}, {{"t_barrel", "t_vase_broken"}, true, ""}, {{"t_lamp", "t_key"}, false, "t_key"}};
    for (const auto& c : cases) {
        NecessaryObjectsPairs generator;
        generator.set_title_keys(c.keys);
        kovra::testing::LogCapture log;
        EXPECT_EQ(generator.check_objs_data(objs_data), c.ok);
        // The line end is part of the text searched for, so the report must name exactly this
        // title and nothing after it.
        EXPECT_EQ(log.count(missing + c.reported + "\n"), c.ok ? 0 : 1);
    }
}

// Entries are applied in document order. Both barrels first get 4 and then 5, since " 5x" is read
// with leading space skipped and the rest dropped. The lamp gets its 6 even though one lamp is no
// pair, and that is reported.
TEST(NecessaryObjectsPairs, ScoreGroupGoesToEveryPlaceOfThePair)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    const auto xml = testing::level_with(R"(<necessary_objects>)"
                                R"(<obj title_key="t_barrel" score_group="4"/>)"
                                R"(<obj title_key="t_lamp" score_group="6"/>)"
                                R"(<obj title_key="t_barrel" score_group=" 5x"/>)"
                                R"(</necessary_objects>)");
    auto places = places_holding({"barrel", "", "lamp", "barrel", "ghost"});
    kovra::testing::LogCapture log;
    // A generator without any configuration is enough, because the entries are read from the XML
    // and not from its own title keys.
    NecessaryObjectsPairs().load_score_groups(objs_data, xml, testing::necessary_objects_path, places);
    EXPECT_EQ(score_groups(places), (std::vector<std::uint32_t>{5, 0, 6, 5, 0}));
    EXPECT_EQ(log.expectations(platform::utf8_to_ansi("На уровне меньше 2 предметов с title_key = ") + "t_lamp"), 1);
    // The lamp's report is the only one: neither the empty place nor the unknown "ghost" is
    // reported here.
    EXPECT_EQ(log.count("EXPECT: "), 1);
}

TEST(NecessaryObjectsDifferences, StoredFormIsTheBaseAndAVersion)
{
    NecessaryObjectsDifferences generator;
    generator.set_num(3);
    testing::BytesOut out;
    generator.save(out.stream());
    EXPECT_EQ(out.bytes(), testing::Bytes().u8(0).i32(3).i32(0).u8(0).str());
    // The last byte is 9 where saving writes 0. It is accepted, and the stream stays good.
    testing::BytesIn in(testing::Bytes().u8(0).i32(7).i32(1).u8(9).str());
    NecessaryObjectsDifferences read;
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read.num(), 7);
    EXPECT_EQ(read.output_group(), 1);
    // There are no configured names to look up, so even empty object data passes.
    EXPECT_TRUE(read.check_objs_data(ObjsDataManager()));
}

// A place with one position, holding the named object ("" for none).
Place held_place(const char* obj_name, std::initializer_list<const char*> keys = {})
{
    static std::uint32_t next_id = 0;
    // The id is used for both the place and its x coordinate before it is raised, so place 3
    // stands at x 30 and no two places share a spot.
    Place place(next_id, Position(0, 0, {10.0f * static_cast<float>(next_id), 0.0f}, 0, 0));
    ++next_id;
    for (const char* key : keys)
        place.keys().add(key);
    place.set_obj_name(BasicStrDup<char>(obj_name));
    return place;
}

TEST(NecessaryObjectsDifferences, TakeablePlacedObjectsBecomeDifferences)
{
    // lamp and vase may become differences; barrel (first state not takeable), key (an item) and
    // ghost (no presentation) stand in both pictures; "nobody" has no object data.
    const NecessaryObjects::Places level{held_place("lamp"), held_place("vase"), held_place("barrel"),
                                         held_place("key"), held_place("nobody")};
    // Lamp and vase are the two candidates. One that becomes a difference is drawn in a single
    // window, and one that does not is drawn in both or thinned out. With num 1 and a kept share
    // of 100 that gives one single and one double; with a share of 0 the double disappears. When 5
    // are wanted, only the 2 possible ones are made.
    const struct {
        const char* name;
        std::int32_t num;
        float kept;
        std::int32_t made;
        std::size_t single;  // candidates in one window
        std::size_t both;    // candidates in both windows
    } cases[] = {
        {"every candidate drawn, one difference", 1, 100.0f, 1, 1, 1},
        {"only the differences drawn", 1, 0.0f, 1, 1, 0},
        {"no difference wanted", 0, 100.0f, 0, 0, 2},
        {"more wanted than candidates", 5, 0.0f, 2, 2, 0},
    };
    testing::StartedGame started(std::make_shared<ObjsDataManager>(testing::static_objects_fixture()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding inside the loop keeps each case independent of how many random numbers the
        // earlier ones used.
        platform::srand(3);
        NecessaryObjectsDifferences generator;
        generator.set_num(c.num);
        generator.set_output_group(2);
        const GenerationResult result = generator.generate_objs(started.game, level, 0.0f, c.kept);
        const auto* list = dynamic_cast<const TasksListDifferences*>(result.tasks_list.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->num_left(), c.made);
        EXPECT_EQ(list->output_group_0_required_size(), 2u);
        std::map<std::string, std::vector<std::uint32_t>> windows;
        for (const ObjCreationData& data : result.objs) {
            // An object shown in both windows comes as two records with one position each, so the
            // number of windows collected under a name tells how it is drawn.
            ASSERT_EQ(data.positions.size(), 1u);
            windows[data.obj_name.str()].push_back(data.positions[0].window());
        }
        // Scenery must appear in both windows in every case, even when the kept share is 0:
        // thinning touches only the candidates.
        for (const char* scenery : {"barrel", "key"})
            EXPECT_EQ(windows[scenery], (std::vector<std::uint32_t>{0, 1})) << scenery;
        EXPECT_EQ(windows.count("nobody"), 0u);
        std::size_t single = 0;
        std::size_t both = 0;
        for (const char* candidate : {"lamp", "vase"}) {
            // A candidate may be missing altogether when it was neither chosen as a difference nor
            // kept.
            const auto found = windows.find(candidate);
            if (found == windows.end())
                continue;
            (found->second.size() == 1 ? single : both) += 1;
            if (found->second.size() == 2) {
                EXPECT_EQ(found->second, (std::vector<std::uint32_t>{0, 1}));
            }
        }
        EXPECT_EQ(single, c.single);
        EXPECT_EQ(both, c.both);
    }
}

TEST(NecessaryObjectsDifferences, FillingAndTheMarkingCheck)
{
    testing::StartedGame started(std::make_shared<ObjsDataManager>(testing::static_objects_fixture()));
    NecessaryObjectsDifferences generator;
    const NecessaryObjects::Places one_free{held_place("vase"), held_place("key"), held_place("")};
    // With num still 0, vase and key are each drawn in both windows, which makes 4 records.
    // Filling at 100 puts one more object on the free place, again in both windows, for 6. No seed
    // is set, so only counts are compared.
    EXPECT_EQ(generator.generate_objs(started.game, one_free, 0.0f, 100.0f).objs.size(), 4u);
    EXPECT_EQ(generator.generate_objs(started.game, one_free, 100.0f, 100.0f).objs.size(), 6u);  // the free place filled
    // No places must give an empty level and zero differences, not a failure.
    const GenerationResult nothing = generator.generate_objs(started.game, {}, 100.0f, 100.0f);
    EXPECT_TRUE(nothing.objs.empty());
    EXPECT_EQ(dynamic_cast<const TasksListDifferences&>(*nothing.tasks_list).num_left(), 0);

    // Placed candidates count first, then empty places that some object can take. In the last case
    // the empty place asks for glass, which only the vase carries, and the vase is not randomable.
    const struct {
        const char* name;
        std::int32_t num;
        NecessaryObjects::Places places;
        bool ok;
    } cases[] = {
        {"placed objects are enough", 2, {held_place("lamp"), held_place("vase")}, true},
        {"every place filled, too few", 3, {held_place("lamp"), held_place("vase")}, false},
        {"an object fits the empty place", 2, {held_place("lamp"), held_place("")}, true},
        {"no object left fits", 2, {held_place("lamp"), held_place("", {"glass"})}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The generator is shared by the cases, and num is the only setting that changes between
        // them.
        generator.set_num(c.num);
        EXPECT_EQ(generator.check_marking(started.game, c.places), c.ok);
    }
}

// The same reading rules as for title keys apply to a different child attribute: obj1 is missing,
// so obj2 is ignored, and a child that has only title_key contributes no name.
TEST(NecessaryObjectsImages, ReadsPresentationNamesAndKeepsThemStored)
{
    const auto xml = testing::level_with(R"(<necessary_objects num="2" output_group="0" obj0="barrel_open" obj2="gap">)"
                                R"(<obj presentation_name="lamp"/><obj title_key="not a name"/></necessary_objects>)");
    auto generator = std::make_shared<NecessaryObjectsImages>(ImageType::part);
    generator->load_xml(xml, testing::necessary_objects_path);
    const NecessaryObjectsImages::Names expected{BasicStrDup<char>("barrel_open"), BasicStrDup<char>("lamp")};
    EXPECT_EQ(generator->presentation_names(), expected);

    const auto read = testing::shared_round_trip(std::vector<std::shared_ptr<NecessaryObjects>>{generator});
    const auto* images = dynamic_cast<const NecessaryObjectsImages*>(read[0].get());
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->num(), 2);
    // The image type does not come from the XML. It is given to the constructor and must survive
    // storing.
    EXPECT_EQ(images->image_type(), ImageType::part);
    EXPECT_EQ(images->presentation_names(), expected);
    EXPECT_EQ(NecessaryObjectsImages().image_type(), ImageType::none);
}

// A name fails when its object is an item, like "key", or when no object has it, like "nothing".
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
        // One expectation in total means that the valid "lamp" beside "key" is not reported.
        EXPECT_EQ(log.count("EXPECT: "), c.ok ? 0 : 1);
        if (!c.ok) {
            EXPECT_EQ(log.expectations(missing + c.reported), 1);
        }
    }
}

// Unlike the pairs generator, this one marks a single place. The barrel at index 2 gets the 3, and
// the second barrel stays at 0. No place shows the vase, so its entry is only reported.
TEST(NecessaryObjectsImages, ScoreGroupGoesToTheFirstPlaceShowingThePresentation)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    const auto xml = testing::level_with(R"(<necessary_objects>)"
                                R"(<obj presentation_name="barrel_open" score_group="3"/>)"
                                R"(<obj presentation_name="vase" score_group="8"/>)"
                                R"(</necessary_objects>)");
    auto places = places_holding({"", "nobody", "barrel", "barrel"});
    kovra::testing::LogCapture log;
    NecessaryObjectsImages().load_score_groups(objs_data, xml, testing::necessary_objects_path, places);
    EXPECT_EQ(score_groups(places), (std::vector<std::uint32_t>{0, 0, 3, 0}));
    // Each walk reports the places without registered objects it passes.
    EXPECT_EQ(log.expectations("objs_data_manager.exist()"), 2);
    EXPECT_EQ(log.expectations("objs_data_manager.exist(nobody)"), 2);
    EXPECT_EQ(log.expectations("Could not find place with presentation_name = vase"), 1);
}

NecessaryObjectsImages::Names pooled(std::initializer_list<const char*> names)
{
    NecessaryObjectsImages::Names result;
    for (const char* name : names)
        result.emplace_back(name);
    return result;
}

// Names keep the order of the list, which one of the checks below relies on. The cast to a
// reference throws if the list is of another kind.
std::vector<std::string> item_names(const TasksList& list)
{
    std::vector<std::string> names;
    for (const auto& item : dynamic_cast<const TasksListImages&>(list).items())
        names.push_back(item.name.str());
    return names;
}

TEST(NecessaryObjectsImages, PicturesComeFromPlacedObjectsThenNewOnesThenAtRandom)
{
    testing::StartedGame started(std::make_shared<ObjsDataManager>(testing::static_objects_fixture()));
    platform::srand(5);
    NecessaryObjectsImages generator(ImageType::icon);
    generator.set_num(2);
    generator.set_output_group(1);

    // barrel_open shows on the placed barrel; a lamp is brought for the other picture.
    generator.set_presentation_names(pooled({"barrel_open", "lamp"}));
    Place rotated = held_place("barrel");
    // The flip is set on the placed barrel so that the picture made from it can be told apart:
    // only barrel_open may carry mirror_y, while the lamp that is brought in has none.
    rotated.positions()[0].drawing_params(0).flip_vertical = true;
    GenerationResult result =
        generator.generate_objs(started.game, {rotated, held_place(""), held_place(""), held_place("", {"glass"})},
                                100.0f, 0.0f);
    std::vector<std::string> pictures = item_names(*result.tasks_list);
    // The order of these two pictures is not part of what is checked, so they are sorted first.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{"barrel_open", "lamp"}));
    EXPECT_EQ(result.tasks_list->output_group_0_required_size(), 1u);
    for (const auto& item : dynamic_cast<const TasksListImages&>(*result.tasks_list).items())
        EXPECT_EQ(item.mirror_y, item.name.str() == "barrel_open" ? 1 : 0);
    // A filling of 100 adds nothing more although places are free, and a kept share of 0 removes
    // nothing because both objects serve the task.
    ASSERT_EQ(result.objs.size(), 2u);  // the pool is used up by the two pictures

    // The vase fits only the glass place; the top-up puts a barrel on the wood place and asks
    // for its first picture.
    generator.set_presentation_names(pooled({"vase_broken"}));
    // Num is still 2 but only one name is configured, so the second picture has to be chosen by
    // the generator.
    result = generator.generate_objs(started.game, {held_place("", {"wood"}), held_place("", {"glass"})}, 0.0f, 0.0f);
    // The order matters here: the configured picture comes before the one added at random. The
    // objects follow the same order and not that of the places, since the vase is first although
    // its place is second.
    EXPECT_EQ(item_names(*result.tasks_list), (std::vector<std::string>{"vase_broken", "barrel_closed"}));
    ASSERT_EQ(result.objs.size(), 2u);
    EXPECT_EQ(result.objs[0].obj_name.str(), "vase");
    EXPECT_EQ(result.objs[1].obj_name.str(), "barrel");

    // No place at all: an empty task.
    result = generator.generate_objs(started.game, {}, 100.0f, 100.0f);
    EXPECT_TRUE(result.objs.empty());
    EXPECT_EQ(result.tasks_list->size(), 0u);
}

// Only b and d can be removed. At 100 both stay, at 0 both go, and -5 acts like 0. The objects
// that remain keep their order.
TEST(NecessaryObjectsImages, ThinningSparesTheTaskAndWhatIsAlwaysThere)
{
    const struct {
        float percentage;
        std::vector<std::string> left;
    } cases[] = {{100.0f, {"a", "b", "c", "d"}}, {0.0f, {"a", "c"}}, {-5.0f, {"a", "c"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        // Objects are removed from this vector in place, so each case needs a new one.
        std::vector<ObjCreationData> objs(4);
        const char* names[] = {"a", "b", "c", "d"};
        for (std::size_t i = 0; i < 4; ++i)
            objs[i].obj_name = BasicStrDup<char>(names[i]);
        // a is in the task, c always there.
        NecessaryObjectsImages::thin_out(objs, {false, false, true, false}, {true, false, false, false}, c.percentage);
        std::vector<std::string> left;
        for (const ObjCreationData& data : objs)
            left.push_back(data.obj_name.str());
        EXPECT_EQ(left, c.left);
    }
    // Two flags for three objects do not match. The call reports this and removes nothing, even at
    // a share of 0.
    std::vector<ObjCreationData> objs(3);
    kovra::testing::LogCapture log;
    NecessaryObjectsImages::thin_out(objs, {false, false}, {false, false, false}, 0.0f);
    EXPECT_EQ(objs.size(), 3u);
    EXPECT_EQ(log.expectations("objs_num == everpresents.size() && objs_num == in_task.size()"), 1);
}

// A picture that a placed object already shows needs no place. Num may exceed the number of names:
// with one name and num 3, the lamp and two extra pictures need three free places, so two are not
// enough. A free place also has to suit the object, and the lamp cannot go where glass is asked
// for.
TEST(NecessaryObjectsImages, MarkingCheckNeedsAPlaceForEveryPictureNotShownYet)
{
    testing::StartedGame started(std::make_shared<ObjsDataManager>(testing::static_objects_fixture()));
    const struct {
        const char* name;
        std::vector<const char*> names;
        std::int32_t num;
        NecessaryObjects::Places places;
        bool ok;
    } cases[] = {
        {"placed barrel shows one picture", {"barrel_open", "lamp"}, 2, {held_place("barrel"), held_place("")}, true},
        {"no place for the lamp", {"barrel_open", "lamp"}, 2, {held_place("barrel"), held_place("", {"glass"})}, false},
        {"extra pictures on further places", {"lamp"}, 3, {held_place(""), held_place(""), held_place("")}, true},
        {"too few places for the extras", {"lamp"}, 3, {held_place(""), held_place("")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NecessaryObjectsImages generator;
        generator.set_num(c.num);
        NecessaryObjectsImages::Names names;
        for (const char* n : c.names)
            names.emplace_back(n);
        generator.set_presentation_names(names);
        EXPECT_EQ(generator.check_marking(started.game, c.places), c.ok);
    }
}

TEST(NecessaryObjects, OnlyTheTitlesGeneratorWritesItsConfiguration)
{
    auto xml = testing::xml_tree("<root/>");
    const std::shared_ptr<NecessaryObjects> generators[] = {
        std::make_shared<NecessaryObjectsPairs>(), std::make_shared<NecessaryObjectsDifferences>(),
        std::make_shared<NecessaryObjectsImages>(), std::make_shared<NecessaryObjectsKeys>()};
    for (const auto& generator : generators) {
        // Every kind must refuse by throwing. A call that returns normally reaches the failure
        // line, and an exception of another type is not caught here and fails the test.
        try {
            generator->save_xml(xml, testing::necessary_objects_path);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
        }
    }
    // The refusal has to come before anything is written, so the tree may not contain even an
    // empty element at the path.
    EXPECT_EQ(corvel::xml::find_node(xml, testing::necessary_objects_path), nullptr);
}

}  // namespace
}  // namespace kovra::game::logic
