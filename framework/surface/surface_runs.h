#pragma once
// The two commonest loops of the blits onto 32-bit surfaces, four pixels at a time with SSE2 where
// the processor has it, each giving exactly what its one-pixel formula (and the run walk of the
// other loops) gives:
// - a premultiplied source over the destination: each colour channel d x (256 - a) / 256 plus
//   the source's, the source's alpha in the top byte;
// - an additive source: each colour channel d + s held at 255, the top byte 0.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tulo::surface_loops {

[[nodiscard]] inline std::uint32_t OverPremultiplied(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t keep = 256 - (s >> 24);
    return (((d & 0xFF00FFu) * keep >> 8) & 0xFF00FFu) + (((d & 0xFF00u) * keep >> 8) & 0xFF00u) + s;
}

[[nodiscard]] inline std::uint32_t AddSaturated(std::uint32_t d, std::uint32_t s)
{
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
        const std::uint32_t sum = ((d >> shift) & 0xFFu) + ((s >> shift) & 0xFFu);
        out |= (sum > 255 ? 255u : sum) << shift;
    }
    return out;
}

// A whole row of a premultiplied source over the destination: groups of four that are all
// transparent are skipped and all opaque ones copied, so runs of either cost little; a
// transparent pixel leaves its destination pixel whole, as a skipped run does.
inline void OverPremultipliedRow(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    const __m128i full = _mm_set1_epi16(256);
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_srli_epi32(src, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const int clearMask = _mm_movemask_epi8(clear);
        if (clearMask == 0xFFFF)
            continue;
        const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
            continue;
        }
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i dst = _mm_and_si128(old, colours);
        const __m128i alpha16 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        const __m128i keepLow = _mm_sub_epi16(full, _mm_unpacklo_epi32(alpha16, alpha16));
        const __m128i keepHigh = _mm_sub_epi16(full, _mm_unpackhi_epi32(alpha16, alpha16));
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), keepLow), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), keepHigh), 8);
        const __m128i blended = _mm_add_epi8(_mm_packus_epi16(low, high), src);
        const __m128i out = _mm_or_si128(_mm_and_si128(clear, old), _mm_andnot_si128(clear, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i)
        if ((s[i] >> 24) != 0)
            d[i] = OverPremultiplied(d[i], s[i]);
}

inline void AddSaturatedRun(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(_mm_adds_epu8(dst, src), colours));
    }
#endif
    for (; i < n; ++i)
        d[i] = AddSaturated(d[i], s[i]);
}

}  // namespace Tulo::surface_loops
