// The data the program reads, through the program: a data file that a mini-game names and cannot
// find is an error line in the log, not a game that quietly plays without it.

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

TEST(ProgramData, AWalkFileThatIsMissingIsAnErrorNamingIt)
{
    for (const char* file : {"obstacles.dat", "enemies.dat"}) {
        SCOPED_TRACE(file);
        const GameFolder game(GameFolder::Data::copied);
        fs::remove(game.data() / "Gui/MiniGames/walk" / file);
        const auto run = game.run(kWalk);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const std::string said = "error: The walk's \"data/Gui/MiniGames/walk/" + std::string(file) + "\" is missing";
        EXPECT_NE(game.log().find(said), std::string::npos) << game.log();
        EXPECT_EQ(log_troubles(game.log(), {said}), std::vector<std::string>{});
    }
}

}  // namespace
