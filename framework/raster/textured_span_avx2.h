#pragma once
// Nearest-texel spans onto 32-bit destinations, eight pixels a step with AVX2: the same texel,
// factors, thresholds and blends as the per-pixel stage in generated_rasterizer.h, so every pixel
// comes out as it would one by one (the tests compare the two on random triangles). Each
// rasteriser asks SpanAvx2Available() before using it; spans shorter than eight, and the rest of a
// span, stay with the per-pixel stage.

#include "framework/raster/destination_pixels.h"
#include "framework/raster/raster_types.h"

#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KOVRA_RASTER_AVX2_SPANS 1
#include <immintrin.h>
#endif

namespace Tulo::raster_detail {

#if defined(KOVRA_RASTER_AVX2_SPANS)

inline bool SpanAvx2Available()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Whether ShadeTexturedSpanAvx2 draws rasteriser <Dest, V>: textured, nearest, 32 bits.
template <class Dest, unsigned V>
inline constexpr bool kHasAvx2Span = (V & RASTER_TEXTURED) != 0 && (V & RASTER_FILTERED) == 0 &&
                                     sizeof(typename Dest::Pixel) == 4;

// 0..255 in each lane: the 16.16 channel held to 0..255 and its integer part taken.
__attribute__((target("avx2"))) inline __m256i SpanChannel(__m256i value)
{
    const __m256i held = _mm256_min_epi32(_mm256_max_epi32(value, _mm256_setzero_si256()), _mm256_set1_epi32(0xFFFFFF));
    return _mm256_srli_epi32(held, 16);
}

// ((c & mask) * f) >> 8 & mask: one channel of c scaled in place by a factor of 0..255.
__attribute__((target("avx2"))) inline __m256i SpanScaleChannel(__m256i c, std::uint32_t mask, __m256i f)
{
    const __m256i m = _mm256_set1_epi32(static_cast<int>(mask));
    return _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(c, m), f), 8), m);
}

// The straight-colour blend of colours c (0x??RRGGBB) with alphas a (0..255) over destinations d,
// as Dest::BlendStraight does it.
template <class Dest>
__attribute__((target("avx2"))) inline __m256i SpanBlendStraight(__m256i d, __m256i c, __m256i a)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    if constexpr (std::is_same_v<Dest, Rgb888Pixels>) {
        const __m256i keep = _mm256_sub_epi32(byte, a);
        const __m256i rb = SpanScaleChannel(c, 0xFF00FFu, a);
        const __m256i g = SpanScaleChannel(c, 0xFF00u, a);
        const __m256i drb = SpanScaleChannel(d, 0xFF00FFu, keep);
        const __m256i dg = SpanScaleChannel(d, 0xFF00u, keep);
        return _mm256_or_si256(_mm256_set1_epi32(static_cast<int>(0xFF000000u)),
                               _mm256_or_si256(_mm256_add_epi32(rb, drb), _mm256_add_epi32(g, dg)));
    } else {
        static_assert(std::is_same_v<Dest, Argb8888Pixels>);
        // Source-over with coverage: each channel ((256 - a) * cd + s) / na, truncated. The
        // numerators stay below 2^24, where a single-precision quotient by 1..256 is never off by
        // enough to cross a whole number, so truncating it is the integer division.
        const __m256i full = _mm256_set1_epi32(256);
        const __m256i da = _mm256_srli_epi32(d, 24);
        const __m256i rest = _mm256_sub_epi32(full, a);
        const __m256i na = _mm256_sub_epi32(full, _mm256_srli_epi32(_mm256_mullo_epi32(rest, _mm256_sub_epi32(full, da)), 8));
        const __m256i empty = _mm256_cmpeq_epi32(na, _mm256_setzero_si256());
        const __m256 divisor = _mm256_cvtepi32_ps(_mm256_max_epi32(na, _mm256_set1_epi32(1)));
        __m256i out = _mm256_slli_epi32(_mm256_sub_epi32(na, _mm256_set1_epi32(1)), 24);
        for (int shift = 0; shift <= 16; shift += 8) {
            const __m256i cs = _mm256_and_si256(_mm256_srli_epi32(c, shift), byte);
            const __m256i s = _mm256_slli_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(cs, a), 8), 8);
            const __m256i cd = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(d, shift), byte), da), 8);
            const __m256i n = _mm256_add_epi32(_mm256_mullo_epi32(rest, cd), s);
            const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), divisor));
            out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_and_si256(q, byte), shift));
        }
        return _mm256_andnot_si256(empty, out);
    }
}

// Draws the first multiple of eight pixels of a span of count from p; at holds the span's first
// pixel's attributes (a, r, g, b with vertex colours, then u, v), step their change per pixel.
// Returns the pixels drawn.
template <class Dest, unsigned V>
__attribute__((target("avx2"))) int ShadeTexturedSpanAvx2(std::uint32_t* p, const std::int32_t* at,
                                                          const std::int32_t* step, int count,
                                                          const RasterTexture& texture, const RasterColor& color)
{
    constexpr bool kBlended = (V & RASTER_BLENDED) != 0;
    constexpr bool kVertexColors = (V & RASTER_VERTEX_COLORS) != 0;
    constexpr bool kTinted = (V & RASTER_TINTED) != 0;
    constexpr int kCount = kVertexColors ? 6 : 2;
    static_assert(!Dest::kTintSquaredWithVertexColors);

    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i attribute[kCount];
    __m256i stride[kCount];
    for (int k = 0; k < kCount; ++k) {
        attribute[k] = _mm256_add_epi32(_mm256_set1_epi32(at[k]), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(step[k])));
        stride[k] = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(step[k]) * 8u));
    }
    const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i width = _mm256_set1_epi32(texture.width);
    const __m256i texels = _mm256_xor_si256(_mm256_set1_epi32(texture.texel_count), sign);
    const __m256i opaque_alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i ones = _mm256_set1_epi32(-1);
    const auto* bits = reinterpret_cast<const int*>(texture.bits);

    int i = 0;
    for (; i + 8 <= count; i += 8, p += 8) {
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(attribute[kCount - 1], 16), width),
                                               _mm256_srli_epi32(attribute[kCount - 2], 16));
        // index < texel_count as unsigned numbers; texels outside read 0.
        const __m256i inside = _mm256_cmpgt_epi32(texels, _mm256_xor_si256(index, sign));
        __m256i c = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), bits, index, inside, 4);

        __m256i alpha = _mm256_set1_epi32(255);
        __m256i drawn = ones;
        if constexpr (kBlended) {
            alpha = _mm256_srli_epi32(c, 24);
            drawn = _mm256_cmpgt_epi32(alpha, _mm256_set1_epi32(8));
            if (_mm256_testz_si256(drawn, drawn)) {
                for (int k = 0; k < kCount; ++k)
                    attribute[k] = _mm256_add_epi32(attribute[k], stride[k]);
                continue;  // every texel clear enough to leave its pixel as it is
            }
        }
        if constexpr (kTinted || kVertexColors) {
            __m256i fa, fr, fg, fb;
            if constexpr (kVertexColors) {
                fa = SpanChannel(attribute[0]);
                fr = SpanChannel(attribute[1]);
                fg = SpanChannel(attribute[2]);
                fb = SpanChannel(attribute[3]);
            } else {
                fa = _mm256_set1_epi32(color.alpha);
                fr = _mm256_set1_epi32(color.red);
                fg = _mm256_set1_epi32(color.green);
                fb = _mm256_set1_epi32(color.blue);
            }
            alpha = _mm256_srli_epi32(_mm256_mullo_epi32(alpha, fa), 8);
            c = _mm256_or_si256(_mm256_or_si256(SpanScaleChannel(c, 0xFF0000u, fr), SpanScaleChannel(c, 0xFF00u, fg)),
                                SpanScaleChannel(c, 0xFFu, fb));
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i opaque = _mm256_cmpgt_epi32(alpha, _mm256_set1_epi32(239));
        __m256i out = _mm256_or_si256(c, opaque_alpha);
        if (!_mm256_testc_si256(opaque, drawn))  // some drawn pixel is translucent
            out = _mm256_blendv_epi8(SpanBlendStraight<Dest>(d, c, alpha), out, opaque);
        if constexpr (kBlended)
            out = _mm256_blendv_epi8(d, out, drawn);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
        for (int k = 0; k < kCount; ++k)
            attribute[k] = _mm256_add_epi32(attribute[k], stride[k]);
    }
    return i;
}

#else

inline bool SpanAvx2Available()
{
    return false;
}
template <class Dest, unsigned V>
inline constexpr bool kHasAvx2Span = false;
template <class Dest, unsigned V>
int ShadeTexturedSpanAvx2(std::uint32_t*, const std::int32_t*, const std::int32_t*, int, const RasterTexture&,
                          const RasterColor&)
{
    return 0;
}

#endif

}  // namespace Tulo::raster_detail
