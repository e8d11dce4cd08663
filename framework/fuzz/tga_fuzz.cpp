// Feeds arbitrary bytes to the TGA reader.

#include "framework/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzImageDecoder(ImageLib::DecodeTga, data, size);
}
