#pragma once
// Integer helpers shared by the software drawing loops of memory images. Pixels are 0xAARRGGBB.

#include <array>
#include <cstdint>

namespace Tulo::pixel {

// Entry i = min(i, 255): saturating addition of two 8-bit channels.
inline const std::array<std::uint8_t, 512>& AddClampTable()
{
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 512> t{};
        for (int i = 0; i < 512; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 255 ? i : 255);
        return t;
    }();
    return table;
}

// Source-over with source alpha a onto a destination alpha da: the new alpha and the weights of
// source and destination (out of 256). Both weights are 0 when the new alpha is 0.
struct AlphaOver {
    std::uint32_t na = 0;
    std::uint32_t sw = 0;
    std::uint32_t dw = 0;
};

inline AlphaOver ComputeAlphaOver(std::uint32_t a, std::uint32_t da)
{
    AlphaOver r;
    r.na = (255 - da) * a / 255 + da;
    if (r.na != 0) {
        r.sw = a * 255 / r.na;
        r.dw = 256 - r.sw;
    }
    return r;
}

// Blends c over d with the weights, each channel on its own; alpha na, or 0 when na is 0.
inline std::uint32_t BlendChannels(std::uint32_t d, std::uint32_t c, const AlphaOver& w)
{
    if (w.na == 0)
        return 0;
    std::uint32_t out = w.na << 24;
    for (const std::uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu})
        out |= (((c & mask) * w.sw + (d & mask) * w.dw) >> 8) & mask;
    return out;
}

[[nodiscard]] inline std::uint32_t Alpha(std::uint32_t p)
{
    return p >> 24;
}

}  // namespace Tulo::pixel
