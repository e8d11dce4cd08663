#pragma once
// The destination side of the pixel stage, one policy per pixel format: the opaque write and the
// blends of a straight colour, a premultiplied colour and untextured 16.16 channels.
// Colours handed in are 0x??RRGGBB; their top byte is ignored.

#include <algorithm>
#include <array>
#include <cstdint>

namespace Tulo::raster_detail {

// n / d for n below 2^24 and d from 1 to 256, as a multiply: floor(2^32 / d) + 1 errs by less
// than d / 2^32 per unit of n, too little to reach the next whole number.
inline constexpr std::array<std::uint64_t, 257> kReciprocals = [] {
    std::array<std::uint64_t, 257> table{};
    for (std::uint64_t d = 1; d <= 256; ++d)
        table[d] = (std::uint64_t{1} << 32) / d + 1;
    return table;
}();
inline std::uint32_t DivideSmall(std::uint32_t n, std::uint32_t d)
{
    return static_cast<std::uint32_t>((n * kReciprocals[d]) >> 32);
}

// 32 bits with alpha: translucent draws build coverage in the destination's alpha.
struct Argb8888Pixels {
    using Pixel = std::uint32_t;
    // Interpolated colour channels are held to 0..255 (16.16); stepping may carry them a little
    // outside near the edges, and the blend's products assume the range.
    static constexpr bool kClampChannels = true;
    static constexpr bool kTintSquaredWithVertexColors = false;

    static void WriteOpaque(Pixel* p, std::uint32_t color) { *p = color | 0xFF000000u; }

    // s_*: the source channel in 1/256 steps, already weighted by a.
    static void BlendOver(Pixel* p, std::uint32_t sr, std::uint32_t sg, std::uint32_t sb, std::uint32_t a)
    {
        const std::uint32_t d = *p;
        const std::uint32_t da = d >> 24;
        const std::uint32_t na = 256 - (((256 - a) * (256 - da)) >> 8);
        if (na == 0) {
            *p = 0;
            return;
        }
        const auto channel = [&](int shift, std::uint32_t s) {
            const std::uint32_t cd = (((d >> shift) & 0xFFu) * da) >> 8;
            return (DivideSmall((256 - a) * cd + s, na) & 0xFFu) << shift;
        };
        *p = ((na - 1) << 24) | channel(16, sr) | channel(8, sg) | channel(0, sb);
    }
    static void BlendStraight(Pixel* p, std::uint32_t c, std::uint32_t a)
    {
        const auto weighted = [&](int shift) { return 256 * ((((c >> shift) & 0xFFu) * a) >> 8); };
        BlendOver(p, weighted(16), weighted(8), weighted(0), a);
    }
    static void BlendPremultiplied(Pixel* p, std::uint32_t c, std::uint32_t a)
    {
        BlendOver(p, 256 * ((c >> 16) & 0xFFu), 256 * ((c >> 8) & 0xFFu), 256 * (c & 0xFFu), a);
    }
    // r, g, b: 16.16 channels; a: the alpha's integer part. Red keeps 16 fraction bits, green 8.
    static void BlendChannels(Pixel* p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        BlendOver(p, 256 * ((r * a) >> 24), 256 * (((g >> 8) * a) >> 16), 256 * (((b >> 16) * a) >> 8), a);
    }
};

// 32 bits whose top byte carries no alpha: the destination counts as opaque, its top byte is never
// read and always written 255. Weights A/256 and (255 - A)/256, red and blue scaled together.
struct Rgb888Pixels {
    using Pixel = std::uint32_t;
    static constexpr bool kClampChannels = true;
    static constexpr bool kTintSquaredWithVertexColors = false;

    static void WriteOpaque(Pixel* p, std::uint32_t color) { *p = color | 0xFF000000u; }

    static void BlendSource(Pixel* p, std::uint32_t rb, std::uint32_t g, std::uint32_t a)
    {
        const std::uint32_t d = *p;
        const std::uint32_t keep = 255 - a;
        const std::uint32_t drb = (((d & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu;
        const std::uint32_t dg = (((d & 0xFF00u) * keep) >> 8) & 0xFF00u;
        *p = 0xFF000000u | (rb + drb) | (g + dg);
    }
    static void BlendStraight(Pixel* p, std::uint32_t c, std::uint32_t a)
    {
        BlendSource(p, (((c & 0xFF00FFu) * a) >> 8) & 0xFF00FFu, (((c & 0xFF00u) * a) >> 8) & 0xFF00u, a);
    }
    static void BlendPremultiplied(Pixel* p, std::uint32_t c, std::uint32_t a)
    {
        BlendSource(p, c & 0xFF00FFu, c & 0xFF00u, a);
    }
    static void BlendChannels(Pixel* p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        BlendSource(p, ((((r & 0xFF0000u) | (b >> 16)) * a) >> 8) & 0xFF00FFu, (((g & 0xFF0000u) * a) >> 16) & 0xFF00u,
                    a);
    }
};

// 16 bits, 565 (red 0xF800, green 0x7E0) or 555 (red 0x7C00, green 0x3E0, bit 15 always 0).
// Channels keep their top bits without rounding; the destination weight is cut to 5 bits.
// Interpolated channels are used as they come, read as unsigned.
template <bool k565>
struct Rgb16Pixels {
    using Pixel = std::uint16_t;
    static constexpr bool kClampChannels = false;
    // With both vertex colours and the global colour, the textured 16-bit rasterisers apply the
    // global colour per pixel as well as folded into the corners.
    static constexpr bool kTintSquaredWithVertexColors = true;
    static constexpr int kRedShift = k565 ? 8 : 9;   // from bits 16..23
    static constexpr int kGreenShift = k565 ? 5 : 6; // from bits 8..15
    static constexpr std::uint32_t kRed = k565 ? 0xF800u : 0x7C00u;
    static constexpr std::uint32_t kGreen = k565 ? 0x07E0u : 0x03E0u;
    static constexpr std::uint32_t kRedBlue = kRed | 0x1Fu;

    static std::uint32_t Pack(std::uint32_t c)
    {
        return ((c >> kRedShift) & kRed) | ((c >> kGreenShift) & kGreen) | ((c >> 3) & 0x1Fu);
    }
    static void WriteOpaque(Pixel* p, std::uint32_t color) { *p = static_cast<Pixel>(Pack(color)); }

    static void BlendSource(Pixel* p, std::uint32_t s, std::uint32_t a)
    {
        const std::uint32_t d = *p;
        const std::uint32_t weight = (255 - a) >> 3;
        const std::uint32_t part = ((((d & kRedBlue) * weight) >> 5) & kRedBlue) | ((((d & kGreen) * weight) >> 5) & kGreen);
        *p = static_cast<Pixel>(s + part);
    }
    // rb: red and blue scaled in one word (0x00RR00BB), gg: green scaled (0x0000GG00).
    static std::uint32_t PackScaled(std::uint32_t rb, std::uint32_t gg)
    {
        return ((rb >> kRedShift) & kRed) | ((rb >> 3) & 0x1Fu) | ((gg >> kGreenShift) & kGreen);
    }
    static void BlendStraight(Pixel* p, std::uint32_t c, std::uint32_t a)
    {
        BlendSource(p, PackScaled((((c & 0xFF00FFu) * a) >> 8) & 0xFF00FFu, (((c & 0xFF00u) * a) >> 8) & 0xFF00u), a);
    }
    static void BlendPremultiplied(Pixel* p, std::uint32_t c, std::uint32_t a) { BlendSource(p, Pack(c), a); }
    static void BlendChannels(Pixel* p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
    {
        const std::uint32_t rb = ((((r & 0xFF0000u) | (b >> 16)) * a) >> 8) & 0xFF00FFu;
        const std::uint32_t gg = (((g & 0xFF0000u) * a) >> 16) & 0xFF00u;
        BlendSource(p, PackScaled(rb, gg), a);
    }
};

using Rgb565Pixels = Rgb16Pixels<true>;
using Rgb555Pixels = Rgb16Pixels<false>;

}  // namespace Tulo::raster_detail
