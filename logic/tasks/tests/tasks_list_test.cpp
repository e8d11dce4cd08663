/*
 * Tests what the base list does for its derived kinds: drawing the shown elements (group 0),
 * setting up a bonus task (group 1), crossing elements off, and storing all this in a record. A
 * plain kind with a fixed number of elements stands on top of the base, so no level or objects are
 * needed. Group 0 is drawn to the required size when it is read with a refill pending, and many
 * tests read it before they make a bonus task, because the bonus takes elements that are not
 * shown.
 */
#include "logic/tasks/tasks_list.h"

#include "base/io/stream_values.h"
#include "base/testing/log_capture.h"
#include "logic/testing/tasks_list_stub.h"
#include "logic/testing/byte_streams.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovra::game::logic {
namespace {

using Indices = TasksList::Indices;

// A kind of n plain elements, with the base's protected steps opened for the tests.
class PlainList : public TasksListStub {
public:
    explicit PlainList(std::uint32_t n, TaskListType type = TaskListType::groups) : TasksListStub(type), m_n(n) {}
    std::uint32_t size() const override { return m_n; }
    // Follows the base's taken set, so crossing an element off is visible here without any state
    // of its own.
    std::uint32_t num_needed(std::uint32_t index) const override { return is_taken(index) ? 0 : 1; }
    void save(io::OStream& out) const override { save_base(out); }
    void load(io::IStream& in) override { load_base(in); }
    using TasksList::cross_off;
    using TasksList::element_among;

private:
    std::uint32_t m_n;
};

// Takes the elements while they are on no display.
void take(PlainList& list, std::initializer_list<std::uint32_t> indices)
{
    // The group returned by cross_off is of no interest here. Indices past the end of the list are
    // accepted too, which one of the refill cases uses.
    for (std::uint32_t i : indices)
        (void)list.cross_off(i);
}

TEST(TasksList, RefillDrawsTheRequiredNumberOnce)
{
    platform::srand(1);  // draws 41, 18467, 6334: candidates 1, then 3, then 4 (after the swaps)
    PlainList list(5);
    list.set_output_group_0_required_size(3);
    // Each draw is taken modulo the candidates left, and the last candidate fills the gap. 41 % 5
    // = 1 picks 1 and leaves 0, 4, 2, 3; 18467 % 4 = 3 picks 3 and leaves 0, 4, 2; 6334 % 3 = 1
    // picks 4.
    EXPECT_EQ(list.output_group_0(), (Indices{1, 3, 4}));
    list.return_element(3);
    EXPECT_EQ(list.output_group_0(), (Indices{1, 4}));  // no refill until the interface asks
    list.invalidate_output_group_0();
    EXPECT_EQ(list.output_group_0().size(), 3u);
    // A refill adds to what is on display and does not redraw it, so 1 is still there.
    EXPECT_TRUE(list.is_active(1));
}

TEST(TasksList, RefillCountsTakenAndBonusElements)
{
    const struct {
        const char* what;
        std::uint32_t size;
        std::uint32_t required;
        std::initializer_list<std::uint32_t> taken;
        std::uint32_t bonus;  // bonus task made before group 0 is filled
        std::size_t shown;
    } cases[] = {
        {"two taken of four", 4, 3, {0, 2}, 0, 2},
        {"all taken", 3, 3, {0, 1, 2}, 0, 0},
        {"a bonus task counts against the wanted size", 5, 5, {}, 2, 3},
        {"taken beyond the list does not wrap around", 2, 3, {0, 5, 7}, 0, 0},
    };
    // The number shown is limited by the elements not taken, less those in the bonus task. Two
    // taken of four leave 2, below the required 3; a bonus of 2 out of 5 leaves 3. With 3 taken in
    // a list of 2, an unsigned 2 - 3 would become huge, so the result has to stop at 0.
    for (const auto& c : cases) {
        PlainList list(c.size);
        take(list, c.taken);
        if (c.bonus > 0) {
            ASSERT_TRUE(list.create_output_group_1(c.bonus)) << c.what;  // group 0 still empty
        }
        list.set_output_group_0_required_size(c.required);
        list.invalidate_output_group_0();
        const Indices shown = list.output_group_0();
        EXPECT_EQ(shown.size(), c.shown) << c.what;
        for (std::uint32_t i : shown) {
            EXPECT_LT(i, c.size) << c.what;
            EXPECT_FALSE(list.is_taken(i)) << c.what;
            EXPECT_EQ(list.output_group_1_cur().count(i), 0u) << c.what;
        }
    }
}

TEST(TasksList, BonusTaskTakesTheElementsNotShown)
{
    PlainList list(5);
    list.set_output_group_0_required_size(3);
    const Indices shown = list.output_group_0();
    ASSERT_EQ(shown.size(), 3u);
    Indices rest;
    for (std::uint32_t i = 0; i < 5; ++i) {
        if (shown.count(i) == 0)
            rest.insert(i);
    }
    // Only two elements are off display, so a bonus task of three is refused as a whole: no
    // partial group is left behind.
    EXPECT_FALSE(list.create_output_group_1(3));
    EXPECT_TRUE(list.output_group_1_src().empty());
    EXPECT_TRUE(list.output_group_1_cur().empty());

    EXPECT_TRUE(list.create_output_group_1(2));
    EXPECT_EQ(list.output_group_1_src(), rest);
    EXPECT_EQ(list.output_group_1_cur(), rest);
    EXPECT_EQ(list.output_group(1), rest);
    EXPECT_EQ(list.output_group(0), shown);

    list.clear_output_group_1();
    EXPECT_TRUE(list.output_group_1_src().empty());
    EXPECT_TRUE(list.output_group_1_cur().empty());
}

TEST(TasksList, ElementAmongPrefersTheBonusTaskThenTheLowestShown)
{
    PlainList list(6);
    list.set_output_group_0_required_size(3);
    const Indices shown = list.output_group_0();
    ASSERT_TRUE(list.create_output_group_1(2));
    const std::uint32_t bonus = *list.output_group_1_cur().begin();
    const std::uint32_t low = *shown.begin();
    const std::uint32_t high = *shown.rbegin();
    std::uint32_t taken = 0;
    // Three shown and two in the bonus task leave one of the six elements inactive, so the loop
    // ends inside the list.
    while (list.is_active(taken))
        ++taken;  // neither shown nor in the bonus task: nothing takes it

    const struct {
        std::vector<std::uint32_t> matching;
        std::int32_t expected;
    } cases[] = {
        {{}, -1},
        {{taken}, -1},
        {{high, low}, static_cast<std::int32_t>(low)},
        {{high, bonus, low}, static_cast<std::int32_t>(bonus)},
    };
    // The higher index comes first in the input, so the result cannot depend on the order of the
    // matches. A bonus element wins whatever its index.
    for (const auto& c : cases)
        EXPECT_EQ(list.element_among(c.matching), c.expected);
}

TEST(TasksList, CrossingOffNamesTheGroupLeft)
{
    PlainList list(6);
    list.set_output_group_0_required_size(2);
    const Indices shown = list.output_group_0();
    ASSERT_TRUE(list.create_output_group_1(2));
    const std::uint32_t in_bonus = *list.output_group_1_cur().begin();
    const std::uint32_t on_display = *shown.begin();
    std::uint32_t on_none = 0;
    // Two shown and two bonus elements out of six leave two on no display, so the search finds
    // one.
    while (list.is_active(on_none))
        ++on_none;

    // The return value is the index of the output group the element was in, or -1 for none.
    EXPECT_EQ(list.cross_off(on_display), 0);
    EXPECT_EQ(list.cross_off(in_bonus), 1);
    EXPECT_EQ(list.cross_off(on_none), -1);  // taken all the same
    for (std::uint32_t i : {on_display, in_bonus, on_none}) {
        EXPECT_TRUE(list.is_taken(i));
        EXPECT_EQ(list.num_needed(i), 0u);
    }
    EXPECT_EQ(list.num_taken(), 3u);
    EXPECT_EQ(list.num_elements_left(), 3u);
    EXPECT_EQ(list.output_group_1_src().size(), 2u);  // the bonus task's source is kept
    EXPECT_EQ(list.output_group_1_cur().size(), 1u);
}

TEST(TasksList, OtherOutputGroupsAreEmptyAndReported)
{
    kovra::testing::LogCapture log;
    PlainList list(3);
    list.set_output_group_0_required_size(3);
    // One index just past the two groups and one below zero: both give an empty set and a report
    // that names the index.
    for (int g : {2, -1})
        EXPECT_TRUE(list.output_group(g).empty());
    EXPECT_EQ(log.expectations("output_group_index = 2"), 1);
    EXPECT_EQ(log.expectations("output_group_index = -1"), 1);
}

TEST(TasksList, NecessaryAction)
{
    const struct {
        NecessaryAction action;
        // Both the title key and the object id must be set; either one alone does not count as an
        // action.
        bool present;
    } cases[] = {{{"", ""}, false}, {{"menu/open_door", ""}, false}, {{"", "door"}, false}, {{"menu/open_door", "door"}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.action.present(), c.present) << c.action.title_key << "/" << c.action.dyn_obj_id;

    PlainList list(1);
    list.set_necessary_action({"menu/open_door", "door"});
    // The id must match exactly: a different case or a trailing space leaves the action in place.
    // The matching id clears both of its fields.
    for (const char* other : {"Door", "door ", "chest"}) {
        list.dyn_obj_changed_state(other);
        EXPECT_EQ(list.necessary_action(), (NecessaryAction{"menu/open_door", "door"})) << other;
    }
    list.dyn_obj_changed_state("door");
    EXPECT_EQ(list.necessary_action(), NecessaryAction{});
}

testing::Bytes& indices(testing::Bytes& bytes, std::initializer_list<std::uint32_t> set)
{
    // The same layout as in the record: a count, then that many indices.
    bytes.u32(static_cast<std::uint32_t>(set.size()));
    for (std::uint32_t i : set)
        bytes.u32(i);
    return bytes;
}

TEST(TasksList, BaseRecord)
{
    platform::srand(7);
    PlainList list(6, TaskListType::images);
    list.set_output_group_0_required_size(2);
    const Indices shown = list.output_group_0();
    ASSERT_TRUE(list.create_output_group_1(2));
    (void)list.cross_off(*list.output_group_1_cur().begin());
    list.set_necessary_action({"ab", "c"});
    list.set_spare_text("xyz");
    // Read after the crossing off, so cur has one element left while src still has both. The
    // crossed-off element was the lowest of the two, which is why *src.begin() names it in the
    // taken set below.
    const Indices cur = list.output_group_1_cur();
    const Indices src = list.output_group_1_src();

    testing::BytesOut out;
    list.save(out.stream());
    testing::Bytes expected;
    expected.u8(1).u32(2);
    auto set_bytes = [&expected](const Indices& set) {
        expected.u32(static_cast<std::uint32_t>(set.size()));
        for (std::uint32_t i : set)
            expected.u32(i);
    };
    set_bytes(shown);
    set_bytes(cur);
    set_bytes(src);
    set_bytes({*src.begin()});
    // In order: the refill flag, the necessary action with a version byte and two texts, the spare
    // text, and the type as the last word.
    expected.u8(0).u8(0).u32(2).text("ab").u32(1).text("c").u32(3).text("xyz").u32(3);
    EXPECT_EQ(out.bytes(), expected.str());

    testing::BytesIn in(out.bytes());
    PlainList read(6);
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    // The reading list was constructed with the type groups, so images can only have come from the
    // record.
    EXPECT_EQ(read.type(), TaskListType::images);
    EXPECT_EQ(read.output_group_0_required_size(), 2u);
    EXPECT_EQ(read.output_group_1_cur(), cur);
    EXPECT_EQ(read.output_group_1_src(), src);
    EXPECT_TRUE(read.is_taken(*src.begin()));
    EXPECT_EQ(read.num_taken(), 1u);
    EXPECT_EQ(read.necessary_action(), (NecessaryAction{"ab", "c"}));
    EXPECT_EQ(read.spare_text(), "xyz");
    EXPECT_EQ(read.output_group_0(), shown);  // the refill flag was stored clear
}

TEST(TasksList, VersionZeroRecordHasNoTypeAndRefillsWithoutShrinking)
{
    testing::Bytes bytes;
    bytes.u8(0).u32(2);
    indices(bytes, {0, 1, 3, 4});  // more shown than required
    indices(bytes, {});
    indices(bytes, {});
    indices(bytes, {2});
    // The refill flag is set, so reading group 0 below does run a refill: with 4 shown and 2
    // required it must leave the set alone. The record ends after the spare text, and the type
    // given to the constructor stays.
    bytes.u8(1).u8(0).u32(0).u32(0).u32(0);
    testing::BytesIn in(bytes.str());
    PlainList read(6, TaskListType::pairs);
    read.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(read.type(), TaskListType::pairs);
    EXPECT_EQ(read.output_group_0(), (Indices{0, 1, 3, 4}));
    EXPECT_EQ(read.num_elements_left(), 5u);
}

TEST(TasksList, DamagedIndexCountFailsTheStream)
{
    testing::Bytes bytes;
    // The count of group 0 promises 0x40000000 indices, but one word follows. The load must fail
    // the stream and leave the groups after it empty.
    bytes.u8(1).u32(2).u32(0x40000000u).u32(1);
    testing::BytesIn in(bytes.str());
    PlainList read(3);
    read.load(in.stream());
    EXPECT_FALSE(in.stream());
    EXPECT_TRUE(read.output_group_1_cur().empty());
}

}  // namespace
}  // namespace kovra::game::logic
