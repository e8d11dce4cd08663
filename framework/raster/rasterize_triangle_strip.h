#pragma once
// The entry point of the software triangle path: clips each triangle of a strip to the clip
// rectangle, converts it to 16.16, fans the clipped polygon and dispatches every fan triangle to
// the generated rasteriser for its features and the destination format. Not reentrant.

#include "framework/image/color.h"
#include "framework/image/draw_mode.h"
#include "framework/raster/pixel_buffer_view.h"
#include "framework/image/rect.h"
#include "framework/raster/raster_types.h"

namespace Tulo {

// Draws the strip vertices[0..count): triangle i is (i, i+1, i+2) for even i and (i, i+2, i+1)
// for odd i. Nothing is drawn unless draw_mode is 0 (normal). texture may be null (untextured);
// a texture without texels draws nothing. color tints the draw unless it is opaque white; clip
// is narrowed to the destination, whose last column and row a clipped side ends on. filtered asks
// for bilinear sampling (and makes textured draws blended); vertex_colors modulates by the
// vertices' colours.
void RasterizeTriangleStrip(const TriVertex* vertices, int count, const TextureView* texture, const Color* color,
                            DrawMode draw_mode, const Rect* clip, const PixelBufferView& dest, bool filtered,
                            bool vertex_colors);

// The texture record of a width by height texture: shift 16 - floor(log2 width), masks
// (size - 1) << 16, texel count width * height.
[[nodiscard]] RasterTexture MakeRasterTexture(const std::uint32_t* bits, int width, int height);

}  // namespace Tulo
