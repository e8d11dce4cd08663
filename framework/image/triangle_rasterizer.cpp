/*
 * Keeps two replaceable drawing functions and passes a strip to the installed one if set, else to
 * the software one. Both slots are process-wide and have no lock, so set them while nothing draws.
 */
#include "framework/image/triangle_rasterizer.h"

#include <utility>

namespace Tulo {

namespace {

// Built on first use, so a setter may run even during another file's static initialisation.
TriangleStripRasterizer& Installed()
{
    static TriangleStripRasterizer rasterizer;
    return rasterizer;
}

TriangleStripRasterizer& Software()
{
    static TriangleStripRasterizer rasterizer;
    return rasterizer;
}

}  // namespace

void SetTriangleStripRasterizer(TriangleStripRasterizer rasterizer)
{
    Installed() = std::move(rasterizer);
}

void SetSoftwareTriangleStripRasterizer(TriangleStripRasterizer rasterizer)
{
    Software() = std::move(rasterizer);
}

void RasterizeIntoImage(const TriVertex* vertices, int count, MemoryImage* texture, const Color* color, int drawMode,
                        const Rect* clip, MemoryImage* dest, std::uint32_t* bits, int pitch, int format,
                        bool bilinear, bool vertexColors)
{
    // The image has cut the clip to its own bounds already.
    (void)dest;
    // Looked up on every call, so emptying the installed slot takes effect at the next strip.
    const TriangleStripRasterizer& installed = Installed();
    const TriangleStripRasterizer& rasterizer = installed ? installed : Software();
    if (rasterizer)
        rasterizer(vertices, count, texture, color, drawMode, clip, bits, pitch, format, bilinear, vertexColors);
}

}  // namespace Tulo
