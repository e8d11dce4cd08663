// The demo campaign played end to end through the campaign manager with scripted input: the first
// level's screens in order, the progress moving once per action, the pictures of a dialogue page
// and a comic page, the progress read back from the saved profiles; then the whole campaign from a
// fresh player, every mini-game by its scripted solve; a failed level played again; bad entries
// in the campaign and quests files reported and passed over, a mini-game that cannot be made
// reported and its level stopped before it. Reference
// pictures are regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/gui/gui_tests --gtest_filter='CampaignPlay.*'

#include "gui/tools/campaign_play.h"

#include "gui/campaign/campaign_manager.h"
#include "gui/minigame_host/minigame_screen.h"
#include "gui/testing/reference_image.h"

#include "base/config/config_store.h"
#include "base/testing/log_capture.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/chapter_descriptor.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

namespace fs = std::filesystem;
using demo::CampaignPlay;

const core::LevelId forest("0;0");

std::string reference_folder() { return std::string(KOVRA_GUI_SOURCE_DIR) + "/campaign/tests/reference"; }

// The progress read back from the saved profiles equals the one in play.
void expect_saved_progress_as_played(CampaignPlay& play)
{
    ASSERT_TRUE(play.session().profiles().save());
    core::Profiles read;
    read.load(play.user_folder() + core::kProfilesFileName);
    const auto profile = read.find("Ann");
    ASSERT_NE(profile, nullptr);
    const auto read_player = profile->property<core::CampaignPlayer>();
    ASSERT_NE(read_player, nullptr);
    ASSERT_TRUE(read_player->check_campaign(play.session().campaign()));
    core::CampaignProgressBase& progress = *read_player->progress();
    EXPECT_EQ(progress.completed_actions(), play.progress().completed_actions());
    for (const core::LevelId& level : play.session().campaign()->levels_ids())
        EXPECT_EQ(progress.level_info(level), play.progress().level_info(level)) << level.str();
    EXPECT_EQ(progress.available_levels(), play.progress().available_levels());
    EXPECT_EQ(progress.level_id_curr(), play.progress().level_id_curr());
}

// Replaces the first occurrence of a text in a file of the working folder.
void change_file(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    fs::remove(file);  // it may be a link into the build's data
    std::ofstream(file) << text;
}

TEST(CampaignPlay, TheFirstLevelShowsEveryScreenInOrderAndItsProgressReadsBack)
{
    CampaignPlay play(demo::default_campaign_play_options());
    ASSERT_EQ(play.progress().available_levels().front(), forest);
    play.manager().start_level(forest);
    const char* kinds[] = {"dialogue", "scenario", "comic", "cut-scene", "level"};
    std::uint32_t index = 0;
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        play.tick();
        ASSERT_EQ(play.top_kind(), kind);
        EXPECT_EQ(play.progress().level_action_curr_index(forest), index);
        ASSERT_TRUE(play.play_top());
        // Each action moves the level on by one.
        EXPECT_EQ(play.progress().level_action_curr_index(forest), ++index);
    }
    play.tick();
    EXPECT_EQ(play.shown(), (std::vector<std::string>{"map", "dialogue", "scenario", "comic", "cut-scene", "level", "map"}));
    EXPECT_TRUE(play.progress().level_info(forest).complete);
    EXPECT_TRUE(play.progress().level_id_curr().empty());
    // The nested answer was taken: its remembered answer, and the comic played through.
    const auto player = play.session().profile()->property<core::CampaignPlayer>();
    EXPECT_EQ(player->remembered_texts().count("intro-0"), 1u) << ::testing::PrintToString(player->remembered_texts());

    ASSERT_NE(play.dialogue_picture(), nullptr);
    ASSERT_NE(play.comic_picture(), nullptr);
    kovra::testing::expect_reference(reference_folder(), "campaign_dialogue.png", play.dialogue_picture());
    kovra::testing::expect_reference(reference_folder(), "campaign_comic.png", play.comic_picture());

    // The saved profiles hold the same progress.
    expect_saved_progress_as_played(play);
}

// Plays the level's actions from its current one: each screen of the given kinds comes to the
// top in turn and moves the level on by one when played.
void play_level_actions(CampaignPlay& play, const core::LevelId& level, const std::vector<std::string>& kinds)
{
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        play.tick();
        ASSERT_EQ(play.top_kind(), kind);
        const std::uint32_t index = play.progress().level_action_curr_index(level);
        ASSERT_TRUE(play.play_top());
        EXPECT_EQ(play.progress().level_action_curr_index(level), index + 1);
    }
}

// The level's first action is a mini-game: the host's close takes the player back to the map
// with the level left at that game; started again, the game comes back, and the developer's 'C'
// (with "debug/@cheating") completes it without its solve.
void leave_and_complete_by_key(CampaignPlay& play, const core::LevelId& level)
{
    play.tick();
    ASSERT_EQ(play.top_kind(), "mini-game");
    auto* host = dynamic_cast<MiniGameScreen*>(play.system().top_screen());
    ASSERT_NE(host, nullptr);
    const std::uint32_t at_game = play.progress().level_action_curr_index(level);
    host->close();
    play.tick();
    EXPECT_EQ(play.top_kind(), "map");
    EXPECT_TRUE(play.system().top_screen()->is_enabled());  // the map takes the player's clicks again
    EXPECT_TRUE(play.progress().level_id_curr().empty());
    EXPECT_FALSE(play.progress().level_info(level).complete);
    EXPECT_EQ(play.progress().level_action_curr_index(level), at_game);

    play.manager().start_level(level);
    play.tick();
    ASSERT_EQ(play.top_kind(), "mini-game");
    corvel::application_config().set("debug/@cheating", std::string("1"));
    (void)corvel::application_config().load_values();
    play.press_key('C');
    corvel::application_config().set("debug/@cheating", std::string("0"));
    (void)corvel::application_config().load_values();
    play.tick();
    ASSERT_EQ(play.top_kind(), "mini-game complete");
    ASSERT_TRUE(play.play_top());
    EXPECT_EQ(play.progress().level_action_curr_index(level), at_game + 1);
}

TEST(CampaignPlay, TheWholeDemoCampaignPlaysThroughFromAFreshPlayer)
{
    CampaignPlay play(demo::default_campaign_play_options());
    const std::vector<std::string> story = {"dialogue", "scenario", "comic", "cut-scene", "level"};
    const auto mini_games = [](std::size_t n) { return std::vector<std::string>(n, "mini-game"); };
    const std::vector<std::string> cave = {"scenario", "cut-scene", "level", "mini-game", "mini-game", "mini-game", "mini-game"};
    const struct {
        const char* id;
        unsigned chapter;
        std::vector<std::string> kinds;
    } levels[] = {
        {"0;0", 0, story},                          // forest
        {"0;1", 0, {"mini-game", "level"}},         // river
        {"0;2", 0, mini_games(5)},                  // tower
        {"1;0", 1, cave},                           // cave
        {"1;1", 1, mini_games(3)},                  // lake
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.id);
        const core::LevelId level(l.id);
        std::vector<std::string> open;
        for (const core::LevelId& id : play.progress().available_levels())
            open.push_back(id.str());
        ASSERT_NE(std::find(open.begin(), open.end(), l.id), open.end()) << ::testing::PrintToString(open);
        ASSERT_NE(play.progress().current_chapter(), nullptr);
        EXPECT_EQ(play.progress().current_chapter()->index, l.chapter);
        play.manager().start_level(level);
        std::vector<std::string> kinds = l.kinds;
        if (std::string(l.id) == "1;1") {
            leave_and_complete_by_key(play, level);
            kinds.erase(kinds.begin());
        }
        play_level_actions(play, level, kinds);
        play.tick();
        EXPECT_EQ(play.top_kind(), "map");
        EXPECT_TRUE(play.progress().level_info(level).complete);
    }

    // Every level done, both chapters, and every mini-game of the campaign solved by its script but
    // the one the developer's key completed (the painting game, which never completes, is the
    // river's easel, no level action).
    for (const core::LevelId& level : play.session().campaign()->levels_ids())
        EXPECT_TRUE(play.progress().level_info(level).complete) << level.str();
    EXPECT_TRUE(play.progress().available_levels().empty());
    EXPECT_EQ(play.progress().current_chapter(), nullptr);
    EXPECT_TRUE(play.progress().level_id_curr().empty());
    EXPECT_EQ(play.solved_mini_games(),
              (std::vector<std::string>{"pipe_demo", "carving_demo", "lock_demo", "quorbix_demo", "gears_demo",
                                        "walk_courtyard", "pipe_move_cellar", "board_recovery_circuit", "puzzle_lake",
                                        "puzzle_rotation_garden", "radio_demo", "pick_lock_demo"}));
    expect_saved_progress_as_played(play);
}

TEST(CampaignPlay, AFailedLevelIsPlayedAgainAtTheSameAction)
{
    CampaignPlay play(demo::default_campaign_play_options());
    corvel::application_config().set("debug/@play_all_game_actions", std::string("1"));
    (void)corvel::application_config().load_values();
    play.manager().start_level(forest);
    corvel::application_config().set("debug/@play_all_game_actions", std::string("0"));
    (void)corvel::application_config().load_values();
    play.tick();
    // The story was passed over up to the cut-scene, which always plays.
    ASSERT_EQ(play.top_kind(), "cut-scene");
    ASSERT_TRUE(play.play_top());
    play.tick();
    ASSERT_EQ(play.top_kind(), "level");
    const std::uint32_t game_action = play.progress().level_action_curr_index(forest);
    EXPECT_EQ(game_action, 4u);

    ASSERT_TRUE(play.play_top(true));
    EXPECT_EQ(play.top_kind(), "map");
    EXPECT_EQ(play.progress().level_action_curr_index(forest), game_action);
    EXPECT_FALSE(play.progress().level_info(forest).complete);

    // From the map the level starts again at its game, and this time it is won.
    play.manager().start_level(forest);
    play.tick();
    ASSERT_EQ(play.top_kind(), "level");
    ASSERT_TRUE(play.play_top());
    EXPECT_TRUE(play.progress().level_info(forest).complete);
    EXPECT_EQ(play.shown(), (std::vector<std::string>{"map", "cut-scene", "level", "mission failed", "map", "level", "map"}));
}

TEST(CampaignPlay, ABadEntryIsReportedWithFileAndLineAndOnlyItsActionIsPassedOver)
{
    const struct {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* report;  // with the file's name
        const char* first;   // the first screen shown
    } cases[] = {
        // An action of a kind nobody knows: that action goes, the dialogue before it stays.
        {"campaign", "campaign.xml", "type=\"scenario_action\"", "type=\"scenery\"", "campaign.xml\" line 14",
         "dialogue"},
        // A quest that does not parse: the story actions it held are passed over.
        {"quests", "dialogs.xml", "<q enabled_sub_quests=\"intro\">", "<q enabled_sub_quests=\"intro\"", "dialogs.xml", "comic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        demo::CampaignPlayOptions options = demo::default_campaign_play_options();
        options.before_start = [&c](const fs::path& folder) {
            change_file(folder / "data/logic/levels" / c.file, c.from, c.to);
        };
        kovra::testing::LogCapture log;
        CampaignPlay play(options);
        play.manager().start_level(forest);
        play.tick();
        EXPECT_EQ(play.top_kind(), c.first);
        EXPECT_NE(log.text().find(c.report), std::string::npos) << log.text();
        // The level still plays through to its end.
        for (int screens = 0; screens < 8 && play.top_kind() != "map"; ++screens) {
            ASSERT_TRUE(play.play_top()) << play.top_kind();
            play.tick();
        }
        EXPECT_TRUE(play.progress().level_info(forest).complete);
    }
}

// A mini-game that cannot be made of its settings is reported naming the file and the key, and
// its level stops before it: the action is not counted, and the map shows again.
TEST(CampaignPlay, AMiniGameWithABadSettingsValueIsReportedWithFileAndKeyAndStopsItsLevel)
{
    const struct {
        const char* level;
        std::uint32_t action;  // the mini-game's
        const char* from;
        const char* to;
        const char* report;  // the file and the key
        const char* stopped;  // the manager's line
    } cases[] = {
        {"0;1", 0, "rows_cols=\"3;4\"", "rows_cols=\"x\"", "mini_games.xml\": \"pipe_demo/board/@rows_cols\"",
         "the mini-game \"pipe\" (pipe_demo) cannot be made; level 0;1 stops before it"},
        {"0;2", 2, "num_consume_for_complete=\"3\"", "num_consume_for_complete=\"three\"",
         "quorbix_demo/@num_consume_for_complete",
         "the mini-game \"quorbix\" (quorbix_demo) cannot be made; level 0;2 stops before it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        demo::CampaignPlayOptions options = demo::default_campaign_play_options();
        options.before_start = [&c](const fs::path& folder) {
            change_file(folder / "data/logic/levels/mini_games.xml", c.from, c.to);
        };
        CampaignPlay play(options);
        const core::LevelId level(c.level);
        // Straight to the level's mini-game: the actions before it count as played.
        play.progress().start_level(level);
        for (std::uint32_t n = 0; n < c.action; ++n) {
            play.progress().begin_level_action(level, n);
            play.progress().finish_level_action(level, n);
        }
        kovra::testing::LogCapture log;
        play.manager().do_next_action();
        play.tick();
        EXPECT_GT(log.count(c.report), 0) << log.text();
        EXPECT_GT(log.count("mini_games.xml"), 0) << log.text();
        EXPECT_EQ(log.count(c.stopped), 1) << log.text();
        EXPECT_EQ(play.progress().level_action_curr_index(level), c.action);
        EXPECT_FALSE(play.progress().level_info(level).complete);
        EXPECT_TRUE(play.progress().level_id_curr().empty());
        EXPECT_EQ(play.top_kind(), "map");
    }
}

}  // namespace
}  // namespace kovra::game::gui
