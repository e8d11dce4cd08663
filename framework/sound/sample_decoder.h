#pragma once
// A compressed sound opened for decoding bit by bit, as the music streams and the sound
// loaders use it: 16-bit interleaved frames, read in order, with seeking by frame. The byte
// source stays the caller's and must outlive the decoder.

#include "framework/framework_fwd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Tulo {

struct DecodedSound;

class SampleDecoder {
public:
    virtual ~SampleDecoder() = default;
    [[nodiscard]] virtual int Channels() const = 0;
    [[nodiscard]] virtual std::uint32_t Rate() const = 0;
    // Frames in the whole stream as its headers tell; -1 when unknown.
    [[nodiscard]] virtual std::int64_t TotalFrames() = 0;
    // Up to frames frames into out; fewer only at the end (or on damage), 0 once ended.
    virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
    // Continues from the frame; false when it cannot go there.
    virtual bool Seek(std::uint64_t frame) = 0;
};

// Ogg Vorbis (integer decoder). Null, with the reason in error, when the stream does not open
// or has more than two channels.
[[nodiscard]] std::unique_ptr<SampleDecoder> OpenOggDecoder(ImageLib::ByteSource& in, std::string* error);
// MPEG audio through libmpg123. Null, with the reason, when no audio frame is found.
[[nodiscard]] std::unique_ptr<SampleDecoder> OpenMp3Decoder(ImageLib::ByteSource& in, std::string* error);
// Samples already decoded (16-bit, or 8-bit widened); the decoder keeps its own copy.
[[nodiscard]] std::unique_ptr<SampleDecoder> OpenPcmDecoder(const DecodedSound& sound);

// Decodes the whole stream; false when it ends before the frames its headers announced.
bool DecodeAll(SampleDecoder& decoder, DecodedSound& out, std::string* error);

}  // namespace Tulo
