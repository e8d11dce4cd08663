#pragma once
// The entry through which memory images hand textured triangle strips to a rasteriser. The
// software rasteriser registers itself when its table is filled (InitRasterizerTable); tests (and
// a display with its own triangle path) may install another in front of it.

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

// An empty function restores the software rasteriser.
void SetTriangleStripRasterizer(TriangleStripRasterizer rasterizer);
// The software rasteriser, used whenever no other is installed.
void SetSoftwareTriangleStripRasterizer(TriangleStripRasterizer rasterizer);
// Draws a strip into the destination image's pixels (bits, pitch and format as above) through the
// installed rasteriser, else through the software rasteriser; without either nothing is drawn.
// The software rasteriser brings a texture's alpha flags up to date and reads its pixels as
// 32-bit bits first.
void RasterizeIntoImage(const TriVertex* vertices, int count, MemoryImage* texture, const Color* color, int drawMode,
                        const Rect* clip, MemoryImage* dest, std::uint32_t* bits, int pitch, int format,
                        bool bilinear, bool vertexColors);

}  // namespace Tulo
