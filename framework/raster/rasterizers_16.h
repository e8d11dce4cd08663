/*
 * Makes the 16-bit rasterisers available as function pointers, so that code filling the table
 * needs neither the template nor its pixel classes. What is declared is a constant pointer, not a
 * function: a table slot receives a copy of its value. Each declaration needs a definition of the
 * same name in rasterizers_16.cpp, and a missing one shows up at link time, once the name is used.
 */
#pragma once
// The rasterisers of the two 16-bit blocks (565 and 555) of the rasteriser table; a name lists the
// features of its slot: Tex textured, Bilinear filtered, Color tinted, VertexColor, Alpha blended.

#include "framework/raster/raster_types.h"

namespace Tulo {

// Carries 16 in place of 565 or 555 and has no 555 twin; its definition uses the 565 pixel class.
extern const RasterizerFn Triangle16Flat;
extern const RasterizerFn Triangle565VertexColor;
extern const RasterizerFn Triangle565ColorVertexColor;
extern const RasterizerFn Triangle565Tex;
extern const RasterizerFn Triangle565TexBilinear;
extern const RasterizerFn Triangle565TexColor;
extern const RasterizerFn Triangle565TexBilinearColor;
extern const RasterizerFn Triangle565TexVertexColor;
extern const RasterizerFn Triangle565TexBilinearVertexColor;
extern const RasterizerFn Triangle565TexColorVertexColor;
extern const RasterizerFn Triangle565TexBilinearColorVertexColor;
extern const RasterizerFn Triangle565TexAlpha;
extern const RasterizerFn Triangle565TexBilinearAlpha;
extern const RasterizerFn Triangle565TexColorAlpha;
extern const RasterizerFn Triangle565TexBilinearColorAlpha;
extern const RasterizerFn Triangle565TexVertexColorAlpha;
extern const RasterizerFn Triangle565TexBilinearVertexColorAlpha;
extern const RasterizerFn Triangle565TexColorVertexColorAlpha;
extern const RasterizerFn Triangle565TexBilinearColorVertexColorAlpha;
// The 555 names follow the 565 ones in the same order, from VertexColor to the blended variant
// with every feature, which makes the two lists easy to compare: 18 names each, Triangle16Flat
// aside.
extern const RasterizerFn Triangle555VertexColor;
extern const RasterizerFn Triangle555ColorVertexColor;
extern const RasterizerFn Triangle555Tex;
extern const RasterizerFn Triangle555TexBilinear;
extern const RasterizerFn Triangle555TexColor;
extern const RasterizerFn Triangle555TexBilinearColor;
extern const RasterizerFn Triangle555TexVertexColor;
extern const RasterizerFn Triangle555TexBilinearVertexColor;
extern const RasterizerFn Triangle555TexColorVertexColor;
extern const RasterizerFn Triangle555TexBilinearColorVertexColor;
extern const RasterizerFn Triangle555TexAlpha;
extern const RasterizerFn Triangle555TexBilinearAlpha;
extern const RasterizerFn Triangle555TexColorAlpha;
extern const RasterizerFn Triangle555TexBilinearColorAlpha;
extern const RasterizerFn Triangle555TexVertexColorAlpha;
extern const RasterizerFn Triangle555TexBilinearVertexColorAlpha;
extern const RasterizerFn Triangle555TexColorVertexColorAlpha;
extern const RasterizerFn Triangle555TexBilinearColorVertexColorAlpha;

}  // namespace Tulo
