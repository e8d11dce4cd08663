#pragma once
// The small value types that the image drawing operations take besides rectangles and colours.

#include "framework/raster/raster_types.h"  // TriVertex, shared with the software rasteriser

#include <cstdint>

namespace Tulo {

struct Point {
    int x = 0;
    int y = 0;
};

// A horizontal run of pixels.
struct Span {
    int y = 0;
    int x = 0;
    int width = 0;
};

}  // namespace Tulo
