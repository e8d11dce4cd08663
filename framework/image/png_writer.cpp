#include "framework/image/png_writer.h"

#include "base/replace_file.h"

#include <png.h>

namespace Tulo {

namespace {

// Rows of 0xAARRGGBB words are B, G, R, A bytes in memory on this little-endian machine.
constexpr png_uint_32 kFormat = PNG_FORMAT_BGRA;

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* argb, int width, int height)
{
    if (argb == nullptr || width <= 0 || height <= 0)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = kFormat;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, argb, 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    std::string bytes(size, '\0');
    const bool encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, argb, 0, nullptr) != 0;
    png_image_free(&image);
    bytes.resize(size);
    return encoded && kovra::replace_file(path, bytes);
}

bool ReadPng(const std::string& path, std::vector<std::uint32_t>& argb, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = kFormat;
    // A picture this program writes is screen-sized; a file claiming more is not read.
    constexpr png_uint_32 kMaxSide = 16384;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    argb = std::move(pixels);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace Tulo
