#pragma once
// A light laid over a kept scene by the software 3D device's multiplying blend, in one pass:
// the scene's pixels are read from where they are kept and the products written into the frame,
// instead of the scene being copied into the frame first and the light drawn over it there.

#include "platform/pixel_format.h"

#include <cstdint>

namespace platform::shading {

// count pixels: row = scene × light, channel by channel, as the device's multiplying blend
// (zero, src_color) of the light over a row holding the scene writes them. row and scene are of
// the format (row may be scene); light is ARGB. False, with nothing written, for a format other
// than plain 32-bit pixels.
bool multiply_row(std::uint8_t* row, const std::uint8_t* scene, const std::uint32_t* light, int count, const PixelFormat& format);

}  // namespace platform::shading
