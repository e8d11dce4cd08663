/*
 * Checks that open_creating_folders makes the folders of a path and then opens the stream once, or
 * does not touch the stream when a folder cannot be made.
 */
#include "base/files/open_creating_folders.h"

#include "platform/testing/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Counts the calls instead of opening anything, and checks that mode and mask arrive unchanged.
struct RecordingStream {
    int opens = 0;
    std::string path;
    void open(const std::string& p, std::uint32_t mode, std::uint32_t mask)
    {
        ++opens;
        path = p;
        EXPECT_EQ(mode, 18u);
        EXPECT_EQ(mask, 13u);
    }
};

TEST(OpenCreatingFolders, OpensOnlyWhenTheFoldersExist)
{
    const platform::testing::TempDir dir;
    RecordingStream stream;
    const std::string path = (dir / "saves/autosave/player_data.dat").string();
    kovra::io::open_creating_folders(stream, path, 18, 13);
    EXPECT_EQ(stream.opens, 1);
    EXPECT_EQ(stream.path, path);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "saves/autosave"));

    // A file holds the name that a folder would need, so the path cannot be completed.
    dir.write("blocked", "a file where a folder should be");
    RecordingStream refused;
    kovra::io::open_creating_folders(refused, (dir / "blocked/x/y.dat").string(), 18, 13);
    EXPECT_EQ(refused.opens, 0);
}

}  // namespace
