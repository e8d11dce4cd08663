#pragma once
// The software 3D device's fill of an unrotated rectangle, the shape of nearly every blit and
// filled rectangle: drawn row by row like a blit, with the texture's column of every pixel worked
// out once per column and its row once per row instead of per pixel. Its pixels are what two
// triangles over the rectangle give (within one step of rounding where the texture is filtered
// between texels).

#include "platform/software_triangle.h"

namespace platform {

// Draws the polygon of four corners, given in order around it, when it is an axis-aligned
// rectangle whose u follows x alone, whose v follows y alone and whose corners share one colour;
// false, drawing nothing, for any other polygon.
[[nodiscard]] bool fill_software_quad(const TriangleState& state, const TLVertex (&corners)[4]);

}  // namespace platform
