// A player removed in the players' box, through the program headless at the mouse: his files go
// with him (his painting, his saved level), so that nothing of his is left in the user folder
// and a new player of the same name starts afresh.

#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kovra::game::testing::GameFolder;

TEST(RemovedPlayer, HisPaintingAndSavedLevelGoWithHim)
{
    const GameFolder game;
    // Ann is named and paints, then leaves the forest in the middle.
    const auto painted = game.run("--headless --frames 3000 --script '" + std::string(KOVRA_MAIN_SOURCE_DIR) +
                                  "/tests/close_game.script'");
    ASSERT_EQ(painted.exit_code, 0) << painted.output;
    const auto played = game.run("--headless --frames 900 --level forest");
    ASSERT_EQ(played.exit_code, 0) << played.output;
    const fs::path painting = game.user_folder() / "Painter/Ann/image.png";
    const fs::path autosave = game.user_folder() / "saves/autosave";
    ASSERT_TRUE(fs::is_regular_file(painting));
    ASSERT_FALSE(fs::is_empty(autosave));
    // What is not Ann's stays: a file of the user's own beside the paintings.
    std::ofstream(game.user_folder() / "Painter/notes.txt") << "mine";

    // "Change player", "Remove" (Ann is the one selected), "Yes"; then the window is closed.
    const fs::path script = game.path() / "remove.script";
    std::ofstream(script) << "wait 7000\nclick 850 64\nwait 2000\nclick 512 540\nwait 2000\nclick 428 452\nwait 2000\n"
                             "close\nwait 1000\nkey 13\n";
    const auto removed = game.run("--headless --frames 3000 --script '" + script.string() + "'");
    ASSERT_EQ(removed.exit_code, 0) << removed.output;
    EXPECT_NE(removed.output.find("(shown: logos, loading, main menu, players, close question)"), std::string::npos)
        << removed.output;
    EXPECT_EQ(kovra::game::testing::file_bytes(game.user_folder() / "saves/profiles.dat").find("Ann"), std::string::npos);
    EXPECT_FALSE(fs::exists(painting.parent_path()));
    EXPECT_TRUE(fs::is_empty(autosave));
    EXPECT_EQ(kovra::game::testing::file_bytes(game.user_folder() / "Painter/notes.txt"), "mine");
    EXPECT_EQ(kovra::game::testing::log_troubles(game.log()), std::vector<std::string>{});
}

}  // namespace
