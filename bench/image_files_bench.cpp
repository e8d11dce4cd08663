// Decoding a 1024 x 768 PNG and JPEG through the image loader beside the same decode done
// directly with libpng's simplified API and with libjpeg-turbo (the loader's overhead), and
// drawing a string with the image font and the system font beside FreeType rendering the same
// glyphs alone.

#include "framework/fonts/image_font.h"
#include "framework/fonts/memory_font_host.h"
#include "framework/fonts/sys_font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#ifndef KOVRA_BUILD_DATA_DIR
// Used when the build names no folder; being relative, it depends on the directory the benchmark
// is started in.
#define KOVRA_BUILD_DATA_DIR "data"
#endif

namespace {

// One generated picture is encoded per format and kept, so the loader and its library peer decode
// identical bytes. The decoding benchmarks count pixels and the text ones characters, so rates
// compare only within a group. The loader hands back a new image on every pass, while the peers
// decode into one buffer made beforehand.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A picture with gradients and detail, so that both codecs have real work.
ImageLib::Image ScreenPicture()
{
    ImageLib::Image image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(x / 4), g = static_cast<std::uint32_t>(y / 3);
            // The product adds fine detail that the smooth red and green lack. At x = 100, y = 30
            // it is 3000 / 7 = 428, plus 100 ^ 30 = 122, giving 550, of which the low byte 38 is
            // kept.
            const std::uint32_t b = static_cast<std::uint32_t>((x * y / 7 + (x ^ y)) & 0xFF);
            image.Row(y)[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    return image;
}

const std::string& PngBytes()
{
    // Encoded at the first call and kept until the program ends, so later callers share the same
    // bytes without paying for the encoding.
    static const std::string bytes = ImageLib::EncodePng(ScreenPicture());
    return bytes;
}

const std::string& JpegBytes()
{
    static const std::string bytes = ImageLib::EncodeJpeg(ScreenPicture(), 80);
    return bytes;
}

const std::uint8_t* Data(const std::string& s)
{
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

using Decoder = std::unique_ptr<ImageLib::Image> (*)(const std::uint8_t*, std::size_t, std::string*);

// The loader's decode of the file in memory.
void Loader(benchmark::State& state, Decoder decode, const std::string& file)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(Data(file), file.size(), nullptr));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void PngLoader(benchmark::State& state)
{
    Loader(state, ImageLib::DecodePng, PngBytes());
}
BENCHMARK(PngLoader)->Unit(benchmark::kMillisecond);

void PngLibpngSimplified(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, PngBytes().data(), PngBytes().size());
        // Set after the read has begun, since that step fills in the file's own format; libpng
        // then converts to this one. The row stride of 0 below means packed rows of 1024 * 4 =
        // 4096 bytes.
        image.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(PngLibpngSimplified)->Unit(benchmark::kMillisecond);

void JpegLoader(benchmark::State& state)
{
    Loader(state, ImageLib::DecodeJpeg, JpegBytes());
}
BENCHMARK(JpegLoader)->Unit(benchmark::kMillisecond);

void JpegLibjpegTurbo(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The error manager must be in place before the decompressor is created, which may itself
        // report errors.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, Data(JpegBytes()), JpegBytes().size());
        jpeg_read_header(&info, TRUE);
        // Reading the header sets a default colour space, so this choice must follow it and
        // precede the start of decompression.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            // The library advances output_scanline itself, so the row's address follows from it:
            // scanline 2 starts at byte 2 * 1024 * 4 = 8192.
            JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * kWidth * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(JpegLibjpegTurbo)->Unit(benchmark::kMillisecond);

const std::u16string kLine = u"The quick brown fox jumps over the lazy dog, 0123456789 AV";

void ImageFontString(benchmark::State& state)
{
    // Declared before the font that is given its address, so it is destroyed after it.
    Tulo::MemoryFontHost host;
    Tulo::ImageFont font(&host, std::string(KOVRA_BUILD_DATA_DIR) + "/fonts/main.txt");  // two layers
    Tulo::MemoryImage target(nullptr);
    target.SetSize(640, 48);
    Tulo::Graphics g(&target);
    for (auto _ : state)
        font.DrawText(&g, 4, 30, kLine, Tulo::Color(255, 255, 255, 255), g.GetClipRect());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(ImageFontString)->Unit(benchmark::kMicrosecond);

void SysFontString(benchmark::State& state)
{
    Tulo::SysFont font("DejaVu Sans", 12, false, false, false);
    Tulo::MemoryImage target(nullptr);
    target.SetSize(640, 48);
    Tulo::Graphics g(&target);
    for (auto _ : state)
        font.DrawText(&g, 4, 30, kLine, Tulo::Color(255, 255, 255, 255), g.GetClipRect());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(SysFontString)->Unit(benchmark::kMicrosecond);

// The peer: FreeType rendering every glyph of the string, with nothing drawn anywhere.
void FreeTypeRenderString(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
        // Marks the benchmark as skipped and returns before the timed loop, releasing the library
        // already opened.
        state.SkipWithError("DejaVu Sans is not installed");
        FT_Done_FreeType(library);
        return;
    }
    // A width of 0 means the same as the height, so the em is 16 pixels both ways, which is 12
    // points at 96 dots per inch (12 * 96 / 72).
    FT_Set_Pixel_Sizes(face, 0, 16);
    // Each load renders into the face's one glyph slot over the previous bitmap, so all 58
    // characters, spaces included, are loaded afresh on every pass.
    for (auto _ : state)
        for (char16_t c : kLine)
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0)
                benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(FreeTypeRenderString)->Unit(benchmark::kMicrosecond);

}  // namespace
