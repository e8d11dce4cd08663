// The program itself, run headless from a fresh user folder. Its reference pictures are
// regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_tests --gtest_filter='Program.*'

#include "gui/testing/reference_image.h"
#include "main/tests/program_files.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exit_code = -1;
    std::string output;  // stdout and stderr
};

ProgramRun run_program(const std::string& arguments)
{
    ProgramRun run;
    const std::string command = std::string("'") + KOVRA_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The user's folder of the product below the data home (company, product, publisher's folder).
constexpr const char* kUserFolder = "Kovratown4/Kovra/Kovra";
// After the logos; the loading picture is in its minimum time.
constexpr int kLoadingStep = 150;
// The main menu with the script's strokes on its paint board, before the scripted close.
constexpr int kMenuStep = 400;

TEST(Program, FirstRunShowsLogosLoadingAndMenuThenAsksBeforeClosing)
{
    const platform::testing::TempDir home;
    const platform::testing::TempDir shots;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const std::string script = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/close_game.script";
    const fs::path loading = shots.path() / "loading.png";
    const fs::path menu = shots.path() / "menu.png";
    const ProgramRun run = run_program("--headless --frames 3000 --script '" + script + "' --shot-at " +
                                std::to_string(kLoadingStep) + " '" + loading.string() + "' --shot-at " +
                                std::to_string(kMenuStep) + " '" + menu.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("after the player confirmed the close (shown: logos, loading, main menu, "
                              "new player, close question)"),
              std::string::npos)
        << run.output;

    // The statistics: the stream header, then the version byte 0 and the session's record.
    const std::string stats = kovra::game::testing::file_bytes(home.path() / kUserFolder / "saves/stats.dat");
    ASSERT_GE(stats.size(), 22u) << "no statistics written";
    EXPECT_EQ(stats.substr(0, 17), "kovra::io::Stream");
    EXPECT_EQ(stats[21], '\0');
    EXPECT_FALSE(fs::exists(home.path() / kUserFolder / "saves/stats.dat.tmp"));

    const std::string reference = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference";
    kovra::testing::expect_reference(reference, "program_loading.png", kovra::game::testing::png_picture(loading));
    kovra::testing::expect_reference(reference, "program_menu.png", kovra::game::testing::png_picture(menu));
}

TEST(Program, TheCloseQuestionFollowsTheQuitRules)
{
    const struct {
        const char* name;
        const char* script;
        const char* expect;  // the end of the run's last line
    } cases[] = {
        // The loading screen lets the window close at once, without a question.
        {"close while loading", "wait 500\nkey 32\nwait 1000\nclose\n", "ended (shown: logos)"},
        // A second close while the question is shown asks nothing more.
        {"close twice, then yes", "wait 500\nkey 32\nwait 4000\nclose\nwait 300\nclose\nwait 300\nkey 13\n",
         "ended after the player confirmed the close (shown: logos, loading, main menu, new player, close question)"},
        // Escape declines: the question goes and the game runs on; the next close asks again.
        {"close, then no", "wait 500\nkey 32\nwait 4000\nclose\nwait 300\nkey 27\nwait 300\nclose\nwait 300\nkey 13\n",
         "ended after the player confirmed the close (shown: logos, loading, main menu, new player, close question, "
         "close question)"},
    };
    // A key skips the logos.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::testing::TempDir home;
        const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
        const fs::path script = home.path() / "run.script";
        std::ofstream(script) << c.script;
        const ProgramRun run = run_program("--headless --frames 600 --script '" + script.string() + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
    }
}

// The levels themselves, in every play mode, are ProgramLevel's (program_level_run.cpp).
TEST(Program, APlayModeOutOfRangeIsRefused)
{
    EXPECT_EQ(run_program("--level forest --mode 5").exit_code, 2);
}

TEST(Program, AMissingStartUpFileEndsTheStartNamingIt)
{
    const struct {
        const char* file;
        const char* message;
        bool user_folder_untouched;  // the product file is read before anything of the user's
    } cases[] = {
        {"properties.xml", "Cannot open data/properties.xml", true},
        {"skin_en.xml", "Cannot open data/skin_en.xml", false},
        {"resources.xml", "Cannot open data/resources.xml", false},
        {"common_skin.xml", "Cannot open data/common_skin.xml", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const platform::testing::TempDir home;
        const platform::testing::TempDir copy;
        const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
        const fs::path data = copy.path() / "data";
        fs::create_directories(data);
        for (const char* file : {"properties.xml", "publisher.xml", "language_id.xml", "skin_en.xml", "en.xml",
                                 "resources.xml", "common_skin.xml"})
            if (std::string(file) != c.file)
                fs::copy_file(fs::path(KOVRA_BUILD_DATA_DIR) / file, data / file);
        const ProgramRun run = run_program("--headless --frames 10 --data '" + data.string() + "'");
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        if (c.user_folder_untouched)
            EXPECT_TRUE(fs::is_empty(home.path())) << run.output;
        EXPECT_FALSE(fs::exists(home.path() / kUserFolder / "saves/stats.dat"));
    }
}

// --lang plays another language of the data: the menu's texts, its skin's places and the close
// question in Russian; a language that cannot name a file is refused.
TEST(Program, TheLanguageAskedOnTheCommandLineIsPlayed)
{
    const platform::testing::TempDir home;
    const platform::testing::TempDir shots;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    const std::string script = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/close_game.script";
    const fs::path menu = shots.path() / "menu.png";
    const ProgramRun run = run_program("--headless --lang ru --frames 3000 --script '" + script + "' --shot-at " +
                                       std::to_string(kMenuStep) + " '" + menu.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("after the player confirmed the close"), std::string::npos) << run.output;
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference", "program_menu_ru.png",
                                     kovra::game::testing::png_picture(menu));

    for (const char* bad : {"''", "../en", "RU", "russianlanguage"}) {
        SCOPED_TRACE(bad);
        const ProgramRun refused = run_program(std::string("--headless --frames 1 --lang ") + bad);
        EXPECT_EQ(refused.exit_code, 2) << refused.output;
        EXPECT_NE(refused.output.find("usage: kovra"), std::string::npos) << refused.output;
    }
}

// The trophy room opened from the main menu: its sale tab and arrows are buttons of pictures, which
// name a font all the same; the shipped data gives them one, so the log reports none missing.
TEST(Program, TheTrophyRoomFromTheMenuFindsEveryFont)
{
    const platform::testing::TempDir folder;
    fs::create_directory_symlink(KOVRA_BUILD_DATA_DIR, folder.path() / "data");
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", (folder.path() / "home").string());
    const fs::path script = folder.path() / "trophy.script";
    std::ofstream(script) << "wait 7000\ntype Ann\nkey 13\nwait 1500\nclick 215 430\nwait 3000\n";
    const ProgramRun run = run_program("--headless --frames 1100 --data '" + (folder.path() / "data").string() +
                                       "' --script '" + script.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("trophy room)"), std::string::npos) << run.output;
    const std::string log = kovra::game::testing::file_bytes(folder.path() / "kovra.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.find(".font for"), std::string::npos) << log;
}

TEST(Program, MissingDataFolderEndsWithAMessage)
{
    const ProgramRun run = run_program("--headless --data /no/such/data");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("no data folder at"), std::string::npos) << run.output;
}

}  // namespace
