#pragma once
// A transformed and lit vertex as the 3D device takes it: screen position (pixel centres at
// whole coordinates), depth and reciprocal w (unused: 0 and 1), diffuse and specular colours
// (packed ARGB), texture coordinates.

#include <cstdint>

namespace platform {

struct TLVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    std::uint32_t diffuse = 0;
    std::uint32_t specular = 0;
    float u = 0.0f;
    float v = 0.0f;
    friend bool operator==(const TLVertex&, const TLVertex&) = default;
};

}  // namespace platform
