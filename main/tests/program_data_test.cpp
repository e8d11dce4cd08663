// The data the program reads, through the program: a data file that a level or a mini-game names
// and cannot find is an error line in the log naming it, not a game that quietly plays without
// it; the log names every file with one separator.

#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kovra::game::testing::GameFolder;
using kovra::game::testing::log_troubles;

// The courtyard walk (its guards' paths and the walls they see through) started on its host.
constexpr const char* kWalk = "--headless --frames 700 --minigame walk:walk_courtyard";

TEST(ProgramData, TheWalkFindsItsWallsAndGuards)
{
    const GameFolder game;
    const auto run = game.run(kWalk);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("mini-game walk:walk_courtyard"), std::string::npos) << run.output;
    EXPECT_EQ(log_troubles(game.log()), std::vector<std::string>{});
}

// A level's or a mini-game's file taken out of a copy of the data: the log names it, with one
// separator, and the run goes on.
TEST(ProgramData, ADataFileThatIsMissingIsAnErrorNamingIt)
{
    const struct {
        const char* file;  // below the data folder
        const char* arguments;
        const char* said;  // in the log
    } cases[] = {
        {"Gui/MiniGames/walk/obstacles.dat", kWalk, "error: The walk's \"data/Gui/MiniGames/walk/obstacles.dat\" is missing"},
        {"Gui/MiniGames/walk/enemies.dat", kWalk, "error: The walk's \"data/Gui/MiniGames/walk/enemies.dat\" is missing"},
        {"Gui/MiniGames/pipe/corner_0.png", "--headless --frames 500 --minigame pipe:pipe_demo",
         "error: The mini-game's picture \"data/Gui/MiniGames/pipe/corner_0\" cannot be loaded"},
        {"Gui/Objects/river/bank.png", "--headless --frames 900 --level river",
         "(object \"river_bank\", presentation \"p_river_bank\", file \"data/Gui/Objects/river/bank.png\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const GameFolder game(GameFolder::Data::copied);
        ASSERT_TRUE(fs::remove(game.data() / c.file));
        const auto run = game.run(c.arguments);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_NE(game.log().find(c.said), std::string::npos) << game.log();
        EXPECT_EQ(log_troubles(game.log(), {c.said}), std::vector<std::string>{});
    }
}

// The player's files named in the log (written, and refused where a folder stands in the way of
// the results' temporary file) with one separator, as everything else the log names.
TEST(ProgramData, TheLogNamesFilesWithOneSeparator)
{
    const GameFolder game;
    fs::create_directories(game.user_folder() / "saves/results.bin.tmp/in_the_way");
    const auto run = game.run("--headless --frames 900 --level river");
    // The results could not be saved: told, and the run ends failed.
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("saves/results.bin\": Is a directory"), std::string::npos) << run.output;
    const std::string log = game.log();
    EXPECT_NE(log.find("saves/results.bin.tmp' open failed"), std::string::npos) << log;
    EXPECT_NE(log.find("saves/profiles.dat"), std::string::npos) << log;
    EXPECT_EQ(log.find('\\'), std::string::npos) << log;
}

}  // namespace
