// The whole game end to end, from a demo recorded once and kept as text beside this test
// (demos/campaign_forest.demo): from a fresh user folder the program replays the logos, the
// loading screen, a new player "Ann", the main menu, "Play", the opening comic, the campaign map,
// the forest's story (dialogue, scenario, comic, cut-scene) and its level won in the campaign's
// play mode, the level's end screens, the map again and the trophy room. Afterwards the player's
// files hold the won level with its score and the best results with theirs, and the pictures of
// the main menu, the dialogue's first page, the map after the level and the trophy room match the
// references.
//
// The recording is made by a scripted player (scripted_game_player.h) through the program's own
// recording. Remake it on purpose only, when the data or the screens changed what it clicks:
//   KOVRA_RECORD_DEMOS=1 build/main/main_tests --gtest_filter='CampaignDemo.*'
// (then KOVRA_UPDATE_REFERENCE_IMAGES=1 for the pictures, if they changed on purpose too).

#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/kept_recording.h"
#include "main/tests/level_recording.h"
#include "main/tests/program_files.h"
#include "main/tests/scripted_game_player.h"

#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/level_id.h"
#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/results/game_score_result.h"
#include "core/results/result_entry.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"
#include "framework/app/tulo_app_base.h"
#include "framework/testing/app_parts_access.h"
#include "gui/testing/reference_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCampaignDemoListing = KOVRA_MAIN_SOURCE_DIR "/tests/demos/campaign_forest.demo";
// The forest is the first level of the first chapter; its five actions end with the level,
// whose results go by its file's name.
constexpr const char* kForestLevelId = "0;0";
constexpr const char* kForestLevelFile = "forest";
constexpr std::uint32_t kForestActions = 5;
// Ann's forest score in her campaign record, then the forest's results, and the best results
// the first run filled in, as the recorded play makes them.
constexpr const char* kCampaignDemoForestScores =
    "368, Guest 1 380, Ann 368, Guest 2 360, Guest 3 340, Guest 4 320, Guest 5 300, Guest 6 280, Guest 7 260, "
    "Guest 8 240, Guest 9 220, Guest 10 200";
constexpr const char* kCampaignDemoBestResults = "Martha 900, Oliver 750, Agnes 600, Felix 450, Rose 300, ";
// An object stream opens with its 17-byte signature and a 32-bit flags word.
constexpr std::size_t kStreamHeaderBytes = 21;
// A statistics record's stored form with empty texts.
constexpr std::size_t kStatsRecordBytes = 266;

std::uint32_t campaign_demo_u32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes.at(at + i))) << (8 * i);
    return value;
}

// Plays the game with the scripted player from a fresh user folder while the program records
// the demo, and answers its listing. The marks of the play become the demo's markers.
std::string record_campaign_demo()
{
    const testing::GameFolder game;
    const fs::path demo = game.path() / "campaign.dmo";
    testing::play_scripted(game, GameAppOptions{}, testing::ScriptedPlay{}, demo, [](testing::ScriptedGamePlayer& app) {
        const std::uint64_t steps = app.step_count();
        std::string met;
        for (const std::string& kind : app.met())
            met += kind + ", ";
        EXPECT_EQ(app.marks().size(), 4u) << "the scripted play stopped after " << steps << " steps; it met: " << met;
        for (const auto& [name, step] : app.marks())
            Tulo::testing::AppPartsAccess::SetMarker(app.Demo(), name, static_cast<std::int32_t>(step));
        Tulo::testing::AppPartsAccess::SetMarker(app.Demo(), "end", static_cast<std::int32_t>(steps));
    });
    const std::string bytes = testing::file_bytes(demo);
    return "# The whole game from a fresh user folder, as main/tests/campaign_demo_test.cpp says; remade by\n"
           "#   KOVRA_RECORD_DEMOS=1 build/main/main_tests --gtest_filter='CampaignDemo.*'\n" +
           testing::demo_listing(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// The pictures taken at the demo's marks, and their references beside.
constexpr const char* kCampaignDemoShots[] = {"main menu", "dialogue", "map after the level", "trophy room"};
constexpr const char* kCampaignDemoReferences[] = {"campaign_demo_main_menu.png", "campaign_demo_forest_dialogue.png",
                                                   "campaign_demo_map_after_forest.png",
                                                   "campaign_demo_trophy_room.png"};

struct CampaignReplay {
    testing::ProgramRun run;
    fs::path user_folder;
    std::vector<fs::path> shots;
};

CampaignReplay replay_campaign_demo(const std::string& listing, const testing::GameFolder& game)
{
    const fs::path demo = game.path() / "campaign.dmo";
    const std::vector<std::uint8_t> bytes = testing::demo_from_listing(listing);
    std::ofstream(demo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const auto markers = testing::demo_listing_markers(listing);
    CampaignReplay replay;
    replay.user_folder = game.user_folder();
    std::string shots;
    for (const char* name : kCampaignDemoShots) {
        replay.shots.push_back(game.path() / (std::string(name) + ".png"));
        shots += " --shot-at " + std::to_string(markers.contains(name) ? markers.at(name) : 0) + " '" +
                 replay.shots.back().string() + "'";
    }
    replay.run = game.run("--headless --play '" + demo.string() + "' --frames " +
                          std::to_string(markers.contains("end") ? markers.at("end") : 1) + shots);
    return replay;
}

TEST(CampaignDemo, TheRecordedGameReplaysFromTheFirstStartToTheTrophyRoom)
{
    const bool recording = std::getenv("KOVRA_RECORD_DEMOS") != nullptr;
    const std::string listing = recording ? record_campaign_demo() : testing::file_bytes(kCampaignDemoListing);
    ASSERT_FALSE(listing.empty()) << kCampaignDemoListing;
    const testing::KeepListingIfPassed keep(recording, kCampaignDemoListing, listing);
    const testing::GameFolder game;
    const CampaignReplay run = replay_campaign_demo(listing, game);
    EXPECT_EQ(run.run.exit_code, 0) << run.run.output;
    EXPECT_NE(run.run.output.find("(shown: logos, loading, main menu, new player, comic, dialogue, scenario, "
                                  "cut-scene, level, level complete, level end, map, trophy room)"),
              std::string::npos)
        << run.run.output;

    // The profiles: the stream header, a zero word, one profile: Ann, who won the forest.
    const std::string profiles = testing::file_bytes(run.user_folder / "saves/profiles.dat");
    ASSERT_GT(profiles.size(), kStreamHeaderBytes + 8) << run.run.output;
    EXPECT_EQ(profiles.substr(0, 17), "kovra::io::Stream");
    EXPECT_EQ(campaign_demo_u32(profiles, kStreamHeaderBytes), 0u);
    EXPECT_EQ(campaign_demo_u32(profiles, kStreamHeaderBytes + 4), 1u);
    core::Profiles store;
    store.load((run.user_folder / "saves/profiles.dat").string());
    ASSERT_EQ(store.count(), 1u);
    const std::shared_ptr<core::Profile> ann = store.find("Ann");
    ASSERT_TRUE(ann);
    const auto player = ann->property<core::CampaignPlayer>();
    ASSERT_TRUE(player && player->progress());
    core::CampaignProgressBase& progress = *player->progress();
    std::vector<std::uint32_t> forest_done;
    for (const core::CompletedAction& action : progress.completed_actions())
        if (action.level_id == core::LevelId(std::string(kForestLevelId)))
            forest_done.push_back(action.action_index);
    std::sort(forest_done.begin(), forest_done.end());
    std::vector<std::uint32_t> all_actions(kForestActions);
    for (std::uint32_t i = 0; i < kForestActions; ++i)
        all_actions[i] = i;
    EXPECT_EQ(forest_done, all_actions);
    EXPECT_GT(progress.total_time(), 0.0f);  // the time played
    EXPECT_TRUE(progress.level_id_curr().empty());  // no level is left half played

    // The results: the best results the first run filled in, and the forest's result of Ann.
    const fs::path results_path = run.user_folder / "saves/results.bin";
    const std::string results = testing::file_bytes(results_path);
    ASSERT_GT(results.size(), kStreamHeaderBytes + 4);
    EXPECT_EQ(campaign_demo_u32(results, kStreamHeaderBytes), 0u);
    core::ResultsManager manager(results_path.string(), 10);
    EXPECT_TRUE(manager.load_problem().empty()) << manager.load_problem();
    std::string best_results;
    for (const core::ResultEntry& entry : manager.game_results(core::kBestResultsTableKey, 10)) {
        const auto score = std::dynamic_pointer_cast<core::GameScoreResult>(entry.result());
        best_results += entry.name() + " " + (score ? std::to_string(score->score()) : "?") + ", ";
    }
    EXPECT_EQ(best_results, kCampaignDemoBestResults);
    // Ann's forest as the recorded play scores it: the level's record and its result.
    std::string forest_scores = std::to_string(progress.level_info(core::LevelId(std::string(kForestLevelId))).score);
    for (const auto& result : manager.level_results(core::LevelId(std::string(kForestLevelFile)), 100))
        forest_scores += ", " + result->player_name().str() + " " + std::to_string(result->score());
    EXPECT_EQ(forest_scores, kCampaignDemoForestScores);

    // The session's statistics: header, file version, content version, the record (with empty
    // texts), the table (empty).
    const std::string stats = testing::file_bytes(run.user_folder / "saves/stats.dat");
    ASSERT_EQ(stats.size(), kStreamHeaderBytes + 2 + kStatsRecordBytes + 4);
    EXPECT_EQ(stats.substr(0, 17), "kovra::io::Stream");
    EXPECT_EQ(stats[kStreamHeaderBytes], '\0');
    EXPECT_EQ(stats[kStreamHeaderBytes + 1], '\0');
    EXPECT_EQ(campaign_demo_u32(stats, stats.size() - 4), 0u);

    const std::string reference = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference";
    for (std::size_t i = 0; i < run.shots.size(); ++i)
        kovra::testing::expect_reference(reference, kCampaignDemoReferences[i], testing::png_picture(run.shots[i]));
}

}  // namespace
}  // namespace kovra::game
