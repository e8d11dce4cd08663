/*
 * Starts the demo level in five play modes through a ForestPlay and also calls the functions of
 * SimpleGameCreator directly. Each play is built over the fixture's ForestHome and brings the
 * game, the creator and a desktop that records what reaches it; the checks compare those records
 * with the game's state. The home holds the session and the player, so later calls in the same
 * test see a change to either. The second test relies on this and takes things away in steps: the
 * progress, then the login, then the session.
 */
#include "gui/level/simple_game_creator.h"

#include "core/campaign/campaign_progress_base.h"
#include "gui/level/tests/forest_home.h"
#include "logic/game/mission.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/tasks/tasks_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::game::gui {
namespace {

using testing::ForestHome;
using testing::ForestPlay;

int creator_test_count(const std::vector<logic::GameActionId>& ids, logic::GameActionId id)
{
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// GoogleTest builds a new fixture for each test, so the logout and the progress changes of one
// test cannot reach another.
class SimpleGameCreatorTest : public ::testing::Test {
protected:
    ForestHome home;
};

TEST_F(SimpleGameCreatorTest, BuildsTheDemoLevelInEveryPlayMode)
{
    const struct {
        const char* name;
        logic::PlayMode mode;
    } modes[] = {{"by_title", logic::PlayMode::by_title},
                 {"search_pairs", logic::PlayMode::search_pairs},
                 {"search_differences", logic::PlayMode::search_differences},
                 {"by_image", logic::PlayMode::by_image},
                 {"by_keys", logic::PlayMode::by_keys}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        // A new play for each mode: the exact counts below, one level_objs_created and one asked
        // picture, hold only if no records carry over from the mode before.
        ForestPlay play(home);
        play.start(m.name, 7);
        logic::Game& game = play.game;
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.play_mode(), m.mode);
        ASSERT_TRUE(game.tasks_list());
        EXPECT_GT(game.tasks_list()->size(), 0u);
        ASSERT_TRUE(game.mission());
        EXPECT_EQ(game.mission()->state(), logic::Mission::State::in_progress);
        // The game's callbacks reach the desktop: every object was announced, the level's
        // actions went through its sink, images are measured and the pointer read by it.
        EXPECT_EQ(play.desktop.added.size(), game.objects().size());
        EXPECT_EQ(creator_test_count(play.desktop.posted, logic::GameActionId::level_objs_created), 1);
        EXPECT_EQ(game.image_params("p_apple"), logic::ObjDrawingImageParams({40.0f, 40.0f}, {0.0f, 0.0f}));
        // The one name here comes from the image_params call above, so that call must stay before
        // this check.
        EXPECT_EQ(play.desktop.asked_params, (std::vector<std::string>{"p_apple"}));
        EXPECT_EQ(game.cursor_position(), play.desktop.mouse);
        // The player's own progress is the game's campaign data.
        EXPECT_EQ(game.campaign_data(), home.player().progress().get());
        EXPECT_TRUE(game.objs_data_manager()->obj_data_exists(BasicStrDup<char>(std::string("apple"))));
    }
}

TEST_F(SimpleGameCreatorTest, AnswersFromTheDesktopAndTheSession)
{
    ForestPlay play(home);
    SimpleGameCreator& creator = play.creator;
    EXPECT_EQ(creator.level_path(), ForestHome::kLevel);
    play.desktop.files = LevelFiles("Hut", "river");
    EXPECT_EQ(creator.level_path(), "data/logic/levels/river");

    // Both missions are held at the same time, so different addresses prove two objects and not
    // one address used again.
    const auto first = creator.new_mission();
    const auto second = creator.new_mission();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    // Two managers over the one object data of the session.
    const auto manager = creator.objs_data_manager();
    EXPECT_NE(manager, creator.objs_data_manager());
    EXPECT_EQ(manager->data(), home.session->objs_data_reader()->data());

    // The progress of whoever is logged in; none without progress or without a player.
    EXPECT_EQ(creator.campaign_data(), home.player().progress().get());
    // Kept to be put back before the logout, so that the null after it comes from the missing
    // player and not from missing progress.
    const auto progress = home.player().progress();
    home.player().set_progress(nullptr);
    EXPECT_EQ(creator.campaign_data(), nullptr);
    home.player().set_progress(progress);
    home.session->logout();
    EXPECT_EQ(creator.campaign_data(), nullptr);
    play.desktop.set_session(nullptr);
    EXPECT_EQ(creator.campaign_data(), nullptr);
    EXPECT_TRUE(creator.objs_data_manager());  // an empty table set, reported
    EXPECT_EQ(creator.register_dyn_obj_data_func()("data/logic/levels/forest", "level/x"), "");
}

TEST_F(SimpleGameCreatorTest, ChangedAndNotifiedObjectsReachTheDesktop)
{
    ForestPlay play(home);
    play.start("by_title", 3);
    const auto obj = play.game.objects().front();
    play.creator.obj_renderer_func()(*obj);
    ASSERT_EQ(play.desktop.changed.size(), 1u);
    EXPECT_EQ(play.desktop.changed[0], obj.get());
    play.creator.obj_removed_func()(obj);  // nothing happens
    EXPECT_EQ(play.desktop.changed.size(), 1u);
}

}  // namespace
}  // namespace kovra::game::gui
