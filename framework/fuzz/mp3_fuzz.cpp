// Feeds arbitrary bytes to the MP3 decoder: decoded whole as the sound loader does, then
// streamed as the music engine does, in small reads with seeks the input's first byte chooses.

#include "framework/fuzz/sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzSoundDecoder(Tulo::ReadMp3, Tulo::OpenMp3Decoder, data, size);
}
