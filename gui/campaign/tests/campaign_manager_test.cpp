// The campaign manager over a session: each kind of level action opens its screen and advances
// the progress once when that screen ends; a level's end closes it and opens the next; failed
// and unplayable levels; the developer switches; grouped campaigns; the start-level fast-forward.

#include "gui/campaign/tests/campaign_run.h"

#include "gui/desktop/game_desktop.h"
#include "gui/play/game_screen.h"
#include "gui/story/animation_a3d_screen.h"
#include "gui/story/comics_screen.h"
#include "gui/story/quest_dialog_screen.h"
#include "gui/story/scenario_action_screen.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "gui/session/game_basic_screen.h"
#include "core/results/result_entry.h"
#include "logic/game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace kovra::game::gui {
namespace {

using testing::CampaignRun;

// Level 0;0 holds one action of every kind; 0;1 opens when it is done.
constexpr const char* every_kind_campaign = R"(<kovra><campaign type="graph" num_fouls_for_level="1">
  <chapter0 background="b" start_level_auto="0">
    <level0 level_button_id="a">
      <action0 type="dialog" id="talk"/>
      <action1 type="scenario_action" id="look" image="nowhere/look.png"/>
      <action2 type="comics" images_folder="nowhere" fragments_skin_path="menu/comics/none"/>
      <action3 type="animation_a3d" id="none"/>
      <action4 type="mini_game" mini_game_type="pipe" id="p1"/>
      <action5 type="game" fname="forest"/>
    </level0>
    <level1 level_button_id="b" level_for_activation_0="0">
      <action0 type="dialog" id="talk"/>
      <action1 type="comics" images_folder="nowhere" fragments_skin_path="menu/comics/none"/>
    </level1>
  </chapter0>
</campaign></kovra>)";

template <class Screen>
Screen* last_kept(const CampaignRun& run)
{
    const auto kept = run.kept<Screen>();
    return kept.empty() ? nullptr : kept.back();
}

// Sets developer switches for one test and clears them after it.
struct DebugSwitches {
    explicit DebugSwitches(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [key, value] : values) {
            corvel::application_config().set(key, std::string(value));
            keys.push_back(key);
        }
        (void)corvel::application_config().load_values();
    }
    ~DebugSwitches()
    {
        for (const char* key : keys)
            corvel::application_config().set(key, std::string("0"));
        corvel::application_config().set("debug/@start_level_id", std::string());
        (void)corvel::application_config().load_values();
    }
    std::vector<const char*> keys;
};

TEST(CampaignManager, EachKindOpensItsScreenAndCountsOnceWhenItEnds)
{
    CampaignRun run(every_kind_campaign);
    const core::LevelId level("0;0");
    int finished_levels = 0;
    run.manager->set_on_level_finished([&] { ++finished_levels; });

    run.manager->start_level(level);
    auto* dialogue = last_kept<dusk_grove::QuestDialogScreen>(run);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(run.index("0;0"), 0u);
    dialogue->finish();
    EXPECT_EQ(run.index("0;0"), 1u);

    auto* scenario = last_kept<dusk_grove::ScenarioActionScreen>(run);
    ASSERT_NE(scenario, nullptr);
    scenario->finish();
    EXPECT_EQ(run.index("0;0"), 2u);

    auto* comics = last_kept<ComicsScreen>(run);
    ASSERT_NE(comics, nullptr);
    comics->finish();
    EXPECT_EQ(run.index("0;0"), 3u);

    // The cut-scene, then the mini-game on the host the starter makes; its "played" counts it.
    std::function<void()> mini_game_played;
    std::vector<std::string> mini_games;
    run.manager->set_start_mini_game([&](ScreenSystem& system, const std::string& type, const std::string& id,
                                         std::function<void()> played, std::function<void()>) {
        mini_games.push_back(type + ":" + id);
        mini_game_played = std::move(played);
        return std::make_shared<BasicScreen>(&system, "");
    });
    auto* cut_scene = last_kept<AnimationA3D_Screen>(run);
    ASSERT_NE(cut_scene, nullptr);
    cut_scene->finish();
    EXPECT_EQ(mini_games, std::vector<std::string>{"pipe:p1"});
    EXPECT_EQ(run.index("0;0"), 4u);
    ASSERT_TRUE(mini_game_played);
    mini_game_played();
    EXPECT_EQ(run.index("0;0"), 5u);

    auto* play = last_kept<GameScreen>(run);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->desktop().level_files().id(), "forest");
    EXPECT_EQ(play->desktop().level_files().name().str(), "0;0");
    // The level completes (the index moves past the game), then ends: the level is closed.
    run.manager->on_level_complete();
    EXPECT_EQ(run.index("0;0"), 6u);
    EXPECT_EQ(run.progress().level_id_curr().str(), "0;0");
    EXPECT_EQ(finished_levels, 0);
    run.manager->on_level_end();
    EXPECT_TRUE(run.progress().level_info(level).complete);
    EXPECT_TRUE(run.progress().level_id_curr().empty());
    EXPECT_EQ(finished_levels, 1);
    EXPECT_EQ(run.progress().available_levels(), std::vector<core::LevelId>{core::LevelId("0;1")});
    // Every action counted once, in order.
    std::vector<std::uint32_t> done;
    for (const auto& action : run.progress().completed_actions())
        done.push_back(action.action_index);
    EXPECT_EQ(done, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(CampaignManager, AFailedLevelPlaysTheSameActionAgain)
{
    CampaignRun run(every_kind_campaign);
    DebugSwitches skip({{"debug/@play_all_game_actions", "1"}});
    run.manager->start_level(core::LevelId("0;0"));
    last_kept<AnimationA3D_Screen>(run)->finish();  // the cut-scene always plays
    ASSERT_EQ(run.kept<GameScreen>().size(), 1u);
    EXPECT_EQ(run.index("0;0"), 5u);

    run.manager->on_mission_failed();
    run.manager->on_level_end();
    EXPECT_EQ(run.index("0;0"), 5u);
    EXPECT_EQ(run.kept<GameScreen>().size(), 2u);
    EXPECT_FALSE(run.progress().level_info(core::LevelId("0;0")).complete);

    // From the campaign map the level starts again at the same action.
    run.manager->start_level(core::LevelId("0;0"));
    EXPECT_EQ(run.index("0;0"), 5u);
    EXPECT_EQ(run.kept<GameScreen>().size(), 3u);
}

// A level restarted from its level complete box has its game counted already: its second win
// counts nothing again (no expectation fails) and its end closes the level as the first would.
TEST(CampaignManager, ASecondWinOfARestartedLevelCountsItsGameOnce)
{
    CampaignRun run(every_kind_campaign);
    DebugSwitches skip({{"debug/@play_all_game_actions", "1"}});
    run.manager->start_level(core::LevelId("0;0"));
    last_kept<AnimationA3D_Screen>(run)->finish();
    ASSERT_EQ(run.kept<GameScreen>().size(), 1u);
    run.manager->on_level_complete();  // won: the box shows, its restart keeps the win
    EXPECT_EQ(run.index("0;0"), 6u);

    kovra::testing::LogCapture log;
    run.manager->on_level_complete();  // the restarted play won again
    EXPECT_EQ(run.index("0;0"), 6u);
    run.manager->on_level_end();
    EXPECT_EQ(log.count("EXPECT: "), 0) << log.text();
    EXPECT_TRUE(run.progress().level_info(core::LevelId("0;0")).complete);
    EXPECT_TRUE(run.progress().level_id_curr().empty());
    EXPECT_EQ(std::count_if(run.progress().completed_actions().begin(), run.progress().completed_actions().end(),
                            [](const core::CompletedAction& action) { return action.action_index == 5; }),
              1);
}

TEST(CampaignManager, ThePlayScreensMapButtonLeavesTheLevelUnplayedAndPopsTheScreen)
{
    CampaignRun run(every_kind_campaign);
    DebugSwitches skip({{"debug/@play_all_game_actions", "1"}});
    run.manager->start_level(core::LevelId("0;0"));
    last_kept<AnimationA3D_Screen>(run)->finish();  // the cut-scene always plays
    auto* play = last_kept<GameScreen>(run);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->campaign_callback());
    play->campaign_callback()();
    run.fixture.tick();
    EXPECT_TRUE(run.kept<GameScreen>().empty());
    EXPECT_TRUE(run.progress().level_id_curr().empty());
    // The level's action stays the next one: the map offers the level again where it was left.
    EXPECT_EQ(run.index("0;0"), 5u);
    EXPECT_FALSE(run.progress().level_info(core::LevelId("0;0")).complete);
}

TEST(CampaignManager, ALevelThatCannotBePlayedGoesBackToTheMapInsteadOfStartingAgain)
{
    CampaignRun run(every_kind_campaign);
    DebugSwitches skip({{"debug/@play_all_game_actions", "1"}});
    run.manager->start_level(core::LevelId("0;0"));
    last_kept<AnimationA3D_Screen>(run)->finish();  // the cut-scene always plays
    ASSERT_EQ(run.kept<GameScreen>().size(), 1u);
    kovra::testing::LogCapture log;
    run.manager->on_level_end();  // as the play screen does when the level's data is bad
    EXPECT_EQ(run.kept<GameScreen>().size(), 1u);
    EXPECT_TRUE(run.progress().level_id_curr().empty());
    EXPECT_EQ(run.index("0;0"), 5u);
    EXPECT_NE(log.text().find("level 0;0 could not be played"), std::string::npos) << log.text();
}

TEST(CampaignManager, DeveloperSwitchesCountKindsAsPlayedWithoutScreens)
{
    const struct {
        const char* key;
        std::size_t dialogues, games;  // screens left open
        std::uint32_t index;           // of 0;0 afterwards
    } cases[] = {
        // Everything but the cut-scene and the level is passed over.
        {"debug/@play_all_game_actions", 0, 0, 3},
        {"debug/@skip_dialogs", 0, 0, 1},
        {"debug/@skip_level_game_actions", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CampaignRun run(every_kind_campaign);
        DebugSwitches on({{c.key, "1"}});
        run.manager->start_level(core::LevelId("0;0"));
        EXPECT_EQ(run.kept<dusk_grove::QuestDialogScreen>().size(), c.dialogues);
        EXPECT_EQ(run.kept<GameScreen>().size(), c.games);
        EXPECT_EQ(run.index("0;0"), c.index);
    }
}

TEST(CampaignManager, PlayingEverythingCompletesLevelsOfStoryAtOnceAndRecordsTheResult)
{
    CampaignRun run(R"(<kovra><campaign type="graph" num_fouls_for_level="1"><chapter0 background="b">
      <level0 level_button_id="a"><action0 type="dialog" id="talk"/><action1 type="comics" images_folder="c"
        fragments_skin_path="f"/></level0>
      <level1 level_button_id="b" level_for_activation_0="0"><action0 type="scenario_action" id="look" image="i"/></level1>
    </chapter0></campaign></kovra>)");
    DebugSwitches all({{"debug/@play_all_game_actions", "1"}});
    run.manager->start_level(core::LevelId("0;0"));
    EXPECT_TRUE(run.progress().level_info(core::LevelId("0;0")).complete);
    EXPECT_TRUE(run.controller->screens().empty());
    run.manager->start_level(core::LevelId("0;1"));
    EXPECT_TRUE(run.progress().level_info(core::LevelId("0;1")).complete);
    EXPECT_TRUE(run.progress().available_levels().empty());
    // The campaign's end is announced (action `campaign_progress_moved`): a result entry for the player.
    const auto results = run.session->best_results(10);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().name(), "Ann");
}

TEST(CampaignManager, StoryActionsMissingFromTheQuestsAreReportedAndPassedOver)
{
    CampaignRun run(R"(<kovra><campaign type="graph" num_fouls_for_level="1"><chapter0 background="b">
      <level0 level_button_id="a"><action0 type="dialog" id="nobody"/><action1 type="scenario_action" id="nothing"
        image="i"/><action2 type="dialog" id="talk"/></level0>
    </chapter0></campaign></kovra>)");
    kovra::testing::LogCapture log;
    run.manager->start_level(core::LevelId("0;0"));
    EXPECT_EQ(run.index("0;0"), 2u);
    EXPECT_EQ(run.kept<dusk_grove::QuestDialogScreen>().size(), 1u);
    EXPECT_NE(log.text().find("no dialogue \"nobody\""), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("no scenario \"nothing\""), std::string::npos) << log.text();
}

TEST(CampaignManager, ADialogueWithABackgroundLevelHoldsThatLevelStill)
{
    CampaignRun run(R"(<kovra><campaign type="graph" num_fouls_for_level="1"><chapter0 background="b">
      <level0 level_button_id="a"><action0 type="dialog" id="talk" background_level="room"/>
        <action1 type="dialog" id="look"/></level0>
    </chapter0></campaign></kovra>)");
    run.manager->start_level(core::LevelId("0;0"));
    const auto backgrounds = run.kept<GameScreen>();
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_FALSE(backgrounds.front()->desktop().level_files().has_name());
    EXPECT_TRUE(backgrounds.front()->desktop().game()->is_paused());
    // The answer is remembered for the player and announced.
    int answers = 0;
    run.manager->set_on_dialogue_answer([&] { ++answers; });
    run.manager->on_dialogue_answer_chosen("lantern");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(run.manager->campaign_player()->remembered_texts().count("lantern"), 1u);

    // The dialogue's end goes on with the next action (the background's pop is queued with it).
    last_kept<dusk_grove::QuestDialogScreen>(run)->finish();
    EXPECT_EQ(run.index("0;0"), 1u);
    EXPECT_EQ(run.kept<dusk_grove::QuestDialogScreen>().size(), 2u);
}

// A mini-game whose host cannot be made (no starter, or a starter that makes none) is an error
// line, and the action is not counted: the level is left for the map with it still to play, so a
// campaign never ends past a mini-game nobody played.
TEST(CampaignManager, AMiniGameThatCannotBeMadeStopsItsLevelUncounted)
{
    for (const bool with_starter : {false, true}) {
        SCOPED_TRACE(with_starter ? "a starter that makes no host" : "no starter");
        CampaignRun run(R"(<kovra><campaign type="graph" num_fouls_for_level="1"><chapter0 background="b" start_level_auto="0">
          <level0 level_button_id="a">
            <action0 type="mini_game" mini_game_type="nothing" id="n1"/>
            <action1 type="dialog" id="talk"/>
          </level0>
        </chapter0></campaign></kovra>)");
        if (with_starter)
            run.manager->set_start_mini_game(
                [](ScreenSystem&, const std::string&, const std::string&, std::function<void()>, std::function<void()>) {
                    return std::shared_ptr<screens::Screen>();
                });
        kovra::testing::LogCapture log;
        run.manager->start_level(core::LevelId("0;0"));
        EXPECT_EQ(log.count("the mini-game \"nothing\" (n1) cannot be made; level 0;0 stops before it\n"), 1)
            << log.text();
        EXPECT_EQ(run.index("0;0"), 0u);
        EXPECT_TRUE(run.progress().completed_actions().empty());
        EXPECT_FALSE(run.progress().level_info(core::LevelId("0;0")).complete);
        EXPECT_TRUE(run.progress().level_id_curr().empty());
        EXPECT_TRUE(run.kept<dusk_grove::QuestDialogScreen>().empty());
        EXPECT_EQ(run.progress().available_levels(), std::vector<core::LevelId>{core::LevelId("0;0")});
    }
}

TEST(CampaignManager, GroupedCampaignGoesOnWithTheGroupsNextUnfinishedLevel)
{
    CampaignRun run(R"(<kovra><campaign type="graph_groups" num_fouls_for_level="1"><chapter0 background="b">
      <group0 level_button_id="g">
        <level0><action0 type="mini_game" mini_game_type="pipe" id="a"/></level0>
        <level1><action0 type="mini_game" mini_game_type="pipe" id="b"/></level1>
        <level2><action0 type="mini_game" mini_game_type="pipe" id="c"/></level2>
      </group0>
      <group1 level_button_id="h" group_for_activation_0="0">
        <level0><action0 type="mini_game" mini_game_type="pipe" id="d"/></level0>
      </group1>
    </chapter0></campaign></kovra>)");
    // The developer switch plays no mini-game: each level plays through at once.
    DebugSwitches skip({{"debug/@play_all_game_actions", "1"}});
    run.manager->start_level(core::LevelId("0;0;1"));
    std::vector<std::string> order;
    for (const auto& action : run.progress().completed_actions())
        order.push_back(action.level_id.str());
    EXPECT_EQ(order, (std::vector<std::string>{"0;0;1", "0;0;2", "0;0;0"}));
    // The group is done: no level of the next group is started.
    EXPECT_TRUE(run.progress().level_id_curr().empty());
    EXPECT_FALSE(run.progress().level_info(core::LevelId("0;1;0")).complete);
}

TEST(CampaignManager, StartLevelFastForwardPlaysTheCampaignUpToThatLevel)
{
    {
        CampaignRun run(every_kind_campaign);
        DebugSwitches cheat({{"debug/@cheating", "1"}, {"debug/@start_level_id", "0;0"}});
        // The first open level is the start level: nothing is played.
        CampaignManager at_start(run.controller.get());
        EXPECT_TRUE(run.progress().completed_actions().empty());
    }
    {
        CampaignRun run(every_kind_campaign);
        DebugSwitches cheat({{"debug/@cheating", "1"}, {"debug/@start_level_id", "0;1"}});
        CampaignManager forwarded(run.controller.get());
        EXPECT_TRUE(run.progress().level_info(core::LevelId("0;0")).complete);
        EXPECT_EQ(run.progress().available_levels(), std::vector<core::LevelId>{core::LevelId("0;1")});
        EXPECT_TRUE(run.controller->screens().empty());
    }
    {
        CampaignRun run(every_kind_campaign);
        DebugSwitches cheat({{"debug/@cheating", "1"}, {"debug/@start_level_id", "7;7"}});
        try {
            CampaignManager never(run.controller.get());
            ADD_FAILURE() << "no error for a level never reached";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Could not start level = 7;7"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kovra::game::gui
