/*
 * Instantiates the rasteriser template for each supported feature set of the 565 and 555 pixel
 * formats and publishes every instantiation as a constant function pointer. The flags are template
 * arguments, so a function's features are fixed when it is compiled and choosing a variant at run
 * time comes down to choosing a pointer. All pointers share the type RasterizerFn, so a mismatched
 * flag or pixel class still compiles; name and arguments must be kept in step by hand. The header
 * has to be included here, because its extern declarations give these constants external linkage,
 * which a namespace-scope const lacks by default.
 */
#include "framework/raster/rasterizers_16.h"

#include "framework/raster/generated_rasterizer.h"

namespace Tulo {

using raster_detail::GeneratedRasterizer;
using raster_detail::Rgb555Pixels;
using raster_detail::Rgb565Pixels;

// constinit rejects an initialiser that would have to run at start-up, so the pointers already
// hold their addresses when dynamic initialisation begins and may be read from it. This is the
// only entry with no feature flags; the 555 group has none and starts at vertex colours.
constinit const RasterizerFn Triangle16Flat = &GeneratedRasterizer<Rgb565Pixels, 0>;
constinit const RasterizerFn Triangle565VertexColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_VERTEX_COLORS>;
// The first Color in the name is the tint and the second belongs to VertexColor, so two flags are
// set. Triangle565VertexColor has a single Color and no tint.
constinit const RasterizerFn Triangle565ColorVertexColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_VERTEX_COLORS | RASTER_TINTED>;
constinit const RasterizerFn Triangle565Tex = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED>;
constinit const RasterizerFn Triangle565TexBilinear = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle565TexColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_TINTED>;
// The flags are joined with OR, so their order carries no meaning: the name puts Bilinear before
// Color, the argument puts tinted before filtered.
constinit const RasterizerFn Triangle565TexBilinearColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle565TexVertexColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Triangle565TexBilinearVertexColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Triangle565TexColorVertexColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
constinit const RasterizerFn Triangle565TexBilinearColorVertexColor = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;
// The eight blended variants repeat the eight textured ones above with RASTER_BLENDED added.
// Blending and filtering are built only together with texturing.
constinit const RasterizerFn Triangle565TexAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED>;
constinit const RasterizerFn Triangle565TexBilinearAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle565TexColorAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED>;
constinit const RasterizerFn Triangle565TexBilinearColorAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle565TexVertexColorAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Triangle565TexBilinearVertexColorAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Triangle565TexColorVertexColorAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
// Last of the sixteen textured 565 functions: blended, vertex colours, tinted and filtered are
// each on or off, which gives 2 x 2 x 2 x 2.
constinit const RasterizerFn Triangle565TexBilinearColorVertexColorAlpha = &GeneratedRasterizer<Rgb565Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;
// Five flags allow 32 combinations, of which 18 are built for 555: the sixteen textured ones and
// these two untextured ones with vertex colours.
constinit const RasterizerFn Triangle555VertexColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Triangle555ColorVertexColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_VERTEX_COLORS | RASTER_TINTED>;
// The two formats cannot share a textured function, since the same colour packs into different
// words: full red is 0xF800 in 565 and 0x7C00 in 555.
constinit const RasterizerFn Triangle555Tex = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED>;
constinit const RasterizerFn Triangle555TexBilinear = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle555TexColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_TINTED>;
constinit const RasterizerFn Triangle555TexBilinearColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle555TexVertexColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Triangle555TexBilinearVertexColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Triangle555TexColorVertexColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
constinit const RasterizerFn Triangle555TexBilinearColorVertexColor = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle555TexAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED>;
constinit const RasterizerFn Triangle555TexBilinearAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_FILTERED>;
constinit const RasterizerFn Triangle555TexColorAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED>;
constinit const RasterizerFn Triangle555TexBilinearColorAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_TINTED | RASTER_FILTERED>;
// VertexColorAlpha means vertex colours and blending with RASTER_TINTED left clear; the tinted
// form is Triangle555TexColorVertexColorAlpha.
constinit const RasterizerFn Triangle555TexVertexColorAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS>;
constinit const RasterizerFn Triangle555TexBilinearVertexColorAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_FILTERED>;
constinit const RasterizerFn Triangle555TexColorVertexColorAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED>;
constinit const RasterizerFn Triangle555TexBilinearColorVertexColorAlpha = &GeneratedRasterizer<Rgb555Pixels, RASTER_TEXTURED | RASTER_BLENDED | RASTER_VERTEX_COLORS | RASTER_TINTED | RASTER_FILTERED>;

}  // namespace Tulo
