/*
 * Chooses a rasteriser by table index instead of branching on drawing flags. InitRasterizerTable
 * fills the table from one block of functions per pixel format, and RasterizeTriangle later turns
 * a triangle's features and format into a slot and calls what it finds there. Fill and lookup
 * share one numbering, format offset plus variant bits, so a change to either side must be matched
 * in the other.
 */
#include "framework/raster/rasterizer_table.h"

#include "framework/raster/memory_image_triangles.h"
#include "framework/raster/rasterizers_16.h"
#include "framework/raster/rasterizers_32.h"
#include "framework/image/triangle_rasterizer.h"

namespace Tulo {

RasterizerFn gRasterizerTable[kRasterizerTableSize] = {};

namespace {

// The rasterisers of one block: untextured ones ignore the filtering and blending bits.
struct BlockRasterizers {
    RasterizerFn none;
    RasterizerFn vertex_colors;
    RasterizerFn vertex_colors_tinted;
    // Ordered by the low four variant bits: filtered 1, tinted 2, vertex colours 4, blended 8.
    // Entry 11 (8 + 2 + 1) is thus the blended, tinted, filtered one.
    RasterizerFn textured[16];  // by variant index - 16
};

// The textured bit is tested first because the subtraction would wrap for a variant below 16. The
// sixteen untextured variants share three functions: 13 (8 + 4 + 1) gives vertex_colors, its
// blending and filtering bits dropped.
RasterizerFn SlotRasterizer(const BlockRasterizers& block, unsigned variant)
{
    if (variant & RASTER_TEXTURED)
        return block.textured[variant - RASTER_TEXTURED];
    if (!(variant & RASTER_VERTEX_COLORS))
        return block.none;
    return (variant & RASTER_TINTED) ? block.vertex_colors_tinted : block.vertex_colors;
}

}  // namespace

// Offsets are multiples of 32, which keeps the low five bits free for the variant; offset / 32 is
// the format's position in the blocks of InitRasterizerTable.
int RasterFormatOffset(int format)
{
    switch (format) {
    case kRasterFormatRgb888: return 32;
    case kRasterFormatRgb565: return 64;
    case kRasterFormatRgb555: return 96;
    default: return 0;
    }
}

// A textured, blended, filtered draw to 0x565 gets 64 + 16 + 8 + 1 = 89, which the fill maps to
// block 2, textured entry 9. The largest result is 96 + 31 = 127.
int RasterizerSlot(bool textured, bool blended, bool vertex_colors, bool tinted, int format, bool filtered)
{
    const unsigned variant = (filtered ? RASTER_FILTERED : 0u) | (tinted ? RASTER_TINTED : 0u) |
                             (vertex_colors ? RASTER_VERTEX_COLORS : 0u) | (blended ? RASTER_BLENDED : 0u) |
                             (textured ? RASTER_TEXTURED : 0u);
    return RasterFormatOffset(format) + static_cast<int>(variant);
}

void InitRasterizerTable()
{
    // Both 32-bit formats share their plain textured entries, since an unblended, untinted texel
    // is written opaque and that write is the same for both.
    const BlockRasterizers blocks[4] = {
        {Rasterize32_None, Rasterize8888_V, Rasterize8888_VC,
         {Rasterize32_T, Rasterize32_TF, Rasterize8888_TC, Rasterize8888_TCF, Rasterize8888_TV, Rasterize8888_TVF,
          Rasterize8888_TVC, Rasterize8888_TVCF, Rasterize8888_TB, Rasterize8888_TBF, Rasterize8888_TBC,
          Rasterize8888_TBCF, Rasterize8888_TBV, Rasterize8888_TBVF, Rasterize8888_TBVC, Rasterize8888_TBVCF}},
        {Rasterize32_None, Rasterize888_V, Rasterize888_VC,
         {Rasterize32_T, Rasterize32_TF, Rasterize888_TC, Rasterize888_TCF, Rasterize888_TV, Rasterize888_TVF,
          Rasterize888_TVC, Rasterize888_TVCF, Rasterize888_TB, Rasterize888_TBF, Rasterize888_TBC,
          Rasterize888_TBCF, Rasterize888_TBV, Rasterize888_TBVF, Rasterize888_TBVC, Rasterize888_TBVCF}},
        {Triangle16Flat, Triangle565VertexColor, Triangle565ColorVertexColor,
         {Triangle565Tex, Triangle565TexBilinear, Triangle565TexColor, Triangle565TexBilinearColor,
          Triangle565TexVertexColor, Triangle565TexBilinearVertexColor, Triangle565TexColorVertexColor,
          Triangle565TexBilinearColorVertexColor, Triangle565TexAlpha, Triangle565TexBilinearAlpha,
          Triangle565TexColorAlpha, Triangle565TexBilinearColorAlpha, Triangle565TexVertexColorAlpha,
          Triangle565TexBilinearVertexColorAlpha, Triangle565TexColorVertexColorAlpha,
          Triangle565TexBilinearColorVertexColorAlpha}},
        {Triangle16Flat, Triangle555VertexColor, Triangle555ColorVertexColor,
         {Triangle555Tex, Triangle555TexBilinear, Triangle555TexColor, Triangle555TexBilinearColor,
          Triangle555TexVertexColor, Triangle555TexBilinearVertexColor, Triangle555TexColorVertexColor,
          Triangle555TexBilinearColorVertexColor, Triangle555TexAlpha, Triangle555TexBilinearAlpha,
          Triangle555TexColorAlpha, Triangle555TexBilinearColorAlpha, Triangle555TexVertexColorAlpha,
          Triangle555TexBilinearVertexColorAlpha, Triangle555TexColorVertexColorAlpha,
          Triangle555TexBilinearColorVertexColorAlpha}},
    };
    for (int slot = 0; slot < kRasterizerTableSize; ++slot)
        gRasterizerTable[slot] = SlotRasterizer(blocks[slot / 32], static_cast<unsigned>(slot % 32));
    // Registered after the fill, so a strip arriving through this entry finds its slots set.
    SetSoftwareTriangleStripRasterizer(&RasterizeMemoryImageStrip);
    SetTriangleStripRasterizer(nullptr);
}

void RasterizeTriangle(bool textured, bool blended, bool vertex_colors, bool tinted, const RasterVertex* triangle,
                       std::uint8_t* dest_bits, int dest_pitch, const RasterTexture* texture, const RasterColor* color,
                       int format, bool filtered)
{
    const RasterizerFn rasterizer =
        gRasterizerTable[RasterizerSlot(textured, blended, vertex_colors, tinted, format, filtered)];
    // Slots are null until InitRasterizerTable has run; a triangle drawn before that is skipped
    // without any error.
    if (rasterizer)
        rasterizer(triangle, dest_bits, dest_pitch, texture, color);
}

}  // namespace Tulo
