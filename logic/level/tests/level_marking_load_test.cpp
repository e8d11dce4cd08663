/*
 * Loads whole levels, the description together with the marking file beside it, and checks the
 * places and dynamic objects that result. A test registers object data, saves a hand-filled
 * LevelMarking as the marking file where it needs one, writes the description, and then loads,
 * because states and children refer to places by object name and take their presentation from the
 * object data. The marking keeps two lists: the dynamic objects as described, and a working list
 * that is either the saved one or a renumbered copy of the description. The last test skips
 * loading and passes the free places to a recording generator.
 */
#include "logic/level/level_marking.h"

#include "base/exception.h"
#include "base/testing/log_capture.h"
#include "logic/generators/necessary_objects.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/level_load_fixture.h"
#include "logic/testing/minimal_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::keys_play_params;
using testing::level_results;

// One window keeps the number of records equal to the number of dynamic objects, since a record is
// made per window and object.
const std::string one_window = R"(<window0 position="0;0" dimensions="800;600"/><plane0 dimensions="800;600"/>)";

// A chest of two states given by their own presentations, then an incomplete third state that
// ends the list; a door without object data or states.
const std::string chest_and_door =
    R"(<dyn_obj0 id="chest" locked="true" key_name="key_gold"><name value="chest_data"/>)"
    R"(<mini_game type="lock" id="lock3"/>)"
    R"(<state0 plane_index="0" position="100;200" level="7" separate_window="true">)"
    R"(<presentation file_name="chest_closed.png"/>)"
    R"(<movement><positions><point0 time="0" value="1"/><point1 time="0.5" value="2"/></positions></movement>)"
    R"(</state0>)"
    R"(<state1 plane_index="0" position="100;200" level="3"><presentation file_name="chest_open.png"/></state1>)"
    R"(<state2 plane_index="0" position="1;1"/>)"
    R"(<state3 plane_index="0" position="1;1" level="1"><presentation file_name="never.png"/></state3>)"
    R"(</dyn_obj0>)"
    R"(<dyn_obj1 id="door"><mini_game type="lock"/></dyn_obj1>)"
    R"(<dyn_obj3 id="never"/>)";

// Places the object in window 0 on plane 0. The default point 50, 60 is checked again later, to
// show that a child keeps its point.
Place place_of(std::uint32_t id, const char* obj_name, std::uint32_t level, math::Point2f point = {50, 60})
{
    Place place(id, Position(0, 0, point, level, 1));
    place.set_obj_name(BasicStrDup<char>(obj_name));
    return place;
}

// Levels in state order, so a comparison shows which state got which number.
std::vector<std::uint32_t> levels_of(const DynObjInfo& info)
{
    std::vector<std::uint32_t> levels;
    for (const DynObjStateInfo& state : info.states)
        levels.push_back(state.position.level());
    return levels;
}

// Writing and loading are separate steps, so a test can rewrite the description or save a marking
// file between two loads.
class LevelMarkingLoad : public ::testing::Test {
protected:
    // Writes the description; the game, started on the smallest level, only lends its object
    // data and callbacks to the marking that `load` fills.
    std::string describe(const std::string& body, std::string_view name = "lev03")
    {
        // Supplies the prize, play params and results, so a test's body holds only windows, planes
        // and objects. Calling it again with the same name replaces the description and leaves the
        // marking file alone, which the test of the saved working list relies on.
        return level.files.describe(R"(prize="1")", std::string(keys_play_params) + level_results + body, name);
    }
    LevelMarking load(const std::string& level_path)
    {
        // Tests may load several times, but the game is started only once, and on the minimal
        // level rather than on level_path. Data registered with its object manager can then be
        // looked up after the load.
        if (!level.game.started())
            level.start(testing::minimal_level_path());
        LevelMarking marking;
        marking.load(level.game, level_path, true);
        return marking;
    }

    // Holds the game, the object manager behind its creator and the level files, all new for each
    // test.
    testing::LoadingGame level;
};

TEST_F(LevelMarkingLoad, WithoutMarkingFileTheDynamicObjectsComeFromTheDescription)
{
    kovra::testing::LogCapture log;
    // No marking file has been written for this level, so there are no places and both lists of
    // dynamic objects come from the description.
    const LevelMarking marking = load(describe(one_window + chest_and_door));
    EXPECT_TRUE(marking.places().empty());
    // The description holds objects 0, 1 and 3. Number 2 is missing, so the object with id "never"
    // is not read.
    ASSERT_EQ(marking.xml_dyn_obj_infos().size(), 2u);

    const DynObjInfo& chest = marking.xml_dyn_obj_infos()[0];
    EXPECT_EQ(chest.id, "chest");
    EXPECT_EQ(chest.name.str(), "chest_data");
    EXPECT_TRUE(chest.locked);
    EXPECT_EQ(chest.key_name, "key_gold");
    EXPECT_EQ(chest.mini_game_type, "lock");
    EXPECT_EQ(chest.mini_game_id, "lock3");
    ASSERT_EQ(chest.states.size(), 2u);
    const DynObjStateInfo& closed = chest.states[0];
    // A state that gives its own position stands on no place, which is stored as -1.
    EXPECT_EQ(closed.place_id, -1);
    EXPECT_EQ(closed.obj_name.str(), "chest_closed.png");
    // The expected position is built in a lambda because the size has to be set on it after
    // construction, and the size takes part in the comparison.
    EXPECT_EQ(closed.position, [] {
        Position expected(0, 0, {100, 200}, 7, 1);
        expected.drawing_params(0).set_size({16, 10}, {0.5f, 0.5f});  // the image of "chest_closed.png"
        return expected;
    }());
    EXPECT_TRUE(closed.separate_window);
    EXPECT_EQ(closed.movement.positions.size(), 2u);
    // The second state names neither a separate window nor a movement, so both keep their
    // defaults.
    EXPECT_FALSE(chest.states[1].separate_window);
    EXPECT_TRUE(chest.states[1].movement.is_empty());

    const DynObjInfo& door = marking.xml_dyn_obj_infos()[1];
    EXPECT_EQ(door.id, "door");
    EXPECT_TRUE(door.name.empty());
    EXPECT_EQ(door.mini_game_type, "");  // a mini-game needs both texts
    EXPECT_TRUE(door.states.empty());

    // The data of the chest lists its state presentations.
    const auto data = std::dynamic_pointer_cast<DynamicObjData>(level.creator.manager->obj_data(BasicStrDup<char>("chest_data")));
    // The test itself never registered "chest_data"; a null result here would mean that the load
    // had not created the object's data.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->extra_presentations,
              (std::vector<BasicStrDup<char>>{BasicStrDup<char>("chest_closed.png"), BasicStrDup<char>("chest_open.png")}));

    // The working list is the description's, its levels renumbered: 7 and 3 become 1 and 0.
    ASSERT_EQ(marking.dyn_obj_infos().size(), 2u);
    EXPECT_EQ(levels_of(marking.dyn_obj_infos()[0]), (std::vector<std::uint32_t>{1, 0}));
    // Renumbering touches the working list only. The description's list keeps the levels 7 and 3
    // as they were written.
    EXPECT_EQ(levels_of(chest), (std::vector<std::uint32_t>{7, 3}));
    // All failed expectations must be file checks, so the two counts have to agree.
    EXPECT_EQ(log.count("EXPECT:"), log.count("p_FileExists")) << log.text();  // only the absent music
}

TEST_F(LevelMarkingLoad, OneRecordPerWindowAndDynamicObject)
{
    // Two objects in two windows give four records, grouped by window: 0, 0, 1, 1. Without a
    // window there are no records at all, although two objects are described.
    const struct {
        const char* windows;
        std::vector<std::uint32_t> record_windows;
    } cases[] = {
        {"", {}},
        {R"(<window0 position="0;0" dimensions="512;600"/>)", {0, 0}},
        {R"(<window0 position="0;0" dimensions="512;600"/><window1 position="512;0" dimensions="512;600"/>)", {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        const LevelMarking marking = load(describe(std::string(c.windows) + R"(<plane0 dimensions="800;600"/>)" + chest_and_door));
        std::vector<std::uint32_t> record_windows;
        // The door has no state to take a window from, so it repeats the number of the record
        // before it, which is the chest of the same window. An object without states at the very
        // front would count as window 0.
        for (const DynObjInfo& info : marking.xml_dyn_obj_infos())
            record_windows.push_back(info.states.empty() ? record_windows.empty() ? 0 : record_windows.back()
                                                         : info.states[0].position.window());
        EXPECT_EQ(record_windows, c.record_windows);
        EXPECT_EQ(marking.dyn_obj_infos().size(), c.record_windows.size());
    }
}

TEST_F(LevelMarkingLoad, SavedWorkingListServesWhileTheDescriptionIsUnchanged)
{
    const std::string path = describe(one_window + chest_and_door);
    LevelMarking edited = load(path);
    // The next id is set above the id in use, and both are expected to come back from the file.
    edited.places() = {place_of(4, "", 9)};
    edited.set_next_place_id(5);
    edited.dyn_obj_infos()[0].states[0].position.set_level(12);  // the editor's change
    // The file holds the edited working list and also the description's list as it was loaded. The
    // second is what a later load compares with the new description.
    level.files.write_marking(edited);

    const LevelMarking unchanged = load(path);
    // The edited level 12 comes back as it is. Renumbering would have turned the chest's 12 and 0
    // into 1 and 0, so a saved list is taken over without it.
    EXPECT_EQ(unchanged.dyn_obj_infos(), edited.dyn_obj_infos());
    ASSERT_EQ(unchanged.places().size(), 1u);
    EXPECT_EQ(unchanged.places().front().id(), 4u);
    EXPECT_EQ(unchanged.next_place_id(), 5u);

    // A state more in the description: its own list, levels renumbered; the free place already
    // lies above the three states.
    describe(one_window + R"(<dyn_obj0 id="chest"><name value="chest_data"/>)"
                          R"(<state0 plane_index="0" position="1;1" level="7"><presentation file_name="a.png"/></state0>)"
                          R"(<state1 plane_index="0" position="1;1" level="3"><presentation file_name="b.png"/></state1>)"
                          R"(<state2 plane_index="0" position="1;1" level="5"><presentation file_name="c.png"/></state2>)"
                          R"(</dyn_obj0>)");
    // Same path and same marking file, but the saved description no longer matches the new one.
    // The edit to 12 is dropped and the levels 7, 3, 5 become 2, 0, 1.
    const LevelMarking changed = load(path);
    ASSERT_EQ(changed.dyn_obj_infos().size(), 1u);
    EXPECT_EQ(levels_of(changed.dyn_obj_infos()[0]), (std::vector<std::uint32_t>{2, 0, 1}));
    EXPECT_EQ(changed.places().front().positions()[0].level(), 9u);  // 9 >= 3: stays
}

TEST_F(LevelMarkingLoad, StatesOnPlacesAndChildObjectsShownInOneState)
{
    // Data exists for all four names, but "book" gets no place below. "ghost" and "nowhere" get
    // neither data nor a place.
    for (const char* name : {"vase", "lamp", "clock", "book"})
        level.add_static(name, std::string(name) + "_p");
    LevelMarking saved;
    saved.places() = {place_of(10, "vase", 2, {10, 20}), place_of(11, "lamp", 4), place_of(12, "clock", 6),
                      place_of(13, "", 8)};
    level.files.write_marking(saved);
    // The first three cabinet states stand on places found by object name, two of them on the same
    // lamp, while the fourth brings its own position. The clock is claimed as a child twice, by
    // the cabinet and later by the box.
    const std::string path = describe(
        one_window +
        R"(<dyn_obj0 id="cabinet"><name value="cabinet_data"/>)"
        R"(<state0 obj_name="vase"/>)"
        R"(<state1 obj_name="lamp"><child obj_name="clock"/><child obj_name="nowhere"/></state1>)"
        R"(<state2 obj_name="lamp"/>)"
        R"(<state3 plane_index="0" position="5;5" level="1"><presentation file_name="cabinet_open.png"/></state3>)"
        R"(</dyn_obj0>)"
        R"(<dyn_obj1 id="shelf"><name value="shelf_data"/>)"
        R"(<state0 obj_name="book"/><state1 obj_name="ghost"/>)"
        R"(</dyn_obj1>)"
        R"(<dyn_obj2 id="box"><name value="box_data"/>)"
        R"(<state0 obj_name="lamp"><child obj_name="clock"/></state0>)"
        R"(</dyn_obj2>)");

    kovra::testing::LogCapture log;
    const LevelMarking marking = load(path);
    ASSERT_EQ(marking.xml_dyn_obj_infos().size(), 3u);
    const DynObjInfo& cabinet = marking.xml_dyn_obj_infos()[0];
    ASSERT_EQ(cabinet.states.size(), 4u);
    EXPECT_EQ(cabinet.states[0].place_id, 10);
    // The state carries the presentation from the object's data, not the object name used in the
    // description.
    EXPECT_EQ(cabinet.states[0].obj_name.str(), "vase_p");
    // The position is taken from the place, since the description gives none for this state.
    EXPECT_EQ(cabinet.states[0].position, marking.places().front().positions()[0]);
    EXPECT_EQ(cabinet.states[1].place_id, 11);
    EXPECT_EQ(cabinet.states[3].place_id, -1);
    const auto data = std::dynamic_pointer_cast<DynamicObjData>(level.creator.manager->obj_data(BasicStrDup<char>("cabinet_data")));
    ASSERT_NE(data, nullptr);
    // One entry is added per state and repeats are kept, so lamp_p counts twice.
    EXPECT_EQ(data->extra_presentations.size(), 4u);  // vase_p, lamp_p, lamp_p, cabinet_open.png

    // "book" has data but stands on no place: the shelf has no state at all.
    EXPECT_TRUE(marking.xml_dyn_obj_infos()[1].states.empty());
    // The state on "ghost" is not counted: "book" before it has already ended the shelf's list, so
    // that name is never looked up.
    EXPECT_EQ(log.expectations("place_it != m_places.end()"), 2) << log.text();  // book, nowhere
    EXPECT_EQ(log.expectations("obj_data"), 0) << log.text();

    // The clock is shown only while its object is in the child's state; the box, which claims
    // it next, is reported and takes it over.
    EXPECT_EQ(log.expectations("place.parent_id().empty() || place.parent_id() == dyn_obj_info.id"), 1);
    const Place& clock = *std::next(marking.places().begin(), 2);
    EXPECT_EQ(clock.parent_id(), "box");
    // A child has one position per state of its parent. Under the cabinet the clock would have
    // four; after the takeover it has one, because the box has a single state, and that state
    // shows it.
    ASSERT_EQ(clock.positions().size(), 1u);
    EXPECT_EQ(clock.positions()[0].flag(), 1);

    // Place 10 carries the first cabinet state; no state refers to place 13.
    EXPECT_TRUE(marking.is_place_bound(10));
    EXPECT_FALSE(marking.is_place_bound(13));
}

TEST_F(LevelMarkingLoad, ChildOfOneStateIsActiveOnlyThere)
{
    for (const char* name : {"vase", "clock"})
        level.add_static(name, std::string(name) + "_p");
    LevelMarking saved;
    saved.places() = {place_of(10, "vase", 2), place_of(12, "clock", 6)};
    level.files.write_marking(saved);
    std::string states;
    // Builds four states on the same vase, with the clock listed as a child in state 2 alone.
    for (int m = 0; m < 4; ++m)
        states += "<state" + std::to_string(m) + R"( obj_name="vase">)" + (m == 2 ? R"(<child obj_name="clock"/>)" : "") +
                  "</state" + std::to_string(m) + ">";
    const LevelMarking marking =
        load(describe(one_window + R"(<dyn_obj0 id="cabinet"><name value="cabinet_data"/>)" + states + "</dyn_obj0>"));

    const Place& clock = marking.places().back();
    EXPECT_EQ(clock.parent_id(), "cabinet");
    std::vector<int> flags;
    // One position per cabinet state, flagged 1 where the child is shown and 0 elsewhere. With the
    // child in state 2 of four this gives 0, 0, 1, 0.
    for (const Position& position : clock.positions())
        flags.push_back(position.flag());
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 0}));
    // A position that does not show the child still holds the point of its place.
    EXPECT_EQ(clock.positions()[0].point(), math::Point2f(50, 60));
}

TEST_F(LevelMarkingLoad, ObjectWithoutDataEndsTheStateList)
{
    level.add_static("vase", "vase_p");
    LevelMarking saved;
    // The reverse of "book" in the earlier test: "ghost" has a place but no object data.
    saved.places() = {place_of(10, "vase", 2), place_of(11, "ghost", 3)};
    level.files.write_marking(saved);
    kovra::testing::LogCapture log;
    const LevelMarking marking = load(describe(one_window + R"(<dyn_obj0 id="cabinet"><name value="cabinet_data"/>)"
                                                            R"(<state0 obj_name="vase"/><state1 obj_name="ghost"/>)"
                                                            R"(<state2 obj_name="vase"/></dyn_obj0>)"));
    // State 1 fails and ends the list, so state 2 is lost too, although its vase has both a place
    // and data.
    EXPECT_EQ(marking.xml_dyn_obj_infos()[0].states.size(), 1u);
    EXPECT_EQ(log.expectations("obj_data"), 1) << log.text();
    // The checks of the load empty the place of the object without data.
    EXPECT_TRUE(marking.places().back().obj_name().empty());
}

TEST_F(LevelMarkingLoad, ScoreGroupsFromEitherStyleOfPlayParams)
{
    // The third argument is the title key by which the play params below refer to the object.
    level.add_static("vase", "vase_p", "t_vase");
    level.add_static("lamp", "lamp_p", "t_lamp");
    LevelMarking saved;
    saved.places() = {place_of(10, "vase", 2), place_of(11, "lamp", 3)};
    level.files.write_marking(saved);
    // Builds a play params element under the given name, with one object title assigned to a score
    // group.
    const auto titles = [](const char* element, const char* title_key, int group) {
        return std::string("<") + element +
               R"( play_mode="by_title" not_everpresent_objects_percentage="50"><necessary_objects num="1" output_group="0">)" +
               R"(<obj title_key=")" + title_key + R"(" score_group=")" + std::to_string(group) +
               R"("/></necessary_objects></)" + element + ">";
    };
    // The unnumbered case mentions only the vase, so the lamp stays in group 0. In the numbered
    // case each record assigns its own title, and both groups arrive.
    const struct {
        const char* what;
        std::string play_params;
        std::vector<std::uint32_t> groups;
    } cases[] = {
        {"unnumbered", titles("play_params", "t_vase", 3), {3, 0}},
        {"numbered", titles("play_params0", "t_vase", 3) + titles("play_params1", "t_lamp", 5), {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes to the level files directly, because the fixture's describe would add its own play
        // params to the ones under test.
        const std::string path = level.files.describe(R"(prize="1")", c.play_params + level_results + one_window);
        const LevelMarking marking = load(path);
        std::vector<std::uint32_t> groups;
        for (const Place& place : marking.places())
            groups.push_back(place.obj_creation_data().score_group);
        EXPECT_EQ(groups, c.groups);
    }
}

TEST_F(LevelMarkingLoad, DamagedMarkingFileEndsTheLoadNamingIt)
{
    const std::string path = describe(one_window);
    // The marking's own load is called below instead of the fixture's, so the game has to be
    // started here.
    level.start(testing::minimal_level_path());
    // Must match the default name used by describe, or the load would find no marking file and
    // carry on without one. A missing file is accepted; an unreadable one is not.
    level.files.dir.write("lev03.dat", "not a marking file");
    LevelMarking marking;
    try {
        marking.load(level.game, path, true);
        ADD_FAILURE() << "loaded";
    } catch (const kovra::io::Failure& e) {
        // Searches for the path instead of comparing the whole message, so only the file name in
        // it is required.
        EXPECT_NE(std::string(e.what()).find(path + ".dat"), std::string::npos) << e.what();
    }
}

// Records the places and percentages it is given and answers a stub task list.
class RecordingGenerator final : public NecessaryObjects {
public:
    bool check_marking(const ObjContext&, const Places&) const override { return true; }
    GenerationResult generate_objs(const ObjContext&, Places places, float random_filling,
                                   float not_everpresent) const override
    {
        // Ids are appended, so a second call on the same generator would add to the first call's
        // list; the percentages are replaced.
        for (const Place& place : places)
            given_ids.push_back(place.id());
        given_percentages = {random_filling, not_everpresent};
        GenerationResult result;
        // Takes the first place without a check, so the caller has to leave at least one free
        // place.
        result.objs.emplace_back(BasicStrDup<char>("vase"), places.front(), 0);
        // A real task list is needed, because make_tasks_list stores the necessary action in it.
        result.tasks_list = std::make_shared<TasksListTitles>();
        return result;
    }
    bool check_objs_data(const ObjsDataManager&) const override { return true; }

    // Mutable because generate_objs is const in the interface and still has to record its
    // arguments.
    mutable std::vector<std::uint32_t> given_ids;
    mutable std::vector<float> given_percentages;
};

TEST_F(LevelMarkingLoad, TaskFromTheFreePlacesByTheGamesPlayParams)
{
    LevelMarking marking;
    marking.places() = {place_of(10, "", 1), place_of(11, "", 2), place_of(12, "", 3)};
    DynObjInfo chest;
    chest.id = "chest";
    chest.states.resize(1);
    // Binds place 11 to the chest, which should keep it out of the places offered to the
    // generator.
    chest.states[0].place_id = 11;
    // Both lists are filled by hand since nothing is loaded: the description's list decides
    // whether a place is bound, and the working list describes the same object.
    marking.xml_dyn_obj_infos() = {chest};
    marking.dyn_obj_infos() = {chest};

    PlayParams params;
    auto generator = std::make_shared<RecordingGenerator>();
    params.necessary_objects = generator;
    params.random_filling_percentage = 30;
    params.not_everpresent_objects_percentage = 80;
    params.necessary_action = {"menu/actions/open", "chest"};
    // Has to come before make_tasks_list, which takes the generator and the percentages from the
    // game. The marking has no play params of its own here.
    level.game.set_play_params(params);

    const GenerationResult result = marking.make_tasks_list(level.game);
    EXPECT_EQ(generator->given_ids, (std::vector<std::uint32_t>{10, 12}));  // 11 carries the chest
    EXPECT_EQ(generator->given_percentages, (std::vector<float>{30, 80}));
    ASSERT_NE(result.tasks_list, nullptr);
    // The stub list was created without an action, so this value can only have been added by
    // make_tasks_list.
    EXPECT_EQ(result.tasks_list->necessary_action(), params.necessary_action);
    ASSERT_EQ(result.objs.size(), 1u);
    EXPECT_EQ(result.objs[0].obj_name.str(), "vase");
}

}  // namespace
}  // namespace kovra::game::logic
