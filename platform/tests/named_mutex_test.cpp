/*
 * Checks a lock that one holder at a time can have, identified either by a name in the runtime
 * folder or by a folder that is being guarded. Several lock objects in one process compete for the
 * same file, so a refusal must come from the lock itself and not from a difference between
 * processes. Temporary folders and a scoped XDG_RUNTIME_DIR keep the lock files away from those of
 * the running system. Each outcome is read from the returned result and from held().
 */
#include "platform/named_mutex.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(NamedMutex, OneHolderAtATime)
{
    const platform::testing::TempDir dir;
    // The lock files go to the temporary folder, so a lock held elsewhere on the machine cannot
    // turn the first create into already_exists.
    const platform::testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir.path().string());
    platform::NamedMutex first, second;
    EXPECT_EQ(first.create("KovraMutex"), platform::NamedMutex::Result::created);
    EXPECT_EQ(second.create("KovraMutex"), platform::NamedMutex::Result::already_exists);
    EXPECT_FALSE(second.held());
    // A refused create leaves the object free to take another name.
    EXPECT_EQ(second.create("OtherMutex"), platform::NamedMutex::Result::created);
    first.close();
    platform::NamedMutex third;
    EXPECT_EQ(third.create("KovraMutex"), platform::NamedMutex::Result::created);
}

TEST(NamedMutex, NamesStayInsideTheRuntimeFolder)
{
    const platform::testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/1");
    // Dots, slashes and spaces are written as a percent sign and two upper-case hex digits, so
    // "../x" turns into "%2E%2E%2Fx": one file name with no step upwards.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"KovraMutex", "/run/user/1/kovra-KovraMutex.lock"},
        {"../x", "/run/user/1/kovra-%2E%2E%2Fx.lock"},
        {"a b.c", "/run/user/1/kovra-a%20b%2Ec.lock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::NamedMutex::lock_file_path(c.name), c.path) << c.name;
}

// A folder's lock lies in the folder itself: however the folder is named and whatever the
// runtime folder, a second holder meets the first's lock.
TEST(NamedMutex, AFolderHasOneLockHoweverItIsNamed)
{
    namespace fs = std::filesystem;
    const platform::testing::TempDir dir;
    const fs::path folder = dir / "home/Company/Product";
    fs::create_directories(dir / "runtime");
    fs::create_directory_symlink(dir / "home", dir / "link");
    platform::NamedMutex first;
    {
        // This setting ends with the block while first keeps its lock, so the cases below run
        // under other runtime folders.
        const platform::testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", (dir / "runtime").string());
        ASSERT_EQ(first.create_in(folder.string() + "/", "ProductMutex"), platform::NamedMutex::Result::created);
    }
    EXPECT_TRUE(fs::is_regular_file(folder / "ProductMutex.lock"));
    const struct {
        std::string folder;
        std::string runtime;  // empty: none
    } cases[] = {
        {folder.string(), ""},
        {(dir / "link/Company/Product").string(), (dir / "runtime").string()},
        {(dir / "home/./Company//Product/").string(), "/nonexistent"},
        {(dir / "home/Company/../Company/Product").string(), dir.path().string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const platform::testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtime.empty() ? nullptr : c.runtime.c_str());
        platform::NamedMutex second;
        EXPECT_EQ(second.create_in(c.folder, "ProductMutex"), platform::NamedMutex::Result::already_exists);
        EXPECT_FALSE(second.held());
    }
    // Closing frees the lock for a holder who comes by way of the symbolic link.
    first.close();
    platform::NamedMutex after;
    EXPECT_EQ(after.create_in((dir / "link/Company/Product").string(), "ProductMutex"), platform::NamedMutex::Result::created);
}

// A folder that cannot be made leaves nothing held.
TEST(NamedMutex, AFolderThatCannotBeMadeIsNoLock)
{
    namespace fs = std::filesystem;
    const platform::testing::TempDir dir;
    // A plain file as parent stops the folder from being made even for root, whom permission bits
    // would not stop.
    std::ofstream(dir / "file") << "in the way";
    platform::NamedMutex mutex;
    EXPECT_EQ(mutex.create_in((dir / "file/Product").string(), "ProductMutex"), platform::NamedMutex::Result::failed);
    EXPECT_FALSE(mutex.held());
}

}  // namespace
