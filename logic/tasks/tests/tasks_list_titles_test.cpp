/*
 * Tests how the titles list holds its elements and how its record is written and read. The list
 * keeps elements of different types but indexes only those that name an object by title. Records
 * go either through a full object stream, which keeps shared elements shared, or through
 * hand-built bytes for version 0 and damaged input.
 */
#include "logic/tasks/tasks_list_titles.h"

#include "base/io/mem_buf.h"
#include "logic/tasks/task_element_compound_complete.h"
#include "logic/tasks/task_element_obj_by_title.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovra::game::logic {
namespace {

// Writes and reads through one buffer: the header must be written and read first, and the reading
// side starts again from position 0. The object read back is owned by the caller.
std::unique_ptr<TasksListTitles> stream_round_trip(const TasksListTitles& list)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(&list);
    EXPECT_TRUE(out);
    io::IStream in(&buffer);
    EXPECT_TRUE(in.seekg(0));
    in.read_header();
    std::unique_ptr<TasksListTitles> read(in.read_object<TasksListTitles>());
    EXPECT_TRUE(in);
    return read;
}

TEST(TasksListTitles, OnlyObjByTitleElementsAreIndexed)
{
    TasksListTitles list;
    EXPECT_EQ(list.type(), TaskListType::titles);
    EXPECT_EQ(list.size(), 0u);
    list.add_title("A");
    auto compound = std::make_shared<TaskElementCompoundComplete>();
    compound->set_presentation_data_id(BasicStrDup<char>("clock_whole"));
    list.set_elements({list.elements()[0], compound, make_task_element_obj_by_title("B")});
    // The compound sits in the middle of elements() but has no index, so "B" is element 1 although
    // it is at position 2.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list.num_needed(1), 1u);
    EXPECT_EQ(list.num_elements_left(), 2u);
    list.add_title("A");
    EXPECT_EQ(list.titles(), (std::vector<std::string>{"A", "B", "A"}));

    const TasksListTitles copy = list;  // shares the element objects
    EXPECT_EQ(copy.elements()[1], compound);
}

TEST(TasksListTitles, RecordRoundTripThroughAnObjectStream)
{
    TasksListTitles list;
    auto compound = std::make_shared<TaskElementCompoundComplete>();
    compound->set_presentation_data_id(BasicStrDup<char>("clock_whole"));
    // The compound is listed twice on purpose: after reading, positions 1 and 3 must again be one
    // object and not two equal copies.
    list.set_elements({make_task_element_obj_by_title("A"), compound, make_task_element_obj_by_title("B"), compound});
    list.set_output_group_0_required_size(1);
    list.set_necessary_action({"menu/open", "door"});
    // Reading the group makes the unseeded draw before the save, so the record carries this choice
    // and the list read back must show the same element.
    const TasksList::Indices shown = list.output_group_0();

    const std::unique_ptr<TasksListTitles> read = stream_round_trip(list);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->titles(), list.titles());
    ASSERT_EQ(read->elements().size(), 4u);
    EXPECT_EQ(read->elements()[1], read->elements()[3]);
    const auto* read_compound = dynamic_cast<const TaskElementCompoundComplete*>(read->elements()[1].get());
    ASSERT_NE(read_compound, nullptr);
    EXPECT_EQ(read_compound->presentation_data_id(), compound->presentation_data_id());
    EXPECT_EQ(read->necessary_action(), list.necessary_action());
    EXPECT_EQ(read->output_group_0(), shown);
}

TEST(TasksListTitles, VersionZeroHoldsTheKeysAsTexts)
{
    testing::Bytes bytes;
    bytes.u8(0);                                            // the kind's version
    bytes.u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).u8(1);   // base: sets empty, refill
    bytes.u8(0).u32(0).u32(0).u32(0).u32(0);                // necessary action, spare text, type
    bytes.u32(2).u32(5).text("key_a").u32(5).text("key_b");
    testing::BytesIn in(bytes.str());
    TasksListTitles list;
    // The load must replace the existing elements, so this title may not survive it.
    list.add_title("dropped");
    list.load(in.stream());
    EXPECT_TRUE(in.stream());
    EXPECT_EQ(list.titles(), (std::vector<std::string>{"key_a", "key_b"}));

    // Written again, the record is of version 1 with shared elements.
    testing::BytesOut out;
    list.save(out.stream());
    EXPECT_EQ(out.bytes().at(0), 1);
    const std::unique_ptr<TasksListTitles> read = stream_round_trip(list);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->titles(), (std::vector<std::string>{"key_a", "key_b"}));
}

TEST(TasksListTitles, DamagedElementCountFailsTheStream)
{
    // Version 0 stores texts and version 1 stores objects, so the count is checked on both ways of
    // reading.
    for (std::uint8_t version : {0, 1}) {
        testing::Bytes bytes;
        bytes.u8(version);
        bytes.u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).u8(1);
        bytes.u8(0).u32(0).u32(0).u32(0).u32(0);
        // Promises 0x20000000 elements with a single word behind the count.
        bytes.u32(0x20000000u).u32(0);
        testing::BytesIn in(bytes.str());
        TasksListTitles list;
        list.load(in.stream());
        // The braces turn the byte into an int, which prints as a number; a std::uint8_t would
        // print as a character.
        EXPECT_FALSE(in.stream()) << int{version};
        EXPECT_EQ(list.size(), 0u) << int{version};
    }
}

}  // namespace
}  // namespace kovra::game::logic
