/*
 * Encodes 32-bit pixels as a PNG in memory with libpng, then hands the finished bytes to a file
 * replacement. Because encoding ends before the path is touched, a failed encode never reaches the
 * file. The libpng calls that write run in one small function, which turns libpng's error jump
 * into a false result.
 */
#include "framework/image/png_writer.h"

#include "base/files/replace_file.h"
#include "framework/image/memory_image.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace Tulo {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Given explicitly because libpng's default flush would treat the string pointer as a FILE.
void no_flush(png_structp) {}

// libpng reports errors by longjmp: everything with a destructor lives outside this frame.
bool encode(png_structp png, png_infop info, std::string* out, std::vector<png_bytep>& rows, int width, int height)
{
    // A libpng error in the calls below lands here a second time, with a non-zero value.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, append_bytes, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::string EncodePng(const std::uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return {};
    std::vector<png_byte> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        // Shifts give the R, G, B, A order whatever the machine's byte order: 0x80FF4020 becomes
        // FF 40 20 80.
        const std::uint32_t p = pixels[i];
        rgba[4 * i + 0] = static_cast<png_byte>(p >> 16);
        rgba[4 * i + 1] = static_cast<png_byte>(p >> 8);
        rgba[4 * i + 2] = static_cast<png_byte>(p);
        rgba[4 * i + 3] = static_cast<png_byte>(p >> 24);
    }
    // The row pointers point into rgba, which must stay alive and unresized until encoding ends.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = rgba.data() + static_cast<std::size_t>(y) * width * 4;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    std::string out;
    const bool ok = info && encode(png, info, &out, rows, width, height);
    // Runs after success and failure alike, as encode returns normally in both cases; info may be
    // null here.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // After an error the string may hold part of a PNG, so it is dropped.
    return ok ? out : std::string();
}

bool SavePng(const std::string& path, const std::uint32_t* pixels, int width, int height)
{
    const std::string bytes = EncodePng(pixels, width, height);
    return !bytes.empty() && kovra::replace_file(path, bytes);
}

bool SavePng(const std::string& path, MemoryImage& image)
{
    return SavePng(path, image.GetBits(), image.GetWidth(), image.GetHeight());
}

}  // namespace Tulo
