#pragma once
// The source side of the pixel stage: nearest and bilinear texel fetch (no wrap, no clamp; only
// an index guard keeps reads inside the texels) and channel scaling on packed 0xAARRGGBB words.
// All colour arithmetic is unsigned 32-bit with each channel kept in place under its own mask.

#include "framework/raster/raster_types.h"

#include <cstdint>

namespace Tulo {

// The largest multiple of 65536 not above the 16.16 value q (negative values too).
[[nodiscard]] constexpr std::int32_t RasterFixedFloor(std::int32_t q)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(q) & 0xFFFF0000u);
}

}  // namespace Tulo

namespace Tulo::raster_detail {

inline std::uint32_t TexelAt(const RasterTexture& texture, std::uint32_t index)
{
    return index < static_cast<std::uint32_t>(texture.texel_count) ? texture.bits[index] : 0u;
}

// The texel whose cell holds (u, v); coordinates are taken as unsigned, so a negative one is a
// column or row far outside and reads 0.
inline std::uint32_t FetchNearest(const RasterTexture& texture, std::int32_t u, std::int32_t v)
{
    const std::uint32_t column = static_cast<std::uint32_t>(u) >> 16;
    const std::uint32_t row = static_cast<std::uint32_t>(v) >> 16;
    return TexelAt(texture, row * static_cast<std::uint32_t>(texture.width) + column);
}

// The four texels around (u, v), weighted by area and by their own alpha: the result is
// premultiplied by its alpha (at most 254; four opaque texels give 252..254).
inline std::uint32_t FetchBilinear(const RasterTexture& texture, std::int32_t u, std::int32_t v)
{
    const std::int32_t uc = static_cast<std::int32_t>(static_cast<std::uint32_t>(u) - 0x8000u);
    const std::int32_t vc = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - 0x8000u);
    const std::int32_t fu = RasterFixedFloor(uc);
    const std::int32_t fv = RasterFixedFloor(vc);
    const auto width = static_cast<std::uint32_t>(texture.width);
    const std::uint32_t index = static_cast<std::uint32_t>(fv >> 16) * width + static_cast<std::uint32_t>(fu >> 16);
    const std::uint32_t t00 = TexelAt(texture, index);
    const std::uint32_t t10 = TexelAt(texture, index + 1);
    const std::uint32_t t01 = TexelAt(texture, index + width);
    const std::uint32_t t11 = TexelAt(texture, index + width + 1);
    const std::uint32_t fx = ((static_cast<std::uint32_t>(uc) - static_cast<std::uint32_t>(fu)) & 0xFFFEu) + 1;
    const std::uint32_t fy = ((static_cast<std::uint32_t>(vc) - static_cast<std::uint32_t>(fv)) & 0xFFFEu) + 1;
    // Area weights times each texel's own alpha, 0..254 each; written out per texel because the
    // compiler vectorises a loop of four badly here.
    const std::uint32_t w00 = ((t00 >> 24) * (((0x10000u - fx) * (0x10000u - fy)) >> 16)) >> 16;
    const std::uint32_t w10 = ((t10 >> 24) * (((0x10000u - fy) * fx) >> 16)) >> 16;
    const std::uint32_t w01 = ((t01 >> 24) * (((0x10000u - fx) * fy) >> 16)) >> 16;
    const std::uint32_t w11 = ((t11 >> 24) * ((fx * fy) >> 16)) >> 16;
    const std::uint32_t alpha = w00 + w10 + w01 + w11;
    const auto sum = [&](std::uint32_t mask) {
        return (t00 & mask) * w00 + (t10 & mask) * w10 + (t01 & mask) * w01 + (t11 & mask) * w11;
    };
    const std::uint32_t red = sum(0xFF0000u);
    const std::uint32_t green = sum(0xFF00u);
    const std::uint32_t blue = sum(0xFFu);
    return (alpha << 24) | ((red >> 8) & 0xFF0000u) | ((green >> 8) & 0xFF00u) | ((blue >> 8) & 0xFFu);
}

// Each colour channel C of c as (C * f) >> 8 for its own factor; the alpha byte is dropped.
inline std::uint32_t ScaleChannels(std::uint32_t c, std::uint32_t fr, std::uint32_t fg, std::uint32_t fb)
{
    return ((((c & 0xFF0000u) * fr) >> 8) & 0xFF0000u) | ((((c & 0xFF00u) * fg) >> 8) & 0xFF00u) |
           ((((c & 0xFFu) * fb) >> 8) & 0xFFu);
}

}  // namespace Tulo::raster_detail
