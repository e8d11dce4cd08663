/*
 * Checks deleting, creating, finding and dating files on disk, with each test working in temporary
 * directories of its own. The paths mix separators, letter case and wildcards on purpose, because
 * the functions have to accept them all.
 */
#include "framework/util/folder_utils.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

TEST(FolderUtils, RemoveFolderTreeNeverFollowsLinks)
{
    const platform::testing::TempDir dir;
    const platform::testing::TempDir outside;
    const auto kept = outside.write("keep/me.txt", "keep");
    dir.write("tree/a.txt", "a");
    dir.write("tree/sub/deeper/b.txt", "b");
    // Deletion that went through this link would destroy the file in the other directory; only the
    // link itself may go.
    fs::create_directory_symlink(outside / "keep", dir / "tree/sub/link");
    EXPECT_TRUE(Tulo::RemoveFolderTree((dir / "tree").string()));
    EXPECT_FALSE(fs::exists(dir / "tree"));
    EXPECT_EQ(platform::testing::TempDir::read(kept), "keep");
    // A tree that is already gone reports false, and so does the root.
    EXPECT_FALSE(Tulo::RemoveFolderTree((dir / "tree").string()));
    EXPECT_FALSE(Tulo::RemoveFolderTree("/"));
}

TEST(FolderUtils, CreateFolderPathAndPathExists)
{
    const platform::testing::TempDir dir;
    // Both separators must split the path: taken literally, "a\b" would be one folder name and
    // a/b/c would not exist.
    Tulo::CreateFolderPath((dir / "a\\b/c").string());
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    Tulo::CreateFolderPath((dir / "a/b/c").string());  // already there: fine
    dir.write("a/b/shot1.png", "");
    const struct { const char* path; bool exists; } cases[] = {
        {"a", true}, {"A\\B\\C", true}, {"a/b/shot1.png", true}, {"a/b/*.png", true},
        {"a/b/shot?.PNG", true}, {"a/b/*.jpg", false}, {"a/x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tulo::PathExists((dir / c.path).string()), c.exists) << c.path;
}

TEST(FolderUtils, FileModifiedTimeInUnixSeconds)
{
    const platform::testing::TempDir dir;
    const auto file = dir.write("saves/slot.dat", "x");
    const auto when = std::chrono::sys_seconds(std::chrono::seconds(1700000000));
    // The file clock may count from another epoch than the system clock, so the time is converted
    // first.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(Tulo::FileModifiedTime(file.string()), 1700000000);
    EXPECT_EQ(Tulo::FileModifiedTime((dir / "SAVES/*.dat").string()), 1700000000);
    EXPECT_EQ(Tulo::FileModifiedTime((dir / "saves/none.dat").string()), 0);
}
