/*
 * Sends triangle strips meant for a memory image to a replaceable rasterizer held for the whole
 * process, or to RasterizeMemoryImageStrip while none is installed. Both routes take the same
 * arguments, so a caller cannot tell which one drew.
 */
#include "framework/raster/triangle_rasterizer.h"

#include "framework/raster/memory_image_triangles.h"

#include <utility>

namespace Tulo {

namespace {

TriangleStripRasterizer& Installed()
{
    // Built on first use, so a setter that runs during another file's static initialisation still
    // finds a constructed object.
    static TriangleStripRasterizer rasterizer;
    return rasterizer;
}

}  // namespace

void SetTriangleStripRasterizer(TriangleStripRasterizer rasterizer)
{
    // Installing an empty rasterizer brings the built-in routine back, because the slot is tested
    // before each use.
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
    // The image has cut the clip to its own bounds already.
    (void)dest;
    RasterizeMemoryImageStrip(vertices, count, texture, color, drawMode, clip, bits, pitch, format, bilinear,
                              vertexColors);
}

}  // namespace Tulo
