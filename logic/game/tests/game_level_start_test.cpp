/*
 * Starts levels from description files written by the fixture and checks the scene they produce,
 * then swaps in a generator that returns chosen placements. A test describes a level, starts it by
 * the returned path and, where it wants its own placements, calls place and then
 * create_level_objs, which is the call that asks the generator. Levels that cannot be built or
 * read are expected to end in a std::runtime_error with an exact message.
 */
#include "logic/game/game.h"

#include "base/testing/log_capture.h"
#include "logic/generators/necessary_objects.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/material_obj.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/tasks_list_titles.h"
#include "logic/testing/level_load_fixture.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

// Hands out the placements it was given, with an empty titles list, counting the calls.
class GivenPlacements final : public NecessaryObjects {
public:
    // Both checks agree to everything, so the placements reach the game whatever the level holds.
    bool check_marking(const ObjContext&, const Places&) const override { return true; }
    GenerationResult generate_objs(const ObjContext&, Places, float, float) const override
    {
        ++calls;
        // The placements are copied out, so a second call would hand out the same ones. The titles
        // list is empty, yet its type still counts: the game takes its play mode from it.
        return {placements, std::make_shared<TasksListTitles>()};
    }
    bool check_objs_data(const ObjsDataManager&) const override { return true; }

    std::vector<ObjCreationData> placements;
    mutable int calls = 0;
};

// One record with a single position, so a placement makes one object. The name and the point are
// the only things that vary, so two placements can clash only through equal points.
ObjCreationData placement(const char* name, math::Point2f point)
{
    ObjCreationData data;
    data.obj_name = BasicStrDup<char>(name);
    data.positions = {Position(0, 0, point, 3, 1)};
    return data;
}

// Two states at the same point, told apart by level and picture. It is a std::string and not a
// char array, so a literal can be joined to it with +.
const std::string chest =
    R"(<dyn_obj0 id="chest"><name value="chest_data"/>)"
    R"(<state0 plane_index="0" position="100;200" level="1"><presentation file_name="chest_closed.png"/></state0>)"
    R"(<state1 plane_index="0" position="100;200" level="2"><presentation file_name="chest_open.png"/></state1>)"
    R"(</dyn_obj0>)";

class GameLevelStart : public ::testing::Test {
protected:
    // The screen sizes are loaded before a level starts because the planes are centred by them.
    // The two static objects are the ones the placements name.
    GameLevelStart()
    {
        (void)screen_lx.load();
        (void)screen_ly.load();
        level.add_static("vase", "vase_p");
        level.add_static("lamp", "lamp_p");
    }
    std::string describe(const std::string& body)
    {
        // The play parameters and the level results go in ahead of the body, so a test writes just
        // the part it is about; even an empty body gives a level that starts. What comes back is
        // the path to start from.
        return level.files.describe(R"(prize="1")", std::string(testing::keys_play_params) + testing::level_results + body);
    }
    // The game's next creation of objects places exactly these.
    std::shared_ptr<GivenPlacements> place(std::vector<ObjCreationData> placements)
    {
        auto generator = std::make_shared<GivenPlacements>();
        generator->placements = std::move(placements);
        // The generator is shared with the play parameters, so the test can still read its call
        // count after the game has used it.
        level.game.play_params().necessary_objects = generator;
        return generator;
    }

    testing::LoadingGame level;
};

TEST_F(GameLevelStart, StartBuildsTheLevelFromItsFiles)
{
    level.start(describe(R"(<window0 position="0;0" dimensions="1024;768"/>)"
                         R"(<plane0 dimensions="1024;768"/><plane1 dimensions="2048;768"/>)" +
                         chest));
    EXPECT_EQ(level.game.marking().level_file_path_without_ext(), level.files.level_path());
    EXPECT_EQ(level.game.play_params().play_mode, PlayMode::by_keys);  // the level's one record
    EXPECT_EQ(level.game.play_mode(), PlayMode::by_keys);              // and its generated task
    ASSERT_NE(level.game.tasks_list(), nullptr);
    ASSERT_EQ(level.game.windows().size(), 1u);
    EXPECT_EQ(level.game.windows()[0].dimensions, math::Point2f(1024, 768));
    ASSERT_EQ(level.game.planes().size(), 2u);
    // Centred on a screen 1024 wide: (1024 - 2048) / 2 = -512 across, and (768 - 768) / 2 = 0
    // down.
    EXPECT_EQ(level.game.planes()[1]->position(), math::Point2f(-512, 0));
    ASSERT_FALSE(level.game.objects().empty());
    // Just the first object is looked at, since the start puts its bonus objects behind the
    // level's own.
    const auto dynamic = std::dynamic_pointer_cast<DynamicObj>(level.game.objects()[0]);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->id(), "chest");
    ASSERT_TRUE(level.game.mission());
}

TEST_F(GameLevelStart, PlacementsBecomeObjectsAfterTheDynamicOnes)
{
    level.start(describe(R"(<window0 position="0;0" dimensions="800;600"/><plane0 dimensions="800;600"/>)" + chest));
    const auto generator = place({placement("vase", {10, 20}), placement("lamp", {30, 40})});
    level.game.create_level_objs();

    EXPECT_EQ(generator->calls, 1);
    // Creation replaces the list and does not add to it: the chest from the start is not there
    // twice, so the size is 1 dynamic + 2 placed = 3.
    ASSERT_EQ(level.game.objects().size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<DynamicObj>(level.game.objects()[0]), nullptr);
    const auto vase = std::dynamic_pointer_cast<MaterialObj>(level.game.objects()[1]);
    const auto lamp = std::dynamic_pointer_cast<MaterialObj>(level.game.objects()[2]);
    ASSERT_TRUE(vase && lamp);
    EXPECT_EQ(vase->name.str(), "vase");
    EXPECT_EQ(lamp->position.point(), math::Point2f(30, 40));
    EXPECT_EQ(level.game.play_mode(), PlayMode::by_title);  // the generated list's kind

    // The editor places nothing: only the dynamic objects are made again.
    level.game.set_editor_mode(1);
    EXPECT_EQ(generator->calls, 1);
    EXPECT_EQ(level.game.objects().size(), 1u);
}

TEST_F(GameLevelStart, TwoPlacementsAtOnePositionStopTheLevel)
{
    level.start(describe(""));
    // The first and the third share a point, with a free one between them, so comparing neighbours
    // alone would miss the clash.
    place({placement("vase", {10, 20}), placement("lamp", {30, 40}), placement("vase", {10, 20})});
    try {
        level.game.create_level_objs();
        // Reached only if nothing was thrown; without it a level that was wrongly accepted would
        // skip the message check unnoticed.
        ADD_FAILURE() << "created";
    } catch (const std::runtime_error& e) {
        // The exception carries its text in the ANSI code page while the literal is UTF-8, so the
        // expected side is converted first.
        EXPECT_EQ(std::string(e.what()), platform::utf8_to_ansi("В одной позиции несколько объектов"));
    }
    // The lamp had a point to itself and is not there either: the positions are checked before the
    // first placement is made.
    EXPECT_TRUE(level.game.objects().empty());  // none of the placements was made
}

TEST_F(GameLevelStart, LevelThatCannotBeReadStopsTheStart)
{
    const std::string missing = level.files.level_path("missing");
    try {
        level.start(missing);
        ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
        // The path is given without an extension; the message shows the one that was added.
        EXPECT_EQ(std::string(e.what()), "Could not open: " + missing + ".xml");
    }
    // A failed start must not count as a start, because update runs on a started game.
    EXPECT_FALSE(level.game.started());
}

}  // namespace
}  // namespace kovra::game::logic
