#pragma once
// The demo programs' check of a picture against its reference PNG: at most one pixel in 200 may
// differ by more than 8 steps in a channel. With KOVRA_UPDATE_REFERENCE_IMAGES set the picture
// is written as the reference instead (on purpose only). Messages start with the program's name.

#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kovra::minigames::testing {

inline int channel_difference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// True when the picture matches the reference within the tolerance (or the reference was written).
inline bool matches_reference(Tulo::MemoryImage& picture, const std::string& reference, const char* program)
{
    ImageLib::Image drawn(picture.GetWidth(), picture.GetHeight());
    std::copy_n(picture.GetBits(), drawn.PixelCount(), drawn.bits.get());
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        const bool written = ImageLib::SavePng(reference, drawn);
        std::printf("%s: %s %s\n", program, written ? "wrote" : "could not write", reference.c_str());
        return written;
    }
    std::string error;
    const auto expected = ImageLib::ReadPng(reference, &error);
    if (!expected || expected->width != drawn.width || expected->height != drawn.height) {
        std::fprintf(stderr, "%s: the reference \"%s\" does not fit: %s\n", program, reference.c_str(),
                     expected ? "another size" : error.c_str());
        return false;
    }
    std::size_t off = 0;
    for (std::size_t i = 0; i < drawn.PixelCount(); ++i)
        off += channel_difference(drawn.bits[i], expected->bits[i]) > 8 ? 1 : 0;
    if (off * 200 > drawn.PixelCount()) {
        std::fprintf(stderr, "%s: %zu pixels differ from \"%s\"\n", program, off, reference.c_str());
        return false;
    }
    return true;
}

}  // namespace kovra::minigames::testing
