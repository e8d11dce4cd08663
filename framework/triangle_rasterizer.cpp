/*
 * Draws triangle strips into an image's pixels. An installed function takes over the whole draw
 * when there is one; otherwise the texture, clip and destination are wrapped in plain views for
 * RasterizeTriangleStrip, with a null texture passed on as null.
 */
#include "framework/triangle_rasterizer.h"

#include "framework/memory_image.h"
#include "framework/raster/pixel_buffer_view.h"
#include "framework/raster/rasterize_triangle_strip.h"

#include <utility>

namespace Tulo {

namespace {

TriangleStripRasterizer& Installed()
{
    // Built on first use, so even a static initialiser in another file can install a rasteriser.
    static TriangleStripRasterizer rasterizer;
    return rasterizer;
}

}  // namespace

void SetTriangleStripRasterizer(TriangleStripRasterizer rasterizer)
{
    Installed() = std::move(rasterizer);
}

void RasterizeIntoImage(const TriVertex* vertices, int count, MemoryImage* texture, const Color* color, int drawMode,
                        const Rect* clip, MemoryImage* dest, std::uint32_t* bits, int pitch, int format,
                        bool bilinear, bool vertexColors)
{
    if (const auto& rasterizer = Installed(); rasterizer) {
        rasterizer(vertices, count, texture, color, drawMode, clip, bits, pitch, format, bilinear, vertexColors);
        return;
    }
    TextureView view;
    if (texture != nullptr) {
        // Comes before the flags are read, since the view holds copies of them.
        texture->UpdateAlphaFlags();
        view.bits = texture->GetBits();
        view.width = texture->GetWidth();
        view.height = texture->GetHeight();
        view.has_alpha = texture->mHasAlpha;
        view.has_transparency = texture->mHasTrans;
    }
    // On this path clip and dest must not be null; dest gives only the size, the pixels come from
    // bits.
    const RasterRect rasterClip{clip->x, clip->y, clip->width, clip->height};
    const PixelBufferView destination{reinterpret_cast<std::uint8_t*>(bits), pitch, dest->GetWidth(), dest->GetHeight(),
                                      format};
    RasterizeTriangleStrip(vertices, count, texture != nullptr ? &view : nullptr, color, drawMode, &rasterClip,
                           destination, bilinear, vertexColors);
}

}  // namespace Tulo
