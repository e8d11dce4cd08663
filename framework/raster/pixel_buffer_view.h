#pragma once
// The pixels the software triangle path draws into and samples from, as plain views: the image
// classes hand them over per draw and keep ownership of the pixels.

#include "framework/raster/raster_types.h"

#include <cstdint>

namespace Tulo {

// A destination: row 0 starts at bits, rows are pitch bytes apart, width by height pixels of the
// given format code (0x8888 and 0x888: 4 bytes, 0x565 and 0x555: 2 bytes).
struct PixelBufferView {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int format = kRasterFormatArgb8888;
};

// A texture: width * height 0xAARRGGBB texels, row after row without padding, with the image's
// alpha flags brought up to date by its owner: has_transparency when some texel has alpha 0,
// has_alpha when some texel has an alpha from 1 to 254.
struct TextureView {
    const std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    bool has_alpha = false;
    bool has_transparency = false;
};

// A clip rectangle: x, y, width, height in destination pixels.
struct RasterRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace Tulo
