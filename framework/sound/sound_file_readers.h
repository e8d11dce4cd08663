#pragma once
// The readers of sound files: each turns a file into PCM samples in a format a sound buffer
// takes (1 or 2 channels, 8 or 16 bits). They read through a byte source, so sounds may lie in
// pack files, and never allocate what a header merely claims: lengths are weighed against the
// bytes that are there. A reader that fails says why in error.

#include "platform/wave_format.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tulo {

struct DecodedSound {
    platform::WaveFormat format;
    std::vector<std::uint8_t> samples;  // whole frames
};

// What a cached wave file's "dep " chunk records: the file it was decoded from and that
// file's last-write time (FILETIME) then.
struct WaveDependency {
    std::string name;
    std::uint64_t writeTime = 0;
};

// A RIFF/WAVE file of PCM samples, with the program's own "dep " and "xor " chunks where a
// cached wave file has them. isFresh is asked about a "dep " chunk; false ends the read
// (the cache is stale, error says so). Without "fmt " the samples are 16-bit mono 22050 Hz.
bool ReadWave(ImageLib::ByteSource& in, DecodedSound& out, const std::function<bool(const WaveDependency&)>& isFresh,
              std::string* error);
// An AU file: 8-bit mu-law (decoded to 16 bits) or 8-bit linear samples.
bool ReadAu(ImageLib::ByteSource& in, DecodedSound& out, std::string* error);
// Ogg Vorbis through the integer decoder, as 16-bit samples.
bool ReadOgg(ImageLib::ByteSource& in, DecodedSound& out, std::string* error);
// MPEG audio (MP3) through libmpg123, as 16-bit samples.
bool ReadMp3(ImageLib::ByteSource& in, DecodedSound& out, std::string* error);

// One 8-bit mu-law byte as the program decodes it: 0x81 gives +30592, 0x80 +1020, 0x00 -1020.
[[nodiscard]] std::int16_t DecodeMuLaw(std::uint8_t byte);

}  // namespace Tulo
