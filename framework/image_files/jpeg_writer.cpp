// JPEG out through libjpeg-turbo: RGB with optimised Huffman tables at the given quality,
// alpha dropped. The file is written whole to a temporary file and renamed over the target.

#include "framework/image_files/image_lib.h"

#include "base/files/replace_file.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <memory>

namespace ImageLib {

namespace {

struct WriteErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnWriteErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<WriteErrorManager*>(info->err)->jump, 1);
}

void OnWriteMessage(j_common_ptr) {}

struct JpegWrite {
    jpeg_compress_struct info;
    WriteErrorManager errors;
    unsigned char* buffer;
    unsigned long size;
};

// Plain values only in this frame: a libjpeg error jumps back to its start.
bool EncodeInto(JpegWrite& w, const Image& image, int quality)
{
    w.info.err = jpeg_std_error(&w.errors.base);
    w.errors.base.error_exit = OnWriteErrorExit;
    w.errors.base.output_message = OnWriteMessage;
    if (setjmp(w.errors.jump)) {
        jpeg_destroy_compress(&w.info);
        return false;
    }
    jpeg_create_compress(&w.info);
    jpeg_mem_dest(&w.info, &w.buffer, &w.size);
    w.info.image_width = static_cast<JDIMENSION>(image.width);
    w.info.image_height = static_cast<JDIMENSION>(image.height);
    w.info.input_components = 4;
    w.info.in_color_space = JCS_EXT_BGRX;  // the pixel words as they lie, the alpha byte skipped
    jpeg_set_defaults(&w.info);
    w.info.optimize_coding = TRUE;
    jpeg_set_quality(&w.info, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(&w.info, TRUE);
    while (w.info.next_scanline < w.info.image_height) {
        auto row = reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(image.bits.get() + static_cast<std::size_t>(w.info.next_scanline) * image.width));
        jpeg_write_scanlines(&w.info, &row, 1);
    }
    jpeg_finish_compress(&w.info);
    jpeg_destroy_compress(&w.info);
    return true;
}

}  // namespace

std::string EncodeJpeg(const Image& image, int quality)
{
    if (image.width < 1 || image.height < 1 || !image.bits)
        return {};
    auto w = std::make_unique<JpegWrite>();
    const bool ok = EncodeInto(*w, image, quality);
    std::string bytes;
    if (ok)
        bytes.assign(reinterpret_cast<const char*>(w->buffer), w->size);
    std::free(w->buffer);
    return bytes;
}

bool SaveJpeg(const std::string& name, const Image& image, int quality)
{
    const std::string bytes = EncodeJpeg(image, quality);
    return !bytes.empty() && kovra::replace_file(name, bytes);
}

}  // namespace ImageLib
