/*
 * Checks the existence, move, copy and delete functions on real files in a temporary folder.
 * Together the cases fix three rules: names match in any case, missing target folders are created,
 * and a refused operation returns false.
 */
#include "base/files/file_operations.h"

#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempDir;

TEST(FileOperations, ExistsForFilesAndFoldersInAnyCase)
{
    const TempDir dir;
    dir.write("Saves/profiles.dat", "p");
    const std::string root = dir.path().string();
    EXPECT_TRUE(kovra::file_exists(root + "/Saves"));
    // Mixed slashes and the wrong case must still lead to the file.
    EXPECT_TRUE(kovra::file_exists(root + "\\saves\\PROFILES.dat"));
    EXPECT_FALSE(kovra::file_exists(root + "/saves/stats.dat"));
}

TEST(FileOperations, MoveCreatesFoldersAndReplacesTheTarget)
{
    const TempDir dir;
    const std::string root = dir.path().string();
    dir.write("results.tmp", "new");
    ASSERT_TRUE(kovra::move_file(root + "/results.tmp", root + "/saves/deep/results.bin"));
    EXPECT_EQ(TempDir::read(dir / "saves/deep/results.bin"), "new");

    dir.write("results.tmp", "newer");
    // The target now exists: a move replaces it without asking, whereas a copy needs its overwrite
    // argument.
    ASSERT_TRUE(kovra::move_file(root + "/results.tmp", root + "/saves/deep/results.bin"));
    EXPECT_EQ(TempDir::read(dir / "saves/deep/results.bin"), "newer");
    // The last move took the source away, so there is nothing left to move.
    EXPECT_FALSE(kovra::move_file(root + "/results.tmp", root + "/x.bin"));
}

TEST(FileOperations, CopyHonoursOverwriteAndDeleteRemovesFilesOnly)
{
    const TempDir dir;
    const std::string root = dir.path().string();
    dir.write("a.dat", "a");
    dir.write("copy/b.dat", "b");
    // The refused copy must also leave the target's content as it was, hence the reading that
    // follows.
    EXPECT_FALSE(kovra::copy_file(root + "/a.dat", root + "/copy/b.dat", false));
    EXPECT_EQ(TempDir::read(dir / "copy/b.dat"), "b");
    ASSERT_TRUE(kovra::copy_file(root + "/a.dat", root + "/copy/b.dat", true));
    EXPECT_EQ(TempDir::read(dir / "copy/b.dat"), "a");
    ASSERT_TRUE(kovra::copy_file(root + "/a.dat", root + "/new/c.dat", false));
    EXPECT_EQ(TempDir::read(dir / "new/c.dat"), "a");

    // The folder exists, but only files may be deleted this way.
    EXPECT_FALSE(kovra::delete_file(root + "/copy"));
    EXPECT_TRUE(kovra::delete_file(root + "/COPY/b.dat"));
    EXPECT_FALSE(fs::exists(dir / "copy/b.dat"));
    // Deleting a file that is already gone counts as a failure.
    EXPECT_FALSE(kovra::delete_file(root + "/copy/b.dat"));
}

}  // namespace
