#pragma once
// The entry through which memory images hand textured triangle strips to the software rasteriser.
// The rasteriser installs itself here; while none is installed, matrix and triangle draws of
// memory images leave the pixels unchanged.

#include <cstdint>
#include <functional>

namespace Tulo {

class Color;
class MemoryImage;
struct Rect;
struct TriVertex;

// vertices, count, texture (may be null), modulation colour, draw mode, clip (inclusive bounds
// x .. x + width - 1), destination pixels, row pitch in bytes, format (0x8888 or 0x888),
// bilinear, vertex colours.
using TriangleStripRasterizer =
    std::function<void(const TriVertex* vertices, int count, MemoryImage* texture, const Color* color, int drawMode,
                       const Rect* clip, std::uint32_t* bits, int pitch, int format, bool bilinear,
                       bool vertexColors)>;

// An empty function removes the rasteriser.
void SetTriangleStripRasterizer(TriangleStripRasterizer rasterizer);
// Draws through the installed rasteriser; nothing when none is installed.
void RasterizeThroughInstalled(const TriVertex* vertices, int count, MemoryImage* texture, const Color* color,
                               int drawMode, const Rect* clip, std::uint32_t* bits, int pitch, int format,
                               bool bilinear, bool vertexColors);

}  // namespace Tulo
