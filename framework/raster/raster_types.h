#pragma once
// The records that the triangle front end fills from Tulo::TriVertex strips and every generated
// rasteriser reads, the rasteriser signature, the variant bits that pick a rasteriser and the
// destination format codes.
// All positions, colours and texture coordinates of a RasterVertex are 16.16 fixed point.

#include "framework/image/draw_primitives.h"

#include <cstdint>

namespace Tulo {

// One corner as a rasteriser reads it, every field 16.16: x, y in pixels, a, r, g, b with an
// integer part 0..255, u, v in texels.
struct RasterVertex {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t a = 0;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t u = 0;
    std::int32_t v = 0;
};

// The texture of a triangle: row-major 0xAARRGGBB texels, width per row, no padding.
// shift and the masks describe power-of-two sizes only and no rasteriser reads them.
struct RasterTexture {
    const std::uint32_t* bits = nullptr;
    std::int32_t shift = 16;
    std::int32_t u_mask = 0;
    std::int32_t v_mask = 0;
    std::int32_t width = 0;
    std::int32_t texel_count = 0;
    std::int32_t height = 0;
};

// The global colour, each channel 0..255, in this order.
struct RasterColor {
    std::int32_t alpha = 255;
    std::int32_t red = 255;
    std::int32_t green = 255;
    std::int32_t blue = 255;
};

// Draws one triangle (three consecutive records, any winding, left unchanged) into the destination
// whose row 0 starts at dest_bits; dest_pitch is in bytes. Untextured or untinted rasterisers
// ignore texture or colour.
using RasterizerFn = void (*)(const RasterVertex* triangle, std::uint8_t* dest_bits, int dest_pitch,
                              const RasterTexture* texture, const RasterColor* color);

// The variant bits: the low five bits of a rasteriser table index.
enum RasterVariantBits : unsigned {
    RASTER_FILTERED = 1,
    RASTER_TINTED = 2,
    RASTER_VERTEX_COLORS = 4,
    RASTER_BLENDED = 8,
    RASTER_TEXTURED = 16,
};

// Destination pixel-format codes; any other code draws as 0x8888.
inline constexpr int kRasterFormatArgb8888 = 0x8888;
inline constexpr int kRasterFormatRgb888 = 0x888;
inline constexpr int kRasterFormatRgb565 = 0x565;
inline constexpr int kRasterFormatRgb555 = 0x555;

}  // namespace Tulo
