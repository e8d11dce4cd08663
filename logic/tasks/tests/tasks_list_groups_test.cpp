/*
 * Exercises a task list whose elements are groups of objects, held in a map ordered by title key,
 * so that an element's index is its place in that order. An object belongs to a group when its
 * presentation carries all the group's keys. Taking such an object lowers the count of one active
 * group, and the take that brings the count to zero crosses the element off and posts an erase
 * action. The tests build a level with presentations and objects, then either take through the
 * game with the list attached or call the list and its query functions directly.
 */
#include "logic/tasks/tasks_list_groups.h"

#include "base/testing/log_capture.h"
#include "logic/tasks/tasks_list_groups_queries.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/tasks_list_kind_level.h"
#include "platform/random.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::KindLevel;
using Indices = TasksList::Indices;

// An empty list of keys is meaningful: such a group accepts any registered presentation.
KeysHolder keys(std::initializer_list<const char*> list)
{
    KeysHolder holder;
    for (const char* key : list)
        holder.add(key);
    return holder;
}

// Reads the titles by element index, so the result shows the order that the other index-based
// calls use.
std::vector<std::string> title_keys(const TasksListGroups& list)
{
    std::vector<std::string> result;
    for (std::uint32_t i = 0; i < list.size(); ++i)
        result.push_back(list.group(i).title_key);
    return result;
}

// Adding a group can shift the indices of those already there: "z" starts at index 0, moves to 1
// when "a" arrives and to 2 after "ab". An index kept across an addition may therefore name
// another group.
TEST(TasksListGroups, GroupsFollowTheByteOrderOfTheirTitleKeys)
{
    TasksListGroups list;
    EXPECT_EQ(list.type(), TaskListType::groups);
    list.add_obj("z", keys({"glass"}));
    list.add_obj("a", keys({"red"}));
    EXPECT_EQ(title_keys(list), (std::vector<std::string>{"a", "z"}));
    // The bytes must compare as unsigned. As a signed char, 0xC0 would be -64 and would sort
    // before "a".
    list.add_group("\xC0", keys({}), 4);  // a Cyrillic letter comes after the Latin ones
    list.add_group("ab", keys({}), 1);    // a common prefix: the shorter first
    list.add_obj("z", keys({"glass"}));
    EXPECT_EQ(title_keys(list), (std::vector<std::string>{"a", "ab", "z", "\xC0"}));
    EXPECT_EQ(list.size(), 4u);
    // The two `add_obj` calls for "z" add one object each, giving 2, while `add_group` brings its
    // own count.
    EXPECT_EQ(list.group(2).num, 2u);
    EXPECT_EQ(list.num_needed(2), 2u);
    EXPECT_EQ(list.num_needed(3), 4u);
    // Counts groups with something left, not objects: 4 here, although 1 + 1 + 2 + 4 = 8 objects
    // are needed.
    EXPECT_EQ(list.num_elements_left(), 4u);
}

// Keys are compared as a set, so a different order is no conflict. Different keys are reported and
// dropped, but the count is still added: 1 + 1 + 3 = 5.
TEST(TasksListGroups, AGroupAddedAgainWithOtherKeysKeepsItsFirstKeys)
{
    kovra::testing::LogCapture log;
    TasksListGroups list;
    list.add_obj("bottles", keys({"glass", "bottle"}));
    list.add_obj("bottles", keys({"bottle", "glass"}));  // the same set
    EXPECT_EQ(log.expectations("m_groups[group_title_key].keys == keys"), 0);
    list.add_group("bottles", keys({"glass"}), 3);
    EXPECT_EQ(log.expectations("m_groups[group_title_key].keys == keys"), 1);
    EXPECT_TRUE(list.group(0).keys == keys({"glass", "bottle"}));
    EXPECT_EQ(list.group(0).num, 5u);

    EXPECT_EQ(list.group(1).num, 0u);  // beyond the groups: reported, an empty group
    EXPECT_EQ(log.expectations("index < m_groups.size()"), 1);
}

// The kind's version byte and a base record with elements 0 and 1 shown.
testing::Bytes base_record(std::uint8_t version)
{
    // The caller appends the number of groups and the groups themselves, since those fields follow
    // the type that ends this part.
    testing::Bytes bytes;
    bytes.u8(version);
    // The 2 is the required size of output group 0, so a list compared with this record must have
    // been given that size.
    bytes.u8(1).u32(2);
    bytes.u32(2).u32(0).u32(1);                     // shown
    bytes.u32(0).u32(0).u32(0);                     // bonus task, taken
    bytes.u8(0);                                    // refill flag
    bytes.u8(0).u32(0).u32(0).u32(0);               // necessary action, spare text
    bytes.u32(4);                                   // type
    return bytes;
}

// Group "z" is added first, yet "a" comes first in the record, because groups are written in map
// order.
TEST(TasksListGroups, Record)
{
    TasksListGroups list;
    list.add_group("z", keys({"glass"}), 2);
    list.add_obj("a", keys({}));
    list.set_output_group_0_required_size(2);
    // Reading the group before saving matters: it fills the shown set with 0 and 1 and clears the
    // refill flag, both of which `base_record` expects.
    ASSERT_EQ(list.output_group_0(), (Indices{0, 1}));

    testing::BytesOut out;
    list.save(out.stream());
    testing::Bytes expected = base_record(0);
    expected.u32(2);
    // The title is written twice, first as the map key and then inside the group. After it come
    // the number of keys, the keys and the count: no keys and 1 for "a", one key and 2 for "z".
    // Each text is preceded by its length.
    expected.u32(1).text("a").u8(0).u32(1).text("a").u8(0).u32(0).u32(1);
    expected.u32(1).text("z").u8(0).u32(1).text("z").u8(0).u32(1).u32(5).text("glass").u32(2);
    ASSERT_TRUE(out.stream());
    EXPECT_EQ(out.bytes(), expected.str());

    // Read under the stored map keys, through the factory registered by type name.
    const std::unique_ptr<TasksListGroups> read = testing::object_round_trip(list);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(title_keys(*read), (std::vector<std::string>{"a", "z"}));
    EXPECT_TRUE(read->group(1).keys == keys({"glass"}));
    EXPECT_EQ(read->group(1).num, 2u);
    EXPECT_EQ(read->output_group_0(), (Indices{0, 1}));

    // A copy keeps the groups apart from the original's.
    TasksListGroups copy = *read;
    copy.add_obj("z", keys({"glass"}));
    EXPECT_EQ(copy.group(1).num, 3u);
    EXPECT_EQ(read->group(1).num, 2u);
}

// A load starts from an empty map, so groups from before do not survive, whether the load succeeds
// or fails.
TEST(TasksListGroups, ReadingReplacesTheGroupsAndRejectsADamagedCount)
{
    testing::Bytes one = base_record(0);
    // The map key and the title differ on purpose, to show that the map key is taken from the
    // record and not rebuilt from the title. The final 7 is the count.
    one.u32(1).u32(3).text("key").u8(0).u32(5).text("title").u8(0).u32(0).u32(7);
    testing::BytesIn in(one.str());
    TasksListGroups list;
    list.add_obj("old", keys({}));
    list.load(in.stream());
    ASSERT_TRUE(in.stream());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.groups().begin()->first, "key");
    EXPECT_EQ(list.group(0).title_key, "title");
    EXPECT_EQ(list.num_needed(0), 7u);

    testing::Bytes damaged = base_record(0);
    // The record claims 268435456 groups but has four bytes after the count. The read must fail
    // the stream and leave no groups, not even the one loaded just before.
    damaged.u32(0x10000000u).u32(0);
    testing::BytesIn damaged_in(damaged.str());
    list.load(damaged_in.stream());
    EXPECT_FALSE(damaged_in.stream());
    EXPECT_EQ(list.size(), 0u);
}

TEST(TasksListGroups, APresentationBelongsToAGroupWhenItCarriesEveryKey)
{
    KindLevel level;
    level.presentation_with("p", "", {"glass", "red"});
    auto obj = level.add("bottle", "p");
    // The presentation has "glass" and "red". A group's keys must be a subset of these, so one
    // extra key such as "blue" is enough to fail, and letter case counts.
    const struct {
        KeysHolder group_keys;
        bool belongs;
    } cases[] = {
        {keys({"glass"}), true},
        {keys({"glass", "red"}), true},
        {keys({}), true},
        {keys({"glass", "blue"}), false},
        {keys({"Glass"}), false},
    };
    for (const auto& c : cases) {
        TasksListGroups list;
        list.add_obj("g", c.group_keys);
        // Being takeable also needs the group to be shown, while matching does not; with the one
        // group shown, all three checks must agree.
        list.set_output_group_0_required_size(1);
        std::vector<std::uint32_t> matching;
        list.matching_elements(*obj, matching);
        EXPECT_EQ(matching.size(), c.belongs ? 1u : 0u);
        EXPECT_EQ(list.is_takeable(*obj), c.belongs);
        EXPECT_EQ(obj_has_group_keys(level.game, BasicStrDup<char>("p"), c.group_keys), c.belongs);
    }

    kovra::testing::LogCapture log;
    // Empty keys would accept any registered presentation, so the false result comes from the
    // missing presentation alone, which is reported.
    EXPECT_FALSE(obj_has_group_keys(level.game, BasicStrDup<char>("unregistered"), keys({})));
    EXPECT_EQ(log.expectations("game.objs_data_manager().presentation_exists(presentation_id)"), 1);
}

// The group needs two objects. The first take lowers the count to 1 and posts nothing, and the
// group stays active; the second brings it to 0 and posts the erase action.
TEST(TasksListGroups, TakenObjectsCountTheGroupDownAndTheLastCrossesItOff)
{
    KindLevel level;
    level.presentation_with("bottle", "", {"glass"});
    auto first = level.add("bottle_1", "bottle");
    auto second = level.add("bottle_2", "bottle");
    TasksListGroups list;
    list.add_group("bottles", keys({"glass"}), 2);
    list.set_output_group_0_required_size(1);
    list.attach(level.game);
    level.erased();

    level.game.take_obj(*first);
    EXPECT_TRUE(level.erased().empty());
    EXPECT_FALSE(list.is_taken(0));
    EXPECT_TRUE(list.is_active(0));
    EXPECT_EQ(list.num_needed(0), 1u);

    level.game.take_obj(*second);
    // The pair is output group 0 and element 0.
    EXPECT_EQ(level.erased(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}}));
    EXPECT_TRUE(list.is_taken(0));
    EXPECT_EQ(list.num_needed(0), 0u);
    EXPECT_EQ(list.num_elements_left(), 0u);
}

// The bottle fits both "a_glass" (index 0) and "b_red" (index 1), but one object may lower just
// one count.
TEST(TasksListGroups, AnObjectOfTwoGroupsCountsDownOnlyTheGroupChosen)
{
    KindLevel level;
    level.presentation_with("red_bottle", "", {"glass", "red"});
    auto obj = level.add("bottle", "red_bottle");
    TasksListGroups list;
    list.add_group("a_glass", keys({"glass"}), 2);
    list.add_group("b_red", keys({"red"}), 2);
    list.add_group("c_other", keys({"wood"}), 1);
    list.set_output_group_0_required_size(3);
    ASSERT_EQ(list.output_group_0().size(), 3u);
    // Here -1 means that no element was finished: the count of "a_glass" went from 2 to 1.
    EXPECT_EQ(list.take_element(*obj), -1);
    EXPECT_EQ(list.num_needed(0), 1u);  // the lowest shown group
    EXPECT_EQ(list.num_needed(1), 2u);

    // A bonus group wins over the shown ones.
    list.return_element(1);
    // All three groups were shown, and returning element 1 left it as the one free element, so the
    // bonus draw has a single possible result.
    ASSERT_TRUE(list.create_output_group_1(1));
    ASSERT_EQ(list.output_group_1_cur(), (Indices{1}));
    EXPECT_EQ(list.take_element(*obj), -1);
    // The bonus group "b_red" goes from 2 to 1, although "a_glass" has the lower index and is
    // still shown.
    EXPECT_EQ(list.num_needed(0), 1u);
    EXPECT_EQ(list.num_needed(1), 1u);
}

// Matching looks at keys alone, so both groups match; taking also asks for a count above zero,
// which rules out "a".
TEST(TasksListGroups, AGroupWithNothingLeftIsNeverTakeableButStillMatches)
{
    KindLevel level;
    level.presentation_with("p", "", {"glass"});
    auto obj = level.add("glass", "p");
    TasksListGroups list;
    list.add_group("a", keys({"glass"}), 0);
    list.add_obj("b", keys({"glass"}));
    list.set_output_group_0_required_size(2);
    list.attach(level.game);
    level.erased();

    std::vector<std::uint32_t> matching;
    list.matching_elements(*obj, matching);
    EXPECT_EQ(matching, (std::vector<std::uint32_t>{0, 1}));
    ASSERT_TRUE(list.is_takeable(*obj));  // through group b
    level.game.take_obj(*obj);
    EXPECT_EQ(level.erased(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}}));
    EXPECT_EQ(list.num_needed(0), 0u);  // not counted below zero
    // Group "a" was at zero from the start. It was never crossed off by a take, so it does not
    // count as taken.
    EXPECT_FALSE(list.is_taken(0));

    auto another = level.add("glass_2", "p");
    // Both groups are now at zero, so a further glass object has nowhere to go.
    EXPECT_FALSE(list.is_takeable(*another));
}

// Two groups compete for one shown place, and the object of the group left out must be refused.
TEST(TasksListGroups, AnObjectForNoActiveGroupIsReportedAndCountsNothingDown)
{
    KindLevel level;
    level.presentation_with("p", "", {"wood"});
    level.presentation_with("q", "", {"glass"});
    auto wood = level.add("chair", "p");
    auto glass = level.add("cup", "q");
    TasksListGroups list;
    list.add_group("a", keys({"glass"}), 2);
    list.add_group("b", keys({"wood"}), 2);
    list.set_output_group_0_required_size(1);
    ASSERT_EQ(list.output_group_0().size(), 1u);
    // The test does not assume which group was drawn. It reads the index and picks the object of
    // the other group: if 0 ("a", glass) is shown, the wooden chair is used.
    const std::uint32_t shown = *list.output_group_0().begin();
    MaterialObj& not_shown = shown == 0 ? *wood : *glass;

    kovra::testing::LogCapture log;
    EXPECT_FALSE(list.is_takeable(not_shown));
    EXPECT_EQ(list.take_element(not_shown), -1);
    // The literals are UTF-8 in the source and are converted to the ANSI code page in which the
    // message is logged; the object's name is inserted between them.
    const std::string message =
        platform::utf8_to_ansi("Взят объект name = ") + not_shown.name.str() + platform::utf8_to_ansi(" , для которого нет группы");
    EXPECT_EQ(log.expectations(message), 1) << log.text();
    // Both counts are still 2, so the refused take lowered neither.
    EXPECT_EQ(list.num_needed(0) + list.num_needed(1), 4u);
}

// The hint is a random pick from the takeable objects, so either glass object is accepted for a
// seed, but never the chair.
TEST(TasksListGroups, HintPointsAtATakeableObject)
{
    KindLevel level;
    level.presentation_with("p", "", {"glass"});
    level.presentation_with("q", "", {"wood"});
    level.add("chair", "q");
    auto cup = level.add("cup", "p");
    auto glass = level.add("glass", "p");
    TasksListGroups list;
    list.add_group("a", keys({"glass"}), 2);
    list.set_output_group_0_required_size(1);

    TasksList::MaterialObjs hint;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        platform::srand(seed);
        list.hint_objs(level.game.objects(), hint);
        ASSERT_EQ(hint.size(), 1u);
        EXPECT_TRUE(hint[0] == cup || hint[0] == glass) << hint[0]->name.str();
    }
    list.return_element(0);  // nothing shown: nothing takeable
    list.hint_objs(level.game.objects(), hint);
    EXPECT_TRUE(hint.empty());
}

// Objects come back in the order they were added. The ghost's presentation is not registered, so
// it is reported once and skipped without ending the search.
TEST(TasksListGroups, ObjectsForAGroup)
{
    KindLevel level;
    level.presentation_with("p", "", {"glass", "red"});
    level.presentation_with("q", "", {"wood"});
    auto cup = level.add("cup", "p");
    level.add("chair", "q");
    level.add("ghost", "unregistered");
    auto glass = level.add("glass", "p");
    TasksListGroups list;
    list.add_group("a", keys({"glass"}), 3);

    kovra::testing::LogCapture log;
    EXPECT_EQ(objs_for_groups_element(level.game, list, 0, false), (TasksList::MaterialObjs{cup, glass}));
    EXPECT_EQ(log.expectations("presentation_data"), 1);
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= group.num"), 0);
    (void)objs_for_groups_element(level.game, list, 0, true);
    // Two objects were found for a count of 3, which is reported just when completeness is asked
    // for.
    EXPECT_EQ(log.expectations("!check_completeness || res.size() >= group.num"), 1);

    EXPECT_TRUE(objs_for_groups_element(level.game, list, 1, true).empty());
    EXPECT_EQ(log.expectations("element_index < tasks_list.groups().size()"), 1);
}

// The picture is a presentation that carries the group's keys, looked up in the states of the
// object data and not just in what an object shows now.
TEST(TasksListGroups, PictureOfAGroup)
{
    KindLevel level;
    level.presentation_with("plain", "", {"wood"});
    level.presentation_with("red", "", {"glass", "red"});
    level.add("chair", "plain");
    // The cup shows a plain presentation, yet its data also has one with the keys.
    auto data = std::make_shared<StaticObjData>();
    data->set_presentation(BasicStrDup<char>("cup"), BasicStrDup<char>("plain"));
    // State 0 shows "plain" and this second state shows "red", so the search has to go past the
    // first state to find a match.
    data->states.push_back({BasicStrDup<char>("red"), {}});
    level.register_data(data);
    auto cup = std::make_shared<StaticObj>();
    cup->set_name(BasicStrDup<char>("cup"));
    level.game.add_obj(cup);

    TasksListGroups list;
    list.add_obj("a", keys({"red"}));
    list.add_obj("b", keys({"stone"}));
    EXPECT_EQ(presentation_for_groups_element(level.game, list, 0).str(), "red");
    // No presentation has the key "stone": an empty name is returned.
    EXPECT_TRUE(presentation_for_groups_element(level.game, list, 1).empty());

    kovra::testing::LogCapture log;
    // There are two groups, so index 2 is out of range; it is reported and gives an empty name.
    EXPECT_TRUE(presentation_for_groups_element(level.game, list, 2).empty());
    EXPECT_EQ(log.expectations("task_element_index < tasks_list.groups().size()"), 1);
}

}  // namespace
}  // namespace kovra::game::logic
