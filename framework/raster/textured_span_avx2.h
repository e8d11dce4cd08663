#pragma once
// Nearest-texel spans onto 32-bit destinations, eight pixels a step with AVX2: the same texel,
// factors, thresholds and blends as the per-pixel stage in generated_rasterizer.h, so every pixel
// comes out as it would one by one (the tests compare the two on random triangles). Each
// rasteriser asks SpanAvx2Available() before using it.

#include "framework/raster/destination_pixels.h"
#include "framework/raster/raster_types.h"

#include <algorithm>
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

// Eight strides in each lane: what a step of eight pixels adds. Not a lambda: one without captures
// also converts to a plain function returning the vector, and that one is built without AVX2.
__attribute__((target("avx2"))) inline __m256i SpanEightStrides(std::int32_t stride)
{
    return _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(stride) * 8u));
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
        // Over an opaque destination with a source alpha of at least 1 the new alpha is 256 and
        // each channel (C * a >> 8) + ((256 - a) * (D * 255 >> 8) >> 8): sixteen bits a lane do.
        const __m256i all_alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        if (_mm256_testc_si256(d, all_alpha) &&
            _mm256_testz_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), _mm256_set1_epi32(-1))) {
            const __m256i zero = _mm256_setzero_si256();
            // Each pixel's alpha in its four 16-bit lanes.
            const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
            const __m256i a_low = _mm256_unpacklo_epi32(a16, a16);
            const __m256i a_high = _mm256_unpackhi_epi32(a16, a16);
            const __m256i full16 = _mm256_set1_epi16(256);
            const __m256i byte16 = _mm256_set1_epi16(255);
            const auto half = [&](__m256i c16, __m256i d16, __m256i a4) __attribute__((target("avx2"))) {
                const __m256i t = _mm256_srli_epi16(_mm256_mullo_epi16(c16, a4), 8);
                const __m256i cd = _mm256_srli_epi16(_mm256_mullo_epi16(d16, byte16), 8);
                return _mm256_add_epi16(t, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full16, a4), cd), 8));
            };
            const __m256i low = half(_mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(d, zero), a_low);
            const __m256i high = half(_mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(d, zero), a_high);
            return _mm256_or_si256(_mm256_packus_epi16(low, high), all_alpha);
        }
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

// Draws a span of count pixels from p, u and v from uv[0], uv[1] stepping by uv_step. Scaled: the
// texel is scaled by colour factors a, r, g, b (0..255): the 16.16 channels colour[k] stepping by
// colour_step[k] when Varying, else the constant factors[k].
template <class Dest, bool kBlended, bool kScaled, bool kVarying>
__attribute__((target("avx2"))) void TexturedSpanAvx2(std::uint32_t* p, int count, const std::int32_t* uv,
                                                      const std::int32_t* uv_step, const std::int32_t* colour,
                                                      const std::int32_t* colour_step, const std::int32_t* factors,
                                                      const RasterTexture& texture)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane k of a ramp holds the value at pixel k; a step of eight pixels adds eight strides.
    const auto ramp = [&](std::int32_t start, std::int32_t stride) __attribute__((target("avx2"))) {
        return _mm256_add_epi32(_mm256_set1_epi32(start), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stride)));
    };
    __m256i u = ramp(uv[0], uv_step[0]), v = ramp(uv[1], uv_step[1]);
    const __m256i du = SpanEightStrides(uv_step[0]), dv = SpanEightStrides(uv_step[1]);
    __m256i ca, cr, cg, cb, dca, dcr, dcg, dcb;
    __m256i fa, fr, fg, fb;
    if constexpr (kVarying) {
        ca = ramp(colour[0], colour_step[0]);
        cr = ramp(colour[1], colour_step[1]);
        cg = ramp(colour[2], colour_step[2]);
        cb = ramp(colour[3], colour_step[3]);
        dca = SpanEightStrides(colour_step[0]);
        dcr = SpanEightStrides(colour_step[1]);
        dcg = SpanEightStrides(colour_step[2]);
        dcb = SpanEightStrides(colour_step[3]);
    } else if constexpr (kScaled) {
        fa = _mm256_set1_epi32(factors[0]);
        fr = _mm256_set1_epi32(factors[1]);
        fg = _mm256_set1_epi32(factors[2]);
        fb = _mm256_set1_epi32(factors[3]);
    }
    const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i width = _mm256_set1_epi32(texture.width);
    const __m256i texels = _mm256_xor_si256(_mm256_set1_epi32(texture.texel_count), sign);
    const __m256i opaque_alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i ones = _mm256_set1_epi32(-1);
    const auto* bits = reinterpret_cast<const int*>(texture.bits);
    const std::int64_t last_run = std::int64_t{texture.texel_count} - 8;

    for (int i = 0; i < count; i += 8, p += 8) {
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(v, 16), width), _mm256_srli_epi32(u, 16));
        u = _mm256_add_epi32(u, du);
        v = _mm256_add_epi32(v, dv);
        if constexpr (kVarying) {
            fa = SpanChannel(ca);
            fr = SpanChannel(cr);
            fg = SpanChannel(cg);
            fb = SpanChannel(cb);
            ca = _mm256_add_epi32(ca, dca);
            cr = _mm256_add_epi32(cr, dcr);
            cg = _mm256_add_epi32(cg, dcg);
            cb = _mm256_add_epi32(cb, dcb);
        }
        // The last step of a span may hold fewer than eight pixels: only the live lanes are read
        // and written.
        const bool whole = count - i >= 8;
        const __m256i live = whole ? ones : _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
        // Eight texels within one run of eight: a load and a shuffle instead of eight loads. The
        // indices change linearly along the span, so the first and last lanes bound them.
        const auto first = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(index));
        const auto last = static_cast<std::uint32_t>(_mm256_extract_epi32(index, 7));
        const std::uint32_t low = first < last ? first : last;
        const __m256i offset = _mm256_sub_epi32(index, _mm256_set1_epi32(static_cast<int>(low)));
        __m256i c;
        if (whole && std::int64_t{low} <= last_run && _mm256_testz_si256(offset, _mm256_set1_epi32(~7))) {
            c = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texture.bits + low)),
                                            offset);
        } else {
            // index < texel_count as unsigned numbers; texels outside read 0.
            const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(texels, _mm256_xor_si256(index, sign)), live);
            c = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), bits, index, inside, 4);
        }

        __m256i alpha = _mm256_set1_epi32(255);
        __m256i drawn = live;
        if constexpr (kBlended) {
            alpha = _mm256_srli_epi32(c, 24);
            drawn = _mm256_and_si256(_mm256_cmpgt_epi32(alpha, _mm256_set1_epi32(8)), live);
            if (_mm256_testz_si256(drawn, drawn))
                continue;  // every texel clear enough to leave its pixel as it is
        }
        if constexpr (kScaled) {
            alpha = _mm256_srli_epi32(_mm256_mullo_epi32(alpha, fa), 8);
            c = _mm256_or_si256(_mm256_or_si256(SpanScaleChannel(c, 0xFF0000u, fr), SpanScaleChannel(c, 0xFF00u, fg)),
                                SpanScaleChannel(c, 0xFFu, fb));
        }
        const __m256i opaque = _mm256_cmpgt_epi32(alpha, _mm256_set1_epi32(239));
        __m256i out = _mm256_or_si256(c, opaque_alpha);
        if (_mm256_testc_si256(opaque, drawn) && whole && (!kBlended || _mm256_testc_si256(drawn, ones))) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);  // every pixel covered
            continue;
        }
        auto* destination = reinterpret_cast<int*>(p);
        const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)) : _mm256_maskload_epi32(destination, live);
        if (!_mm256_testc_si256(opaque, drawn))  // some drawn pixel is translucent
            out = _mm256_blendv_epi8(SpanBlendStraight<Dest>(d, c, alpha), out, opaque);
        out = _mm256_blendv_epi8(d, out, drawn);
        if (whole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
        else
            _mm256_maskstore_epi32(destination, live, out);
    }
}

// Draws a span of count pixels from p as rasteriser <Dest, V> would; at holds its first pixel's
// attributes (a, r, g, b with vertex colours, then u, v), step their change per pixel. color is
// read only by tinted rasterisers (the others may be given none).
template <class Dest, unsigned V>
void ShadeTexturedSpanAvx2(std::uint32_t* p, const std::int32_t* at, const std::int32_t* step, int count,
                           const RasterTexture& texture, const RasterColor* color)
{
    constexpr bool kBlended = (V & RASTER_BLENDED) != 0;
    static_assert(!Dest::kTintSquaredWithVertexColors);
    if constexpr ((V & RASTER_VERTEX_COLORS) != 0) {
        // Mostly the corners share one colour: the factors then hold along the span.
        if ((step[0] | step[1] | step[2] | step[3]) == 0) {
            std::int32_t factors[4];
            for (int k = 0; k < 4; ++k)
                factors[k] = std::clamp(at[k], 0, 0xFFFFFF) >> 16;
            TexturedSpanAvx2<Dest, kBlended, true, false>(p, count, at + 4, step + 4, nullptr, nullptr, factors, texture);
        } else {
            TexturedSpanAvx2<Dest, kBlended, true, true>(p, count, at + 4, step + 4, at, step, nullptr, texture);
        }
    } else if constexpr ((V & RASTER_TINTED) != 0) {
        const std::int32_t factors[4] = {color->alpha, color->red, color->green, color->blue};
        TexturedSpanAvx2<Dest, kBlended, true, false>(p, count, at, step, nullptr, nullptr, factors, texture);
    } else {
        TexturedSpanAvx2<Dest, kBlended, false, false>(p, count, at, step, nullptr, nullptr, nullptr, texture);
    }
}

#else

inline bool SpanAvx2Available()
{
    return false;
}
template <class Dest, unsigned V>
inline constexpr bool kHasAvx2Span = false;
template <class Dest, unsigned V>
void ShadeTexturedSpanAvx2(std::uint32_t*, const std::int32_t*, const std::int32_t*, int, const RasterTexture&,
                           const RasterColor*)
{
}

#endif

}  // namespace Tulo::raster_detail
