#pragma once
// The small value types that the image drawing operations take besides rectangles and colours.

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

// A vertex of a textured triangle, shared with the software rasteriser. u and v are fractions
// of the texture's width and height; colour is packed ARGB, 0 for "use the call's colour" (a
// triangle whose three colours are 0 has no vertex colours).
struct TriVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint32_t color = 0;
};

}  // namespace Tulo
