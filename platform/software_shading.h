#pragma once
// What the software 3D device's fills share: texels read straight from a texture's memory,
// nearest and bilinear samples, the diffuse colour's modulation and the blend of a span of ARGB
// colours into a row of the render target. Only the device's fills include it.

#include "platform/display_3d_device.h"
#include "platform/display_surface.h"
#include "platform/pixel_conversion.h"

#include <algorithm>
#include <cstdint>

namespace platform::shading {

// Pixels of a row are shaded this many at a time, through small arrays on the stack.
constexpr int span_chunk = 128;

inline int channel(std::uint32_t argb, int shift)
{
    return static_cast<int>((argb >> shift) & 0xFF);
}

// floor for a texture coordinate; far-off (or NaN) coordinates are pinned well outside any
// texture. Written without branches, so loops over it vectorise.
inline int floor_index(float value)
{
    constexpr float far = 1 << 30;
    value = value > -far ? value : -far;
    value = value < far ? value : far;
    const int i = static_cast<int>(value);
    return static_cast<float>(i) > value ? i - 1 : i;
}

// std::lround of a filtered channel (0 to 255) in float alone: from 0.5 on, adding 0.5 stays exact
// or rounds within the same whole number; below 0.5 (where 0.49999997 + 0.5 would round up to 1)
// the answer is 0.
inline int round_channel(float value)
{
    return value < 0.5f ? 0 : static_cast<int>(value + 0.5f);
}

// A 32-bit format with the usual channel places, alpha present or not: no shifting needed.
inline bool is_plain_32(const PixelFormat& f)
{
    return f.bits_per_pixel == 32 && f.red_mask == 0x00FF0000 && f.green_mask == 0x0000FF00 && f.blue_mask == 0x000000FF
           && (f.alpha_mask == 0 || f.alpha_mask == 0xFF000000);
}

inline int wrap_index(int i, int size)
{
    return ((i % size) + size) % size;
}

// Texels of a texture as ARGB, read straight from its memory.
class TexelReader {
public:
    explicit TexelReader(Surface& t)
        : m_bits(t.bits()), m_pitch(static_cast<std::size_t>(t.pitch())), m_bytes(t.format().bytes_per_pixel()),
          m_format(t.format()), m_palette(t.palette().get()),
          m_kind(m_palette ? Kind::indexed : is_plain_32(t.format()) ? Kind::plain_32 : Kind::other),
          m_opaque(t.format().alpha_mask ? 0u : 0xFF000000u)
    {
    }
    // Calls body with the format's reading of the texel at (x, y), chosen once, for a loop of
    // its own.
    template <class Body>
    void read_with(Body body) const
    {
        switch (m_kind) {
        case Kind::plain_32:
            return body([this](int x, int y) { return load_pixel_bytes(address(x, y), 4) | m_opaque; });
        case Kind::indexed:
            return body([this](int x, int y) { return m_palette->argb(*address(x, y)); });
        case Kind::other:
            break;
        }
        body([this](int x, int y) { return m_format.to_argb(load_pixel_bytes(address(x, y), m_bytes)); });
    }

    // texels at (xs[i], ys[i]) for i below count, the format's reading chosen once.
    void gather(const int* xs, const int* ys, int count, std::uint32_t* out) const
    {
        read_with([&](auto texel) {
            for (int i = 0; i < count; ++i)
                out[i] = texel(xs[i], ys[i]);
        });
    }

private:
    enum class Kind { plain_32, indexed, other };
    [[nodiscard]] const std::uint8_t* address(int x, int y) const
    {
        return m_bits + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(x) * m_bytes;
    }
    const std::uint8_t* m_bits;
    std::size_t m_pitch;
    int m_bytes;
    PixelFormat m_format;
    const Palette* m_palette;
    Kind m_kind;
    std::uint32_t m_opaque;
};

// The four texels p00 (x0, y0), p10 right of it, p01 below and p11 below right, weighted by the
// fractions fx and fy. Four equal texels (the clear parts of a sprite) or a sample on a texel's
// centre come out as that texel: the weights sum to 1 within far less than half a step.
inline std::uint32_t bilinear_mix(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11, float fx, float fy)
{
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const float top = static_cast<float>(channel(p00, shift)) * (1 - fx) + static_cast<float>(channel(p10, shift)) * fx;
        const float bottom = static_cast<float>(channel(p01, shift)) * (1 - fx) + static_cast<float>(channel(p11, shift)) * fx;
        out |= static_cast<std::uint32_t>(round_channel(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

// The texel modulated by the diffuse colour, channel by channel.
inline std::uint32_t modulate(std::uint32_t texel, std::uint32_t colour)
{
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0})
        out |= ((texel >> shift & 0xFF) * (colour >> shift & 0xFF) + 127) / 255u << shift;
    return out;
}

// Every texel of the span modulated by one colour, each as modulate gives it; white leaves them
// as they are ((t * 255 + 127) / 255 == t).
void modulate_span(std::uint32_t* texels, int count, std::uint32_t colour);

template <BlendFactor F>
std::uint32_t factor(std::uint32_t src_alpha, std::uint32_t src_channel)
{
    switch (F) {
    case BlendFactor::zero:
        return 0;
    case BlendFactor::one:
        return 255;
    case BlendFactor::src_alpha:
        return src_alpha;
    case BlendFactor::inv_src_alpha:
        return 255 - src_alpha;
    case BlendFactor::src_color:
        return src_channel;
    }
    return 0;
}

// src blended over dst, every channel rounded and saturated. Written without branches so span
// loops vectorise: a transparent or opaque source needs no shortcut where a factor is the
// source's alpha, since (0 * s + 255 * d + 127) / 255 == d and (255 * s + 0 * d + 127) / 255 == s.
template <BlendFactor S, BlendFactor D>
std::uint32_t blend(std::uint32_t src, std::uint32_t dst)
{
    const std::uint32_t alpha = src >> 24;
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const std::uint32_t s = src >> shift & 0xFF;
        const std::uint32_t d = dst >> shift & 0xFF;
        const std::uint32_t value = (s * factor<S>(alpha, s) + d * factor<D>(alpha, s) + 127) / 255u;
        out |= std::min(value, 255u) << shift;
    }
    return out;
}

// How a span of ARGB colours goes into a row of the target.
struct RowWriter {
    std::uint8_t* row;  // the span's first pixel
    const PixelFormat& format;
    bool plain_32;
    std::uint32_t opaque;  // alpha a target without it reads as
    std::uint32_t kept;    // the bits a native pixel keeps of an ARGB colour
};

using SpanWriter = void (*)(const RowWriter&, const std::uint32_t*, int);
// The same for a span of one colour (a filled rectangle), count pixels of it.
using SolidWriter = void (*)(const RowWriter&, std::uint32_t, int);

// The writer of the blend state: a copy without blending, else the blend of the two factors.
[[nodiscard]] SpanWriter span_writer(bool blend_enabled, BlendFactor source, BlendFactor dest);
// The writer of one colour for the blend state: every pixel as span_writer's would be.
[[nodiscard]] SolidWriter solid_writer(bool blend_enabled, BlendFactor source, BlendFactor dest);

}  // namespace platform::shading
