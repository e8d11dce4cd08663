/*
 * Encodes packed pixels as a JPEG in memory and passes the bytes to kovra::replace_file only once
 * encoding has succeeded. The library's fatal errors jump back into Compress, which cleans up and
 * reports false.
 */
#include "framework/image/jpeg_writer.h"

#include "base/replace_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace Tulo {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    // The cast holds because base is the first member of ErrorManager. The library requires this
    // handler not to return.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Encodes the rows into memory; false on any error of the library.
bool Compress(std::string& out, const std::uint32_t* argb, int width, int height, int quality)
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    // The library fills the buffer in; kept off the stack frame that the error jump returns to.
    struct Sink {
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // jpeg_mem_dest allocates the buffer with malloc, so it is released with free on both
        // success and failure.
        ~Sink() { std::free(buffer); }
    };
    const auto sink = std::make_unique<Sink>();
    // This must come before the first library call that can fail. The row and the sink are built
    // earlier, so a jump skips no destructors.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &sink->buffer, &sink->size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
            // The top byte, alpha, is dropped: 0x80FF4020 is stored as FF, 40, 20.
            row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(p >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last data and sets the final buffer and size, so the copy has to
    // follow it.
    jpeg_finish_compress(&info);
    out.assign(reinterpret_cast<const char*>(sink->buffer), sink->size);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool WriteJpeg(const std::string& path, const std::uint32_t* argb, int width, int height, int quality)
{
    if (argb == nullptr || width <= 0 || height <= 0)
        return false;
    std::string bytes;
    return Compress(bytes, argb, width, height, quality) && kovra::replace_file(path, bytes);
}

}  // namespace Tulo
