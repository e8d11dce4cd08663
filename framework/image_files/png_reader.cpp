// PNG through libpng: every colour type and bit depth comes out as 8-bit B, G, R, A (palette,
// low-bit grey and transparency chunks expanded, 16-bit channels cut to 8, interlaced images
// assembled from their passes).

#include "framework/image_files/reader_support.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace ImageLib {

namespace {

// Deflate gives at most 1032 bytes for one.
constexpr std::uint64_t kMaxInflateRatio = 1032;

struct PngRead {
    ByteSource* source = nullptr;
    std::string* reason = nullptr;
};

void ReadData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PngRead*>(png_get_io_ptr(png));
    if (state->source->Read(data, length) != length)
        png_error(png, "Read Error");
}

void OnError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngRead*>(png_get_error_ptr(png));
    *state->reason = std::string("PNG: ") + message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything that must survive a longjmp lives in `out` and `state`; this frame holds only
// plain values.
bool DecodeInto(ByteSource& source, PngRead& state, std::unique_ptr<Image>& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (png == nullptr) {
        *state.reason = "PNG: cannot start the decoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *state.reason = "PNG: cannot start the decoder";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out.reset();
        return false;
    }
    png_set_read_fn(png, &state, ReadData);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const png_size_t storedRowBytes = png_get_rowbytes(png, info);
    // Each stored row is its bytes plus a filter byte, all of it deflated.
    const std::uint64_t pixelsPerByte =
        std::max<std::uint64_t>(1, kMaxInflateRatio * width / (std::uint64_t{storedRowBytes} + 1));
    if (!CheckClaimedSize(width, height, source.Remaining(), pixelsPerByte, *state.reason)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
        png_error(png, "unexpected row layout");

    out = std::make_unique<Image>(static_cast<int>(width), static_cast<int>(height));
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(out->Row(static_cast<int>(y))), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::unique_ptr<Image> DecodePngFrom(ByteSource& source, std::string& reason)
{
    PngRead state{&source, &reason};
    std::unique_ptr<Image> image;
    if (!DecodeInto(source, state, image))
        return nullptr;
    return image;
}

}  // namespace ImageLib
