// The row loops of surface_runs.h. The AVX2 forms are compiled for that instruction set alone and
// chosen once, when the processor running the program has it.

#include "framework/surface/surface_runs.h"

#include "platform/vector_clones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Guards both the AVX2 loops and the test that picks them, since the target attribute and the
// processor query used below are GCC and Clang features.
#define KOVRA_SURFACE_AVX2 1
#include <immintrin.h>
#endif

namespace Tulo::surface_loops {

namespace {

// Four pixels per step, with the one-pixel formula for what is left; without SSE2 that last loop
// does the whole row. Loads and stores are unaligned, so neither pointer needs more than word
// alignment.
void OverRowSse2(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    // 256, not 255, so that the kept share is 256 - a as in OverPremultiplied. The largest
    // product, 255 x 256 = 65280, still fits an unsigned 16-bit lane.
    const __m128i full = _mm_set1_epi16(256);
    const __m128i opaqueAlpha = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_srli_epi32(src, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const int clearMask = _mm_movemask_epi8(clear);
        // All 16 byte flags set means four transparent pixels: the destination is neither read nor
        // written.
        if (clearMask == 0xFFFF)
            continue;
        // A plain copy equals the formula here: alpha 255 keeps d x 1 / 256, which is 0 for any
        // channel value.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaqueAlpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
            continue;
        }
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Each pixel's alpha in all four of its 16-bit lanes, then what the source leaves.
        const __m128i low16 = _mm_unpacklo_epi8(src, zero);
        const __m128i high16 = _mm_unpackhi_epi8(src, zero);
        // Selector 0xFF repeats lane 3, the alpha, over its pixel's four lanes; one shuffle serves
        // the lower pixel and the other the upper. Alpha 128 keeps 256 - 128 = 128, so a
        // destination channel of 200 becomes 200 x 128 / 256 = 100 before the source is added.
        const __m128i keepLow = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(low16, 0xFF), 0xFF));
        const __m128i keepHigh = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(high16, 0xFF), 0xFF));
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(old, zero), keepLow), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(old, zero), keepHigh), 8);
        // The mask empties the top byte of the kept part, so the sum carries the source's alpha
        // there. The byte add cannot wrap while no source channel exceeds its alpha: for a from 1
        // to 255 the kept part is at most 255 - a.
        __m128i out = _mm_add_epi8(_mm_and_si128(_mm_packus_epi16(low, high), colours), src);
        // In a mixed group the transparent pixels take back their old word, top byte included,
        // which the masked sum would have lost.
        if (clearMask != 0)
            out = _mm_or_si128(_mm_and_si128(clear, old), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    // The last 0 to 3 pixels, with the same skip for alpha 0 as the groups above.
    for (; i < n; ++i)
        if ((s[i] >> 24) != 0)
            d[i] = OverPremultiplied(d[i], s[i]);
}

// The saturating byte add holds each channel at 255 (200 + 100 gives 255) with no carry into its
// neighbour. The mask then clears the top byte of every pixel, even where the source is black.
void AddRunSse2(std::uint32_t* d, const std::uint32_t* s, int n)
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

// Differs from AddRunSse2 only for black source pixels, judged without their top byte: a
// destination of 0xFF102030 stays as it is here, where the run form would give 0x00102030.
void AddRowSse2(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i black = _mm_cmpeq_epi32(_mm_and_si128(src, colours), zero);
        const __m128i sum = _mm_and_si128(_mm_adds_epu8(dst, src), colours);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_and_si128(black, dst), _mm_andnot_si128(black, sum)));
    }
#endif
    for (; i < n; ++i)
        if ((s[i] & 0x00FFFFFFu) != 0)
            d[i] = AddSaturated(d[i], s[i]);
}

#if defined(KOVRA_SURFACE_AVX2)
// OverRowSse2 widened to eight pixels. The attribute lets this function alone use AVX2
// instructions, so it must be reached only after the processor check in ChooseLoops.
__attribute__((target("avx2"))) void OverRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i opaqueAlpha = _mm256_set1_epi32(255);
    // Within each 128-bit half: the alpha byte (with its zero high byte) of each of the two
    // pixels in every lane of that pixel.
    const __m256i alphaLanes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6, 7,
                                                14, 15, 14, 15, 14, 15, 14, 15);
    for (; i + 8 <= n; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i alpha = _mm256_srli_epi32(src, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        const int clearMask = _mm256_movemask_epi8(clear);
        // The 32 byte flags fill the whole int, so all set reads as -1.
        if (clearMask == -1)
            continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaqueAlpha)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), src);
            continue;
        }
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        // Unpacking works inside each 128-bit half: the low form takes pixels 0, 1, 4 and 5, the
        // high form 2, 3, 6 and 7. The pack below works by halves too, which restores the pixel
        // order without a permute.
        const __m256i keepLow = _mm256_sub_epi16(full, _mm256_shuffle_epi8(_mm256_unpacklo_epi8(src, zero), alphaLanes));
        const __m256i keepHigh = _mm256_sub_epi16(full, _mm256_shuffle_epi8(_mm256_unpackhi_epi8(src, zero), alphaLanes));
        const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(old, zero), keepLow), 8);
        const __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(old, zero), keepHigh), 8);
        __m256i out = _mm256_add_epi8(_mm256_and_si256(_mm256_packus_epi16(low, high), colours), src);
        if (clearMask != 0)
            out = _mm256_blendv_epi8(out, old, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    // Up to seven pixels remain; the SSE2 form takes four of them together if it can, then single
    // pixels.
    if (i < n)
        OverRowSse2(d + i, s + i, n - i);
}

__attribute__((target("avx2"))) void AddRunAvx2(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
    const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
    for (; i + 8 <= n; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_and_si256(_mm256_adds_epu8(dst, src), colours));
    }
    if (i < n)
        AddRunSse2(d + i, s + i, n - i);
}

// The blend picks the old destination word wherever the source colour is black, as the and/andnot
// pair does in AddRowSse2.
__attribute__((target("avx2"))) void AddRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n)
{
    int i = 0;
    const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i zero = _mm256_setzero_si256();
    for (; i + 8 <= n; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i black = _mm256_cmpeq_epi32(_mm256_and_si256(src, colours), zero);
        const __m256i sum = _mm256_and_si256(_mm256_adds_epu8(dst, src), colours);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(sum, dst, black));
    }
    if (i < n)
        AddRowSse2(d + i, s + i, n - i);
}
#endif

using RowLoop = void (*)(std::uint32_t*, const std::uint32_t*, int);
// The three loops are chosen as a set, so one processor check settles them all.
struct RowLoops {
    RowLoop over;
    RowLoop add;
    RowLoop addRow;
};

RowLoops ChooseLoops()
{
#if defined(KOVRA_SURFACE_AVX2)
    if (__builtin_cpu_supports("avx2"))
        return {OverRowAvx2, AddRunAvx2, AddRowAvx2};
#endif
    return {OverRowSse2, AddRunSse2, AddRowSse2};
}

// The static is filled on the first call, safely even if several threads arrive together; later
// calls only read the table.
const RowLoops& Loops()
{
    static const RowLoops loops = ChooseLoops();
    return loops;
}

}  // namespace

void OverPremultipliedRow(std::uint32_t* d, const std::uint32_t* s, int n)
{
    Loops().over(d, s, n);
}

void AddSaturatedRun(std::uint32_t* d, const std::uint32_t* s, int n)
{
    Loops().add(d, s, n);
}

void AddSaturatedRow(std::uint32_t* d, const std::uint32_t* s, int n)
{
    Loops().addRow(d, s, n);
}

// 16.16 positions: the top 16 bits pick the word, so x = 0 with step 0x8000 reads words 0, 0, 1,
// 1. Each position is computed from k rather than from the one before, which leaves the iterations
// independent for vectorising. Unsigned wrap-around lets a step of 0xFFFF0000 walk backwards: from
// 0x30000 it reads 3, 2, 1, 0. out and row must not overlap.
KOVRA_VECTOR_CLONES
void GatherSamples(std::uint32_t* __restrict out, const std::uint32_t* __restrict row, std::uint32_t x, std::uint32_t step, int count)
{
    for (int k = 0; k < count; ++k)
        out[k] = row[(x + static_cast<std::uint32_t>(k) * step) >> 16];
}

}  // namespace Tulo::surface_loops
