// The program itself, headless, with damaged or unreadable files: the start-up files of its own
// data copy end the start with a message naming the file; the player's files in a fresh user
// folder are kept aside byte for byte (or left alone when they cannot be read) while the run
// goes on.

#include "main/tests/game_folder.h"
#include "main/tests/log_troubles.h"
#include "main/tests/program_files.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DamagedFilesRun {
    int exit_code = -1;
    std::string output;  // stdout and stderr
    std::string log;     // the run's log, beside the data folder
};

// Runs the program headless on its own copy of the build's data (below `root`, prepared by
// `prepare`), with the user folder `home`.
DamagedFilesRun run_on_data_copy(const fs::path& root, const fs::path& home, const std::string& arguments,
                                 const std::function<void(const fs::path& data)>& prepare)
{
    const fs::path data = root / "data";
    fs::copy(KOVRA_BUILD_DATA_DIR, data, fs::copy_options::recursive);
    prepare(data);
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.string());
    DamagedFilesRun run;
    const std::string command = "'" + kovra::game::testing::program_in(root).string() + "' --headless --data '" + data.string() + "' " +
                                arguments + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        const int status = pclose(pipe);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.log = kovra::game::testing::file_bytes(kovra::game::testing::program_log_in(home));
    return run;
}

// The first `bytes` bytes of the file stay: the rest is cut off, as a broken copy leaves it.
void cut_file(const fs::path& file, std::uintmax_t bytes)
{
    fs::resize_file(file, bytes);
}

TEST(DamagedFilesRun, ADamagedStartUpFileEndsTheStartNamingIt)
{
    const struct {
        const char* file;
        std::uintmax_t keep;
        const char* arguments;
        const char* message;
    } cases[] = {
        {"properties.xml", 60, "--frames 10", "Damaged data/properties.xml: line "},
        {"resources.xml", 3000, "--frames 10", "Damaged resource manifest: Unexpected End of File on Line 54 in File 'data/resources.xml'"},
        {"logic/levels/campaign.xml", 400, "--frames 600 --level forest",
         "Damaged campaign file 'data/logic/levels/campaign.xml': line 5: Unexpected End of File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const platform::testing::TempDir root;
        const platform::testing::TempDir home;
        const DamagedFilesRun run =
            run_on_data_copy(root.path(), home.path(), c.arguments, [&](const fs::path& data) { cut_file(data / c.file, c.keep); });
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Cannot open"), std::string::npos) << run.output;
    }
}

// A music file cut short, as a broken copy leaves it: the log names it, the menu stays silent,
// and the game goes on (its run ends as it would have, and nothing else is told).
TEST(DamagedFilesRun, ADamagedMusicFileIsNamedInTheLogAndTheGameGoesOn)
{
    const platform::testing::TempDir root;
    const platform::testing::TempDir home;
    const DamagedFilesRun run = run_on_data_copy(root.path(), home.path(), "--frames 400", [](const fs::path& data) {
        cut_file(data / "music/theme.ogg", fs::file_size(data / "music/theme.ogg") / 2);
    });
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("(shown: logos, loading, main menu"), std::string::npos) << run.output;
    const std::string named = "music \"data/music/theme.ogg\" cannot be played: a damaged Ogg stream: it ends inside page ";
    EXPECT_NE(run.log.find(named), std::string::npos) << run.log;
    EXPECT_EQ(kovra::game::testing::log_troubles(run.log, {named}), std::vector<std::string>{}) << run.log;
}

// A first run in which the new player "Ann" paints on the board, then closes the game: every
// player file is read at the start and written on the way out.
const std::string kFirstRunClosedByThePlayer =
    "--frames 3000 --script '" + std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/close_game.script'";

// The user folder of the product below the data home, and the settings file's folder.
constexpr const char* kProductFolder = "Kovratown4/Kovra/Kovra";
constexpr const char* kSettingsFolder = "config/Kovratown4/Kovra";

TEST(DamagedFilesRun, DamagedPlayerFilesAreKeptAsideAndTheRunGoesOn)
{
    const std::string damaged_png = "\x89PNG\r\n\x1A\n this picture broke off";
    const struct {
        const char* name;
        std::string file;    // below the data home
        std::string bytes;   // the damaged file's
        const char* said;    // in the log
    } cases[] = {
        {"user settings", std::string(kProductFolder) + "/config/config_user.cfg.xml", "<root><screen full_screen=\"1\"",
         "is damaged at line 1"},
        {"empty user settings", std::string(kProductFolder) + "/config/config_user.cfg.xml", "", "holds no settings"},
        {"settings.reg", std::string(kSettingsFolder) + "/settings.reg", "[]\nMusicVolume=dword:55\n", "is damaged"},
        {"painting", std::string(kProductFolder) + "/Painter/Ann/image.png", damaged_png, "Cannot load the painting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::testing::TempDir root;
        const platform::testing::TempDir home;
        const fs::path file = home.path() / c.file;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::ofstream(file.string() + ".bad", std::ios::binary) << "an earlier damaged copy";
        const DamagedFilesRun run = run_on_data_copy(root.path(), home.path(), kFirstRunClosedByThePlayer, [](const fs::path&) {});
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_NE((run.log + run.output).find(c.said), std::string::npos) << run.log << run.output;
        EXPECT_NE((run.log + run.output).find("kept as \"" + file.string() + ".1.bad\""), std::string::npos)
            << run.log << run.output;
        EXPECT_EQ(kovra::game::testing::file_bytes(file.string() + ".bad"), "an earlier damaged copy");
        EXPECT_EQ(kovra::game::testing::file_bytes(file.string() + ".1.bad"), c.bytes);
        EXPECT_TRUE(fs::is_regular_file(file));  // written afresh on the way out
    }
}

TEST(DamagedFilesRun, WhatStandsInAPlayerFilesPlaceButCannotBeReadIsLeftAlone)
{
    const struct {
        const char* name;
        std::string file;  // below the data home
        const char* said;  // in the log, with the file's name before it
        bool told;         // the player's own save that could not be made: a box, and the run fails
    } cases[] = {
        {"user settings", std::string(kProductFolder) + "/config/config_user.cfg.xml", "cannot be read: a folder", true},
        {"settings.reg", std::string(kSettingsFolder) + "/settings.reg", "cannot be read: a named pipe", true},
        {"painting", std::string(kProductFolder) + "/Painter/Ann/image.png", "Cannot save \"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::testing::TempDir root;
        const platform::testing::TempDir home;
        const fs::path file = home.path() / c.file;
        fs::create_directories(file.parent_path());
        if (std::string(c.said).find("pipe") != std::string::npos)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_directories(file / "inside");
        const DamagedFilesRun run = run_on_data_copy(root.path(), home.path(), kFirstRunClosedByThePlayer, [](const fs::path&) {});
        EXPECT_EQ(run.exit_code, c.told ? 1 : 0) << run.output;
        EXPECT_NE((run.log + run.output).find(c.said), std::string::npos) << run.log << run.output;
        EXPECT_EQ(run.output.find("Error: Your progress could not be saved.\nCannot save \"" + file.string() + "\"") !=
                      std::string::npos,
                  c.told)
            << run.output;
        EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
        EXPECT_FALSE(fs::is_regular_file(file));
        EXPECT_FALSE(fs::exists(file.string() + ".bad"));
    }
}

}  // namespace
