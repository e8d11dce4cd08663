#pragma once
// The table of generated rasterisers, 128 slots in four blocks of 32 (ARGB8888, RGB888, 565, 555),
// and the dispatcher that picks a slot per triangle from the variant bits and the format code.
// The table is filled once at start-up and only read afterwards.

#include "framework/raster/raster_types.h"

#include <cstdint>

namespace Tulo {

inline constexpr int kRasterizerTableSize = 128;

// Null until InitRasterizerTable; a triangle dispatched to a null slot is not drawn.
extern RasterizerFn gRasterizerTable[kRasterizerTableSize];

// Stores the fixed rasteriser of every slot; calling it again stores the same values.
void InitRasterizerTable();

// The block offset of a pixel-format code: 0x888 32, 0x565 64, 0x555 96, anything else 0.
[[nodiscard]] int RasterFormatOffset(int format);

// The slot a triangle with these features and destination format is drawn by.
[[nodiscard]] int RasterizerSlot(bool textured, bool blended, bool vertex_colors, bool tinted, int format, bool filtered);

// Calls the rasteriser of the triangle's slot with (triangle, dest_bits, dest_pitch, texture,
// color); does nothing when that slot is null.
void RasterizeTriangle(bool textured, bool blended, bool vertex_colors, bool tinted, const RasterVertex* triangle,
                       std::uint8_t* dest_bits, int dest_pitch, const RasterTexture* texture, const RasterColor* color,
                       int format, bool filtered);

}  // namespace Tulo
