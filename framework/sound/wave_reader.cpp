/*
 * Reads a RIFF/WAVE stream chunk by chunk into raw PCM bytes and their format. Chunks before the
 * samples set up state for them: the format, an XOR key and a check that the sound is still up to
 * date. The samples end the walk, so a chunk placed after them has no effect. Failures return
 * false through one helper, which fills in the reason if the caller wants it.
 */
#include "framework/sound/sound_file_readers.h"

#include "framework/image_files/byte_source.h"

#include <cstring>
#include <new>

namespace Tulo {

namespace {

std::uint32_t U32(const std::uint8_t* p)
{
    // Little-endian whatever the host: 44 AC 00 00 gives 44100. The top byte is widened first,
    // since as an int a value of 0x80 or more would be shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool ReadWave(ImageLib::ByteSource& in, DecodedSound& out, const std::function<bool(const WaveDependency&)>& isFresh,
              std::string* error)
{
    std::uint8_t header[12];
    if (!in.ReadExact(header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    // These defaults, mono 16-bit at 22050 Hz and a key that changes nothing, hold if the samples
    // come before the chunks that set them.
    platform::WaveFormat format = platform::WaveFormat::pcm(1, 22050, 16);
    std::uint8_t key = 0;
    for (;;) {
        std::uint8_t chunk[8];
        const std::size_t got = in.Read(chunk, sizeof chunk);
        // Fewer than four bytes cannot name a chunk and count as the end of the file; four to
        // seven are a name without its full length.
        if (got < 4)
            return Fail(error, "no \"data\" chunk");
        if (got < 8)
            return Fail(error, "a chunk length is cut off");
        const std::uint32_t length = U32(chunk + 4);
        const std::uint64_t start = in.Tell();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t f[16];
            if (!in.ReadExact(f, sizeof f))
                return Fail(error, "the \"fmt \" chunk is cut off");
            if (U16(f) != 1)
                return Fail(error, "the samples are not PCM");
            format = platform::WaveFormat::pcm(U16(f + 2), U32(f + 4), U16(f + 14));
        } else if (std::memcmp(chunk, "dep ", 4) == 0) {
            // The whole name is skipped, however long, so the time is never read from inside it.
            std::uint8_t n[2];
            // Checked before the resize, so the name never grows beyond what the stream still
            // holds.
            if (!in.ReadExact(n, 2) || U16(n) > in.Remaining())
                return Fail(error, "the \"dep \" chunk is cut off");
            WaveDependency dependency;
            dependency.name.resize(U16(n));
            std::uint8_t time[8];
            if (!in.ReadExact(dependency.name.data(), dependency.name.size()) || !in.ReadExact(time, sizeof time))
                return Fail(error, "the \"dep \" chunk is cut off");
            dependency.writeTime = U32(time) | (std::uint64_t{U32(time + 4)} << 32);
            // Without a callback the dependency is read but not judged.
            if (isFresh && !isFresh(dependency))
                return Fail(error, "stale: its source has changed");
        } else if (std::memcmp(chunk, "xor ", 4) == 0) {
            const int b = in.ReadByte();
            if (b < 0)
                return Fail(error, "the \"xor \" chunk is cut off");
            key = static_cast<std::uint8_t>(b);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!platform::is_playable(format))
                return Fail(error, "a sample format that cannot be played");
            // Tested before allocating, so a damaged length cannot ask for up to 4 GB.
            if (length > in.Remaining())
                return Fail(error, "the samples are cut off");
            // A partial block at the end is dropped: 10 bytes with 4-byte blocks keep 8, and 3
            // bytes keep none, which is an error.
            const std::uint32_t whole = length - length % format.block_align;
            if (whole == 0)
                return Fail(error, "no samples");
            try {
                out.samples.resize(whole);
            } catch (const std::bad_alloc&) {
                return Fail(error, "out of memory");
            }
            if (!in.ReadExact(out.samples.data(), whole))
                return Fail(error, "the samples are cut off");
            for (std::uint8_t& b : out.samples)
                b ^= key;
            // Set only on success, whereas a failed read above may already have resized the
            // samples.
            out.format = format;
            return true;
        }
        // Counted from the chunk's start, so unread bytes, such as an extended format's tail, are
        // skipped however much the branch consumed.
        if (!in.Seek(start + length))
            return Fail(error, "no \"data\" chunk");
    }
}

}  // namespace Tulo
