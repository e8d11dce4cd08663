/*
 * These tests check the naming of screenshot files and the choice of source pixels for a
 * thumbnail.
 */
#include "framework/image/screenshot.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(Screenshot, NextNumberFollowsTheHighestImageFile)
{
    const platform::testing::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(Tulo::NextScreenshotFile(folder), folder + "image1.png");
    EXPECT_EQ(Tulo::NextScreenshotFile(folder + "missing/"), folder + "missing/image1.png");
    // The highest number among the proper names is 7, so the next is 8: the gap from 2 to 6 is not
    // filled, and image12.txt does not count.
    for (const char* name : {"image1.png", "image7.png", "notes.png", "image12.txt", "imagex.png", "image3.png.png"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(Tulo::NextScreenshotFile(folder), folder + "image8.png");
}

TEST(Screenshot, ThumbnailSamplesPixelCentres)
{
    // The centre of pixel 0 is 0.5 * 640 / 64 = 5. When enlarging 32 to 64, pixel 63 gives 63.5 *
    // 32 / 64 = 31.75, cut to 31, still inside the source.
    EXPECT_EQ(Tulo::ThumbnailSource(640, 0, 64), 5);
    EXPECT_EQ(Tulo::ThumbnailSource(640, 63, 64), 635);
    EXPECT_EQ(Tulo::ThumbnailSource(32, 1, 64), 0);
    EXPECT_EQ(Tulo::ThumbnailSource(32, 63, 64), 31);
}

}  // namespace
