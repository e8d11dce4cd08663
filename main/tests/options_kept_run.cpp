// The options a player sets at the mouse outlive the program: the real program on the build's
// data, from a fresh user folder, its music and sound effects turned up and full screen switched
// off in the options box, then quit from the main menu's "Exit" and its question; started again,
// its options box shows what the player set, and the user settings file holds it.
// The reference picture is regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_run_tests --gtest_filter='OptionsKeptRun.*'

#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "gui/testing/reference_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kovra::game {
namespace {

namespace fs = std::filesystem;

// A new player "Ann" past the logos; "Options" opened and its box settled. A slider's knob is
// dragged as a hand drags it, a move at a time.
constexpr const char* kSetTheOptions = "wait 7000\ntype Ann\nkey 13\nwait 1000\nclick 216 306\nwait 3000\n"
                                       // Music from the middle (50) to 79 of 100.
                                       "move 512 258\npress 512 258\nwait 100\nmove 580 258\nwait 100\n"
                                       "move 650 258\nwait 100\nrelease 650 258\nwait 300\n"
                                       // Sound effects from 30 to 90.
                                       "move 419 338\npress 419 338\nwait 100\nmove 560 338\nwait 100\n"
                                       "move 700 338\nwait 100\nrelease 700 338\nwait 300\n"
                                       // Full screen off; OK; "Exit" and "Yes".
                                       "click 284 400\nwait 800\nclick 692 567\nwait 1500\n"
                                       "click 160 584\nwait 1500\nclick 428 451\nwait 1000\n";
// Ann, remembered, comes straight to the main menu; "Options".
constexpr const char* kLookAtTheOptions = "wait 7000\nclick 216 306\nwait 3000\n";

std::string troubles_of(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(OptionsKeptRun, TheVolumesAndTheFullScreenChoiceSetAtTheMouseOutliveAQuitAndARestart)
{
    const testing::GameFolder game;
    std::ofstream(game.path() / "set.script") << kSetTheOptions;
    const testing::ProgramRun set = game.run("--headless --frames 2000 --script '" + (game.path() / "set.script").string() + "'");
    ASSERT_EQ(set.exit_code, 0) << set.output;
    EXPECT_NE(set.output.find("ended after the player confirmed the close"), std::string::npos) << set.output;
    EXPECT_EQ(troubles_of(testing::log_troubles(game.log())), "");

    // The user settings file as the quit left it, read without its layout.
    std::string settings = testing::file_bytes(game.user_folder() / "config/config_user.cfg.xml");
    std::erase_if(settings, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    for (const char* kept : {"<musicvolume=\"79\"/>", "<soundvolume=\"90\"/>", "full_screen=\"0\""})
        EXPECT_NE(settings.find(kept), std::string::npos) << kept << "\n" << settings;

    std::ofstream(game.path() / "look.script") << kLookAtTheOptions;
    const fs::path shot = game.path() / "options.png";
    const testing::ProgramRun look = game.run("--headless --frames 340 --script '" + (game.path() / "look.script").string() +
                                              "' --shot-at 330 '" + shot.string() + "'");
    ASSERT_EQ(look.exit_code, 0) << look.output;
    EXPECT_NE(look.output.find("shown: logos, loading, main menu, options)"), std::string::npos) << look.output;
    EXPECT_EQ(troubles_of(testing::log_troubles(game.log())), "");
    // The music's knob at 79, the sound effects' at 90, "Full screen" without its tick.
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference", "options_kept_after_restart.png",
                                     testing::png_picture(shot));
}

}  // namespace
}  // namespace kovra::game
