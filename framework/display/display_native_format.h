#pragma once
// The display's pixel format as the software drawing loops read it: bits per pixel, and per
// channel its mask, width in bits and the position of its lowest bit. All 0 until the display
// has started.

#include <cstdint>

namespace Tulo {

class NativeDisplay {
public:
    virtual ~NativeDisplay() = default;

    std::int32_t mRGBBits = 0;
    std::uint32_t mRedMask = 0;
    std::uint32_t mGreenMask = 0;
    std::uint32_t mBlueMask = 0;
    std::int32_t mRedBits = 0;
    std::int32_t mGreenBits = 0;
    std::int32_t mBlueBits = 0;
    std::int32_t mRedShift = 0;
    std::int32_t mGreenShift = 0;
    std::int32_t mBlueShift = 0;
};

// Whether the display's channels run blue < green < red from the low bits up; the surface
// images' software loops pick their channel order by it.
[[nodiscard]] bool IsRedHighChannelOrder();
void SetRedHighChannelOrder(bool redHigh);

// Index of the highest set bit, 0 when none is set.
[[nodiscard]] int HighestBit(std::uint32_t value);

}  // namespace Tulo
