/*
 * Adapts a memory image and a bare 32-bit destination to the plain views that
 * RasterizeTriangleStrip takes, so the strip code never touches an image class.
 */
#include "framework/raster/memory_image_triangles.h"

#include "framework/image/memory_image.h"
#include "framework/raster/pixel_buffer_view.h"
#include "framework/raster/rasterize_triangle_strip.h"
#include "framework/image/rect.h"

namespace Tulo {

void RasterizeMemoryImageStrip(const TriVertex* vertices, int count, MemoryImage* texture, const Color* color,
                               DrawMode draw_mode, const Rect* clip, std::uint32_t* bits, int pitch, int format,
                               bool filtered, bool vertex_colors)
{
    if (!clip || !bits)
        return;
    TextureView view;
    if (texture) {
        // Must run before the view copies the two flags: the strip code reads them there to decide
        // whether a textured draw blends.
        texture->UpdateAlphaFlags();
        view = {texture->GetBits(), texture->GetWidth(), texture->GetHeight(), texture->mHasAlpha, texture->mHasTrans};
    }
    // No destination size is passed in, so the clip's far edges stand in for it: x 10 and width 20
    // give a view 30 pixels wide.
    const PixelBufferView dest{reinterpret_cast<std::uint8_t*>(bits), pitch, clip->x + clip->width,
                               clip->y + clip->height, format};
    RasterizeTriangleStrip(vertices, count, texture ? &view : nullptr, color, draw_mode, clip, dest, filtered,
                           vertex_colors);
}

}  // namespace Tulo
