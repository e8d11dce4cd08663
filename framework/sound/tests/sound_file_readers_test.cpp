/*
 * Feeds the wave, AU, Ogg and MP3 readers from memory with sound files that are mostly put
 * together byte by byte, so that a header field can be bent without a file on disk. Good files are
 * checked by their decoded format and samples, damaged ones by the refusal and, except for AU, by
 * a message that is not empty. The wave tests also pass a callback, through which the reader asks
 * whether the source that a file depends on is unchanged.
 */
#include "framework/sound/sound_file_readers.h"

#include "framework/image_files/byte_source.h"
#include "framework/sound/tests/sound_test_rig.h"

#include <gtest/gtest.h>

namespace {

using namespace Tulo;
using namespace Tulo::testing;
using namespace std::string_literals;

bool ReadWaveBytes(const std::string& bytes, DecodedSound& out, std::string* error = nullptr,
                   const std::function<bool(const WaveDependency&)>& isFresh = nullptr)
{
    ImageLib::MemorySource in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return ReadWave(in, out, isFresh, error);
}

// The expected samples are this decoder's own, not those of the standard table: 0x80 gives 1020
// here and 32124 there. The top bit holds the sign, so 0x81 and 0x01 give 30592 and -30592.
TEST(SoundFileReaders, MuLawBytesDecodeToTheProgramsSamples)
{
    const struct { std::uint8_t byte; std::int16_t sample; } cases[] = {
        {0xFF, 0}, {0x7F, 0}, {0xF0, 120}, {0x8F, 16256}, {0x81, 30592}, {0x01, -30592}, {0x80, 1020}, {0x00, -1020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(DecodeMuLaw(c.byte), c.sample);
    }
}

TEST(SoundFileReaders, WaveFilesTheReaderTakes)
{
    std::string dep = "dep ";
    // The chunk's size is 2 bytes of name length, 300 of name and 8 of time, the time being
    // written as two halves with the low one first.
    PutU32(dep, 300 + 10);
    PutU16(dep, 300);
    dep += std::string(300, 'n');  // a name longer than 255 bytes
    PutU32(dep, 1234);
    PutU32(dep, 0);
    // The one byte here is a key applied to the sample data: the case stores 0x0E, and 0x0E xor
    // 0x0F is the 0x01 expected as first sample.
    std::string xorChunk = "xor ";
    PutU32(xorChunk, 1);
    xorChunk += '\x0F';
    // The next chunk follows directly after the 3 bytes; a reader that skipped to an even place
    // would miss its name.
    std::string odd = "LIST";
    PutU32(odd, 3);
    odd += "abc";  // no pad byte
    // With the data first, the later format chunk has no effect and the result is 1 channel, 22050
    // Hz, 16 bits. In the last case a frame is 2 bytes, so 3 bytes of data leave 2.
    const struct {
        const char* what;
        std::string file;
        int channels, rate, bits;
        std::size_t bytes;
        std::uint8_t first;
    } cases[] = {
        {"plain", Riff(FmtChunk(2, 11025, 8) + DataChunk("\x01\x02\x03\x04")), 2, 11025, 8, 4, 1},
        {"an 18-byte fmt", Riff(FmtChunk(1, 8000, 16, 1, 2) + DataChunk("\x10\x00"s)), 1, 8000, 16, 2, 0x10},
        {"data before fmt", Riff(DataChunk("\x10\x00\x20\x00"s) + FmtChunk(2, 8000, 8)), 1, 22050, 16, 4, 0x10},
        {"odd chunk, dep, xor", Riff(odd + FmtChunk(1, 8000, 8) + dep + xorChunk + DataChunk("\x0E")), 1, 8000, 8, 1, 0x01},
        {"half a frame dropped", Riff(FmtChunk(1, 8000, 16) + DataChunk("\x01\x02\x03")), 1, 8000, 16, 2, 0x01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedSound sound;
        WaveDependency dependency;
        std::string error;
        // The callback answers that the source is unchanged, so reading goes on, and keeps what it
        // was given for the checks below.
        ASSERT_TRUE(ReadWaveBytes(c.file, sound, &error, [&](const WaveDependency& d) { dependency = d; return true; })) << error;
        EXPECT_EQ(sound.format.channels, c.channels);
        EXPECT_EQ(sound.format.samples_per_second, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(sound.format.bits_per_sample, c.bits);
        EXPECT_EQ(sound.samples.size(), c.bytes);
        EXPECT_EQ(sound.samples[0], c.first);
        // Only the case with a "dep " chunk calls the callback; in the others the name stays
        // empty.
        if (!dependency.name.empty()) {
            EXPECT_EQ(dependency.name.size(), 300u);  // the whole name, so the time is read after it
            EXPECT_EQ(dependency.writeTime, 1234u);
        }
    }
}

TEST(SoundFileReaders, DamagedWaveFilesAreRefused)
{
    const std::string fmt = FmtChunk(1, 8000, 16);
    std::string longData = "data";
    PutU32(longData, 1000000);
    longData += "\x01\x02";
    std::string shortDep = "dep ";
    PutU32(shortDep, 4);
    PutU16(shortDep, 60000);  // claims a name longer than the file
    // 65535 * 65535 is 4294836225; wrapped to 32 signed bits it would be -131071, which a check
    // for "too wide" alone would let pass.
    std::string hugeFrame = "fmt ";  // 65535 channels of 65535 bits: the product overflows an int
    PutU32(hugeFrame, 16);
    // Format 1 is PCM, so this file is refused for its frame size and not for its encoding.
    for (const std::uint16_t v : {1, 0xFFFF})
        PutU16(hugeFrame, v);
    PutU32(hugeFrame, 8000);
    PutU32(hugeFrame, 0);
    for (const std::uint16_t v : {0, 0xFFFF})
        PutU16(hugeFrame, v);
    const struct { const char* what; std::string file; } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + Riff(fmt).substr(4)},
        {"not WAVE", Riff(fmt).replace(8, 4, "AVI ")},
        {"no data", Riff(fmt)},
        {"not PCM", Riff(FmtChunk(1, 8000, 16, 3) + DataChunk("\x01\x02"))},
        {"24 bits", Riff(FmtChunk(1, 8000, 24) + DataChunk("\x01\x02\x03"))},
        {"a frame wider than 16 bits", Riff(hugeFrame + DataChunk("\x01\x02"))},
        {"data longer than the file", Riff(fmt + longData)},
        {"cut fmt", Riff("fmt " + std::string("\x10\x00\x00\x00\x01\x00", 6))},
        {"dep name beyond the file", Riff(fmt + shortDep)},
        {"cut length", Riff(fmt + "data\x02")},
        {"no samples", Riff(fmt + DataChunk(""))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedSound sound;
        std::string error;
        EXPECT_FALSE(ReadWaveBytes(c.file, sound, &error));
        EXPECT_FALSE(error.empty());
    }
    DecodedSound sound;
    std::string error;
    std::string dep = "dep ";
    PutU32(dep, 12);
    PutU16(dep, 2);
    dep += "ab";
    PutU32(dep, 7);
    PutU32(dep, 0);
    // The file is otherwise well formed, with 2 + 2 + 8 = 12 bytes in its "dep " chunk, so the
    // callback's false is the one reason to refuse it.
    EXPECT_FALSE(ReadWaveBytes(Riff(dep + fmt + DataChunk("\x01\x02")), sound, &error, [](const WaveDependency&) { return false; }));
    EXPECT_NE(error.find("stale"), std::string::npos);
}

TEST(SoundFileReaders, AuFiles)
{
    // Builds the 24-byte header, the mark and five fields of 4 bytes, with the rate fixed at 8000
    // Hz. AU numbers have the high byte first: 24 is written 00 00 00 18.
    const auto au = [](std::uint32_t offset, std::uint32_t size, std::uint32_t encoding, std::uint32_t channels,
                       const std::string& data) {
        std::string f = ".snd";
        for (const std::uint32_t v : {offset, size, encoding, 8000u, channels})
            f += std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
        return f + data;
    };
    // Mu-law turns each byte into a 16-bit sample, so 2 bytes become 4, while linear 8-bit data
    // keeps its size. Offset 28 steps over the 4 bytes "info"; offset 99 lies beyond a file of 26
    // bytes.
    const struct { const char* what; std::string file; bool ok; std::size_t bytes; int bits; } cases[] = {
        {"mu-law", au(24, 2, 1, 1, "\x81\x00"s), true, 4, 16},
        {"linear 8-bit", au(24, 2, 2, 1, "\x81\x00"s), true, 2, 8},
        {"size beyond the file: what is there", au(24, 0xFFFFFFFF, 1, 1, "\x81\x00"s), true, 4, 16},
        {"offset past the header fields", au(28, 2, 1, 1, "info\x81\x00"s), true, 4, 16},
        {"16-bit linear", au(24, 2, 3, 1, "\x81\x00"s), false, 0, 0},
        {"offset beyond the file", au(99, 2, 1, 1, "\x81\x00"s), false, 0, 0},
        {"no channels", au(24, 2, 1, 0, "\x81\x00"s), false, 0, 0},
        {"not AU", "RIFF" + au(24, 2, 1, 1, "\x81\x00"s).substr(4), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageLib::MemorySource in(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size());
        DecodedSound sound;
        ASSERT_EQ(ReadAu(in, sound, nullptr), c.ok);
        if (c.ok) {
            EXPECT_EQ(sound.samples.size(), c.bytes);
            EXPECT_EQ(sound.format.bits_per_sample, c.bits);
        }
    }
}

TEST(SoundFileReaders, GarbageIsNeitherOggNorMp3)
{
    // The byte 0x5A can form neither the "OggS" mark of a page nor the run of set bits that starts
    // an MP3 frame.
    const std::string junk(4096, '\x5A');
    for (auto* reader : {&ReadOgg, &ReadMp3}) {
        // A new source for each reader, so the second does not begin where the first stopped.
        ImageLib::MemorySource in(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size());
        DecodedSound sound;
        std::string error;
        EXPECT_FALSE(reader(in, sound, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
