/*
 * Checks create_directories and remove_directory_tree against real folders. The fixture moves the
 * process into a fresh temporary folder, so that relative paths can be tried and folders() can
 * list what came of them. The removal test works with absolute paths and needs no fixture.
 */
#include "base/files/directories.h"

#include "platform/process_paths.h"
#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

// Runs in the temporary folder so relative paths land there.
class InTempFolder : public ::testing::Test {
protected:
    // The current folder belongs to the whole process, so it has to be put back. The destructor's
    // body does so before m_dir is destroyed, and the process never stands in a folder that is
    // being deleted.
    InTempFolder() : m_previous(platform::current_directory()) { EXPECT_TRUE(platform::set_current_directory(m_dir.path().string())); }
    ~InTempFolder() override { EXPECT_TRUE(platform::set_current_directory(m_previous)); }

    // Folders get a trailing slash to tell them from files, and the list is sorted because the
    // file system gives no fixed order.
    std::vector<std::string> folders() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir.path()))
            found.push_back(fs::relative(entry.path(), m_dir.path()).generic_string() + (entry.is_directory() ? "/" : ""));
        std::sort(found.begin(), found.end());
        return found;
    }

    TempDir m_dir;
    std::string m_previous;
};

using CreateDirectories = InTempFolder;

TEST_F(CreateDirectories, IgnoresTheFilePart)
{
    // What follows the last separator counts as a file name: "saves" makes nothing, "a\b\c" makes
    // a and a/b. Either slash separates, repeated ones count once, and "." adds nothing. With
    // "m/../n/f.txt" m is made before the path steps back out of it.
    const struct {
        const char* path;
        std::vector<std::string> made;
    } cases[] = {
        {"saves\\profiles.dat", {"saves/"}},
        {"saves", {}},
        {"a\\b\\c", {"a/", "a/b/"}},
        {"x\\.\\y\\", {"x/", "x/y/"}},
        {"p//q\\\\r/", {"p/", "p/q/", "p/q/r/"}},
        {"m/../n/f.txt", {"m/", "n/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The cases share one folder, so each has to start with it empty.
        for (const auto& entry : fs::directory_iterator(m_dir.path()))
            fs::remove_all(entry.path());
        EXPECT_TRUE(kovra::create_directories(c.path));
        EXPECT_EQ(folders(), c.made);
    }
}

TEST_F(CreateDirectories, AbsolutePathKeepsItsRoot)
{
    const TempDir elsewhere;
    const std::string absolute = elsewhere.path().string() + "/one/two/file.txt";
    ASSERT_TRUE(kovra::create_directories(absolute));
    EXPECT_TRUE(fs::is_directory(elsewhere / "one/two"));
    EXPECT_TRUE(folders().empty());  // nothing below the current folder
}

TEST_F(CreateDirectories, ExistingFoldersInAnyCaseAreUsed)
{
    // The existing "Saves" is used for "saves" instead of a second folder beside it; the new
    // "Auto" keeps the spelling asked for.
    fs::create_directories(m_dir / "Saves");
    ASSERT_TRUE(kovra::create_directories("saves\\Auto\\x.dat"));
    EXPECT_EQ(folders(), (std::vector<std::string>{"Saves/", "Saves/Auto/"}));
}

TEST_F(CreateDirectories, StopsAtAFileInTheWay)
{
    m_dir.write("f", "not a folder");
    EXPECT_FALSE(kovra::create_directories("f/sub/x.txt"));
    // An empty or null path asks for no folder, which counts as success.
    EXPECT_TRUE(kovra::create_directories(std::string()));
    EXPECT_TRUE(kovra::create_directories(static_cast<const char*>(nullptr)));
}

TEST(RemoveDirectoryTree, RemovesEverythingButNeverFollowsLinks)
{
    const TempDir dir;
    dir.write("tree/a.txt", "a");
    dir.write("tree/sub/deeper/b.txt", "b");
    dir.write("tree/locked/c.txt", "c");
    dir.write("outside/keep.txt", "keep");
    fs::create_directory_symlink(dir / "outside", dir / "tree/link");
    // Entries of a folder without write permission cannot be deleted by an ordinary user, so the
    // removal has to restore the permission before it empties the folder.
    fs::permissions(dir / "tree/locked", fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(dir / "tree/a.txt", fs::perms::owner_write, fs::perm_options::remove);

    EXPECT_TRUE(kovra::remove_directory_tree((dir / "tree").string() + "/"));
    EXPECT_FALSE(fs::exists(dir / "tree"));
    EXPECT_EQ(TempDir::read(dir / "outside/keep.txt"), "keep");
    // The tree is already gone, and unlike creating nothing, removing nothing is reported as a
    // failure.
    EXPECT_FALSE(kovra::remove_directory_tree((dir / "tree").string()));
    EXPECT_FALSE(kovra::remove_directory_tree(""));

    fs::create_directory_symlink(dir / "outside", dir / "top_link");
    EXPECT_TRUE(kovra::remove_directory_tree((dir / "top_link").string()));
    // symlink_status looks at the link itself; a plain exists would follow it to the folder that
    // is meant to remain.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "top_link")));
    EXPECT_EQ(TempDir::read(dir / "outside/keep.txt"), "keep");
}

}  // namespace
