// Feeds arbitrary bytes to the JPEG 2000 reader.

#include "framework/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzImageDecoder(ImageLib::DecodeJpeg2000, data, size);
}
