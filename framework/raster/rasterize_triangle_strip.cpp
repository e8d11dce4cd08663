#include "framework/raster/rasterize_triangle_strip.h"

#include "framework/image/draw_mode.h"
#include "framework/raster/clip_polygon.h"
#include "framework/raster/rasterizer_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tulo {

namespace {

// The largest coordinate 16.16 can carry; wider destinations are drawn up to it.
constexpr std::int64_t kMaxFixedCoordinate = 32766;

// trunc(value), pinned to the 32-bit range (NaN gives 0): 16.16 has no room for more, and the
// conversion of an out-of-range double would be undefined.
std::int32_t TruncToFixed(double value)
{
    if (!(value > -2147483648.0))
        return value < 0.0 ? INT32_MIN : 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

// The 16.16 span a clipped vertex may take: a cut vertex far out (coordinates around 1e9) lands
// pixels away from its edge after float rounding, so positions are held to less than a pixel
// left of or above the clip and at most one pixel right of or below its last column and row.
// Vertices within rounding of the edges keep their exact values.
struct FixedBounds {
    std::int32_t left, right, top, bottom;
};

void ToRasterVertex(const TriVertex& in, RasterVertex* out, const RasterTexture* texture, bool vertex_colors,
                    FixedBounds bounds)
{
    out->x = std::clamp(TruncToFixed(static_cast<double>(in.x) * 65536.0), bounds.left, bounds.right);
    out->y = std::clamp(TruncToFixed(static_cast<double>(in.y) * 65536.0), bounds.top, bounds.bottom);
    if (texture) {
        out->u = TruncToFixed(static_cast<double>(texture->width) * in.u * 65536.0);
        out->v = TruncToFixed(static_cast<double>(texture->height) * in.v * 65536.0);
    }
    if (vertex_colors) {
        const auto c = static_cast<std::int32_t>(in.color);
        out->a = (c >> 8) & 0xFF0000;
        out->r = c & 0xFF0000;
        out->g = static_cast<std::int32_t>(in.color << 8) & 0xFF0000;
        out->b = static_cast<std::int32_t>(in.color << 16) & 0xFF0000;
    }
}

}  // namespace

RasterTexture MakeRasterTexture(const std::uint32_t* bits, int width, int height)
{
    int log2_width = 0;
    for (unsigned w = static_cast<unsigned>(width) >> 1; w != 0; w >>= 1)
        ++log2_width;
    RasterTexture texture;
    texture.bits = bits;
    texture.shift = 16 - log2_width;
    texture.u_mask = static_cast<std::int32_t>(static_cast<std::uint32_t>(width - 1) << 16);
    texture.v_mask = static_cast<std::int32_t>(static_cast<std::uint32_t>(height - 1) << 16);
    texture.width = width;
    texture.texel_count = width * height;
    texture.height = height;
    return texture;
}

void RasterizeTriangleStrip(const TriVertex* vertices, int count, const TextureView* texture, const Color* color,
                            DrawMode draw_mode, const Rect* clip, const PixelBufferView& dest, bool filtered,
                            bool vertex_colors)
{
    if (draw_mode != DrawMode::normal || !vertices || !color || !clip || !dest.bits)
        return;

    // The caller's clip, narrowed to the destination so that no rasteriser writes outside it.
    const std::int64_t clip_left = std::max<std::int64_t>(clip->x, 0);
    const std::int64_t clip_top = std::max<std::int64_t>(clip->y, 0);
    const std::int64_t clip_right = std::min<std::int64_t>(
        {std::int64_t{clip->x} + clip->width, std::int64_t{dest.width}, kMaxFixedCoordinate + 1});
    const std::int64_t clip_bottom = std::min<std::int64_t>(
        {std::int64_t{clip->y} + clip->height, std::int64_t{dest.height}, kMaxFixedCoordinate + 1});
    if (clip_right <= clip_left || clip_bottom <= clip_top)
        return;  // nothing of the destination is inside the clip
    const auto left = static_cast<float>(clip_left);
    const auto top = static_cast<float>(clip_top);
    const auto right = static_cast<float>(clip_right - 1);
    const auto bottom = static_cast<float>(clip_bottom - 1);
    const FixedBounds bounds{static_cast<std::int32_t>(clip_left * 65536 - 0xFFFF),
                             static_cast<std::int32_t>(clip_right * 65536),
                             static_cast<std::int32_t>(clip_top * 65536 - 0xFFFF),
                             static_cast<std::int32_t>(clip_bottom * 65536)};

    const RasterColor raster_color{color->GetAlpha(), color->GetRed(), color->GetGreen(), color->GetBlue()};
    const bool tinted = *color != Color::White;
    const bool textured = texture != nullptr;
    if (textured) {
        // A texture whose texels are missing or cannot all be indexed draws nothing.
        const std::int64_t texels = std::int64_t{texture->width} * texture->height;
        if (!texture->bits || texture->width <= 0 || texture->height <= 0 || texels > INT32_MAX)
            return;
    }
    const bool blended = textured && (texture->has_alpha || texture->has_transparency || filtered);

    RasterTexture raster_texture;
    RasterVertex polygon[kClipVertexPoolSize];
    const TriVertex* clipped[kClipVertexPoolSize];
    bool parity = false;
    for (int i = 0; i + 3 <= count; ++i, parity = !parity) {
        const TriVertex* triangle[3] = {&vertices[i], &vertices[parity ? i + 2 : i + 1],
                                        &vertices[parity ? i + 1 : i + 2]};
        const int n = ClipPolygonToRect(clipped, triangle, left, right, top, bottom);
        if (n < 3)
            continue;
        // A coordinate that does not compare passes the clipper; such a polygon has no place to go.
        const bool finite = std::all_of(clipped, clipped + n, [](const TriVertex* p) {
            return std::isfinite(p->x) && std::isfinite(p->y);
        });
        if (!finite)
            continue;
        if (textured)
            raster_texture = MakeRasterTexture(texture->bits, texture->width, texture->height);
        for (int k = 0; k < n; ++k)
            ToRasterVertex(*clipped[k], &polygon[k], textured ? &raster_texture : nullptr, vertex_colors,
                           bounds);

        RasterizeTriangle(textured, blended, vertex_colors, tinted, polygon, dest.bits, dest.pitch, &raster_texture,
                          &raster_color, dest.format, filtered);
        for (int k = 2; k + 1 < n; ++k) {
            polygon[1] = polygon[k];
            polygon[2] = polygon[k + 1];
            RasterizeTriangle(textured, blended, vertex_colors, tinted, polygon, dest.bits, dest.pitch,
                              &raster_texture, &raster_color, dest.format, filtered);
        }
    }
}

}  // namespace Tulo
