#pragma once
// Reading a PNG back in tests (pictures the program wrote, reference images in the tree) as
// 32-bit ARGB pixels, and comparing two pictures within a tolerance. Needs libpng (PNG::PNG).

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tulo::testing {

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row
};

// The picture in the bytes; an empty picture when they are no PNG.
inline PngPicture DecodePng(const std::string& bytes)
{
    PngPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return picture;
    image.format = PNG_FORMAT_BGRA;  // little-endian words 0xAARRGGBB
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels = std::move(pixels);
    return picture;
}

inline PngPicture ReadPng(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return DecodePng(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// How far two pictures of one size are apart: the largest channel difference, and the number
// of pixels that differ by more than `tolerance` in any channel.
struct PictureDifference {
    int largest = 0;
    int pixels_over = 0;
};
inline PictureDifference ComparePictures(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                         int tolerance)
{
    PictureDifference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b[i] >> shift) & 0xFF);
            worst = std::max(worst, std::abs(ca - cb));
        }
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance)
            ++d.pixels_over;
    }
    return d;
}

}  // namespace Tulo::testing
