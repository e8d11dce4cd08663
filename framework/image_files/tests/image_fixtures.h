#pragma once
// Small image files made in memory for the reader tests: PNG, JPEG and JPEG 2000 through their
// libraries' encoders, GIF and TGA byte by byte.

#include <cstdio>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace ImageLib::testing {

// A PNG of the given colour type and depth; rows hold the packed samples as libpng expects
// them (16-bit samples big-endian). palette: RGB triples; trns: the tRNS chunk as given.
struct PngPlan {
    int width = 1;
    int height = 1;
    int colorType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> trns;
    std::vector<std::vector<std::uint8_t>> rows;
};

struct GifPlan {
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> globalTable;  // RGB triples; size a power of two from 2 to 256, or empty
    std::vector<std::uint8_t> localTable;
    int transparent = -1;                   // a graphic control extension before the image when >= 0
    bool interlaced = false;
    int minCodeSize = 2;
    std::string data;                       // from GifImageData
    std::string extraFrame;                 // appended after the first image (a second frame)
};


namespace detail {

inline void PngAppend(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

inline void PngFlush(png_structp) {}

inline void Put16(std::string& out, int v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace detail

// The PNG file of the plan.
inline std::string MakePng(const PngPlan& plan)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("libpng refused the fixture");
    png_set_write_fn(png, &out, detail::PngAppend, detail::PngFlush);
    png_set_IHDR(png, info, plan.width, plan.height, plan.bitDepth, plan.colorType,
                 plan.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < plan.palette.size(); i += 3)
        palette.push_back({plan.palette[i], plan.palette[i + 1], plan.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!plan.trns.empty()) {
        if (plan.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, plan.trns.data(), static_cast<int>(plan.trns.size()), nullptr);
        } else {
            png_color_16 color{};
            color.gray = static_cast<png_uint_16>(plan.trns[0]);
            color.red = color.gray;
            color.green = static_cast<png_uint_16>(plan.trns.size() > 1 ? plan.trns[1] : 0);
            color.blue = static_cast<png_uint_16>(plan.trns.size() > 2 ? plan.trns[2] : 0);
            png_set_tRNS(png, info, nullptr, 0, &color);
        }
    }
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (const auto& row : plan.rows)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG at quality 95 of samples with 1 (grey), 3 (RGB) or 4 (CMYK) components per pixel.
// adobeInverted: CMYK stored inverted with Adobe's marker, as most CMYK files are.
inline std::string MakeJpeg(int width, int height, int components, const std::vector<std::uint8_t>& samples,
                            bool adobeInverted = true)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (components == 4) {
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = adobeInverted;
    }
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        std::memcpy(row.data(), samples.data() + info.next_scanline * row.size(), row.size());
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

namespace detail {

// Encoders seek back to patch lengths, so the output keeps a write position.
struct J2kOutput {
    std::string bytes;
    std::size_t position = 0;
};

inline OPJ_SIZE_T J2kWrite(void* buffer, OPJ_SIZE_T count, void* data)
{
    auto* out = static_cast<J2kOutput*>(data);
    if (out->bytes.size() < out->position + count)
        out->bytes.resize(out->position + count);
    std::memcpy(out->bytes.data() + out->position, buffer, count);
    out->position += count;
    return count;
}

inline OPJ_OFF_T J2kSkip(OPJ_OFF_T count, void* data)
{
    static_cast<J2kOutput*>(data)->position += static_cast<std::size_t>(count);
    return count;
}

inline OPJ_BOOL J2kSeek(OPJ_OFF_T offset, void* data)
{
    static_cast<J2kOutput*>(data)->position = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
}

}  // namespace detail

// A lossless JPEG 2000 (code stream, or JP2 file) of grey or RGB 8-bit samples.
inline std::string MakeJpeg2000(int width, int height, int components, const std::vector<std::uint8_t>& samples, bool jp2)
{
    std::vector<opj_image_cmptparm_t> parms(components);
    for (auto& p : parms) {
        p = {};
        p.dx = p.dy = 1;
        p.w = width;
        p.h = height;
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(components, parms.data(), components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    image->x1 = width;
    image->y1 = height;
    for (int c = 0; c < components; ++c)
        for (int i = 0; i < width * height; ++i)
            image->comps[c].data[i] = samples[static_cast<std::size_t>(i) * components + c];
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // lossless
    parameters.cp_disto_alloc = 1;
    parameters.numresolution = 1;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &parameters, image);
    detail::J2kOutput out;
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, detail::J2kWrite);
    opj_stream_set_skip_function(stream, detail::J2kSkip);
    opj_stream_set_seek_function(stream, detail::J2kSeek);
    const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok)
        throw std::runtime_error("OpenJPEG refused the fixture");
    out.bytes.resize(std::max(out.bytes.size(), out.position));
    return out.bytes;
}

// LZW codes for a GIF image of the given indices, written without compression (every index a
// code). clearEvery: a clear code after so many codes (0: never, so the table fills up).
inline std::string GifImageData(int minCodeSize, const std::vector<std::uint8_t>& indices, int clearEvery)
{
    const int clear = 1 << minCodeSize;
    std::string bytes;
    std::uint32_t bits = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    int nextFree = clear + 2;
    bool first = true;
    auto emit = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            bytes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    // The encoder mirrors the decoder's table, so it widens its codes at the same moments.
    auto emitData = [&](int code) {
        emit(code);
        if (first) {
            first = false;
            return;
        }
        if (nextFree < 4096 && ++nextFree == (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };
    auto emitClear = [&] {
        emit(clear);
        codeSize = minCodeSize + 1;
        nextFree = clear + 2;
        first = true;
    };
    emitClear();
    int sinceClear = 0;
    for (std::uint8_t index : indices) {
        if (clearEvery > 0 && sinceClear == clearEvery) {
            emitClear();
            sinceClear = 0;
        }
        emitData(index);
        ++sinceClear;
    }
    emit(clear + 1);
    if (bitCount > 0)
        bytes += static_cast<char>(bits & 0xFF);
    std::string blocks;
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
        blocks += static_cast<char>(n);
        blocks += bytes.substr(at, n);
    }
    blocks += '\0';
    return blocks;
}

namespace detail {

inline int TableBits(std::size_t entries)
{
    int bits = 0;
    while ((2u << bits) < entries)
        ++bits;
    return bits;
}

}  // namespace detail

// A GIF89a with a comment extension, an optional graphic control extension and one image.
inline std::string MakeGif(const GifPlan& plan)
{
    std::string out = "GIF89a";
    detail::Put16(out, plan.width);
    detail::Put16(out, plan.height);
    const std::size_t globalEntries = plan.globalTable.size() / 3;
    out += static_cast<char>(globalEntries ? 0x80 | detail::TableBits(globalEntries) : 0);
    out += '\0';
    out += '\0';
    out.append(plan.globalTable.begin(), plan.globalTable.end());
    out += "!\xFE\x03" "abc";  // a comment, skipped
    out += '\0';
    if (plan.transparent >= 0) {
        out += "!\xF9\x04";
        out += '\x01';
        detail::Put16(out, 0);
        out += static_cast<char>(plan.transparent);
        out += '\0';
    }
    out += ',';
    detail::Put16(out, 0);
    detail::Put16(out, 0);
    detail::Put16(out, plan.width);
    detail::Put16(out, plan.height);
    const std::size_t localEntries = plan.localTable.size() / 3;
    out += static_cast<char>((localEntries ? 0x80 | detail::TableBits(localEntries) : 0) | (plan.interlaced ? 0x40 : 0));
    out.append(plan.localTable.begin(), plan.localTable.end());
    out += static_cast<char>(plan.minCodeSize);
    out += plan.data;
    out += plan.extraFrame;
    out += ';';
    return out;
}

// The 18-byte TGA header; the body follows it.
inline std::string TgaHeader(int imageType, int width, int height, int depth, int descriptor, int idLength = 0,
                             int colorMapType = 0, int colorMapLength = 0, int colorMapEntryBits = 0)
{
    std::string out;
    out += static_cast<char>(idLength);
    out += static_cast<char>(colorMapType);
    out += static_cast<char>(imageType);
    detail::Put16(out, 0);
    detail::Put16(out, colorMapLength);
    out += static_cast<char>(colorMapEntryBits);
    detail::Put16(out, 0);
    detail::Put16(out, 0);
    detail::Put16(out, width);
    detail::Put16(out, height);
    out += static_cast<char>(depth);
    out += static_cast<char>(descriptor);
    return out;
}

}  // namespace ImageLib::testing
