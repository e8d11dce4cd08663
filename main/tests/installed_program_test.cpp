// The program as `cmake --install` lays it out under a prefix of the test's own: the program, its
// modules, its data, the desktop entry and the icon are there, and the program runs from there
// with the prefix read-only, started from another folder (read-only too), writing only into the
// user's folders, its logs included.

#include "main/tests/game_folder.h"

#include "platform/testing/shell_command.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using kovra::game::testing::ProgramRun;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kInstallSanitized = true;
#elif defined(__has_feature)
constexpr bool kInstallSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kInstallSanitized = false;
#endif

ProgramRun shell_output(const std::string& command)
{
    return platform::testing::run_in_shell(command);
}

// Every file and folder below the folder with its size and time of last change.
std::map<std::string, std::string> prefix_tree(const fs::path& folder)
{
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const auto changed = fs::last_write_time(entry.path()).time_since_epoch().count();
        tree[fs::relative(entry.path(), folder).string()] =
            (entry.is_regular_file() ? std::to_string(entry.file_size()) : "folder") + " " + std::to_string(changed);
    }
    return tree;
}

TEST(Program, TheInstalledProgramRunsFromItsReadOnlyPrefix)
{
    if (kInstallSanitized)
        GTEST_SKIP() << "a sanitizer's run-time must come first: no library is preloaded before it";
    const platform::testing::TempDir root;
    const fs::path prefix = root / "prefix";
    const fs::path home = root / "home";
    // The folder the player starts it from lies in the read-only prefix too.
    const fs::path started_in = prefix / "started_in";
    fs::create_directories(home);

    const ProgramRun install = shell_output(std::string("'") + KOVRA_CMAKE_COMMAND + "' --install '" + KOVRA_BUILD_DIR +
                                  "' --prefix '" + prefix.string() + "'");
    ASSERT_EQ(install.exit_code, 0) << install.output;
    for (const char* file : {"bin/kovra", "lib/kovra/editor.so", "lib/kovra/property_wnd.so",
                             "share/kovra/data/properties.xml", "share/applications/kovra.desktop",
                             "share/icons/hicolor/scalable/apps/kovra.svg"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    const std::string desktop = platform::testing::TempDir::read(prefix / "share/applications/kovra.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nExec=kovra\n", "\nIcon=kovra\n", "\nType=Application\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    EXPECT_EQ(platform::testing::TempDir::read(prefix / "share/icons/hicolor/scalable/apps/kovra.svg").rfind("<svg", 0), 0u);

    // Read-only for everyone, root included: the preloaded file system refuses every write below
    // the prefix (file_fault_preload.cpp), and the folder's rights say so too.
    fs::create_directories(started_in);
    const std::map<std::string, std::string> installed = prefix_tree(prefix);
    ASSERT_EQ(std::system(("chmod -R a-w '" + prefix.string() + "'").c_str()), 0);
    const std::string environment = "cd '" + started_in.string() + "' && env HOME='" + home.string() +
                                    "' XDG_DATA_HOME='" + (home / "data").string() + "' XDG_CONFIG_HOME='" +
                                    (home / "config").string() + "' XDG_STATE_HOME='" + (home / "state").string() +
                                    "' XDG_CACHE_HOME='" + (home / "cache").string() + "' KOVRA_DATA_HOME='" +
                                    home.string() + "' SDL_AUDIODRIVER=dummy LD_PRELOAD='" + KOVRA_FILE_FAULT_LIBRARY +
                                    "' KOVRA_FAULT_PATH='" + prefix.string() + "' KOVRA_FAULT=EROFS ";
    const ProgramRun game = shell_output(environment + "'" + (prefix / "bin/kovra").string() + "' --headless --frames 600");
    const ProgramRun version = shell_output(environment + "'" + (prefix / "bin/kovra").string() + "' --version");
    (void)std::system(("chmod -R u+w '" + prefix.string() + "'").c_str());

    EXPECT_EQ(game.exit_code, 0) << game.output;
    EXPECT_NE(game.output.find("headless run of 600 steps ended (shown: logos, loading, main menu"), std::string::npos)
        << game.output;
    EXPECT_EQ(version.exit_code, 0) << version.output;
    EXPECT_EQ(version.output, "kovra 0.30\n");
    EXPECT_EQ(prefix_tree(prefix), installed) << "the run changed the prefix";
    EXPECT_TRUE(fs::is_empty(started_in)) << "the run wrote into the folder it was started in";
    EXPECT_TRUE(fs::is_regular_file(home / "Kovratown4/Kovra/Kovra/config/config_user.cfg.xml"))
        << "the player's settings are not in the user's folder";
    // The logs go to the user's log folder, whole: none was lost on the read-only folders.
    const std::string log = platform::testing::TempDir::read(home / "state/kovra/kovra.log");
    EXPECT_TRUE(log.starts_with("[CorvelWrapper.PathManager] Postfix: ")) << log;
    EXPECT_TRUE(log.ends_with("config_user.cfg.xml.tmp' file opened.\n")) << log;
    EXPECT_TRUE(platform::testing::TempDir::read(home / "state/kovra/profile.log").starts_with("Time lost on profile: "));
}

}  // namespace
