// Feeds arbitrary bytes to the sound readers of our own: the WAV reader (cached wave files
// too, with a "dep " check that always passes and one that always fails) and the AU reader.

#include "framework/image_files/byte_source.h"
#include "framework/sound/sound_file_readers.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const bool fresh : {true, false}) {
        ImageLib::MemorySource in(data, size);
        Tulo::DecodedSound sound;
        (void)Tulo::ReadWave(in, sound, [fresh](const Tulo::WaveDependency&) { return fresh; }, nullptr);
    }
    ImageLib::MemorySource in(data, size);
    Tulo::DecodedSound sound;
    (void)Tulo::ReadAu(in, sound, nullptr);
    return 0;
}
