#pragma once
// What each image-reader fuzzer does with its bytes: decode them, and read a decoded image
// through to its last pixel.

#include "framework/image_files/image_lib.h"

#include <cstdint>
#include <string>

using ImageDecoder = std::unique_ptr<ImageLib::Image> (*)(const std::uint8_t*, std::size_t, std::string*);

inline int FuzzImageDecoder(ImageDecoder decode, const std::uint8_t* data, std::size_t size)
{
    if (const auto image = decode(data, size, nullptr)) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < image->PixelCount(); ++i)
            sum += image->bits[i];
        volatile std::uint32_t keep = sum;
        (void)keep;
    }
    return 0;
}
