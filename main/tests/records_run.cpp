// A level's records as the player meets them, through the program headless: the recorded campaign
// (a new player "Ann" through the forest's story and level) up to the level complete box, whose
// "Records" button opens the forest's records. The made-up records count down from "Guest 1", the
// best, and Ann's score stands at its place among them. Its reference picture is regenerated on
// purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_run_tests --gtest_filter='RecordsRun.*'

#include "gui/testing/reference_image.h"
#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "base/text/str_dup.h"
#include "core/results/results_manager.h"
#include "core/results/score_level_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace core = kovra::game::core;

TEST(RecordsRun, TheForestsRecordsCountDownFromTheBestWithAnnAtHerPlace)
{
    const std::string recorded = kovra::game::testing::file_bytes(std::string(KOVRA_MAIN_SOURCE_DIR) +
                                                                  "/tests/demos/campaign_forest.demo");
    const auto markers = kovra::game::testing::demo_listing_markers(recorded);
    ASSERT_TRUE(markers.contains("map after the level"));
    // The level complete box is up here, before the recording's own click on "Continue".
    const int complete = markers.at("map after the level") - 175;
    const auto at = [complete](int later) { return "at " + std::to_string(complete + later) + " "; };
    const std::string records_button = at(30) + "move_to 692 572\n" + at(31) + "button down 1\n" + at(34) +
                                       "button up 1\n" + at(40) + "move_to 1000 700\n";
    const std::vector<std::uint8_t> bytes = kovra::game::testing::demo_from_listing(
        kovra::game::testing::demo_listing_cut(recorded, complete, records_button, complete + 100));
    const kovra::game::testing::GameFolder game;
    const fs::path demo = game.path() / "records.dmo";
    std::ofstream(demo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const fs::path shot = game.path() / "records.png";
    const auto run = game.run("--headless --play '" + demo.string() + "' --frames " + std::to_string(complete + 105) +
                              " --shot-at " + std::to_string(complete + 90) + " '" + shot.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("level, level complete, level records)"), std::string::npos) << run.output;
    EXPECT_EQ(kovra::game::testing::log_troubles(game.log()), std::vector<std::string>{});
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference", "records_forest.png",
                                     kovra::game::testing::png_picture(shot));

    // The records as the screen lists them, read back with the game's own reader.
    core::ResultsManager results((game.user_folder() / "saves/results.bin").string(), 10);
    std::vector<std::pair<std::string, int>> listed;
    for (const auto& record : results.level_results(kovra::BasicStrDup<char>("forest"), 10))
        listed.emplace_back(record->player_name().str(), record->score());
    // The ten made-up records count down from "Guest 1"; Ann's stands after those above it.
    const auto ann = std::find_if(listed.begin(), listed.end(), [](const auto& row) { return row.first == "Ann"; });
    ASSERT_NE(ann, listed.end());
    std::vector<std::pair<std::string, int>> expected;
    for (int k = 1; k <= 10; ++k)
        expected.emplace_back("Guest " + std::to_string(k), 400 - 20 * k);
    expected.insert(std::find_if(expected.begin(), expected.end(), [&](const auto& row) { return row.second < ann->second; }),
                    *ann);
    expected.resize(10);
    EXPECT_EQ(listed, expected);
}

}  // namespace
