#pragma once
// Joins memory images to the software triangle path: their matrix and triangle draws reach
// RasterizeMemoryImageStrip through the entry of image/triangle_rasterizer.h, where the table fill
// (InitRasterizerTable) registers it.

#include "framework/raster/raster_types.h"

#include <cstdint>

namespace Tulo {

class Color;
class MemoryImage;
struct Rect;

// Draws the strip into bits (row pitch in bytes, format 0x8888 or 0x888) with texture's pixels
// (null: untextured); the texture's alpha flags are brought up to date first. clip must already
// lie inside the destination image: its right and bottom edges bound the writes.
void RasterizeMemoryImageStrip(const TriVertex* vertices, int count, MemoryImage* texture, const Color* color,
                               int draw_mode, const Rect* clip, std::uint32_t* bits, int pitch, int format,
                               bool filtered, bool vertex_colors);

}  // namespace Tulo
