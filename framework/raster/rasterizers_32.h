#pragma once
// The rasterisers of the two 32-bit blocks of the rasteriser table. A name carries the variant bits
// of its slot after the format (8888, 888, or 32 for one shared by both 32-bit formats):
// T textured, B blended, V vertex colours, C tinted, F filtered.

#include "framework/raster/raster_types.h"

namespace Tulo {

extern const RasterizerFn Rasterize32_None;
extern const RasterizerFn Rasterize8888_V;
extern const RasterizerFn Rasterize8888_VC;
extern const RasterizerFn Rasterize888_V;
extern const RasterizerFn Rasterize888_VC;
extern const RasterizerFn Rasterize32_T;
extern const RasterizerFn Rasterize32_TF;
extern const RasterizerFn Rasterize8888_TC;
extern const RasterizerFn Rasterize8888_TCF;
extern const RasterizerFn Rasterize8888_TV;
extern const RasterizerFn Rasterize8888_TVF;
extern const RasterizerFn Rasterize8888_TVC;
extern const RasterizerFn Rasterize8888_TVCF;
extern const RasterizerFn Rasterize8888_TB;
extern const RasterizerFn Rasterize8888_TBF;
extern const RasterizerFn Rasterize8888_TBC;
extern const RasterizerFn Rasterize8888_TBCF;
extern const RasterizerFn Rasterize8888_TBV;
extern const RasterizerFn Rasterize8888_TBVF;
extern const RasterizerFn Rasterize8888_TBVC;
extern const RasterizerFn Rasterize8888_TBVCF;
extern const RasterizerFn Rasterize888_TC;
extern const RasterizerFn Rasterize888_TCF;
extern const RasterizerFn Rasterize888_TV;
extern const RasterizerFn Rasterize888_TVF;
extern const RasterizerFn Rasterize888_TVC;
extern const RasterizerFn Rasterize888_TVCF;
extern const RasterizerFn Rasterize888_TB;
extern const RasterizerFn Rasterize888_TBF;
extern const RasterizerFn Rasterize888_TBC;
extern const RasterizerFn Rasterize888_TBCF;
extern const RasterizerFn Rasterize888_TBV;
extern const RasterizerFn Rasterize888_TBVF;
extern const RasterizerFn Rasterize888_TBVC;
extern const RasterizerFn Rasterize888_TBVCF;

}  // namespace Tulo
