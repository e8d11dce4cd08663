// The buttons and boxes a player reads around a level, through the real program headless on the
// build's data with the drawn texts recorded (kovra --texts): what the campaign map's menu button
// says and opens, the level complete box's records line for a score below the listed records, and
// what the restart box warns of before it takes a won level back.

#include "main/tests/demo_listing.h"
#include "main/tests/drawn_texts.h"
#include "main/tests/game_folder.h"
#include "main/tests/language_texts.h"
#include "main/tests/log_troubles.h"
#include "main/tests/paced_play.h"
#include "main/tests/program_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kovra::game::level_boxes_run {
namespace {

namespace testing = kovra::game::testing;

namespace fs = std::filesystem;
using testing::DrawnTextRecord;
using testing::GameFolder;
using testing::LanguageTexts;
using testing::PacedPlay;

std::string language_text(const LanguageTexts& texts, const std::string& path)
{
    const auto text = texts.text(path);
    EXPECT_TRUE(text && !text->empty()) << texts.file() << ": no text at " << path;
    return text.value_or(std::string());
}

// The recorded campaign up to the map after the forest, then a press on the map's lower left
// button: it is labelled for what it opens, the in-game menu (whose "Exit" leads back to the main
// menu), and it opens that menu.
TEST(LevelBoxesRun, TheMapsMenuButtonIsNamedForTheMenuItOpens)
{
    const std::string recorded =
        testing::file_bytes(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/demos/campaign_forest.demo");
    const auto markers = testing::demo_listing_markers(recorded);
    ASSERT_TRUE(markers.contains("map after the level"));
    const std::int32_t map = markers.at("map after the level");
    const auto at = [map](int later) { return "at " + std::to_string(map + later) + " "; };
    const std::string press = at(10) + "move_to 84 728\n" + at(11) + "button down 1\n" + at(14) + "button up 1\n";
    const std::vector<std::uint8_t> bytes =
        testing::demo_from_listing(testing::demo_listing_cut(recorded, map, press, map + 60));
    const GameFolder game;
    const fs::path demo = game.path() / "map.dmo";
    std::ofstream(demo, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path drawn = game.path() / "texts.txt";
    const auto run = game.run("--headless --play '" + demo.string() + "' --frames " + std::to_string(map + 60) +
                              " --texts '" + drawn.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(testing::log_troubles(game.log()).empty()) << testing::joined(testing::log_troubles(game.log()));

    const LanguageTexts texts("en");
    const DrawnTextRecord record(drawn);
    const std::int64_t labelled = record.first_shown(language_text(texts, "menu/buttons/menu"), map);
    EXPECT_TRUE(labelled >= map && labelled < map + 10) << "the map's button does not say what it opens";
    EXPECT_EQ(record.first_shown(language_text(texts, "menu/buttons/back"), map), -1)
        << "the map's button says \"Back\" and opens the in-game menu";
    EXPECT_NE(game.log().find("pushed modal class kovra::game::gui::GameBreakScreen"), std::string::npos)
        << "the map's button did not open the in-game menu";
}

// The cave by pairs, won at once with its two gems: the score stays below the cave's ten made-up
// records, and the level complete box says so on its records line rather than leaving it blank.
// Its "Restart" asks first, and the question says that the score the level earned is taken back,
// in each language.
TEST(LevelBoxesRun, TheCavesBoxesSayWhereTheScoreStandsAndThatARestartTakesItBack)
{
    const struct {
        const char* language;
        const char* score_word;  // the word the restart box's text says the score with
    } cases[] = {{"en", "score"}, {"ru", "очки"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        PacedPlay play;
        play.wait(25).click(616, 545);  // the candle's lesson, OK
        play.wait(3).click(74, 512);    // the red gem
        play.wait(2).click(572, 262);   // the blue gem: the pair, the level won
        play.wait(12).shot("complete").click(512, 581);  // "Restart"
        play.wait(3).shot("restart");
        const GameFolder game;
        const fs::path drawn = game.path() / "texts.txt";
        const PacedPlay::Run run = play.run(
            game, std::string("--level cave --mode 1 --lang ") + c.language + " --texts '" + drawn.string() + "'",
            std::string("cave_boxes_") + c.language);
        EXPECT_TRUE(run.troubles.empty()) << testing::joined(run.troubles);
        ASSERT_EQ(run.count("pushed modal class kovra::game::gui::LevelCompleteScreen"), 1) << run.log;
        ASSERT_EQ(run.count("pushed modal class kovra::game::gui::ConfirmLevelRestartScreen"), 1) << run.log;

        const LanguageTexts texts(c.language);
        const DrawnTextRecord record(drawn);
        EXPECT_GE(record.first_shown(language_text(texts, "menu/LevelCompleteScreen/result/top_rank/place0")), 0)
            << "the level complete box leaves its records line blank";
        const std::string warning = language_text(texts, "menu/ConfirmLevelRestartScreen/@text");
        EXPECT_NE(warning.find(c.score_word), std::string::npos) << "the restart box does not warn of the score: " << warning;
        EXPECT_GE(record.first_shown(warning), 0) << "the restart box does not show its text whole";
    }
}

}  // namespace
}  // namespace kovra::game::level_boxes_run
