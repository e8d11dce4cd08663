#pragma once
// The software 3D device's triangle fill: for every covered pixel the interpolated diffuse colour,
// modulated by the texture's sample, blended into the render target. Rows are walked as spans
// written straight into the target's memory, with the work that depends only on the device's
// state chosen once per triangle.

#include "platform/display_3d_device.h"
#include "platform/display_surface.h"

#include <optional>

namespace platform {

struct TriangleState {
    Surface* target = nullptr;
    SurfaceRect bounds;          // pixels outside are left alone
    // Of the pixels within bounds only these are written; every pixel written has the value it
    // would have without it, so a frame redrawn piece by piece is the frame drawn whole.
    std::optional<SurfaceRect> scissor;
    Surface* texture = nullptr;  // null: untextured
    bool blend = true;
    BlendFactor source = BlendFactor::src_alpha;
    BlendFactor dest = BlendFactor::inv_src_alpha;
    bool linear = false;
    TextureAddress address = TextureAddress::clamp;
};

void fill_software_triangle(const TriangleState& state, const TLVertex& a, const TLVertex& b, const TLVertex& c);

// src blended over dst (both ARGB) with the factors, every channel rounded and saturated.
[[nodiscard]] std::uint32_t blend_argb(BlendFactor source, BlendFactor dest, std::uint32_t src, std::uint32_t dst);

}  // namespace platform
