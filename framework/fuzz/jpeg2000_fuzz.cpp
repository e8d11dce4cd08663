// Feeds arbitrary bytes to the JPEG 2000 reader; a decoded image is read through to its last pixel.

#include "framework/image_files/image_lib.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto image = ImageLib::DecodeJpeg2000(data, size)) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < image->PixelCount(); ++i)
            sum += image->bits[i];
        volatile std::uint32_t keep = sum;
        (void)keep;
    }
    return 0;
}
