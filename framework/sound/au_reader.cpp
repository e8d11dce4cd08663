/*
 * Turns an AU sound file into PCM samples and a wave format the sound system can play. ReadAu
 * takes six big-endian header fields through BigU32, jumps to the data, reads what the file really
 * holds and either keeps 8-bit linear bytes or widens mu-law bytes to 16 bits with DecodeMuLaw. A
 * failure leaves through Fail, which sets the message and gives false; out may then be partly
 * filled.
 */
#include "framework/sound/sound_file_readers.h"

#include "framework/image_files/byte_source.h"

#include <cstring>
#include <new>

namespace Tulo {

namespace {

std::uint32_t BigU32(const std::uint8_t* p)
{
    // The top byte is widened first: as a plain int, a byte of 0x80 or more shifted by 24 would
    // reach the sign bit.
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

std::int16_t DecodeMuLaw(std::uint8_t byte)
{
    // The top bit carries the sign, and setting it in u lets both halves share one table. Steps
    // double from 2 to 256 every 16 codes: 0xC5 gives (0xCF - 0xC5) * 16 + 0xE0 = 384, times 4 =
    // 1536, and 0x45 gives -1536.
    const int sign = byte >= 0x80 ? 1 : -1;
    const int u = byte | 0x80;
    int m;
    if (u > 0xEF)
        m = (0xFF - u) * 2;
    else if (u > 0xDF)
        m = (0xEF - u) * 4 + 0x20;
    else if (u > 0xCF)
        m = (0xDF - u) * 8 + 0x60;
    else if (u > 0xBF)
        m = (0xCF - u) * 16 + 0xE0;
    else if (u > 0xAF)
        m = (0xBF - u) * 32 + 0x1E0;
    else if (u > 0x9F)
        m = (0xAF - u) * 64 + 0x3E0;
    else if (u > 0x8F)
        m = (0x9F - u) * 128 + 0x7E0;
    else if (u > 0x80)
        m = (0x8F - u) * 256 + 0xFE0;
    else
        m = 0xFF;
    return static_cast<std::int16_t>(sign * m * 4);
}

bool ReadAu(ImageLib::ByteSource& in, DecodedSound& out, std::string* error)
{
    std::uint8_t h[24];
    if (!in.ReadExact(h, sizeof h) || std::memcmp(h, ".snd", 4) != 0)
        return Fail(error, "not an AU file");
    const std::uint32_t offset = BigU32(h + 4);
    std::uint32_t size = BigU32(h + 8);
    const std::uint32_t encoding = BigU32(h + 12);
    const std::uint32_t rate = BigU32(h + 16);
    const std::uint32_t channels = BigU32(h + 20);
    if (encoding != 1 && encoding != 2)
        return Fail(error, "an encoding other than 8-bit mu-law or linear");
    if (!in.Seek(offset))
        return Fail(error, "the data offset lies beyond the file");
    // The size field may mark "unknown" (all ones) or exceed the file: what is there counts.
    if (size > in.Remaining())
        size = static_cast<std::uint32_t>(in.Remaining());
    const int bits = encoding == 1 ? 16 : 8;
    out.format = platform::WaveFormat::pcm(static_cast<int>(channels > 0xFFFF ? 0 : channels), rate, bits);
    if (!platform::is_playable(out.format))
        return Fail(error, "a sample format that cannot be played");
    std::vector<std::uint8_t> data;
    try {
        data.resize(size);
        // One mu-law byte becomes two: 1000 bytes need 1000 * 16 / 8 = 2000.
        out.samples.resize(std::size_t{size} * bits / 8);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    if (!in.ReadExact(data.data(), size))
        return Fail(error, "the samples are cut off");
    if (encoding == 2) {
        out.samples = std::move(data);  // as stored: no sign conversion
    } else {
        for (std::size_t i = 0; i < data.size(); ++i) {
            // Unsigned, so the shift yields the plain high byte: -1536 is 0xFA00, stored as 00 FA.
            const auto s = static_cast<std::uint16_t>(DecodeMuLaw(data[i]));
            out.samples[2 * i] = static_cast<std::uint8_t>(s & 0xFF);
            out.samples[2 * i + 1] = static_cast<std::uint8_t>(s >> 8);
        }
    }
    // Drops an incomplete last frame: with 4-byte frames, 10 bytes become 8. A tiny file can end
    // up empty here.
    out.samples.resize(out.samples.size() - out.samples.size() % out.format.block_align);
    if (out.samples.empty())
        return Fail(error, "no samples");
    return true;
}

}  // namespace Tulo
