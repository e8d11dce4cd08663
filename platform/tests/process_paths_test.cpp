/*
 * Checks where the program finds itself, its temporary files and the user's data and state
 * folders. The first test asks the running process, and changes its working folder for a moment.
 * The others set the environment variables for one scope and compare the resulting path as text,
 * so those folders need not exist.
 */
#include "platform/process_paths.h"
#include "platform/user_folders.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::testing::ScopedEnvironment;

TEST(ProcessPaths, ProgramFileAndFolders)
{
    const std::string program = platform::executable_path();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '/');
    // Ties the test to the name of its own program: renaming the test binary means changing this
    // text.
    EXPECT_NE(program.find("platform_tests"), std::string::npos);

    // The working folder belongs to the whole process, so it is remembered here and put back at
    // the end, before dir goes out of scope and before other tests run.
    const std::string current = platform::current_directory();
    ASSERT_FALSE(current.empty());
    const platform::testing::TempDir dir;
    ASSERT_TRUE(platform::set_current_directory(dir.path().string()));
    // The system reports the working folder with symbolic links resolved, while the temporary path
    // may lead through one, so the expected side is resolved too.
    EXPECT_EQ(std::filesystem::path(platform::current_directory()), std::filesystem::canonical(dir.path()));
    ASSERT_TRUE(platform::set_current_directory(current));
}

TEST(ProcessPaths, TempFolderEndsWithASeparator)
{
    {
        const ScopedEnvironment tmp("TMPDIR", "/var/tmp");
        EXPECT_EQ(platform::temp_folder(), "/var/tmp/");
    }
    const ScopedEnvironment tmp("TMPDIR", nullptr);
    EXPECT_EQ(platform::temp_folder(), "/tmp/");
}

TEST(UserFolders, DataHomeFromTheEnvironment)
{
    // The variables count from left to right. An empty or relative value is passed over, as
    // "relative/xdg" falls through to the home folder, and a trailing slash is dropped.
    const struct {
        const char* kovra;
        const char* xdg;
        const char* home;
        const char* expect;
    } cases[] = {
        {"/t/kovra/", "/t/xdg", "/t/home", "/t/kovra"},
        {nullptr, "/t/xdg/", "/t/home", "/t/xdg"},
        {"", "/t/xdg", "/t/home", "/t/xdg"},
        {nullptr, "relative/xdg", "/t/home", "/t/home/.local/share"},
        {nullptr, nullptr, "/t/home/", "/t/home/.local/share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        const ScopedEnvironment kovra("KOVRA_DATA_HOME", c.kovra), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(platform::user_data_home(), c.expect);
    }
}

// The logs follow a test's own home, so that runs with different homes never share one.
TEST(UserFolders, StateHomeFromTheEnvironment)
{
    // KOVRA_DATA_HOME gets a "state" subfolder here, which keeps state apart from the data in the
    // same home; XDG_STATE_HOME is used as it is.
    const struct {
        const char* kovra;
        const char* xdg;
        const char* home;
        const char* expect;
    } cases[] = {
        {"/t/kovra/", "/t/xdg", "/t/home", "/t/kovra/state"},
        {nullptr, "/t/xdg/", "/t/home", "/t/xdg"},
        {"", "/t/xdg", "/t/home", "/t/xdg"},
        {nullptr, "relative/xdg", "/t/home", "/t/home/.local/state"},
        {nullptr, nullptr, "/t/home/", "/t/home/.local/state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        const ScopedEnvironment kovra("KOVRA_DATA_HOME", c.kovra), xdg("XDG_STATE_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(platform::user_state_home(), c.expect);
    }
}

}  // namespace
