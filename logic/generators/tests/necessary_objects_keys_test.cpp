/*
 * The key-group generator is taken from its configuration to a finished level: groups are read
 * from XML, stored and restored as bytes, checked against the object data, and used to place
 * objects. Generation takes objects already placed first, brings new ones for what is missing, and
 * treats the rest as scenery that may be thinned out or filled up at random. The level tests share
 * the fixture's few objects and a fixed seed, so the expected counts follow from which keys each
 * object and place carries.
 */
#include "logic/generators/necessary_objects_keys.h"

#include "base/testing/log_capture.h"
#include "logic/objects/place.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/necessary_objects_testing.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/random.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>


namespace kovra::game::logic {
namespace {

KeysGroup group(std::string title_key, std::vector<std::string> keys, std::int32_t num)
{
    KeysGroup result;
    result.title_key = std::move(title_key);
    for (const std::string& key : keys)
        result.keys.add(key);
    result.num = num;
    return result;
}

// A group needs both title_key and num, and its element name must match in case, so only the first
// and the last candidate survive. Numbered keys stop at the first gap: key0 and key1 are read,
// key2 is missing, and key3 is never reached. A num of "2x" counts as 2.
TEST(NecessaryObjectsKeys, ReadsCompleteGroupsWithTheirNumberedKeys)
{
    const auto xml = testing::xml_tree(R"(<root><level><play_params>)"
                                       R"(<necessary_objects num="9" output_group="1">)"
                                       R"(<group title_key="g/wood" num="3" key0="wood" key1="old" key3="gap"/>)"
                                       R"(<group title_key="g/no_num" key0="x"/>)"
                                       R"(<group num="2" key0="x"/>)"
                                       R"(<Group title_key="g/case" num="1"/>)"
                                       R"(<obj title_key="g/obj" num="1"/>)"
                                       R"(<group title_key="g/bare" num="2x"/>)"
                                       R"(</necessary_objects></play_params></level></root>)");
    NecessaryObjectsKeys generator;
    // Loading must replace groups set earlier, so "old" may not appear in the result.
    generator.set_groups({group("old", {}, 1)});
    generator.load_xml(xml, testing::necessary_objects_path);
    EXPECT_EQ(generator.num(), 9);
    EXPECT_EQ(generator.output_group(), 1);
    const std::vector<KeysGroup> expected{group("g/wood", {"wood", "old"}, 3), group("g/bare", {}, 2)};
    EXPECT_EQ(generator.groups(), expected);
    EXPECT_EQ(NecessaryObjectsKeys::read_groups_xml(xml, testing::necessary_objects_path), expected);
    EXPECT_TRUE(NecessaryObjectsKeys::read_groups_xml(xml, "root/level/absent").empty());
}

TEST(NecessaryObjectsKeys, StoredFormRoundTripsAndFieldByField)
{
    auto generator = std::make_shared<NecessaryObjectsKeys>();
    generator->set_num(4);
    generator->set_output_group(2);
    generator->set_groups({group("g/wood", {"wood", "old"}, 3), group("g/glass", {"glass"}, 1)});
    // The same generator is stored twice, and both entries must come back as one shared object,
    // not as two equal copies.
    const auto read = testing::shared_round_trip(std::vector<std::shared_ptr<NecessaryObjects>>{generator, generator});
    EXPECT_EQ(read[0], read[1]);
    const auto* keys = dynamic_cast<const NecessaryObjectsKeys*>(read[0].get());
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->num(), 4);
    EXPECT_EQ(keys->output_group(), 2);
    EXPECT_EQ(keys->groups(), generator->groups());

    NecessaryObjectsKeys one;
    one.set_groups({group("t", {"k"}, 5)});
    testing::BytesOut out;
    one.save(out.stream());
    testing::Bytes expected;
    // The layout is pinned byte for byte. Only the group was set, so num and the output group are
    // 0 here, and the 1 that ends this line is the number of groups.
    expected.u8(0).i32(0).i32(0).u8(0).u32(1);
    // Strings are preceded by their length. The group's title comes first, then its num of 5, then
    // one key of length 1.
    expected.u8(0).u32(1).text("t").i32(5).u8(0).u32(1).u32(1).text("k");
    EXPECT_EQ(out.bytes(), expected.str());
}

// The stream ends right after the count. The load has to fail the stream and leave no groups, not
// a million empty ones.
TEST(NecessaryObjectsKeys, DamagedGroupCountFailsTheStream)
{
    testing::Bytes bytes;
    bytes.u8(0).i32(0).i32(0).u8(0).u32(1000000);  // claims far more groups than follow
    testing::BytesIn in(bytes.str());
    NecessaryObjectsKeys generator;
    generator.load(in.stream());
    EXPECT_FALSE(in.stream());
    EXPECT_TRUE(generator.groups().empty());
}

// All keys of a group must sit on one presentation of one object that is not an item. The barrel
// has a presentation with both wood and open, so that pair passes. Open and glass belong to the
// barrel and the vase, so no single object serves them. Metal is found only on an item.
TEST(NecessaryObjectsKeys, EveryGroupNeedsAnObjectThatIsNoItem)
{
    const ObjsDataManager objs_data = testing::static_objects_fixture();
    const std::string missing = platform::utf8_to_ansi("Не найден объект c item = false и keys = ");
    const struct {
        const char* name;
        std::vector<KeysGroup> groups;
        bool ok;
    } cases[] = {
        {"no groups", {}, true},
        {"wood", {group("a", {"wood"}, 1)}, true},
        {"both keys on one presentation", {group("a", {"wood", "open"}, 1)}, true},
        {"not randomable counts", {group("a", {"glass"}, 1)}, true},
        {"only an item", {group("a", {"wood"}, 1), group("b", {"metal"}, 1)}, false},
        {"keys on different presentations", {group("a", {"open", "glass"}, 1)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NecessaryObjectsKeys generator;
        generator.set_groups(c.groups);
        kovra::testing::LogCapture log;
        EXPECT_EQ(generator.check_objs_data(objs_data), c.ok);
        // A failing case reports exactly once, so the good group "a" beside the bad group "b" adds
        // no message of its own.
        EXPECT_EQ(log.count(missing), c.ok ? 0 : 1);
    }
}

// A game whose object data is the fixture's: barrel (keys wood; wood+open), lamp (no keys),
// vase (not randomable; glass), key (an item; metal).
struct KeysLevel {
    // The members are built before this body runs, so the seed is set after the game has started
    // and every new level draws from the same point.
    KeysLevel() { platform::srand(11); }

    // A place with the keys, holding the named object (none for "").
    static Place place(std::initializer_list<const char*> keys, const char* obj_name = "")
    {
        // The counter runs on across all levels and cases, so no two places built here share an
        // id.
        static std::uint32_t next_id = 0;
        Place result;
        result.set_id(next_id++);
        for (const char* key : keys)
            result.keys().add(key);
        result.set_obj_name(BasicStrDup<char>(obj_name));
        return result;
    }
    static std::vector<std::string> names(const GenerationResult& result)
    {
        std::vector<std::string> names;
        for (const ObjCreationData& data : result.objs)
            names.push_back(data.obj_name.str());
        // Sorting makes the comparison independent of the order in which objects were created.
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::StartedGame started{std::make_shared<ObjsDataManager>(testing::static_objects_fixture())};
    NecessaryObjectsKeys generator;
};

// The group wants three objects: two barrels already stand in the level, and the third goes to the
// free wood place. A kept share of 0 would remove scenery, so three remaining barrels show that
// all of them belong to the task. The output size of 4 is passed on as configured, although there
// is only one group.
TEST(NecessaryObjectsKeys, PlacedObjectsServeTheGroupBeforeNewOnes)
{
    KeysLevel level;
    level.generator.set_output_group(4);
    level.generator.set_groups({group("g/wood", {"wood"}, 3)});
    const NecessaryObjects::Places places{KeysLevel::place({}, "barrel"), KeysLevel::place({}, "barrel"),
                                          KeysLevel::place({"wood"}), KeysLevel::place({"glass"}),
                                          KeysLevel::place({})};
    const GenerationResult result = level.generator.generate_objs(level.started.game, places, 0.0f, 0.0f);
    EXPECT_EQ(KeysLevel::names(result), (std::vector<std::string>{"barrel", "barrel", "barrel"}));
    const auto* list = dynamic_cast<const TasksListGroups*>(result.tasks_list.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->output_group_0_required_size(), 4u);
    ASSERT_EQ(list->groups().size(), 1u);
    EXPECT_EQ(list->groups().at("g/wood").num, 3u);  // thinning spares task objects
}

// There are ten places, five of them holding barrels. Filling at 50 asks for 5 used places, which
// the barrels already provide. Filling at 60 asks for 6, so one lamp is added. Even 100 adds no
// more than that lamp, because barrels belong to the group, the vase is not randomable and the key
// is an item.
TEST(NecessaryObjectsKeys, ScenerySharesAndRandomFilling)
{
    const struct {
        const char* name;
        std::int32_t num;
        float filling;
        float kept;
        std::size_t objs;
        std::size_t task;
    } cases[] = {
        {"two of five placed barrels are the task, the rest scenery", 2, 0.0f, 100.0f, 5, 2},
        {"scenery thinned out completely", 2, 0.0f, 0.0f, 2, 2},
        {"group objects never fill at random", 0, 100.0f, 100.0f, 6, 0},  // five barrels and one lamp
        {"places already used count towards the share", 0, 50.0f, 100.0f, 5, 0},  // 5 of 10 used
        {"filling below its share", 0, 60.0f, 100.0f, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case sets the seed again, so the result does not depend on the
        // cases before it.
        KeysLevel level;
        level.generator.set_groups({group("g", {"wood"}, c.num)});
        NecessaryObjects::Places places;
        for (int i = 0; i < 5; ++i)
            places.push_back(KeysLevel::place({}, "barrel"));
        for (int i = 0; i < 5; ++i)
            places.push_back(KeysLevel::place({}));
        const GenerationResult result = level.generator.generate_objs(level.started.game, places, c.filling, c.kept);
        EXPECT_EQ(result.objs.size(), c.objs);
        const auto& groups = dynamic_cast<const TasksListGroups&>(*result.tasks_list).groups();
        // With num 0 the list may hold no group at all, which counts as zero task objects.
        EXPECT_EQ(groups.empty() ? 0u : groups.begin()->second.num, c.task);
    }
}

// Placed objects are subtracted first: with num 3 and one barrel standing, two more are needed,
// and a single wood place is too few. Groups also compete for places. Wood and open both lead to
// the barrel, which does not fit the glass place, so the second group goes without.
TEST(NecessaryObjectsKeys, MarkingCheckCountsPlacedObjectsFirst)
{
    const struct {
        const char* name;
        std::vector<KeysGroup> groups;
        NecessaryObjects::Places places;
        bool ok;
    } cases[] = {
        {"one placed, one free wood place", {group("g", {"wood"}, 2)},
         {KeysLevel::place({}, "barrel"), KeysLevel::place({"wood"})}, true},
        {"two more wanted, one place", {group("g", {"wood"}, 3)},
         {KeysLevel::place({}, "barrel"), KeysLevel::place({"wood"})}, false},
        {"placed objects are enough", {group("g", {"wood"}, 1)}, {KeysLevel::place({}, "barrel")}, true},
        {"two groups cannot share one place", {group("a", {"wood"}, 1), group("b", {"open"}, 1)},
         {KeysLevel::place({"wood"}), KeysLevel::place({"glass"})}, false},
        {"two groups, two places", {group("a", {"wood"}, 1), group("b", {}, 1)},
         {KeysLevel::place({"wood"}), KeysLevel::place({})}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeysLevel level;
        level.generator.set_groups(c.groups);
        EXPECT_EQ(level.generator.check_marking(level.started.game, c.places), c.ok);
    }
}

}  // namespace
}  // namespace kovra::game::logic
