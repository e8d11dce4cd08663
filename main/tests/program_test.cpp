// The program itself, run headless from a fresh user folder. Its reference pictures are
// regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_tests --gtest_filter='Program.*'

#include "gui/testing/reference_image.h"
#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "framework/app/tulo_app_base.h"
#include "platform/named_mutex.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kovra::game::testing::GameFolder;
using kovra::game::testing::ProgramRun;
using kovra::game::testing::log_troubles;

// After the logos; the loading picture is in its minimum time.
constexpr int kLoadingStep = 150;
// The main menu with the script's strokes on its paint board, before the scripted close.
constexpr int kMenuStep = 400;

TEST(Program, FirstRunShowsLogosLoadingAndMenuThenAsksBeforeClosing)
{
    const GameFolder game;
    const platform::testing::TempDir shots;
    const std::string script = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/close_game.script";
    const fs::path loading = shots.path() / "loading.png";
    const fs::path menu = shots.path() / "menu.png";
    const ProgramRun run = game.run("--headless --frames 3000 --script '" + script + "' --shot-at " +
                                    std::to_string(kLoadingStep) + " '" + loading.string() + "' --shot-at " +
                                    std::to_string(kMenuStep) + " '" + menu.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("after the player confirmed the close (shown: logos, loading, main menu, "
                              "new player, close question)"),
              std::string::npos)
        << run.output;

    // The statistics: the stream header, then the version byte 0 and the session's record.
    const std::string stats = kovra::game::testing::file_bytes(game.user_folder() / "saves/stats.dat");
    ASSERT_GE(stats.size(), 22u) << "no statistics written";
    EXPECT_EQ(stats.substr(0, 17), "kovra::io::Stream");
    EXPECT_EQ(stats[21], '\0');
    EXPECT_FALSE(fs::exists(game.user_folder() / "saves/stats.dat.tmp"));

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
        // The logos ask before closing, the question whole (its buttons' pictures and words), and
        // go on once it is declined.
        {"close during the logos, then yes", "wait 300\nclose\nwait 300\nkey 13\n",
         "ended after the player confirmed the close (shown: logos, close question)"},
        {"close during the logos, then no",
         "wait 300\nclose\nwait 300\nkey 27\nwait 300\nkey 32\nwait 4000\nclose\nwait 300\nkey 13\n",
         "ended after the player confirmed the close (shown: logos, close question, loading, main menu, new player, "
         "close question)"},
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
        const GameFolder game;
        const fs::path script = game.path() / "run.script";
        std::ofstream(script) << c.script;
        const ProgramRun run = game.run("--headless --frames 600 --script '" + script.string() + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
        EXPECT_EQ(log_troubles(game.log()), std::vector<std::string>{});
    }
}

// The levels themselves, in every play mode, are ProgramLevel's (program_level_run.cpp).
TEST(Program, APlayModeOutOfRangeIsRefused)
{
    EXPECT_EQ(GameFolder().run("--level forest --mode 5").exit_code, 2);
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
        const GameFolder game;
        const fs::path data = game.path() / "partial" / "data";
        fs::create_directories(data);
        for (const char* file : {"properties.xml", "publisher.xml", "language_id.xml", "skin_en.xml", "en.xml",
                                 "resources.xml", "common_skin.xml"})
            if (std::string(file) != c.file)
                fs::copy_file(fs::path(KOVRA_BUILD_DATA_DIR) / file, data / file);
        const ProgramRun run = game.run("--headless --frames 10 --data '" + data.string() + "'");
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        if (c.user_folder_untouched) {
            // The log tells of the failure, in the log folder; nothing of the player's is made.
            for (const fs::directory_entry& entry : fs::directory_iterator(game.home()))
                EXPECT_EQ(entry.path(), game.home() / "state") << run.output;
            EXPECT_NE(game.log().find(c.message), std::string::npos) << game.log();
        }
        EXPECT_FALSE(fs::exists(game.user_folder() / "saves/stats.dat"));
    }
}

// One instance runs per user folder: a second start in a window on the same folder says why it
// ends on the error output, writes nothing (the log is the running one's) and ends with its own
// exit code; a start on another user folder runs beside it.
TEST(Program, ASecondStartOnTheSameUserFolderSaysSoAndEnds)
{
    if (std::string(KOVRA_XVFB_RUN).empty())
        GTEST_SKIP() << "xvfb-run is missing: no window can be opened";
    // A display number of this run's own to start from: -a alone races other runs starting now.
    // No leak check in a window: SDL2's D-Bus connection and the X11 libraries it unloads leave
    // memory behind that no suppression can name.
    const std::string window = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '") +
                               KOVRA_XVFB_RUN + "' -a -n " + std::to_string(100 + ::getpid() % 800) +
                               " -s '-screen 0 1024x768x24'";
    const GameFolder running;
    const GameFolder beside;
    // The instance on the first folder, as far as the program can tell.
    platform::NamedMutex instance;
    ASSERT_EQ(instance.create_in((running.home() / "Kovratown4/Kovra").string(), Tulo::InstanceMutexName("Kovra")),
              platform::NamedMutex::Result::created);

    const ProgramRun second = running.run("--frames 100", window);
    EXPECT_EQ(second.exit_code, Tulo::kExitRunningTwice) << second.output;
    const std::string said = "another Kovra is running with the data folder \"" + running.home().string() + "/Kovratown4/Kovra/\"";
    EXPECT_NE(second.output.find("kovra: " + said + "; this start ends"), std::string::npos) << second.output;
    EXPECT_EQ(running.log(), "");
    EXPECT_FALSE(fs::exists(running.user_folder()));

    const ProgramRun other = beside.run("--frames 100", window);
    EXPECT_EQ(other.exit_code, 0) << other.output;
    EXPECT_NE(other.output.find("kovra: window run of 100 steps ended"), std::string::npos) << other.output;
}

// --lang plays another language of the data: the menu's texts, its skin's places and the close
// question in Russian; a language that cannot name a file is refused.
TEST(Program, TheLanguageAskedOnTheCommandLineIsPlayed)
{
    const GameFolder game;
    const platform::testing::TempDir shots;
    const std::string script = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/close_game.script";
    const fs::path menu = shots.path() / "menu.png";
    const ProgramRun run = game.run("--headless --lang ru --frames 3000 --script '" + script + "' --shot-at " +
                                    std::to_string(kMenuStep) + " '" + menu.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("after the player confirmed the close"), std::string::npos) << run.output;
    kovra::testing::expect_reference(std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference", "program_menu_ru.png",
                                     kovra::game::testing::png_picture(menu));

    for (const char* bad : {"''", "../en", "RU", "russianlanguage"}) {
        SCOPED_TRACE(bad);
        const GameFolder refused_folder;
        const ProgramRun refused = refused_folder.run(std::string("--headless --frames 1 --lang ") + bad);
        EXPECT_EQ(refused.exit_code, 2) << refused.output;
        EXPECT_NE(refused.output.find("usage: kovra"), std::string::npos) << refused.output;
    }
}

// The trophy room opened from the main menu: its sale tab and arrows are buttons of pictures, which
// name a font all the same; the shipped data gives them one, so the log reports none missing.
TEST(Program, TheTrophyRoomFromTheMenuFindsEveryFont)
{
    const GameFolder game;
    const fs::path script = game.path() / "trophy.script";
    std::ofstream(script) << "wait 7000\ntype Ann\nkey 13\nwait 1500\nclick 215 430\nwait 3000\n";
    const ProgramRun run = game.run("--headless --frames 1100 --script '" + script.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("trophy room)"), std::string::npos) << run.output;
    const std::string log = game.log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.find(".font for"), std::string::npos) << log;
}

TEST(Program, MissingDataFolderEndsWithAMessage)
{
    const ProgramRun run = GameFolder().run("--headless --data /no/such/data");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("no data folder at"), std::string::npos) << run.output;
}

#if defined(__SANITIZE_ADDRESS__)
#define KOVRA_TESTS_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVRA_TESTS_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

// In a sanitizer build a report inside the program ends it with the sanitizers' own status (66),
// which none of its paths ends with: a run of a failure path, which expects 1, fails on a report
// too. The build's test switch overflows a heap block as the program ends, after its message.
TEST(Program, ASanitizerReportEndsTheProgramWithAStatusNoPathUses)
{
#ifndef KOVRA_TESTS_UNDER_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer's status is checked in a sanitizer build (-DSANITIZE=ON)";
#else
    const struct {
        const char* arguments;
        int clean_status;
        const char* message;
    } cases[] = {
        {"--headless --data /no/such/data", 1, "no data folder at"},
        {"--headless --frames abc", 2, "bad value for --frames"},
        {"--headless --frames 20", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(GameFolder().run(c.arguments).exit_code, c.clean_status);
        const ProgramRun faulty = GameFolder().run(c.arguments, "KOVRA_SANITIZER_TEST_FAULT=1");
        EXPECT_EQ(faulty.exit_code, 66) << faulty.output;
        EXPECT_NE(faulty.output.find(c.message), std::string::npos) << faulty.output;
        EXPECT_NE(faulty.output.find("heap-buffer-overflow"), std::string::npos) << faulty.output;
    }
#endif
}

// A bad option ends the start before anything runs, naming the option, with exit code 2.
TEST(Program, ABadOptionIsNamed)
{
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--frames abc", "kovra: bad value for --frames"},
        {"--frames 12x", "kovra: bad value for --frames"},
        {"--shot-at ten out.png", "kovra: bad value for --shot-at"},
        {"--mode 5", "kovra: bad value for --mode"},
        {"--watchdog 0", "kovra: bad value for --watchdog"},
        {"--frames", "kovra: --frames needs 1 value"},
        {"--fast", "kovra: unknown option --fast"},
    };
    const GameFolder game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = game.run(std::string("--headless ") + c.arguments);
        EXPECT_EQ(run.exit_code, 2) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: kovra"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(game.path() / "kovra.log"));
    EXPECT_FALSE(fs::exists(game.log_path()));
}

// --help and --version answer on stdout and end at once, touching nothing: the version is the
// one the main menu shows, read from the data folder's product file (a data folder of the test's
// own with another version shows where it comes from).
TEST(Program, HelpAndVersionAnswerAndEnd)
{
    const GameFolder game;
    const ProgramRun help = game.run("--help");
    EXPECT_EQ(help.exit_code, 0) << help.output;
    EXPECT_EQ(help.output.rfind("usage: kovra [--headless]", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("kovra --help | --version"), std::string::npos) << help.output;

    const ProgramRun shipped = game.run("--version");
    EXPECT_EQ(shipped.exit_code, 0) << shipped.output;
    EXPECT_EQ(shipped.output, "kovra 0.30\n");

    const platform::testing::TempDir other;
    fs::create_directory(other.path() / "data");
    std::ofstream(other.path() / "data/properties.xml") << R"(<app ProdName="Kovra" ProductVersion="7.5"/>)";
    const ProgramRun own = game.run("--data '" + (other.path() / "data").string() + "' --version");
    EXPECT_EQ(own.exit_code, 0) << own.output;
    EXPECT_EQ(own.output, "kovra 7.5\n");

    EXPECT_FALSE(fs::exists(game.path() / "kovra.log"));
    EXPECT_FALSE(fs::exists(game.home()) && !fs::is_empty(game.home()));
}

// The data folder beside the program is a link (as in a game folder that shares a data tree):
// the game runs in the program's folder all the same, and writes its logs into the user's
// folders, never beside the program.
TEST(Program, ADataFolderLinkedBesideTheProgramKeepsTheLogsInTheUserFolder)
{
    const GameFolder game;
    ASSERT_TRUE(fs::is_symlink(game.data()));
    const ProgramRun run = game.run_as_installed("--headless --frames 20");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_FALSE(game.log().empty()) << run.output;
    for (const char* beside : {"kovra.log", "profile.log"})
        EXPECT_FALSE(fs::exists(game.path() / beside)) << beside;
    EXPECT_TRUE(fs::is_regular_file(game.log_path().parent_path() / "profile.log"));
}

}  // namespace
