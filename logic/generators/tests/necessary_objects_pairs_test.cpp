/*
 * Checks how objects that share a title are joined into pairs: listing the candidates, adding one
 * pair, generating a level and judging whether its places suffice. The single-pair tests hand
 * places, chosen places and a task list to add_pair in one context and then look at what moved
 * between them. The level tests build a PairsLevel, run its generator and read the task list and
 * objects from the result. Generation draws at random, so both fixtures set the seed beforehand.
 */
#include "logic/generators/necessary_objects_pairs.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/objs_data_manager_fixture.h"
#include "platform/random.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::logic {
namespace {

// The fixture's objects by name: barrel (first title t_barrel), ghost (no presentation), key
// (an item, t_key), lamp (t_lamp), vase (not randomable; first presentation without a title,
// then t_vase_broken).
Place place_holding(const char* obj_name, std::initializer_list<const char*> keys = {})
{
    Place place;
    for (const char* key : keys)
        place.keys().add(key);
    place.set_obj_name(BasicStrDup<char>(obj_name));
    return place;
}

// Keeps the order of the places, so a comparison checks the order too; a free place gives an empty
// string.
std::vector<std::string> names_of(const PlaceList& places)
{
    std::vector<std::string> names;
    for (const Place& place : places)
        names.push_back(place.obj_name().str());
    return names;
}

TEST(PairCandidates, EveryPairOnceThenTheObjectsLeftAlone)
{
    const auto object = [](const char* name, const char* title) {
        auto data = std::make_shared<StaticObjData>();
        data->name = BasicStrDup<char>(name);
        NecessaryObjectsPairs::ObjAndPresData result{data, nullptr};
        if (title) {
            result.pres_data = std::make_shared<PresentationData>();
            result.pres_data->title_key = BasicStrDup<char>(title);
        }
        return result;
    };
    const std::vector<NecessaryObjectsPairs::ObjAndPresData> objs{object("A", "t"), object("B", "t"), object("C", "t"),
                                                                  object("D", "u"), object("E", nullptr)};
    const TasksListPairs list(TasksListPairs::TaskMode::titles);
    kovra::testing::LogCapture log;
    const auto candidates = NecessaryObjectsPairs::candidates(objs, list);
    std::vector<std::string> listed;
    for (const auto& candidate : candidates) {
        std::string text;
        for (const auto& obj : candidate)
            text += obj.obj_data->name.str();
        listed.push_back(text);
    }
    // A pairs with B and C, then B with C. C is listed alone although it is in two pairs, because
    // no later object shares its title; A and B each have a later partner and are not listed
    // alone.
    EXPECT_EQ(listed, (std::vector<std::string>{"AB", "AC", "BC", "C", "D", "E"}));
    EXPECT_EQ(log.expectations("pres_data0 && pres_data1"), 4);  // E against each earlier object
}

struct PairsFixture : ::testing::Test {
    void SetUp() override { platform::srand(21); }
    // The context refers to the fixture's own lists, so a test sees the changes in places, chosen
    // and list after the call.
    NecessaryObjectsPairs::AddPairResult add(const std::string& title)
    {
        return NecessaryObjectsPairs::add_pair({objs_data, places, chosen, list}, title);
    }

    ObjsDataManager objs_data = testing::static_objects_fixture();
    PlaceList places;
    PlaceList chosen;
    TasksListPairs list{TasksListPairs::TaskMode::titles};
};

TEST_F(PairsFixture, PairTheMarkingShowsComesFirst)
{
    places = {place_holding(""), place_holding("lamp"), place_holding(""), place_holding("lamp")};
    // This overload gets the prepared objects data instead of a title, so the pair comes from what
    // already stands on the places: the two lamps.
    const auto added = NecessaryObjectsPairs::add_pair({objs_data, places, chosen, list},
                                                       NecessaryObjectsPairs::create_objs_data(objs_data));
    EXPECT_TRUE(added.added);
    EXPECT_EQ(added.title_key, "t_lamp");
    EXPECT_EQ(names_of(chosen), (std::vector<std::string>{"lamp", "lamp"}));
    // thin_out_not_everpresent spares places with this flag.
    EXPECT_TRUE(chosen[0].obj_everpresent() && chosen[1].obj_everpresent());
    // Both lamp places moved to chosen and the free ones remain: four places in, two and two out.
    EXPECT_EQ(names_of(places), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(list.variants(), std::vector<std::string>{"t_lamp"});
    EXPECT_EQ(list.num_left(), 1);
}

TEST_F(PairsFixture, PlacedObjectKeepsItsPlaceAsTheFirstOfThePair)
{
    // The lamp has no keys, so it cannot go on the place that asks for glass; its partner lands on
    // the third place and the glass place is left over.
    places = {place_holding("", {"glass"}), place_holding("lamp"), place_holding("")};
    const auto added = add("t_lamp");
    EXPECT_TRUE(added.added);
    EXPECT_EQ(names_of(chosen), (std::vector<std::string>{"lamp", "lamp"}));
    EXPECT_EQ(names_of(places), std::vector<std::string>{""});
    EXPECT_TRUE(places[0].keys().contains("glass"));
}

TEST_F(PairsFixture, NoVariantChangesNothing)
{
    // The three vase rows differ in how many vases already stand: none and one fail, two succeed.
    // An object that is not randomable is not drawn onto a free place, yet two that already stand
    // may form a pair.
    const struct {
        const char* name;
        const char* title;
        PlaceList places;
        bool added;
    } cases[] = {
        {"the lamp fits one place only", "t_lamp", {place_holding("", {"glass"}), place_holding("")}, false},
        {"the vase is not randomable", "t_vase_broken", {place_holding(""), place_holding("")}, false},
        {"a placed vase has no partner place", "t_vase_broken", {place_holding("vase"), place_holding("")}, false},
        {"two placed vases are a pair", "t_vase_broken", {place_holding("vase"), place_holding("vase")}, true},
        {"no object with the title", "t_none", {place_holding(""), place_holding("")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful add takes places away, so each row starts from its own copy, an empty
        // chosen list and a new task list.
        places = c.places;
        chosen.clear();
        TasksListPairs fresh(TasksListPairs::TaskMode::titles);
        const auto added = NecessaryObjectsPairs::add_pair({objs_data, places, chosen, fresh}, std::string(c.title));
        EXPECT_EQ(added.added, c.added);
        EXPECT_EQ(places.size(), c.added ? 0u : 2u);
        EXPECT_EQ(chosen.size(), c.added ? 2u : 0u);
        EXPECT_EQ(fresh.num_left(), c.added ? 1 : 0);
        if (!c.added) {
            EXPECT_TRUE(added.title_key.empty());
        }
    }
}

// Joins a generator, a started game and room for the result. The constructor sets the seed, so a
// level draws the same numbers whatever cases ran before it.
struct PairsLevel {
    PairsLevel(SearchPairsTaskMode mode, std::int32_t num, std::vector<std::string> titles) : generator(mode)
    {
        platform::srand(13);
        generator.set_num(num);
        generator.set_output_group(1);
        generator.set_title_keys(std::move(titles));
    }
    static NecessaryObjects::Places empty_places(std::size_t n) { return NecessaryObjects::Places(n, place_holding("")); }
    // Call it only after result has been assigned from generate_objs; the reference cast throws
    // std::bad_cast if the list has another type.
    const TasksListPairs& list() const { return dynamic_cast<const TasksListPairs&>(*result.tasks_list); }

    testing::StartedGame started{std::make_shared<ObjsDataManager>(testing::static_objects_fixture())};
    NecessaryObjectsPairs generator;
    GenerationResult result;
};

TEST(NecessaryObjectsPairs, GeneratesTheWantedPairs)
{
    const std::string short_task = platform::utf8_to_ansi("В задание не попало задаваемое число предметов");
    // In the first row t_lamp gives one pair, t_none fails with one message and another pair
    // replaces it: 2 pairs, 4 objects, no shortage report. One place causes a failed attempt and a
    // shortage; no place at all reports just the shortage. In the last row the pair takes two of
    // four places and the filling takes the other two.
    const struct {
        const char* name;
        SearchPairsTaskMode mode;
        std::int32_t num;
        std::vector<std::string> titles;
        std::size_t places;
        float filling;
        std::int32_t pairs;
        std::size_t objs;
        int could_not_add;
        int short_reports;
    } cases[] = {
        {"a title that has no object is made up by the top-up", SearchPairsTaskMode::titles, 2, {"t_lamp", "t_none"},
         6, 0.0f, 2, 4, 1, 0},
        {"one free place holds no pair", SearchPairsTaskMode::titles, 1, {"t_lamp"}, 1, 0.0f, 0, 0, 1, 1},
        {"no free place at all", SearchPairsTaskMode::titles, 1, {"t_lamp"}, 0, 0.0f, 0, 0, 0, 1},
        {"any pairs in the mode num", SearchPairsTaskMode::num, 1, {}, 4, 0.0f, 1, 2, 0, 0},
        {"filling the rest, items and not randomable objects too", SearchPairsTaskMode::titles, 1, {"t_lamp"}, 4,
         100.0f, 1, 4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairsLevel level(c.mode, c.num, c.titles);
        kovra::testing::LogCapture log;
        level.result = level.generator.generate_objs(level.started.game, PairsLevel::empty_places(c.places), c.filling,
                                                     100.0f);
        EXPECT_EQ(level.list().num_left(), c.pairs);
        // The cast needs both enums to give corresponding modes equal numbers; reordering one of
        // them breaks this.
        EXPECT_EQ(level.list().task_mode(), static_cast<TasksListPairs::TaskMode>(c.mode));
        EXPECT_EQ(level.list().output_group_0_required_size(), 1u);
        EXPECT_EQ(level.result.objs.size(), c.objs);
        EXPECT_EQ(log.count("EXPECT: Could not add pair with title_key = "), c.could_not_add);
        EXPECT_EQ(log.expectations(short_task), c.short_reports);
    }
}

TEST(NecessaryObjectsPairs, ThinningSparesThePairs)
{
    PairsLevel level(SearchPairsTaskMode::titles, 1, {"t_lamp"});
    NecessaryObjects::Places places = PairsLevel::empty_places(4);
    places.push_back(place_holding("barrel"));
    places.push_back(place_holding("vase"));
    // Filling 0 adds nothing and keeping 0 percent removes the placed objects outside the pair.
    level.result = level.generator.generate_objs(level.started.game, places, 0.0f, 0.0f);
    ASSERT_EQ(level.result.objs.size(), 2u);  // the placed barrel and vase are thinned out
    EXPECT_EQ(level.result.objs[0].obj_name.str(), "lamp");
    EXPECT_EQ(level.result.objs[1].obj_name.str(), "lamp");
}

TEST(NecessaryObjectsPairs, MarkingCheckWantsExactlyNumPairsInEveryTrial)
{
    // Each pair takes two places: 2 pairs fit 4 places, 3 pairs fail on 4 but fit 6, and 1 pair
    // fails on a single place. Zero pairs pass without places.
    const struct {
        std::int32_t num;
        std::size_t places;
        bool ok;
    } cases[] = {{2, 4, true}, {3, 4, false}, {3, 6, true}, {1, 1, false}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        PairsLevel level(SearchPairsTaskMode::titles, c.num, {});
        EXPECT_EQ(level.generator.check_marking(level.started.game, PairsLevel::empty_places(c.places)), c.ok);
    }
}

}  // namespace
}  // namespace kovra::game::logic
