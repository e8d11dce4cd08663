// PNG writing: the pixels come back as they were written, alpha included; bad sizes write nothing.

#include "framework/image/png_writer.h"

#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(PngWriter, PixelsComeBackAsWritten)
{
    const std::vector<std::uint32_t> pixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0x7F0000FF, 0xFFFF0000, 0x01020304};
    const Tulo::testing::PngPicture back = Tulo::testing::DecodePng(Tulo::EncodePng(pixels.data(), 3, 2));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, pixels);
}

TEST(PngWriter, NothingForAnEmptyPicture)
{
    const std::uint32_t pixel = 0;
    EXPECT_TRUE(Tulo::EncodePng(&pixel, 0, 1).empty());
    EXPECT_TRUE(Tulo::EncodePng(nullptr, 1, 1).empty());
    EXPECT_FALSE(Tulo::SavePng("/nonexistent-folder/\x01/x.png", &pixel, 0, 1));
}
