/*
 * Tests the pairs list in its two modes. In titles a pair is two objects of one title and each
 * variant is an element of its own; in num a pair also needs equal keys, and the whole list is one
 * element with a countdown. Takes go through the game to the attached list, which counts them and
 * may cross off an element on every second one; the tests then read the counters and the erased
 * elements. The hint tests hand the level's objects to the list directly, without attaching it.
 */
#include "logic/tasks/tasks_list_pairs.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/tasks/tasks_list_pairs_queries.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/tasks_list_kind_level.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::KindLevel;
using Indices = TasksList::Indices;
using Mode = TasksListPairs::TaskMode;
using Erased = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// When shown equals the number of elements, the draw has one outcome and a test needs no seed.
TasksListPairs pairs_list(Mode mode, std::initializer_list<const char*> variants, std::uint32_t shown)
{
    TasksListPairs list(mode);
    for (const char* variant : variants)
        list.add_variant(variant);
    list.set_output_group_0_required_size(shown);
    return list;
}

PresentationData presentation(const char* title_key, std::initializer_list<const char*> keys)
{
    PresentationData p;
    p.title_key = BasicStrDup<char>(std::string(title_key));
    for (const char* key : keys)
        p.keys.add(key);
    return p;
}

// The same stored list with another task mode word.
TasksListPairs with_mode_word(std::uint32_t mode)
{
    testing::BytesOut out;
    TasksListPairs(Mode::titles).save(out.stream());
    std::string bytes = out.bytes();
    // An empty list ends in four words of 4 bytes, so the mode starts 16 bytes before the end. A
    // variant would lengthen that tail and shift the position, which is why the list saved here
    // has none.
    const std::size_t mode_at = bytes.size() - 16;  // mode, variant count, pairs left, counter
    bytes.replace(mode_at, 4, std::string(reinterpret_cast<const char*>(&mode), 4));
    testing::BytesIn in(bytes);
    TasksListPairs list;
    list.load(in.stream());
    // An unknown mode does not fail the load; it shows only when the list is used.
    EXPECT_TRUE(in.stream());
    return list;
}

TEST(TasksListPairs, WhatMakesAPairDependsOnTheTaskMode)
{
    const PresentationData cup_red = presentation("cup", {"red"});
    const PresentationData cup_red_again = presentation("cup", {"red"});
    const PresentationData cup_blue = presentation("cup", {"blue"});
    const PresentationData jug_red = presentation("jug", {"red"});
    // Cup/red against cup/blue tells the modes apart: the titles match, so it is a pair in titles,
    // but the keys differ, so it is none in num. Equal keys under different titles make no pair in
    // either mode.
    const struct {
        const PresentationData& a;
        const PresentationData& b;
        bool in_titles;
        bool in_num;
    } cases[] = {
        {cup_red, cup_red_again, true, true},
        {cup_red, cup_blue, true, false},
        {cup_red, jug_red, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TasksListPairs(Mode::titles).is_pair(c.a, c.b), c.in_titles);
        EXPECT_EQ(TasksListPairs(Mode::num).is_pair(c.a, c.b), c.in_num);
    }

    kovra::testing::LogCapture log;
    const TasksListPairs unknown = with_mode_word(2);
    EXPECT_FALSE(unknown.is_pair(cup_red, cup_red_again));
    EXPECT_EQ(unknown.num_needed(0), 0u);
    // Neither call stops on the unknown mode: they answer false and 0, and leave two failed
    // expectations between them.
    EXPECT_EQ(log.expectations("false"), 2);
}

TEST(TasksListPairs, ElementsAndObjectsNeeded)
{
    TasksListPairs titles = pairs_list(Mode::titles, {"cup", "jug", "cup"}, 0);
    EXPECT_EQ(titles.type(), TaskListType::pairs);
    EXPECT_EQ(titles.variants(), (std::vector<std::string>{"cup", "jug", "cup"}));
    EXPECT_EQ(titles.num_left(), 3);
    EXPECT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles.num_needed(2), 2u);

    TasksListPairs num = pairs_list(Mode::num, {"a", "b", "c"}, 0);
    EXPECT_EQ(num.size(), 1u);
    // The single element stands for all the pairs still to find: 3 variants at 2 objects a pair
    // make 6.
    EXPECT_EQ(num.num_needed(0), 6u);
    EXPECT_EQ(TasksListPairs(Mode::num).num_needed(0), 0u);
}

TEST(TasksListPairs, Record)
{
    TasksListPairs list = pairs_list(Mode::num, {"cup", "jug"}, 1);
    // Reading group 0 makes the draw before the save, so the record holds the set {0} and a clear
    // refill flag.
    ASSERT_EQ(list.output_group_0(), (Indices{0}));

    testing::BytesOut out;
    list.save(out.stream());
    testing::Bytes expected;
    expected.u8(0);
    expected.u8(1).u32(1).u32(1).u32(0).u32(0).u32(0).u32(0).u8(0);  // base: element 0 shown
    expected.u8(0).u32(0).u32(0).u32(0).u32(1);                      // necessary action, spare text, type
    expected.u32(1).u32(2).u32(3).text("cup").u32(3).text("jug").i32(2).u32(0);
    ASSERT_TRUE(out.stream());
    EXPECT_EQ(out.bytes(), expected.str());

    const std::unique_ptr<TasksListPairs> read = testing::object_round_trip(list);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->task_mode(), Mode::num);
    EXPECT_EQ(read->variants(), list.variants());
    EXPECT_EQ(read->num_left(), 2);
    EXPECT_EQ(read->output_group_0(), (Indices{0}));

    testing::Bytes damaged;
    // The 26 bytes cut off are the variant count (4), two texts of 4 + 3 bytes (14), the pairs
    // left (4) and the counter (4). A count of 0x10000000 with one word behind it takes their
    // place, so the load runs out of data and must fail the stream, keeping no variants.
    damaged.text(out.bytes().substr(0, out.bytes().size() - 26)).u32(0x10000000u).u32(3);  // after the mode
    testing::BytesIn in(damaged.str());
    TasksListPairs damaged_list;
    damaged_list.load(in.stream());
    EXPECT_FALSE(in.stream());
    EXPECT_TRUE(damaged_list.variants().empty());
}

// Two pairs: two cups titled "menu/cup" and two jugs titled "menu/jug".
struct CupsAndJugs : KindLevel {
    struct Objs {
        std::shared_ptr<StaticObj> cup_1, cup_2, jug_1, jug_2;
    };
    // Runs after the KindLevel base is constructed, so make_objs() can already register
    // presentations and add objects.
    Objs objs = make_objs();

    Objs make_objs()
    {
        presentation_with("cup", "menu/cup");
        presentation_with("jug", "menu/jug");
        return {add("cup_1", "cup"), add("cup_2", "cup"), add("jug_1", "jug"), add("jug_2", "jug")};
    }
};

TEST(TasksListPairs, InTheModeTitlesTheSecondObjectOfAPairCrossesOffItsElement)
{
    CupsAndJugs level;
    const auto& [cup_1, cup_2, jug_1, jug_2] = level.objs;
    TasksListPairs list = pairs_list(Mode::titles, {"menu/cup", "menu/jug"}, 2);
    list.attach(level.game);
    // Reading erased() also empties it, so this call drops whatever came before the first take,
    // and {0, 1} below is seen by one read only.
    level.erased();

    level.game.take_obj(*cup_1);
    EXPECT_EQ(list.take_counter(), 1u);
    EXPECT_EQ(list.num_left(), 2);
    EXPECT_TRUE(level.erased().empty());
    // The first object does not decide the element: the second one does.
    level.game.take_obj(*jug_1);
    // The counter is now 2, so this take closes a pair: element 1 of group 0 goes, although the
    // take before it was a cup.
    EXPECT_EQ(level.erased(), (Erased{{0, 1}}));
    EXPECT_EQ(list.num_left(), 1);
    EXPECT_TRUE(list.is_taken(1));
    EXPECT_FALSE(list.is_takeable(*jug_2));  // its element is done

    level.game.take_obj(*jug_2);  // refused: the counter stays
    EXPECT_EQ(list.take_counter(), 2u);
    // The counter becomes 3, an odd number, so nothing is crossed off even though both cups have
    // now been taken.
    level.game.take_obj(*cup_2);
    EXPECT_TRUE(level.erased().empty());
    EXPECT_FALSE(list.is_taken(0));
}

TEST(TasksListPairs, InTheModeNumEverySecondTakeCountsAPair)
{
    KindLevel level;
    level.presentation_with("cup", "menu/cup");
    TasksListPairs list = pairs_list(Mode::num, {"a", "b", "c"}, 1);
    ASSERT_EQ(list.output_group_0(), (Indices{0}));  // as the interface shows it
    list.attach(level.game);
    level.erased();

    // The count falls on the second, fourth and sixth take: 3 to 2, 2 to 1, 1 to 0.
    const std::int32_t left_after[] = {3, 2, 2, 1, 1, 0};
    for (std::size_t take = 0; take < 6; ++take) {
        auto obj = level.add("cup_" + std::to_string(take), "cup");
        ASSERT_TRUE(list.is_takeable(*obj)) << take;
        std::vector<std::uint32_t> matching;
        list.matching_elements(*obj, matching);
        EXPECT_EQ(matching, (std::vector<std::uint32_t>{0})) << take;
        level.game.take_obj(*obj);
        EXPECT_EQ(list.num_left(), left_after[take]) << take;
        // Element 0 stands for all the pairs, so it is announced as erased once, when the last
        // pair is complete.
        EXPECT_EQ(level.erased(), take == 5 ? (Erased{{0, 0}}) : Erased{}) << take;
    }
    EXPECT_TRUE(list.is_taken(0));
    EXPECT_EQ(list.num_elements_left(), 0u);
    auto late = level.add("cup_late", "cup");
    EXPECT_FALSE(list.is_takeable(*late));
    std::vector<std::uint32_t> matching;
    list.matching_elements(*late, matching);
    EXPECT_TRUE(matching.empty());
}

TEST(TasksListPairs, HintInTheModeTitlesShowsTwoObjectsOfOneTitle)
{
    KindLevel level;
    level.presentation_with("cup", "menu/cup");
    level.presentation_with("jug", "menu/jug");
    auto cup_1 = level.add("cup_1", "cup");
    level.add("jug_1", "jug");
    auto cup_2 = level.add("cup_2", "cup");
    auto cup_3 = level.add("cup_3", "cup");
    TasksListPairs list = pairs_list(Mode::titles, {"menu/cup", "menu/jug"}, 2);

    kovra::testing::LogCapture log;
    TasksList::MaterialObjs hint;
    // Several seeds, since the second object of the hint is drawn: it may be cup_2 or cup_3, while
    // the first stays cup_1.
    for (unsigned seed : {1u, 2u, 3u}) {
        platform::srand(seed);
        list.hint_objs(level.game.objects(), hint);
        ASSERT_EQ(hint.size(), 2u);
        EXPECT_EQ(hint[0], cup_1);
        EXPECT_TRUE(hint[1] == cup_2 || hint[1] == cup_3);
    }
    EXPECT_EQ(log.expectations("variant.size() >= 2"), 3);  // one jug only

    // With only the jug left to find there is nothing to show: the cups found say nothing, the
    // jug the level has no pair of is its data's fault.
    log.clear();
    // Takes the cup's element off the display without a refill, so the jug's is the only one left
    // to hint at.
    list.return_element(0);
    list.hint_objs(level.game.objects(), hint);
    // The loop left two objects in the vector, so this also shows that hint_objs drops the old
    // contents.
    EXPECT_TRUE(hint.empty());
    EXPECT_EQ(log.expectations("variant.size() >= 2"), 1);
    EXPECT_EQ(log.expectations("!variants.empty()"), 1);
}

TEST(TasksListPairs, HintDuringABonusTaskShowsItsElement)
{
    CupsAndJugs level;
    const auto& [cup_1, cup_2, jug_1, jug_2] = level.objs;
    TasksListPairs list = pairs_list(Mode::titles, {"menu/cup", "menu/jug"}, 1);
    // Group 0 has to be filled before the bonus task is made, so that the bonus gets the element
    // left over. The draw is not seeded, hence the expected objects are worked out from the bonus
    // index.
    const std::uint32_t shown = *list.output_group_0().begin();
    ASSERT_TRUE(list.create_output_group_1(1));  // the other element
    const std::uint32_t bonus = *list.output_group_1_cur().begin();
    ASSERT_NE(bonus, shown);
    const TasksList::MaterialObjs expected =
        bonus == 0 ? TasksList::MaterialObjs{cup_1, cup_2} : TasksList::MaterialObjs{jug_1, jug_2};

    // The shown element's objects are takeable too, yet never offered.
    TasksList::MaterialObjs hint;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        platform::srand(seed);
        list.hint_objs(level.game.objects(), hint);
        EXPECT_EQ(hint, expected) << seed;
    }
}

TEST(TasksListPairs, HintInTheModeNumPairsEqualPresentationsOfStaticObjects)
{
    KindLevel level;
    level.presentation_with("cup_red", "menu/cup", {"red"});
    level.presentation_with("cup_blue", "menu/cup", {"blue"});
    level.presentation_with("jug", "menu/jug", {"clay"});
    level.presentation_with("door", "menu/door");
    // Only the jugs qualify: the cups differ in keys, the doors are equal but dynamic, and no
    // presentation is registered under the ghost's name. With one possible pair, the seed makes no
    // difference.
    level.add("cup_1", "cup_red");
    level.add("door_1", "door", ObjData::dynamic_kind);
    auto jug_1 = level.add("jug_1", "jug");
    level.add("cup_2", "cup_blue");
    level.add("door_2", "door", ObjData::dynamic_kind);
    level.add("ghost", "unregistered");
    auto jug_2 = level.add("jug_2", "jug");
    TasksListPairs list = pairs_list(Mode::num, {"a"}, 1);

    TasksList::MaterialObjs hint;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        platform::srand(seed);
        list.hint_objs(level.game.objects(), hint);
        EXPECT_EQ(hint, (TasksList::MaterialObjs{jug_1, jug_2})) << seed;
    }
}

TEST(TasksListPairs, ObjectsForAnElement)
{
    KindLevel level;
    level.presentation_with("cup", "menu/cup", {"red"});
    level.presentation_with("jug", "menu/jug");
    level.presentation_with("door", "menu/cup", {"red"});
    // Shares title and key with the cups but is not takeable: titles still lists it, while num
    // leaves it out along with the dynamic door.
    level.presentation_with("fixed", "menu/cup", {"red"}).takeable = false;
    auto cup_1 = level.add("cup_1", "cup");
    auto jug_1 = level.add("jug_1", "jug");
    auto door_1 = level.add("door_1", "door", ObjData::dynamic_kind);
    auto cup_2 = level.add("cup_2", "cup");
    auto fixed_1 = level.add("fixed_1", "fixed");
    auto cup_3 = level.add("cup_3", "cup");

    kovra::testing::LogCapture log;
    TasksListPairs titles = pairs_list(Mode::titles, {"menu/cup", "menu/jug"}, 0);
    EXPECT_EQ(objs_for_pairs_element(level.game, titles, 0, true),
              (TasksList::MaterialObjs{cup_1, door_1, cup_2, fixed_1, cup_3}));
    EXPECT_EQ(objs_for_pairs_element(level.game, titles, 1, false), (TasksList::MaterialObjs{jug_1}));
    // Five objects satisfy the check for element 0, and the lone jug was requested without the
    // check. The log adds up, so the next call brings the count to 1.
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 2"), 0);
    (void)objs_for_pairs_element(level.game, titles, 1, true);
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 2"), 1);
    EXPECT_TRUE(objs_for_pairs_element(level.game, titles, 2, true).empty());
    EXPECT_EQ(log.expectations("element_index < tasks_list.titles().size()"), 1);

    // Each cup makes pairs with two others, and is listed once.
    TasksListPairs num = pairs_list(Mode::num, {"a"}, 1);
    EXPECT_EQ(objs_for_pairs_element(level.game, num, 0, true), (TasksList::MaterialObjs{cup_1, cup_2, cup_3}));
    // Two pairs are now left, so 2 * 2 = 4 objects are needed and the three cups fall short. Only
    // the call that asks for completeness reports it.
    num.add_variant("b");
    (void)objs_for_pairs_element(level.game, num, 0, false);
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 2 * tasks_list.num_left()"), 0);
    (void)objs_for_pairs_element(level.game, num, 0, true);
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 2 * tasks_list.num_left()"), 1);
}

}  // namespace
}  // namespace kovra::game::logic
