#pragma once
// What the compressed-sound fuzzers do with their bytes: decode them whole, then open them
// again as a stream and read it in small pieces, seeking now and then.

#include "framework/image_files/byte_source.h"
#include "framework/sound/sample_decoder.h"
#include "framework/sound/sound_file_readers.h"

#include <cstdint>
#include <memory>
#include <string>

using WholeSoundReader = bool (*)(ImageLib::ByteSource&, Tulo::DecodedSound&, std::string*);
using SoundStreamOpener = std::unique_ptr<Tulo::SampleDecoder> (*)(ImageLib::ByteSource&, std::string*);

inline int FuzzSoundDecoder(WholeSoundReader readWhole, SoundStreamOpener open, const std::uint8_t* data,
                            std::size_t size)
{
    {
        ImageLib::MemorySource in(data, size);
        Tulo::DecodedSound sound;
        std::string error;
        (void)readWhole(in, sound, &error);
    }
    ImageLib::MemorySource in(data, size);
    std::string error;
    const auto decoder = open(in, &error);
    if (!decoder)
        return 0;
    const std::uint8_t choice = size > 0 ? data[0] : 0;
    (void)decoder->TotalFrames();
    std::int16_t frames[2 * 300];
    for (int round = 0; round < 64; ++round) {
        if (decoder->Read(frames, 1 + (choice + round * 37) % 300) == 0)
            break;
        if (round % 16 == 5)
            (void)decoder->Seek(static_cast<std::uint64_t>(choice) * 97 * round);
    }
    return 0;
}
