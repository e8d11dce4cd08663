/*
 * Exercises a task list whose elements are images, where an item names a presentation and an
 * object counts when it currently shows exactly that one. An object with a compound presentation
 * must also have all its parts set before it can be taken. The level struct registers object data,
 * starts the game and adds objects; takes then run through the game to the attached list, and the
 * erase actions it causes are read from the recorded posts. Those records pile up over a test, so
 * later checks either include the earlier ones or clear them first.
 */
#include "logic/tasks/tasks_list_images.h"
#include "logic/testing/text_helpers.h"

#include "base/io/ptr_ref_io.h"
#include "base/testing/log_capture.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/static_obj.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/tasks/tasks_list_images_queries.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/material_obj_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::LevelGame;
using Item = TasksListImages::ImageItem;
using Indices = TasksList::Indices;

// The other item values are zero, so an item read from a record with zeros there compares equal to
// this one.
Item item(const char* name)
{
    return Item(pooled(name), 0.0f, 0, 0);
}

// A started level with a vase of two presentations, a clock whose presentation is a compound
// of two parts, a cup, and a gear whose click installs a part of a compound.
struct ImagesLevel {
    // All object data is registered before the level starts; the tests add the objects afterwards.
    ImagesLevel()
    {
        add_data("vase", {{pooled("vase_blue"), {}}, {pooled("vase_red"), {}}});
        add_data("clock", {{pooled("clock_parts"), {}}});
        level.presentation("clock_parts").out_type = out_compound;
        // Two parts mean that a clock is complete once both part 0 and part 1 are set.
        level.presentation("clock_parts").compound_out_data.parts.resize(2);
        add_data("cup", {{pooled("cup"), {}}});
        // This reaction is what makes the gear a possible hint: clicking it sets a part of a
        // compound, though the gear's own presentation is in no list.
        ObjReaction install;
        install.event_type = ObjEventType::click;
        install.action_type = ObjActionId::compound_set_part;
        add_data("gear", {{pooled("gear"), {install}}});
        level.start();
    }
    void add_data(const char* name, std::vector<ObjDataState> states)
    {
        auto data = std::make_shared<StaticObjData>();
        data->name = pooled(name);
        // Has to run before the states are moved into the data below, which leaves the vector
        // without its contents.
        for (const ObjDataState& state : states)
            level.presentation(state.presentation_name.c_str());
        data->states = std::move(states);
        level.register_data(data);
    }
    // The state index selects one of the presentations given to `add_data` under that name: a
    // "vase" in state 0 shows "vase_blue", in state 1 "vase_red".
    std::shared_ptr<StaticObj> add(const char* name, std::uint32_t state = 0)
    {
        auto obj = std::make_shared<StaticObj>();
        obj->set_name(pooled(name));
        obj->set_state_index(state);
        level.game.add_obj(obj);
        return obj;
    }
    // Part 0 is set in both cases, so an incomplete clock is one part short, not empty.
    std::shared_ptr<StaticObj> add_clock(bool complete)
    {
        auto clock = add("clock");
        clock->set_compound_part(0);
        if (complete)
            clock->set_compound_part(1);
        return clock;
    }
    // The (group, element) of every `erase_from_task` posted so far, in order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> erased() const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
        for (const auto& action : level.creator.posted) {
            if (action->id() != GameActionId::erase_from_task)
                continue;
            const auto data = action->data<GameActionId::erase_from_task>();
            EXPECT_NE(data, nullptr);
            // An action without data has already failed the expectation above; it is left out so
            // that null is not read.
            if (data)
                result.emplace_back(data->group, data->element);
        }
        return result;
    }

    LevelGame level;
};

// Element indices follow the order of the names, and repeated names stay separate elements.
std::shared_ptr<TasksListImages> list_of(std::initializer_list<const char*> names, std::uint32_t shown)
{
    auto list = std::make_shared<TasksListImages>();
    for (const char* name : names)
        list->add_item(item(name));
    list->set_output_group_0_required_size(shown);
    return list;
}

// Matching and taking differ for compounds: the clock with a missing part matches element 1 by its
// presentation, yet it cannot be taken until it is complete.
TEST(TasksListImages, OnlyTheExactCurrentPresentationOfACompleteObjectCounts)
{
    ImagesLevel level;
    auto list = list_of({"vase_blue", "clock_parts"}, 2);
    const struct {
        const char* what;
        std::shared_ptr<StaticObj> obj;
        bool takeable;
        std::vector<std::uint32_t> matching;
    } cases[] = {
        {"the presentation of an item", level.add("vase"), true, {0}},
        {"another presentation of the same object data", level.add("vase", 1), false, {}},
        {"a compound with a part missing", level.add_clock(false), false, {1}},
        {"a compound with every part set", level.add_clock(true), true, {1}},
        {"an object no item names", level.add("cup"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list->is_takeable(*c.obj), c.takeable);
        // The stale 99 must disappear, including in the rows where nothing matches.
        std::vector<std::uint32_t> matching{99};
        list->matching_elements(*c.obj, matching);
        EXPECT_EQ(matching, c.matching);
    }

    TasksListImages empty;
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.type(), TaskListType::images);
    // The same vase was takeable with the first list, so the refusal comes from the list having no
    // items.
    EXPECT_FALSE(empty.is_takeable(*cases[0].obj));
}

// The cups are elements 0 and 2. One object crosses off one element, the lowest match first, so
// the first cup takes 0 and the second takes 2.
TEST(TasksListImages, DuplicateNamesAreCrossedOffOneObjectEach)
{
    ImagesLevel level;
    auto list = list_of({"cup", "vase_blue", "cup"}, 3);
    list->attach(level.level.game);
    auto first = level.add("cup");
    auto second = level.add("cup");
    auto third = level.add("cup");

    level.level.game.take_obj(*first);
    EXPECT_EQ(level.erased(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}}));
    EXPECT_TRUE(list->is_taken(0));
    EXPECT_TRUE(list->is_takeable(*second));
    EXPECT_EQ(list->num_needed(2), 1u);

    level.level.game.take_obj(*second);
    // `erased()` returns the whole history, so the first pair is still in front of the new one.
    EXPECT_EQ(level.erased(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {0, 2}}));
    // Just "vase_blue" is left, which is why the third cup is refused.
    EXPECT_EQ(list->num_elements_left(), 1u);
    EXPECT_FALSE(list->is_takeable(*third));
    level.level.game.take_obj(*third);  // matches nothing left: no further announcement
    EXPECT_EQ(level.erased().size(), 2u);
}

// All three elements name the cup, so the choice between them rests on their output group alone.
TEST(TasksListImages, TheBonusElementIsCrossedOffBeforeAShownOne)
{
    ImagesLevel level;
    auto list = list_of({"cup", "cup", "cup"}, 1);
    list->attach(level.level.game);
    // A copy, so that it can be compared with the group after the take.
    const Indices shown = list->output_group_0();
    // One element is shown, so the bonus is drawn from the other two. Its index is read below and
    // not assumed.
    ASSERT_TRUE(list->create_output_group_1(1));
    const std::uint32_t bonus = *list->output_group_1_cur().begin();

    level.level.game.take_obj(*level.add("cup"));
    // The first number is the output group: 1 for the bonus task, where a shown element would give
    // 0.
    EXPECT_EQ(level.erased(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, bonus}}));
    EXPECT_TRUE(list->is_taken(bonus));
    EXPECT_EQ(list->output_group_0(), shown);
}

// Follows one list through two ways of hinting: by the bonus element while a bonus task runs, and
// otherwise by what can be taken or helps to complete a compound.
TEST(TasksListImages, HintPointsAtTheBonusElementOrAtAnObjectThatHelps)
{
    ImagesLevel level;
    // With a required size of 0 the single element is not shown and stays free for the bonus task.
    auto list = list_of({"clock_parts"}, 0);
    auto clock = level.add_clock(false);
    TasksList::MaterialObjs hint{nullptr, nullptr};

    // A running bonus task: the object showing its presentation, though it cannot be taken yet.
    ASSERT_TRUE(list->create_output_group_1(1));
    list->hint_objs(level.level.game.objects(), hint);
    EXPECT_EQ(hint, TasksList::MaterialObjs{clock});

    // Otherwise a takeable object or one that completes a compound; none at all gives none.
    list->clear_output_group_1();
    list->set_output_group_0_required_size(1);
    list->invalidate_output_group_0();
    list->hint_objs(level.level.game.objects(), hint);
    // The clock lacks a part, and no object in the level can supply it yet.
    EXPECT_TRUE(hint.empty());
    auto gear = level.add("gear");
    list->hint_objs(level.level.game.objects(), hint);
    EXPECT_EQ(hint, TasksList::MaterialObjs{gear});
    clock->set_compound_part(1);
    list->hint_objs(level.level.game.objects(), hint);
    // With its last part set the clock is takeable too. The hint is one of the two candidates, so
    // the test accepts either.
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_TRUE(hint[0] == clock || hint[0] == gear);
}

// Checks the exact bytes of a list whose output group has not been read yet, then sends the same
// list, with the group filled, through a pointer to its base type.
TEST(TasksListImages, RecordLayoutAndRoundTripThroughTheFactory)
{
    auto list = std::make_shared<TasksListImages>();
    list->add_item(Item(pooled("vase_blue"), 1.5f, 1, 0));
    // An item without a name is allowed; it is written as length 0 with no text after it.
    list->add_item(Item(BasicStrDup<char>(), -0.25f, 0, 7));
    list->set_output_group_0_required_size(2);

    testing::BytesOut out;
    list->save(out.stream());
    testing::Bytes expected;
    expected.u8(0);                                           // the kind's version
    expected.u8(1).u32(2).u32(0).u32(0).u32(0).u32(0).u8(1);  // base: sets empty, refill due
    expected.u8(0).u32(0).u32(0).u32(0).u32(3);               // necessary action, spare text, type
    expected.u32(2);
    // The 9 is the length of "vase_blue". The float and the two small values follow in the order
    // in which the item's constructor takes them.
    expected.u8(0).u32(9).text("vase_blue").f32(1.5f).u8(1).u8(0);
    expected.u8(0).u32(0).f32(-0.25f).u8(0).u8(7);
    EXPECT_EQ(out.bytes(), expected.str());

    (void)list->output_group_0();
    const auto images = testing::shared_round_trip<TasksListImages>(std::shared_ptr<TasksList>(list));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->items(), list->items());
    EXPECT_EQ(images->type(), TaskListType::images);
    EXPECT_EQ(images->output_group_0(), list->output_group_0());
    EXPECT_EQ(images->output_group_0_required_size(), 2u);
}

// Feeds hand-built records to the reader to check how the number of items is read and what a false
// number leaves behind.
TEST(TasksListImages, ItemCounts)
{
    const struct {
        const char* what;
        // The words written in place of the count. In the long form 0xFFFFFFFE announces that the
        // real count is in the next word, so the pair stands for 1 item.
        std::vector<std::uint32_t> count_words;
        bool valid;
        std::size_t items;
    } cases[] = {
        {"the long form of a count", {0xFFFFFFFEu, 1}, true, 1},
        {"more items than bytes", {0x10000000u}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::Bytes bytes;
        // A base record with no elements shown, ending in type 3, after which the count is
        // expected.
        bytes.u8(0).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).u8(1).u8(0).u32(0).u32(0).u32(0).u32(3);
        for (std::uint32_t word : c.count_words)
            bytes.u32(word);
        // One item follows in both rows. That is enough for a count of 1, but far too little for
        // 0x10000000, so that read must fail.
        bytes.u8(0).u32(3).text("cup").f32(0).u8(0).u8(0);
        testing::BytesIn in(bytes.str());
        TasksListImages list;
        // This item must be gone in both rows, as a failed load also leaves the list empty.
        list.add_item(item("dropped"));
        list.load(in.stream());
        EXPECT_EQ(static_cast<bool>(in.stream()), c.valid);
        EXPECT_EQ(list.size(), c.items);
        if (c.items == 1) {
            EXPECT_EQ(list.items()[0], item("cup"));
        }
    }
}

// The vase in state 1 shows "vase_red" and is passed over; the other two are returned in the order
// they were added.
TEST(TasksListImages, ObjectsForAnElement)
{
    ImagesLevel level;
    auto list = list_of({"vase_blue", "cup"}, 2);
    auto first = level.add("vase");
    level.add("vase", 1);
    auto second = level.add("vase");
    kovra::testing::LogCapture log;

    EXPECT_EQ(objs_for_images_element(level.level.game, *list, 0, true), (TasksList::MaterialObjs{first, second}));
    EXPECT_TRUE(objs_for_images_element(level.level.game, *list, 1, false).empty());
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 1"), 0);
    // One object is enough for an image, but the level has no cup. The empty result is reported
    // when completeness is asked for, and was accepted silently in the call before.
    EXPECT_TRUE(objs_for_images_element(level.level.game, *list, 1, true).empty());
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= 1"), 1);
    EXPECT_TRUE(objs_for_images_element(level.level.game, *list, 2, false).empty());
    EXPECT_EQ(log.expectations("element_index < tasks_list.items().size()"), 1);

    // The name comes from the item itself, so it is found although no cup stands in the level.
    EXPECT_EQ(presentation_for_images_element(level.level.game, *list, 1), pooled("cup"));
    EXPECT_TRUE(presentation_for_images_element(level.level.game, *list, 2).empty());
    EXPECT_EQ(log.expectations("task_element_index < items.size()"), 1);
}

// The function looks for an object that shows the item's presentation and is also complete, and
// takes it by posting actions. Without such an object it logs a message and posts nothing.
TEST(TasksListImages, TakeCheatTakesTheFirstCompleteObject)
{
    ImagesLevel level;
    auto list = list_of({"clock_parts"}, 1);
    level.add_clock(false);
    // Drops what the setup has posted, so that the check below sees only what the call itself
    // posts.
    level.level.creator.posted.clear();
    kovra::testing::LogCapture log;

    take_obj_for_images_element(level.level.game, *list, 0);
    EXPECT_EQ(log.expectations("Не найден объект в необходимом состоянии с presentation_name = clock_parts"), 1);
    EXPECT_TRUE(level.level.posted_ids().empty());

    auto complete = level.add_clock(true);
    level.level.creator.posted.clear();
    take_obj_for_images_element(level.level.game, *list, 0);
    // The order matters: the notice before the take is posted ahead of the take, which is why the
    // take is read at index 1 below.
    EXPECT_EQ(level.level.posted_ids(), (std::vector<GameActionId>{GameActionId::before_take_obj, GameActionId::take_obj}));
    const auto taken = level.level.creator.posted[1]->data<GameActionId::take_obj>();
    ASSERT_NE(taken, nullptr);
    // The incomplete clock was added first and is still in the level, so this shows that it was
    // skipped and not taken.
    EXPECT_EQ(taken->obj, complete.get());
}

}  // namespace
}  // namespace kovra::game::logic
