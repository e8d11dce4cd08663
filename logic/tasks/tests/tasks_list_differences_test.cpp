/*
 * Exercises a task list with a single element, number 0, that stands for a count of differences
 * between two windows. In the take test the object goes from the game to the attached list, and
 * the finished element comes back as a posted `erase_from_task` action, which the level struct
 * reads. The other tests call an unattached list directly, or pass the game or its objects to the
 * query functions. Failed expectations are counted through a log capture, whose counts add up over
 * a test.
 */
#include "logic/tasks/tasks_list_differences.h"
#include "logic/testing/text_helpers.h"

#include "base/io/ptr_ref_io.h"
#include "base/testing/log_capture.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects/static_obj.h"
#include "logic/tasks/tasks_list_differences_queries.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::LevelGame;

// A started level of two windows; an object named "lamp" is made a dynamic object.
struct DifferencesLevel {
    // The window list is replaced after the start. Read as origin and size, the two rects lie side
    // by side, 512 wide. Object points are relative to their window: a twin in window 1 has the
    // same point as its partner in window 0, with no 512 added.
    DifferencesLevel()
    {
        level.start();
        const std::vector<math::Rect2<int>> rects{{0, 0, 512, 768}, {512, 0, 512, 768}};
        level.game.windows() = make_windows(rects);
    }
    // Name and position are set before the object joins the game. The returned pointer is the one
    // that hints and queries give back, so tests compare pointers and not names.
    std::shared_ptr<MaterialObj> add(const char* name, std::uint32_t window, std::int32_t plane, math::Point2f point)
    {
        std::shared_ptr<MaterialObj> obj;
        if (std::string(name) == "lamp")
            obj = std::make_shared<DynamicObj>();
        else
            obj = std::make_shared<StaticObj>();
        obj->set_name(pooled(name));
        obj->set_position(Position(window, plane, point, 1, 1));
        level.game.add_obj(obj);
        return obj;
    }
    // Gathers the elements of all `erase_from_task` actions still held by the creator, in posting
    // order. An action without data yields -1, which no expected list holds, so the comparison
    // fails too and null is not read.
    std::vector<std::int32_t> erased_elements() const
    {
        std::vector<std::int32_t> elements;
        for (const auto& action : level.creator.posted) {
            if (action->id() != GameActionId::erase_from_task)
                continue;
            const auto data = action->data<GameActionId::erase_from_task>();
            EXPECT_NE(data, nullptr);
            // The fallback 9 cannot equal 0, so missing data fails this check as well.
            EXPECT_EQ(data ? data->group : 9u, 0u);
            elements.push_back(data ? static_cast<std::int32_t>(data->element) : -1);
        }
        return elements;
    }

    LevelGame level;
};

// Runs once with the element shown and once with it on no display. The count must fall the same
// way in both runs; the difference is whether an action is posted at the end.
TEST(TasksListDifferences, EveryAcceptedTakeCountsAndTheLastCrossesTheElementOff)
{
    for (std::uint32_t shown : {1u, 0u}) {
        SCOPED_TRACE(shown);
        DifferencesLevel level;
        auto list = std::make_shared<TasksListDifferences>(5);
        list->set_output_group_0_required_size(shown);
        EXPECT_EQ(list->output_group_0().size(), shown);  // as the interface reads it
        list->attach(level.level.game);
        EXPECT_EQ(list->type(), TaskListType::differences);
        EXPECT_EQ(list->size(), 1u);
        for (int take = 1; take <= 5; ++take) {
            // The points differ from cup to cup, and window 1 stays empty, so none of the five has
            // a twin.
            auto obj = level.add("cup", 0, 0, {float(take), 0});
            EXPECT_TRUE(list->is_takeable(*obj)) << take;
            std::vector<std::uint32_t> matching;
            list->matching_elements(*obj, matching);
            EXPECT_EQ(matching, std::vector<std::uint32_t>{0}) << take;
            // Read before the take: 6 - 1 = 5 are needed on the first pass and 6 - 5 = 1 on the
            // last. After the take `num_left()` runs from 4 down to 0, and just that last step
            // marks the element as taken.
            EXPECT_EQ(list->num_needed(0), static_cast<std::uint32_t>(6 - take));
            level.level.game.take_obj(*obj);
            EXPECT_EQ(list->num_left(), 5 - take);
            EXPECT_EQ(list->is_taken(0), take == 5) << take;
        }
        // Shown, the element is announced once it is done; on no display it is taken silently.
        EXPECT_EQ(level.erased_elements(), shown ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{});
        EXPECT_EQ(list->num_needed(0), 0u);
        EXPECT_EQ(list->num_elements_left(), 0u);
    }
}

// A list made with no differences left must refuse objects and must not let its count run below
// zero.
TEST(TasksListDifferences, NothingIsLeftToCount)
{
    DifferencesLevel level;
    auto cup = level.add("cup", 0, 0, {1, 1});
    TasksListDifferences list(0);
    EXPECT_FALSE(list.is_takeable(*cup));
    // The stale 7 shows that `matching_elements` empties its output even when nothing matches.
    std::vector<std::uint32_t> matching{7};
    list.matching_elements(*cup, matching);
    EXPECT_TRUE(matching.empty());

    kovra::testing::LogCapture log;
    // The call still returns element 0, but the failed expectation is logged and the count stays
    // as it was.
    EXPECT_EQ(list.take_element(*cup), 0);
    EXPECT_EQ(log.expectations("m_num_left > 0"), 1);
    EXPECT_EQ(list.num_left(), 0);  // not counted below 0

    // `num_needed` is unsigned, so a negative count has to be clamped: a plain conversion of -3
    // would give 4294967293.
    TasksListDifferences negative(-3);
    EXPECT_EQ(negative.num_needed(0), 0u);
}

TEST(TasksListDifferences, ADifferenceIsAnObjectWithoutATwinInTheOtherWindow)
{
    // A row describes the second object; the first stands in window 0, plane 2, at (10, 20). A
    // twin must agree in name, plane and point and stand in the other window. A shift of 0.001
    // already breaks the match, so any tolerance must be smaller than that.
    const struct {
        const char* what;
        const char* name;
        const char* other_name;
        std::uint32_t other_window;
        std::int32_t other_plane;
        math::Point2f other_point;
        bool difference;
    } cases[] = {
        {"a twin", "cup", "cup", 1, 2, {10, 20}, false},
        {"a twin lower by a hair", "cup", "cup", 1, 2, {10, 20.001f}, true},
        {"a twin far lower", "cup", "cup", 1, 2, {10, 700}, true},
        {"a twin on another plane", "cup", "cup", 1, 3, {10, 20}, true},
        {"an object of another name", "cup", "vase", 1, 2, {10, 20}, true},
        {"a copy in the same window", "cup", "cup", 0, 2, {10, 20}, true},
        {"a dynamic object without a twin", "lamp", "cup", 1, 2, {10, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh level per row keeps the objects of earlier rows from serving as twins.
        DifferencesLevel level;
        auto obj = level.add(c.name, 0, 2, {10, 20});
        level.add(c.other_name, c.other_window, c.other_plane, c.other_point);
        EXPECT_EQ(is_difference(level.level.game.objects(), *obj), c.difference);
    }

    // The twin is sought in the other window whichever window the object stands in.
    DifferencesLevel level;
    level.add("cup", 0, 2, {10, 20});
    auto right = level.add("cup", 1, 2, {10, 20});
    EXPECT_FALSE(is_difference(level.level.game.objects(), *right));
}

// The two cups are twins and the lamp is dynamic, so there is no candidate until the vase arrives.
TEST(TasksListDifferences, HintPointsAtADifference)
{
    DifferencesLevel level;
    level.add("cup", 0, 0, {10, 20});
    level.add("cup", 1, 0, {10, 20});
    level.add("lamp", 0, 0, {5, 5});
    TasksListDifferences list(1);
    // The null entry must be gone after the call, as the hint is replaced and not appended to.
    TasksList::MaterialObjs hint{nullptr};
    list.hint_objs(level.level.game.objects(), hint);
    EXPECT_TRUE(hint.empty());

    auto vase = level.add("vase", 1, 0, {300, 20});
    // With a single candidate, repeated draws must give the same vase, still as one entry.
    for (int draw = 0; draw < 3; ++draw) {
        list.hint_objs(level.level.game.objects(), hint);
        EXPECT_EQ(hint, TasksList::MaterialObjs{vase});
    }
}

// The query returns the objects without a twin in the order they were added, here the vase and the
// clock, and leaves out the pair of cups.
TEST(TasksListDifferences, ObjectsForTheElement)
{
    DifferencesLevel level;
    auto left = level.add("vase", 0, 0, {1, 1});
    level.add("cup", 0, 0, {10, 20});
    level.add("cup", 1, 0, {10, 20});
    auto right = level.add("clock", 1, 0, {7, 7});
    TasksListDifferences list(3);
    kovra::testing::LogCapture log;

    EXPECT_EQ(objs_for_differences_element(level.level.game, list, false), (TasksList::MaterialObjs{left, right}));
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= tasks_list.num_left()"), 0);
    (void)objs_for_differences_element(level.level.game, list, true);
    // Two objects were found for three differences left, so the completeness check reports. With
    // the list of two below, 2 >= 2 holds and the total stays at 1.
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= tasks_list.num_left()"), 1);
    TasksListDifferences two(2);
    (void)objs_for_differences_element(level.level.game, two, true);
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= tasks_list.num_left()"), 1);
    EXPECT_EQ(log.expectations("game.windows().size() == 2"), 0);

    level.level.game.windows().pop_back();  // every object visited is reported
    EXPECT_EQ(objs_for_differences_element(level.level.game, two, false).size(), 2u);
    // One report for each of the four objects in the level; the two differences are still
    // returned.
    EXPECT_EQ(log.expectations("game.windows().size() == 2"), 4);
}

// Pins the byte layout first, then reads a list back through a pointer to its base type, so the
// concrete kind has to be restored from the record.
TEST(TasksListDifferences, RecordLayoutAndRoundTripThroughTheFactory)
{
    auto list = std::make_shared<TasksListDifferences>(-2);
    list->set_output_group_0_required_size(1);
    testing::BytesOut out;
    list->save(out.stream());
    testing::Bytes expected;
    expected.u8(0);                                           // the kind's version
    expected.u8(1).u32(1).u32(0).u32(0).u32(0).u32(0).u8(1);  // base: sets empty, refill due
    expected.u8(0).u32(0).u32(0).u32(0).u32(2);               // necessary action, spare text, type
    // The count is stored signed and as it is, without the clamping that `num_needed` applies.
    expected.i32(-2);
    EXPECT_EQ(out.bytes(), expected.str());

    list = std::make_shared<TasksListDifferences>(4);
    // The size is set and the output group read before saving, so that the round trip carries a
    // filled set and not an empty one.
    list->set_output_group_0_required_size(1);
    list->set_necessary_action({"menu/open", "door"});
    (void)list->output_group_0();
    const auto differences = testing::shared_round_trip<TasksListDifferences>(std::shared_ptr<TasksList>(list));
    ASSERT_NE(differences, nullptr);
    EXPECT_EQ(differences->num_left(), 4);
    EXPECT_EQ(differences->output_group_0(), TasksList::Indices{0});
    EXPECT_EQ(differences->necessary_action(), list->necessary_action());
    EXPECT_EQ(differences->type(), TaskListType::differences);
}

}  // namespace
}  // namespace kovra::game::logic
