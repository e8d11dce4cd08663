#include "framework/image/jpeg_writer.h"
#include "framework/image/png_writer.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(PictureFiles, PngKeepsEveryPixelAndAlpha)
{
    platform::testing::TempDir folder;
    const std::vector<std::uint32_t> pixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFFF0000, 0x40123456, 0xFF00FF00};
    const std::string path = (folder.path() / "p.png").string();
    ASSERT_TRUE(Tulo::WritePng(path, pixels.data(), 3, 2));
    std::vector<std::uint32_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(Tulo::ReadPng(path, back, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, pixels);
}

TEST(PictureFiles, FailuresLeaveNoFileBehind)
{
    platform::testing::TempDir folder;
    const std::uint32_t pixel = 0xFFFFFFFF;
    const auto blocked = folder.path() / "file";
    std::ofstream(blocked) << "not a folder";
    EXPECT_FALSE(Tulo::WritePng((blocked / "p.png").string(), &pixel, 1, 1));
    EXPECT_FALSE(Tulo::WritePng((folder.path() / "empty.png").string(), &pixel, 0, 1));
    EXPECT_FALSE(Tulo::WriteJpeg((blocked / "t.jpg").string(), &pixel, 1, 1, 80));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "empty.png"));
    std::vector<std::uint32_t> back;
    int w = 0, h = 0;
    EXPECT_FALSE(Tulo::ReadPng(blocked.string(), back, w, h)) << "not a PNG";
}

TEST(PictureFiles, JpegThumbnailsAreWritten)
{
    platform::testing::TempDir folder;
    const std::vector<std::uint32_t> pixels(64 * 64, 0xFF3366CC);
    const auto path = folder.path() / "t.jpg";
    ASSERT_TRUE(Tulo::WriteJpeg(path.string(), pixels.data(), 64, 64, 80));
    std::ifstream in(path, std::ios::binary);
    unsigned char start[2] = {};
    in.read(reinterpret_cast<char*>(start), 2);
    EXPECT_EQ(start[0], 0xFF);
    EXPECT_EQ(start[1], 0xD8);
}
