/*
 * Instantiates the rasteriser template for the two 32-bit pixel formats and exposes the results as
 * constant function pointers. Each format has sixteen entries of its own, and three more, built
 * once with the ARGB8888 pixel class, serve both. That covers 19 of the 32 flag combinations per
 * format; the other thirteen are a tint alone and the twelve that blend or filter without a
 * texture. The letters after the underscore follow the order of the flags in the template
 * argument, so an entry can be checked by reading the two side by side.
 */
#include "framework/raster/rasterizers_32.h"

#include "framework/raster/generated_rasterizer.h"

namespace Tulo {

using raster_detail::Argb8888Pixels;
using raster_detail::GeneratedRasterizer;
using raster_detail::Rgb888Pixels;

// One of the three shared entries. Since it is built with Argb8888Pixels, a change to that class
// can also alter what is drawn to an RGB888 destination.
constinit const RasterizerFn Rasterize32_None = &GeneratedRasterizer<Argb8888Pixels, 0>;
constinit const RasterizerFn Rasterize8888_V = &GeneratedRasterizer<Argb8888Pixels, RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Rasterize8888_VC = &GeneratedRasterizer<Argb8888Pixels, RASTER_VERTEX_COLORS | RASTER_TINTED>;
// From vertex colours on, the formats have separate functions, so a feature changed for one of
// them has to be looked at in the other as well.
constinit const RasterizerFn Rasterize888_V = &GeneratedRasterizer<Rgb888Pixels, RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Rasterize888_VC = &GeneratedRasterizer<Rgb888Pixels, RASTER_VERTEX_COLORS | RASTER_TINTED>;
// Plain texturing, filtered or not, has no Rgb888Pixels instantiation. Adding a tint, vertex
// colours or blending leads to a function of the destination's own format.
constinit const RasterizerFn Rasterize32_T = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED>;
constinit const RasterizerFn Rasterize32_TF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize8888_TC = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_TINTED>;
constinit const RasterizerFn Rasterize8888_TCF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize8888_TV = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Rasterize8888_TVF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize8888_TVC = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
constinit const RasterizerFn Rasterize8888_TVCF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;
// Blended counterparts of the eight textured entries above, the two shared ones included: TB pairs
// with Rasterize32_T and TBF with Rasterize32_TF.
constinit const RasterizerFn Rasterize8888_TB = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED>;
constinit const RasterizerFn Rasterize8888_TBF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize8888_TBC = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED>;
constinit const RasterizerFn Rasterize8888_TBCF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize8888_TBV = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Rasterize8888_TBVF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize8888_TBVC = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
constinit const RasterizerFn Rasterize8888_TBVCF = &GeneratedRasterizer<Argb8888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;
// The unblended 888 list has six entries where the flags allow eight, because T and TF are the
// shared functions.
constinit const RasterizerFn Rasterize888_TC = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_TINTED>;
constinit const RasterizerFn Rasterize888_TCF = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize888_TV = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Rasterize888_TVF = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize888_TVC = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
constinit const RasterizerFn Rasterize888_TVCF = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;
// With blending the 888 list is complete at eight entries; the shared T and TF are unblended and
// cannot stand in for TB and TBF.
constinit const RasterizerFn Rasterize888_TB = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED>;
constinit const RasterizerFn Rasterize888_TBF = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize888_TBC = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED>;
constinit const RasterizerFn Rasterize888_TBCF = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize888_TBV = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Rasterize888_TBVF = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Rasterize888_TBVC = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
// All five flags are set here. It differs from Rasterize8888_TBVCF in the pixel class alone, so
// swapping the two would compile without complaint.
constinit const RasterizerFn Rasterize888_TBVCF = &GeneratedRasterizer<Rgb888Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;

}  // namespace Tulo
