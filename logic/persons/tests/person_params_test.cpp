/*
 * Checks how the description of one person in a level is read from XML and kept in a save record.
 * An entry is first judged by whether it has a picture or an opening dialogue, and then by whether
 * it gives a task: an own list, a bonus task, or both. Flat attribute paths supply the simple
 * values, while the tests of own lists parse a real file that is also read as nodes. The record
 * tests fix the byte order and then check that a task list survives saving and loading.
 */
#include "logic/level/person_params.h"
#include "logic/persons/movement_params_skin.h"

#include "base/io/ptr_ref_io.h"
#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node_reader.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/fake_skin.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace kovra::game::logic {
namespace {

using testing::Bytes;
using testing::BytesIn;
using testing::BytesOut;

// Builds the reader directly from full attribute paths, so no file is needed. A path given twice
// keeps its last text.
corvel::XmlAttributesReader xml_of(std::initializer_list<std::pair<const char*, const char*>> values)
{
    corvel::XmlAttributesReader xml;
    for (const auto& [key, text] : values)
        xml[key] = text;
    return xml;
}

// Stands in where the entry has no own list to build, and for list types that are refused.
const corvel::xml::XmlNodeReader no_nodes;

// Strings are stored as a u32 length followed by the bytes, without a terminator; an empty string
// is just the length 0.
Bytes& text_field(Bytes& bytes, const std::string& text)
{
    return bytes.u32(static_cast<std::uint32_t>(text.size())).text(text);
}

// Only the maximum speed is in the skin, so it alone differs from 100. The call takes no skin, so
// the fake one has to be alive while it runs.
TEST(MovementParams, TheSkinGivesEachMissingValueAs100)
{
    testing::FakeSkin skin;
    skin.set_float("menu/bonus/move", "speed_max_abs", 40.0f);
    EXPECT_EQ(lib::read_skin_movement_params("menu/bonus/move"), (lib::MovementParams{100.0f, 40.0f, 100.0f}));
}

// Two things are needed together: a picture or an opening dialogue, and a task. A bonus size of 0
// is no task, so the dialogue with size 2 is accepted and the one with size 0 is not.
TEST(PersonParams, LoadXmlTellsWhetherTheEntryGivesAPersonWithATask)
{
    const struct {
        const char* what;
        corvel::XmlAttributesReader xml;
        bool person;
    } cases[] = {
        {"no picture and no dialogue", xml_of({{"k/bonus_task/@size", "3"}, {"k/@lang_xml_path", "x"}}), false},
        {"picture without a task",
         xml_of({{"k/@image_path", "img"}, {"k/@lang_xml_path", "x"}, {"k/@tooltip_position", "1;2"}}), false},
        {"picture with a bonus task", xml_of({{"k/@image_path", "img"}, {"k/bonus_task/@size", "4"}}), true},
        {"dialogue with a bonus task", xml_of({{"k/@dialog_before_task_id", "d"}, {"k/bonus_task/@size", "2"}}), true},
        {"dialogue with a zero bonus task", xml_of({{"k/@dialog_before_task_id", "d"}, {"k/bonus_task/@size", "0"}}),
         false},
        {"entry under another key", xml_of({{"other/@image_path", "img"}, {"other/bonus_task/@size", "4"}}), false},
    };
    for (const auto& c : cases) {
        // A new record for each case, so values loaded by one case cannot influence the next.
        PersonParams params;
        EXPECT_EQ(params.load_xml(c.xml, no_nodes, "k"), c.person) << c.what;
    }
}

// The entry does hold a bonus size of 3 and a text path, so a load that wrote before checking
// would replace the 9 and "kept".
TEST(PersonParams, EntryWithoutPictureOrDialogueLeavesTheRecordUntouched)
{
    PersonParams params;
    params.bonus_task_size = 9;
    params.lang_xml_path = "kept";
    EXPECT_FALSE(params.load_xml(xml_of({{"k/bonus_task/@size", "3"}, {"k/@lang_xml_path", "x"}}), no_nodes, "k"));
    EXPECT_EQ(params.bonus_task_size, 9u);
    EXPECT_EQ(params.lang_xml_path, "kept");
}

// A picture person takes its text path, tooltip place and slide values from the entry. The tooltip
// is two whole numbers split by a semicolon and may be negative.
TEST(PersonParams, PicturePersonReadsItsSlideAndTooltip)
{
    PersonParams params;
    ASSERT_TRUE(params.load_xml(xml_of({{"level/persons/person_0/@image_path", "data/person.png"},
                                        {"level/persons/person_0/@lang_xml_path", "persons/ann"},
                                        {"level/persons/person_0/@tooltip_position", "120;-40"},
                                        {"level/persons/person_0/move_params/@accel_abs", "1000"},
                                        {"level/persons/person_0/move_params/@speed_max_abs", "800"},
                                        {"level/persons/person_0/move_params/@back_accel_abs", "900"},
                                        {"level/persons/person_0/@dialog_after_task_success_id", "thanks"},
                                        {"level/persons/person_0/bonus_task/@size", "5"}}),
                                no_nodes, "level/persons/person_0"));
    EXPECT_EQ(params.image_path, "data/person.png");
    EXPECT_EQ(params.lang_xml_path, "persons/ann");
    EXPECT_EQ(params.tooltip_position, (math::Vector2<int>{120, -40}));
    // The order is acceleration, top speed, braking, whatever the order of the attributes.
    EXPECT_EQ(params.move_params, (lib::MovementParams{1000.0f, 800.0f, 900.0f}));
    EXPECT_EQ(params.dialog_before_task_id, "");
    EXPECT_EQ(params.dialog_after_task_success_id, "thanks");
    EXPECT_EQ(params.bonus_task_size, 5u);
    // Without a task_list node there is no own list; the bonus task of 5 is enough to make the
    // entry valid.
    EXPECT_EQ(params.task_list, nullptr);
}

// The text path and tooltip are present in the entry but belong to a picture. With no image path
// they are skipped and keep their defaults.
TEST(PersonParams, DialoguePersonIgnoresPictureOnlyKeys)
{
    PersonParams params;
    ASSERT_TRUE(params.load_xml(xml_of({{"k/@dialog_before_task_id", "before"},
                                        {"k/@dialog_after_task_fail_id", "failed"},
                                        {"k/@lang_xml_path", "unused"},
                                        {"k/@tooltip_position", "3;4"},
                                        {"k/bonus_task/@size", "6"}}),
                                no_nodes, "k"));
    EXPECT_EQ(params.image_path, "");
    EXPECT_EQ(params.lang_xml_path, "");
    EXPECT_EQ(params.tooltip_position, (math::Vector2<int>{0, 0}));
    EXPECT_EQ(params.dialog_before_task_id, "before");
    EXPECT_EQ(params.dialog_after_task_fail_id, "failed");
    EXPECT_EQ(params.bonus_task_size, 6u);
}

// An unsupported list type is an error that leaves load_xml, not a false result, so it cannot be
// mistaken for an entry without a person.
TEST(PersonParams, ListKindsAPersonCannotHaveStopTheLoading)
{
    for (const char* type : {"pairs", "differences", "images"}) {
        PersonParams params;
        try {
            (void)params.load_xml(xml_of({{"k/@dialog_before_task_id", "d"}, {"k/task_list/@type", type}}), no_nodes, "k");
            ADD_FAILURE() << type << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "NOT IMPLEMENTED") << type;
        }
    }
    PersonParams params;
    // Type names are matched with their case: "Titles" is refused although "titles" is a valid
    // kind.
    EXPECT_THROW((void)params.load_xml(xml_of({{"k/@image_path", "i"}, {"k/task_list/@type", "Titles"}}), no_nodes, "k"),
                 std::runtime_error);
}

TEST(PersonParams, OwnListsComeFromTheLevelDescription)
{
    const platform::testing::TempDir dir;
    // Paths passed to load_xml start below the root element, so person_0 is reached as
    // level/persons/person_0 without "root" in front.
    const std::string path = dir.write("level.xml", R"(<root><level><persons>
        <person_0 dialog_before_task_id="talk">
          <task_list type="titles" output_group="2" title_key="persons/ann/tasks" obj0="cup" obj1="key"/>
        </person_0>
        <person_1 image_path="bob.png" lang_xml_path="persons/bob" tooltip_position="5;6">
          <move_params accel_abs="1" speed_max_abs="2" back_accel_abs="3"/>
          <task_list type="groups" output_group="1">
            <group title_key="fruit" num="2" key0="round" key1="sweet"/>
            <group title_key="tools" num="1" key0="metal"/>
          </task_list>
        </person_1>
        <person_2 dialog_before_task_id="talk"><task_list type="titles" obj0="cup"/></person_2>
      </persons></level></root>)").string();
    // Both readers are opened on the same file, because load_xml takes attributes by path from one
    // and nodes from the other; they must describe the same level.
    const corvel::XmlAttributesReader xml(path);
    const corvel::xml::XmlNodeReader nodes(path);

    PersonParams ann;
    ASSERT_TRUE(ann.load_xml(xml, nodes, "level/persons/person_0"));
    // The cast gives null for another kind of list, so the check after it has to stop the test
    // before the list is used.
    auto* titles = dynamic_cast<TasksListTitles*>(ann.task_list.get());
    ASSERT_NE(titles, nullptr);
    // Titles come from obj0, obj1 and so on, and keep that order.
    EXPECT_EQ(titles->titles(), (std::vector<std::string>{"cup", "key"}));
    EXPECT_EQ(titles->output_group_0_required_size(), 2u);
    EXPECT_EQ(ann.task_list_title_key, "persons/ann/tasks");
    // An own list is a task by itself, so person_0 counts as a person with a bonus size of 0.
    EXPECT_EQ(ann.bonus_task_size, 0u);

    PersonParams bob;
    ASSERT_TRUE(bob.load_xml(xml, nodes, "level/persons/person_1"));
    EXPECT_EQ(bob.move_params, (lib::MovementParams{1, 2, 3}));
    EXPECT_EQ(bob.tooltip_position, (math::Vector2<int>{5, 6}));
    auto* groups = dynamic_cast<TasksListGroups*>(bob.task_list.get());
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ(groups->group(0).title_key, "fruit");
    EXPECT_EQ(groups->group(0).num, 2u);
    // num and the keys are separate values: the second group needs 1 and the first needs 2, which
    // here is also its number of keys.
    EXPECT_EQ(groups->group(0).keys.size(), 2u);
    EXPECT_TRUE(groups->group(0).keys.contains("sweet"));
    EXPECT_EQ(groups->group(1).title_key, "tools");
    EXPECT_EQ(groups->output_group_0_required_size(), 1u);
    // The title key belongs to the task_list element. Bob's has none, and the title keys of its
    // groups are not used in its place.
    EXPECT_EQ(bob.task_list_title_key, "");

    // A list without its size: reported, and none shown at once.
    kovra::testing::LogCapture log;
    PersonParams cid;
    ASSERT_TRUE(cid.load_xml(xml, nodes, "level/persons/person_2"));
    // The capture began after the first two loads, so this single report belongs to person_2. The
    // missing size does not reject the entry.
    EXPECT_EQ(log.count("Not exists value for: level/persons/person_2/task_list/@output_group"), 1) << log.text();
    ASSERT_NE(cid.task_list, nullptr);
    EXPECT_EQ(cid.task_list->size(), 1u);
    EXPECT_EQ(cid.task_list->output_group_0_required_size(), 0u);

    // A person number that is not in the file gives false and no error.
    PersonParams nobody;
    EXPECT_FALSE(nobody.load_xml(xml, nodes, "level/persons/person_3"));
}

// The values differ from field to field, so two fields swapped in saving or loading would show.
// The task list stays null and is set by the test that needs one.
PersonParams sample_params()
{
    PersonParams params;
    params.image_path = "img";
    params.lang_xml_path = "lang/p";
    params.move_params = {1.5f, 2.5f, 3.5f};
    params.tooltip_position = {-7, 11};
    params.task_list_title_key = "title";
    params.bonus_task_size = 4;
    params.dialog_before_task_id = "b";
    params.dialog_after_task_success_id = "ok";
    params.dialog_after_task_fail_id = "bad";
    return params;
}

TEST(PersonParams, RecordLayout)
{
    // The bytes of a null list are produced by the same writer, so this test fixes where the list
    // stands in the record and not how a null reference is encoded.
    BytesOut null_list;
    io::write_shared(null_list.stream(), std::shared_ptr<TasksList>{});

    BytesOut out;
    sample_params().save(out.stream());

    // The order is picture, text path, task list, slide values behind a leading zero byte,
    // tooltip, title key, bonus size and then the three dialogues: before, success, failure.
    Bytes expected;
    expected.u8(0);
    text_field(expected, "img");
    text_field(expected, "lang/p");
    expected.text(null_list.bytes());
    expected.u8(0).f32(1.5f).f32(2.5f).f32(3.5f).i32(-7).i32(11);
    text_field(expected, "title");
    expected.u32(4);
    text_field(expected, "b");
    text_field(expected, "ok");
    text_field(expected, "bad");
    EXPECT_EQ(out.bytes(), expected.str());
}

TEST(PersonParams, RecordRoundTripKeepsTheTaskList)
{
    PersonParams params = sample_params();
    auto list = std::make_shared<TasksListTitles>();
    list->add_title("cup");
    list->set_output_group_0_required_size(3);
    params.task_list = list;

    BytesOut out;
    params.save(out.stream());
    // Reads from the bytes just written into a new record, so nothing can be left over from the
    // saved one.
    BytesIn in(out.bytes(), ~0u);
    PersonParams read;
    read.load(in.stream());

    EXPECT_EQ(read.image_path, params.image_path);
    EXPECT_EQ(read.lang_xml_path, params.lang_xml_path);
    EXPECT_EQ(read.move_params, params.move_params);
    EXPECT_EQ(read.tooltip_position, params.tooltip_position);
    EXPECT_EQ(read.task_list_title_key, params.task_list_title_key);
    EXPECT_EQ(read.bonus_task_size, params.bonus_task_size);
    EXPECT_EQ(read.dialog_before_task_id, params.dialog_before_task_id);
    EXPECT_EQ(read.dialog_after_task_success_id, params.dialog_after_task_success_id);
    EXPECT_EQ(read.dialog_after_task_fail_id, params.dialog_after_task_fail_id);
    // Loading creates a new list object, so the lists are compared by kind and content and not by
    // pointer.
    auto* titles = dynamic_cast<TasksListTitles*>(read.task_list.get());
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->titles(), std::vector<std::string>{"cup"});
    EXPECT_EQ(titles->output_group_0_required_size(), 3u);
}

}  // namespace
}  // namespace kovra::game::logic
