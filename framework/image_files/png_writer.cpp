// PNG out through libpng: 8-bit RGBA, no interlace. The file is written whole to a temporary
// file and renamed over the target.

#include "framework/image_files/image_lib.h"

#include "base/files/replace_file.h"

#include <png.h>

#include <csetjmp>

namespace ImageLib {

namespace {

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The bytes go to a string, so there is nothing to flush. The function is still needed: given a
// null flush callback, libpng may fall back to its own, which takes the io pointer for a FILE.
void Flush(png_structp) {}

// libpng requires that this does not return. The message is dropped, so callers learn of a failure
// only from an empty result.
void OnWriteError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWriteWarning(png_structp, png_const_charp) {}

bool EncodeInto(const Image& image, std::string* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, OnWriteWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, WriteData, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant{8, 8, 8, 8, 8};
    png_set_sBIT(png, info, &significant);
    png_write_info(png, info);
    // Image words lie in memory as B, G, R, A while the file needs R, G, B, A; libpng swaps them
    // as each row is written.
    png_set_bgr(png);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(image.bits.get() + static_cast<std::size_t>(y) * image.width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string EncodePng(const Image& image)
{
    std::string bytes;
    // A failed encode can leave part of a file in bytes, so an empty string is returned instead.
    // SavePng relies on this to leave the existing target alone.
    if (image.width < 1 || image.height < 1 || !image.bits || !EncodeInto(image, &bytes))
        return {};
    return bytes;
}

bool SavePng(const std::string& name, const Image& image)
{
    const std::string bytes = EncodePng(image);
    return !bytes.empty() && kovra::replace_file(name, bytes);
}

}  // namespace ImageLib
