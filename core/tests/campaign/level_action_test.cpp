/*
 * Checks how the actions of a level are read from a flat table of attribute paths into a list of
 * descriptors, each with a type number and a shared data object of the matching class. Most tests
 * build such a table in memory, read a whole list or load a single descriptor, then look at the
 * typed data; the unknown-type test parses a real file instead, because its message needs a line
 * number. Between them they separate three outcomes: a missing action ends the list, an incomplete
 * or unknown one is reported and skipped, and a malformed number throws.
 */
#include "core/campaign/level_action_descriptor.h"

#include "base/xml/xml_attributes_reader.h"
#include "base/testing/log_capture.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace kovra::game::core {
namespace {

using kovra::testing::LogCapture;

// A table with the given keys and values, as the campaign file's reader would fill it.
corvel::XmlAttributesReader table_of(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    corvel::XmlAttributesReader table;
    for (const auto& [key, value] : entries)
        table[key] = corvel::ConfigAttribute(value);
    return table;
}

// Gives the action's data as the class the test expects. On a mismatch the failure is recorded and
// a default-constructed static object is returned, so the caller's comparisons can go on without
// touching null. Otherwise the reference points into the action's own data and is good only while
// that data lives.
template <class T>
const T& data_of(const LevelActionDescriptor& action)
{
    const auto* data = dynamic_cast<const T*>(action.data.get());
    EXPECT_NE(data, nullptr);
    static const T none;
    return data ? *data : none;
}

TEST(LevelActions, EveryKindReadsItsKeys)
{
    const auto table = table_of({
        {"l/action0/@type", "dialog"},          {"l/action0/@id", "intro"},
        {"l/action1/@type", "scenario_action"}, {"l/action1/@id", "scene"},   {"l/action1/@image", "scene.png"},
        {"l/action2/@type", "mini_game"},       {"l/action2/@mini_game_type", "gears"}, {"l/action2/@id", "g1"},
        {"l/action3/@type", "game"},            {"l/action3/@fname", "level.xml"},
        {"l/action4/@type", "comics"},          {"l/action4/@images_folder", "c"}, {"l/action4/@fragments_skin_path", "f"},
        {"l/action5/@type", "animation_a3d"},   {"l/action5/@id", "fall"},
    });
    LevelActions actions;
    EXPECT_TRUE(read_level_actions(actions, table, "l"));
    ASSERT_EQ(actions.size(), 6u);
    // The table lists the kinds in the order of their type numbers, so action i must have type i:
    // dialog is 0, game is 3 and animation_a3d is 5. This ties the numeric values to the names
    // used in files, and it is also why the first game action is found at index 3 below.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(actions[i].type, i);
    EXPECT_EQ(data_of<LevelActionData_Dialog>(actions[0]).id, "intro");
    EXPECT_EQ(data_of<LevelActionData_ScenarioAction>(actions[1]).image, "scene.png");
    EXPECT_EQ(data_of<LevelActionData_MiniGame>(actions[2]).mini_game_type, "gears");
    EXPECT_EQ(data_of<LevelActionData_MiniGame>(actions[2]).id, "g1");
    EXPECT_EQ(data_of<LevelActionData_Game>(actions[3]).fname, "level.xml");
    EXPECT_EQ(data_of<LevelActionData_Comics>(actions[4]).images_folder, "c");
    EXPECT_EQ(data_of<LevelActionData_Comics>(actions[4]).fragments_skin_path, "f");
    EXPECT_EQ(data_of<LevelActionData_animation_a3d>(actions[5]).id, "fall");
    EXPECT_EQ(first_game_action_index(actions), 3);
}

// Reading goes on while the next numbered action exists. In "game without fname", action1 is there
// but incomplete, so it is reported once and action2 is still read, giving dialog and comics. In
// "gap" there is no action1 at all, so reading stops after action0 without a report and action2 is
// never reached.
TEST(LevelActions, ListEndsAtTheFirstMissingActionAndSkipsIncompleteOnes)
{
    const struct {
        const char* what;
        corvel::XmlAttributesReader table;
        std::vector<int> types;  // of the actions read
        int data_loaded_reports;
    } cases[] = {
        {"no action0", table_of({{"l/@level_button_id", "b"}}), {}, 0},
        {"game without fname",
         table_of({{"l/action0/@type", "dialog"}, {"l/action0/@id", "a"}, {"l/action1/@type", "game"},
                   {"l/action2/@type", "comics"}, {"l/action2/@images_folder", "x"},
                   {"l/action2/@fragments_skin_path", "y"}}),
         {level_action_dialog, level_action_comics}, 1},
        {"gap", table_of({{"l/action0/@type", "game"}, {"l/action0/@fname", "a"}, {"l/action2/@type", "game"},
                          {"l/action2/@fname", "c"}}),
         {level_action_game}, 0},
        {"scenario without image", table_of({{"l/action0/@type", "scenario_action"}, {"l/action0/@id", "s"}}), {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        LevelActions actions;
        // The result tells whether any action was read, not whether all were good: the list with a
        // skipped game still gives true, while the lone incomplete scenario action gives false.
        EXPECT_EQ(read_level_actions(actions, c.table, "l"), !c.types.empty());
        std::vector<int> types;
        for (const auto& action : actions)
            types.push_back(action.type);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(log.expectations("data_loaded"), c.data_loaded_reports);
        EXPECT_EQ(log.count("it is skipped"), c.data_loaded_reports);
    }
}

// The opening entries are numbered from 0 and end at the first missing number: with
// need_for_open_0 and need_for_open_2 but no need_for_open_1, only the 3 is kept and the 5 is
// dropped. A background gets the "/dialogs/" prefix only when one is given; without it the path
// stays empty.
TEST(LevelActions, DialogBackgroundAndOpeningListStopAtTheirGaps)
{
    const auto table = table_of({{"a/@type", "dialog"},
                                 {"a/@id", "d"},
                                 {"a/@background_level", "room"},
                                 {"a/@need_for_open_0", "3"},
                                 {"a/@need_for_open_2", "5"},
                                 {"b/@type", "dialog"},
                                 {"b/@id", "e"}});
    LevelActionDescriptor with, without;
    ASSERT_TRUE(with.load(table, "a"));
    ASSERT_TRUE(without.load(table, "b"));
    EXPECT_EQ(data_of<LevelActionData_Dialog>(with).background_level, "/dialogs/room");
    EXPECT_EQ(data_of<LevelActionData_Dialog>(with).need_for_open, std::vector<unsigned int>{3});
    EXPECT_EQ(data_of<LevelActionData_Dialog>(without).background_level, "");
    EXPECT_TRUE(data_of<LevelActionData_Dialog>(without).need_for_open.empty());
}

TEST(LevelActions, AnUnknownTypeIsReportedWithFileAndLineAndSkipped)
{
    platform::testing::TempDir dir;
    const std::string path = dir.write("campaign.xml", "<kovra>\n<campaign>\n<chapter0>\n<level0>\n"
                                                      "  <action0 type=\"game\" fname=\"a\"/>\n"
                                                      "  <action1 type=\"TYPE\"/>\n"
                                                      "  <action2 type=\"game\" fname=\"c\"/>\n"
                                                      "</level0>\n</chapter0>\n</campaign>\n</kovra>\n")
                                 .string();
    // "Dialog" shows that type names are case-sensitive. The empty string shows that an attribute
    // which is present but empty counts as an unknown type, not as the missing action that would
    // end the list.
    for (const char* type : {"Dialog", "video", ""}) {
        SCOPED_TRACE(type);
        std::string text;
        {
            // The template is read again on each pass because the replace below changes the text
            // in place, after which there is no TYPE left to find.
            std::ifstream in(path);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string typed = dir.write("typed.xml", text.replace(text.find("TYPE"), 4, type)).string();
        const corvel::XmlAttributesReader table(typed);
        LogCapture log;
        LevelActions actions;
        EXPECT_TRUE(read_level_actions(actions, table, "campaign/chapter0/level0"));
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(data_of<LevelActionData_Game>(actions[1]).fname, "c");
        // The expected line is 6 because four opening tags and action0 come before action1, each
        // on its own line. The file named is the one the table was loaded from, typed.xml, and not
        // the template.
        EXPECT_NE(log.text().find("\"" + typed + "\" line 6: the level action campaign/chapter0/level0/action1 has "
                                  "the unknown type \"" + type + "\""),
                  std::string::npos)
            << log.text();
    }
}

// Unlike an unknown type or a missing key, a number that can't be converted is not skipped: the
// exception leaves load, so callers have to be ready for it.
TEST(LevelActions, NonNumericOpeningEntryIsAConversionError)
{
    const auto table = table_of({{"a/@type", "dialog"}, {"a/@id", "d"}, {"a/@need_for_open_0", "three"}});
    LevelActionDescriptor action;
    EXPECT_ANY_THROW(action.load(table, "a"));
}

TEST(LevelActions, CopiesShareTheirDataUntilTheLastGoes)
{
    const auto table = table_of({{"l/action0/@type", "game"}, {"l/action0/@fname", "x"}});
    std::weak_ptr<LevelActionData> watch;
    {
        LevelActions original;
        read_level_actions(original, table, "l");
        // A weak pointer watches the data without keeping it alive, so its expiry shows exactly
        // when the last descriptor has let go. Copying a list copies the pointers and not the
        // data, so a change made through one list would be seen through the other.
        watch = original[0].data;
        const LevelActions copy = original;
        EXPECT_EQ(copy[0].data, original[0].data);
        original.clear();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    // With no game action to find, the answer is -1, which must be checked before it is used as an
    // index.
    EXPECT_EQ(first_game_action_index({}), -1);
}

}  // namespace
}  // namespace kovra::game::core
