#pragma once
// The one triangle routine behind every slot of the rasteriser table. GeneratedRasterizer<Dest, V>
// is the rasteriser for destination policy Dest (destination_pixels.h) and variant bits V
// (raster_types.h); each instance compiles in only the steps its bits ask for, so no drawing flag
// is tested per pixel.

#include "framework/raster/destination_pixels.h"
#include "framework/raster/raster_types.h"
#include "framework/raster/scan_converter.h"
#include "framework/raster/texel_fetch.h"
#include "framework/raster/textured_span_avx2.h"

#include <algorithm>
#include <cstdint>

namespace Tulo::raster_detail {

template <class Dest, unsigned V>
class PixelStage {
public:
    using Pixel = typename Dest::Pixel;
    static constexpr bool kTextured = (V & RASTER_TEXTURED) != 0;
    static constexpr bool kBlended = (V & RASTER_BLENDED) != 0;
    static constexpr bool kVertexColors = (V & RASTER_VERTEX_COLORS) != 0;
    static constexpr bool kTinted = (V & RASTER_TINTED) != 0;
    static constexpr bool kFiltered = (V & RASTER_FILTERED) != 0;
    // Interpolated fields: a, r, g, b with vertex colours, u, v with a texture.
    static constexpr int kFirst = kVertexColors ? kFieldA : kFieldU;
    static constexpr int kCount = (kVertexColors ? 4 : 0) + (kTextured ? 2 : 0);

    PixelStage(const RasterTexture* texture, const RasterColor* color) : m_texture(texture), m_color(color) {}

    // With vertex colours and the global colour, the global colour is folded into the corners.
    void PrepareCorner(Corner& corner) const
    {
        if constexpr (kVertexColors && kTinted) {
            const std::int32_t factor[4] = {m_color->alpha, m_color->red, m_color->green, m_color->blue};
            for (int k = 0; k < 4; ++k)
                corner.f[kFieldA + k] = static_cast<std::int32_t>(
                    (static_cast<std::uint32_t>(corner.f[kFieldA + k]) * static_cast<std::uint32_t>(factor[k])) >> 8);
        }
    }

    void Shade(Pixel* p, const std::int32_t* at) const
    {
        if constexpr (kTextured)
            ShadeTextured(p, at);
        else if constexpr (kVertexColors)
            ShadeVertexColors(p, at);
        // Untextured without vertex colours: the software path leaves such triangles undrawn.
    }

    // A span: eight pixels a step where the processor allows it, else one by one.
    void ShadeSpan(Pixel* p, std::int32_t* at, const std::int32_t* step, int count) const
    {
        if constexpr (kHasAvx2Span<Dest, V>) {
            if (SpanAvx2Available()) {
                ShadeTexturedSpanAvx2<Dest, V>(p, at, step, count, *m_texture, m_color);
                return;
            }
        }
        ShadePixels(*this, p, at, step, count);
    }

private:
    static std::uint32_t Channel(std::int32_t value)
    {
        if constexpr (Dest::kClampChannels)
            return static_cast<std::uint32_t>(std::clamp<std::int32_t>(value, 0, 0xFFFFFF));
        else
            return static_cast<std::uint32_t>(value);
    }

    void ShadeVertexColors(Pixel* p, const std::int32_t* at) const
    {
        const std::uint32_t a = Channel(at[0]);
        const std::uint32_t r = Channel(at[1]);
        const std::uint32_t g = Channel(at[2]);
        const std::uint32_t b = Channel(at[3]);
        if (a > (240u << 16))
            Dest::WriteOpaque(p, (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | ((b >> 16) & 0xFFu));
        else if (a > (8u << 16))
            Dest::BlendChannels(p, r, g, b, a >> 16);
    }

    void ShadeTextured(Pixel* p, const std::int32_t* at) const
    {
        const std::int32_t u = at[kCount - 2];
        const std::int32_t v = at[kCount - 1];
        std::uint32_t color;
        if constexpr (kFiltered)
            color = FetchBilinear(*m_texture, u, v);
        else
            color = FetchNearest(*m_texture, u, v);

        std::uint32_t alpha = 255;
        if constexpr (kBlended) {
            alpha = color >> 24;
            if (alpha <= 8)
                return;
        }
        if constexpr (kTinted || kVertexColors) {
            std::uint32_t fa, fr, fg, fb;
            if constexpr (kVertexColors && kTinted && Dest::kTintSquaredWithVertexColors) {
                fa = (static_cast<std::uint32_t>(m_color->alpha) * Channel(at[0])) >> 24;
                fr = (static_cast<std::uint32_t>(m_color->red) * Channel(at[1])) >> 24;
                fg = (static_cast<std::uint32_t>(m_color->green) * Channel(at[2])) >> 24;
                fb = (static_cast<std::uint32_t>(m_color->blue) * Channel(at[3])) >> 24;
            } else if constexpr (kVertexColors) {
                fa = Channel(at[0]) >> 16;
                fr = Channel(at[1]) >> 16;
                fg = Channel(at[2]) >> 16;
                fb = Channel(at[3]) >> 16;
            } else {
                fa = static_cast<std::uint32_t>(m_color->alpha);
                fr = static_cast<std::uint32_t>(m_color->red);
                fg = static_cast<std::uint32_t>(m_color->green);
                fb = static_cast<std::uint32_t>(m_color->blue);
            }
            alpha = (alpha * fa) >> 8;
            color = ScaleChannels(color, fr, fg, fb);
            if constexpr (kFiltered)
                color = ScaleChannels(color, fa, fa, fa);  // keeps the colour premultiplied
        }
        if (alpha >= 240)
            Dest::WriteOpaque(p, color);
        else if constexpr (kFiltered)
            Dest::BlendPremultiplied(p, color, alpha);
        else
            Dest::BlendStraight(p, color, alpha);
    }

    const RasterTexture* m_texture;
    const RasterColor* m_color;
};

template <class Dest, unsigned V>
void GeneratedRasterizer(const RasterVertex* triangle, std::uint8_t* dest_bits, int dest_pitch,
                         const RasterTexture* texture, const RasterColor* color)
{
    ScanConvert(triangle, dest_bits, dest_pitch, PixelStage<Dest, V>(texture, color));
}

}  // namespace Tulo::raster_detail
