// JPEG 2000 through OpenJPEG, linked in at build time: a raw code stream or a JP2 file (told
// apart by their first bytes), full resolution, grey or colour, alpha always opaque.

#include "framework/image_files/reader_support.h"

#include <openjpeg.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ImageLib {

namespace {

std::atomic<bool> g_codecLoaded{true};

// A code block of zeros costs a handful of bits for thousands of pixels.
constexpr std::uint64_t kJpeg2000PixelsPerByte = 8192;
constexpr std::uint8_t kJp2Signature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
// Every tile has a tile-part header at least: SOT (12 bytes) and SOD (2).
constexpr std::uint64_t kSmallestTileBytes = 14;
// The SIZ segment up to its component list: marker, length, capabilities, eight sizes, count.
constexpr std::size_t kSizFixedBytes = 42;

std::uint32_t BigU16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
std::uint32_t BigU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Where the code stream of a JP2 file starts (its "jp2c" box), and how many bytes it has;
// false when the boxes do not lead to one.
bool FindJp2CodeStream(ByteSource& source, std::uint64_t& start, std::uint64_t& length)
{
    std::uint64_t at = 0;
    while (at + 8 <= source.Size()) {
        std::uint8_t box[16];
        if (!source.Seek(at) || !source.ReadExact(box, 8))
            return false;
        std::uint64_t size = BigU32(box);
        std::uint64_t header = 8;
        if (size == 1) {
            if (!source.ReadExact(box + 8, 8))
                return false;
            size = std::uint64_t{BigU32(box + 8)} << 32 | BigU32(box + 12);
            header = 16;
        } else if (size == 0) {
            size = source.Size() - at;  // the last box runs to the end
        }
        if (size < header || size > source.Size() - at)
            return false;
        if (std::memcmp(box + 4, "jp2c", 4) == 0) {
            start = at + header;
            length = size - header;
            return true;
        }
        at += size;
    }
    return false;
}

// Weighs what the code stream's SIZ segment claims (image size, tiles, components) against the
// bytes there are, before the library reads the header: it allocates its tile records from
// these numbers, so a few bytes could claim seconds of work and hundreds of megabytes.
bool CheckCodeStreamClaims(ByteSource& source, bool jp2, std::string& reason)
{
    std::uint64_t start = 0;
    std::uint64_t length = source.Size();
    if (jp2 && !FindJp2CodeStream(source, start, length)) {
        reason = "JPEG 2000: no code stream in the file";
        return false;
    }
    std::uint8_t siz[kSizFixedBytes];
    if (length < sizeof siz || !source.Seek(start) || !source.ReadExact(siz, sizeof siz)) {
        reason = "JPEG 2000: the code stream is cut short";
        return false;
    }
    if (BigU16(siz) != 0xFF4F || BigU16(siz + 2) != 0xFF51) {
        reason = "JPEG 2000: the code stream does not begin with its size segment";
        return false;
    }
    const std::uint64_t xsiz = BigU32(siz + 8), ysiz = BigU32(siz + 12);
    const std::uint64_t xosiz = BigU32(siz + 16), yosiz = BigU32(siz + 20);
    const std::uint64_t xtsiz = BigU32(siz + 24), ytsiz = BigU32(siz + 28);
    const std::uint64_t xtosiz = BigU32(siz + 32), ytosiz = BigU32(siz + 36);
    const std::uint64_t components = BigU16(siz + 40);
    if (xosiz >= xsiz || yosiz >= ysiz || xtsiz == 0 || ytsiz == 0 || xtosiz > xosiz || ytosiz > yosiz ||
        xtosiz + xtsiz <= xosiz || ytosiz + ytsiz <= yosiz || components == 0) {
        reason = "JPEG 2000: the size segment is inconsistent";
        return false;
    }
    if (!CheckClaimedSize(static_cast<std::int64_t>(xsiz - xosiz), static_cast<std::int64_t>(ysiz - yosiz), length,
                          kJpeg2000PixelsPerByte, reason))
        return false;
    // Every tile needs its own header, and every component of a tile at least one byte.
    const std::uint64_t tiles = CeilDiv(xsiz - xtosiz, xtsiz) * CeilDiv(ysiz - ytosiz, ytsiz);
    if (tiles > length / kSmallestTileBytes || tiles * components > length) {
        reason = "JPEG 2000: " + std::to_string(tiles) + " tiles of " + std::to_string(components) +
                 " components claimed by a code stream of " + std::to_string(length) + " bytes";
        return false;
    }
    return source.Seek(0);
}

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* data)
{
    const std::size_t n = static_cast<ByteSource*>(data)->Read(buffer, count);
    return n == 0 ? static_cast<OPJ_SIZE_T>(-1) : n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* data)
{
    auto* source = static_cast<ByteSource*>(data);
    const std::uint64_t target = count < 0 ? 0 : source->Tell() + static_cast<std::uint64_t>(count);
    if (target > source->Size() || !source->Seek(target))
        return -1;
    return count;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* data)
{
    return offset >= 0 && static_cast<ByteSource*>(data)->Seek(static_cast<std::uint64_t>(offset));
}

void OnError(const char* message, void* data)
{
    auto* reason = static_cast<std::string*>(data);
    if (reason->empty()) {
        *reason = std::string("JPEG 2000: ") + message;
        while (!reason->empty() && (reason->back() == '\n' || reason->back() == ' '))
            reason->pop_back();
    }
}

void OnQuiet(const char*, void*) {}

// One component's value at an image pixel, scaled to 8 bits.
std::uint32_t Sample(const opj_image_comp_t& c, int x, int y)
{
    const int cx = static_cast<int>(x / c.dx);
    const int cy = static_cast<int>(y / c.dy);
    if (cx >= static_cast<int>(c.w) || cy >= static_cast<int>(c.h))
        return 0;
    std::int64_t v = c.data[static_cast<std::size_t>(cy) * c.w + cx];
    if (c.sgnd)
        v += std::int64_t{1} << (c.prec - 1);
    if (c.prec > 8)
        v >>= (c.prec - 8);
    else if (c.prec < 8)
        v = v * 255 / ((std::int64_t{1} << c.prec) - 1);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 255));
}

struct Codec {
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    ~Codec()
    {
        if (image)
            opj_image_destroy(image);
        if (stream)
            opj_stream_destroy(stream);
        if (codec)
            opj_destroy_codec(codec);
    }
};

}  // namespace

void LoadJpeg2000Codec()
{
    g_codecLoaded = true;
}

void FreeJpeg2000Codec()
{
    g_codecLoaded = false;
}

std::unique_ptr<Image> DecodeJpeg2000From(ByteSource& source, std::string& reason)
{
    std::uint8_t signature[12] = {};
    const std::size_t got = source.Read(signature, sizeof signature);
    if (!source.Seek(0)) {
        reason = "JPEG 2000: cannot rewind the file";
        return nullptr;
    }
    const bool jp2 = got == sizeof signature && std::memcmp(signature, kJp2Signature, sizeof signature) == 0;
    if (!jp2 && !(got >= 2 && signature[0] == 0xFF && signature[1] == 0x4F)) {
        reason = "not a JPEG 2000 file";
        return nullptr;
    }
    if (!CheckCodeStreamClaims(source, jp2, reason))
        return nullptr;
    Codec c;
    c.codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_set_error_handler(c.codec, OnError, &reason);
    opj_set_warning_handler(c.codec, OnQuiet, nullptr);
    opj_set_info_handler(c.codec, OnQuiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    c.stream = opj_stream_create(64 * 1024, OPJ_TRUE);
    opj_stream_set_user_data(c.stream, &source, nullptr);
    opj_stream_set_user_data_length(c.stream, source.Size());
    opj_stream_set_read_function(c.stream, StreamRead);
    opj_stream_set_skip_function(c.stream, StreamSkip);
    opj_stream_set_seek_function(c.stream, StreamSeek);
    if (!opj_setup_decoder(c.codec, &parameters) || !opj_read_header(c.stream, c.codec, &c.image) || !c.image) {
        if (reason.empty())
            reason = "JPEG 2000: bad header";
        return nullptr;
    }
    const std::int64_t width = std::int64_t{c.image->x1} - c.image->x0;
    const std::int64_t height = std::int64_t{c.image->y1} - c.image->y0;
    // The decoder allocates its planes from the header, so the claim is weighed first.
    if (!CheckClaimedSize(width, height, source.Size(), kJpeg2000PixelsPerByte, reason))
        return nullptr;
    if (c.image->numcomps < 1) {
        reason = "JPEG 2000: no components";
        return nullptr;
    }
    if (!opj_decode(c.codec, c.stream, c.image) || !opj_end_decompress(c.codec, c.stream)) {
        if (reason.empty())
            reason = "JPEG 2000: the data cannot be decoded";
        return nullptr;
    }
    const bool color = c.image->numcomps >= 3;
    for (OPJ_UINT32 i = 0; i < (color ? 3u : 1u); ++i) {
        const opj_image_comp_t& comp = c.image->comps[i];
        if (comp.data == nullptr || comp.dx == 0 || comp.dy == 0 || comp.prec < 1 || comp.prec > 31) {
            reason = "JPEG 2000: a component has no usable samples";
            return nullptr;
        }
    }
    auto image = std::make_unique<Image>(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < image->height; ++y) {
        std::uint32_t* row = image->Row(y);
        for (int x = 0; x < image->width; ++x) {
            const std::uint32_t r = Sample(c.image->comps[0], x, y);
            const std::uint32_t g = color ? Sample(c.image->comps[1], x, y) : r;
            const std::uint32_t b = color ? Sample(c.image->comps[2], x, y) : r;
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

std::unique_ptr<Image> ReadJpeg2000(const std::string& name, std::string* error)
{
    if (!g_codecLoaded) {
        if (error)
            *error = "the JPEG 2000 codec is off";
        return nullptr;
    }
    return ReadNamed(DecodeJpeg2000From, name, error);
}

}  // namespace ImageLib
