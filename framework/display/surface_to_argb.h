#pragma once
// Copies the pixels of a locked surface into 32-bit ARGB: each channel moves so that its highest
// bit lands at the top of its byte (red 23, green 15, blue 7), the alpha becomes 255.

#include "platform/display_surface.h"

#include <cstdint>

namespace Tulo {

// width x height pixels from the locked area (rows at its pitch) into dest (rows of width).
void CopySurface32ToARGB(const platform::LockedArea& area, const platform::PixelFormat& format, std::uint32_t* dest,
                         int width, int height);
void CopySurface16ToARGB(const platform::LockedArea& area, const platform::PixelFormat& format, std::uint32_t* dest,
                         int width, int height);

}  // namespace Tulo
