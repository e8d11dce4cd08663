/*
 * Checks the settings a dynamic object reads from XML, its list of extra presentations and its
 * refusal to be written, then its registration through an ObjsDataReader. For the latter a fixture
 * writes a level description into a temporary directory and gives each case a reader of its own.
 * The order of calls matters there: the object is registered first, under the name from its XML,
 * and the state presentations are then added to the object found by that name.
 */
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/testing/text_helpers.h"

#include "base/exception.h"
#include "base/testing/log_capture.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "logic/testing/obj_data_xml_files.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::XmlFile;

TEST(DynamicObjData, ReadsItsChangeSettingsWithTheirDefaults)
{
    // Without attributes the sound is empty, the states are cyclic and the child condition is off.
    // The third case turns both flags round, and the last one spells the defaults out to show that
    // the texts are parsed.
    const struct {
        const char* attributes;
        const char* sound;
        bool cyclic, only_if_no_child;
    } cases[] = {
        {"", "", true, false},
        {R"(change_state_sound="creak.ogg")", "creak.ogg", true, false},
        {R"(states_cyclic="false" change_state_only_if_no_child="true")", "", false, true},
        {R"(states_cyclic="true" change_state_only_if_no_child="false")", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        XmlFile file;
        const auto reader = file.read(std::string("<level><dyn_obj0 id=\"chest\" ") + c.attributes +
                                      "><name value=\"chest\"/></dyn_obj0></level>");
        DynamicObjData data;
        data.read_xml(reader, "dyn_obj0", nullptr);
        EXPECT_EQ(data.kind, ObjData::dynamic_kind);
        EXPECT_EQ(data.name.str(), "chest");
        // The XML gives no group, so this is the default.
        EXPECT_EQ(data.group, "Others");
        EXPECT_EQ(data.change_state_sound, c.sound);
        EXPECT_EQ(data.states_cyclic, c.cyclic);
        EXPECT_EQ(data.change_state_only_if_no_child, c.only_if_no_child);
    }
}

TEST(DynamicObjData, ListsItsStatePresentationsAfterItsOwnOnce)
{
    DynamicObjData data;
    data.states.push_back({pooled("chest_closed"), {}});
    // chest_closed is the name of a state already, chest_open comes twice and one name is empty.
    // What remains is the state's name, then the new ones in the order they were added.
    for (const char* extra : {"chest_open", "", "chest_closed", "chest_open", "chest_empty"})
        data.add_presentation(pooled(extra));
    EXPECT_EQ(texts(data.presentations_names()),
              (std::vector<std::string>{"chest_closed", "chest_open", "chest_empty"}));
}

TEST(DynamicObjData, WritingWritesTheBaseRecordThenRefuses)
{
    DynamicObjData data;
    data.name = pooled("chest");
    corvel::xml::Node root("level");
    try {
        // Throws only after the base record is in the tree, so a caller that catches the exception
        // still holds a partly written node.
        data.write_xml(root, "dyn_obj0", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
    }
    EXPECT_EQ(testing::attribute_at(root, "dyn_obj0/name", "value"), "chest");
}

// A level description with two dynamic objects, the second without a name, read through a
// reader of its own. (The description's element sits below a document element, so that its
// keys start with "level/".)
class DynamicObjRegistration : public ::testing::Test {
protected:
    DynamicObjRegistration()
    {
        // Two parts are incomplete on purpose: state2 has a presentation node without a file name,
        // and dyn_obj1 has an id but no name.
        level_path = dir.write("level.xml", R"(<description><level>
  <dyn_obj0 id="chest" states_cyclic="false">
    <name value="chest_data"/>
    <state0 position="10; 20" plane_index="0" level="1"><presentation file_name="chest_closed.png"/></state0>
    <state1 position="10; 20" plane_index="0" level="1"><presentation file_name="chest_open.png"/></state1>
    <state2 position="10; 20" plane_index="0" level="1"><presentation/></state2>
  </dyn_obj0>
  <dyn_obj1 id="nameless"/>
</level></description>)")
                         .string();
    }

    // Null when the name is not registered or belongs to an object of another kind.
    std::shared_ptr<DynamicObjData> chest() const
    {
        return std::dynamic_pointer_cast<DynamicObjData>(reader.obj_data(pooled("chest_data")));
    }

    platform::testing::TempDir dir;
    std::string level_path;
    core::ObjsDataReader reader;
};

TEST_F(DynamicObjRegistration, RegistersTheObjectAndTheStatePresentations)
{
    // The key is the value of the name node, "chest_data", and not the id "chest".
    EXPECT_EQ(reader.register_dyn_obj_data(level_path, "level/dyn_obj0"), "chest_data");
    ASSERT_TRUE(chest());
    EXPECT_FALSE(chest()->states_cyclic);

    for (const char* state : {"state0", "state1"}) {
        const std::string presentation = reader.register_state_presentation(
            "chest_data", level_path, std::string("level/dyn_obj0/") + state + "/presentation");
        // The returned name is also the key under which the presentation itself was registered.
        ASSERT_TRUE(reader.presentation_data(pooled(presentation.c_str()))) << state;
    }
    EXPECT_EQ(texts(chest()->presentations_names()), (std::vector<std::string>{"chest_closed.png", "chest_open.png"}));

    // A presentation without a file is reported, listed as the empty name and not registered.
    kovra::testing::LogCapture log;
    EXPECT_EQ(reader.register_state_presentation("chest_data", level_path, "level/dyn_obj0/state2/presentation"), "");
    EXPECT_EQ(log.expectations("!presentation_name.empty()"), 1);
    // The empty name takes a place in the stored list, making three entries, but
    // presentations_names skips it and gives two.
    EXPECT_EQ(chest()->extra_presentations.size(), 3u);
    EXPECT_EQ(chest()->presentations_names().size(), 2u);
}

TEST_F(DynamicObjRegistration, ReadingALevelAgainKeepsTheRecordAndListsItsPresentationsOnce)
{
    reader.register_dyn_obj_data(level_path, "level/dyn_obj0");
    reader.register_state_presentation("chest_data", level_path, "level/dyn_obj0/state0/presentation");
    const auto first = chest();
    reader.register_dyn_obj_data(level_path, "level/dyn_obj0");
    reader.register_state_presentation("chest_data", level_path, "level/dyn_obj0/state0/presentation");
    // Compares the shared pointers, so the second registration must keep the very same record; one
    // with equal content would not do.
    EXPECT_EQ(chest(), first);
    // The repeated presentation is not added again to the stored list itself, so reading a level
    // many times does not make it grow.
    EXPECT_EQ(texts(chest()->extra_presentations), std::vector<std::string>{"chest_closed.png"});
}

TEST_F(DynamicObjRegistration, WhatIsNotADynamicObjectRegistersNothing)
{
    // A node without a name, a node that does not exist and a file that does not exist each give
    // an empty name and no exception.
    EXPECT_EQ(reader.register_dyn_obj_data(level_path, "level/dyn_obj1"), "");
    EXPECT_EQ(reader.register_dyn_obj_data(level_path, "level/dyn_obj7"), "");
    EXPECT_EQ(reader.register_dyn_obj_data((dir.path() / "missing.xml").string(), "level/dyn_obj0"), "");
    EXPECT_FALSE(reader.obj_data(pooled("chest_data")));

    // A name held by another kind of object keeps its record and lists nothing.
    auto key = std::make_shared<StaticObjData>();
    key->set_presentation(pooled("chest_key"), pooled("chest_key.png"));
    reader.add_obj_data(key);
    kovra::testing::LogCapture log;
    // The presentation is still read and its name returned; only adding it to the object fails,
    // which gives the one report checked below.
    EXPECT_EQ(reader.register_state_presentation("chest_key", level_path, "level/dyn_obj0/state0/presentation"),
              "chest_closed.png");
    EXPECT_EQ(log.expectations("dyn_obj_data"), 1);
    EXPECT_EQ(reader.obj_data(pooled("chest_key")), key);
}

}  // namespace
}  // namespace kovra::game::logic
