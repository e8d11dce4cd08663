/*
 * Unpacks 16-bit and 32-bit surfaces through one template that differs only in the pixel type
 * read. The shifts are worked out once per call from the channel masks, then applied to every
 * pixel.
 */
#include "framework/display/surface_to_argb.h"

#include "framework/display/display_native_format.h"

namespace Tulo {

namespace {

struct Move {
    std::uint32_t mask;
    int shift;  // left when positive
    std::uint32_t operator()(std::uint32_t p) const { return shift >= 0 ? (p & mask) << shift : (p & mask) >> -shift; }
};

template <class P>
void CopyToARGB(const platform::LockedArea& area, const platform::PixelFormat& format, std::uint32_t* dest, int width,
                int height)
{
    // For 5-6-5 red, mask 0xF800 has highest bit 15, so the shift is 8 and full red becomes
    // 0xF80000. The low bits stay zero: it reads as 248, not 255.
    const Move red{format.red_mask, 23 - HighestBit(format.red_mask)};
    const Move green{format.green_mask, 15 - HighestBit(format.green_mask)};
    const Move blue{format.blue_mask, 7 - HighestBit(format.blue_mask)};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const P*>(area.bits + static_cast<std::ptrdiff_t>(y) * area.pitch);
        for (int x = 0; x < width; ++x) {
            // The outer masks drop the low bits of a channel wider than 8 bits, which would
            // otherwise run into the next byte.
            const std::uint32_t p = row[x];
            *dest++ = 0xFF000000u | (red(p) & 0xFF0000u) | (green(p) & 0xFF00u) | (blue(p) & 0xFFu);
        }
    }
}

}  // namespace

void CopySurface32ToARGB(const platform::LockedArea& area, const platform::PixelFormat& format, std::uint32_t* dest,
                         int width, int height)
{
    CopyToARGB<std::uint32_t>(area, format, dest, width, height);
}

void CopySurface16ToARGB(const platform::LockedArea& area, const platform::PixelFormat& format, std::uint32_t* dest,
                         int width, int height)
{
    CopyToARGB<std::uint16_t>(area, format, dest, width, height);
}

}  // namespace Tulo
