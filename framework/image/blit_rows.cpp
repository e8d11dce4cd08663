#include "framework/image/blit_rows.h"

#include "platform/processor.h"
#include "platform/vector_clones.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// The loops avoid branches, divisions and table lookups per pixel so that they vectorise; each
// gives exactly what the plain per-pixel formulas give (the tests compare them). Rows are taken
// in chunks whose source alphas are all 0 (skipped, as every pixel would be), all 255 (a simpler
// formula, the same result) or mixed. Source and destination rows may overlap (an image drawn onto
// itself): then the pixels are drawn one by one in the plain order.

namespace Tulo::pixel {

namespace {

constexpr int kChunk = 16;

enum class Cover { none, full, partial };

// The alpha class of a chunk of source pixels.
KOVRA_CLONE_INLINE Cover ChunkCover(const std::uint32_t* src, int count)
{
    // The sum of the alphas says it: 0 only when all are 0, 255 per pixel only when all are 255.
    std::uint32_t sum = 0;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 1  // unrolled in full, the sum would not be vectorised
#endif
    for (int k = 0; k < count; ++k)
        sum += src[k] >> 24;
    return sum == 0 ? Cover::none : sum == 255u * static_cast<std::uint32_t>(count) ? Cover::full : Cover::partial;
}

// The rows share memory: then they are drawn in the plain order.
KOVRA_CLONE_INLINE bool Overlap(const std::uint32_t* dest, const std::uint32_t* src, int count)
{
    return dest < src + count && src < dest + count;
}

// Each pixel blended with its own alpha onto an opaque destination.
KOVRA_CLONE_INLINE std::uint32_t BlendOwnAlpha(std::uint32_t d, std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    const std::uint32_t w = 256 - a;
    return 0xFF000000u | ((((d & 0x00FF00FFu) * w >> 8) + ((p & 0x00FF00FFu) * a >> 8)) & 0x00FF00FFu) |
           ((((d & 0x0000FF00u) * w >> 8) + ((p & 0x0000FF00u) * a >> 8)) & 0x0000FF00u);
}

// Source-over with coverage; Opaque: the source alpha is known to be 255, so the new alpha is 255
// and the source weight 255 whatever the destination.
template <bool Opaque>
KOVRA_CLONE_INLINE std::uint32_t Over(std::uint32_t d, std::uint32_t p)
{
    std::uint32_t na = 255, w = 255;
    if constexpr (!Opaque) {
        const std::int32_t sa = static_cast<std::int32_t>(p >> 24);
        const std::int32_t da = static_cast<std::int32_t>(d >> 24);
        const std::int32_t cover = (255 - da) * sa;
        const std::int32_t alpha = ((cover + 1 + (cover >> 8)) >> 8) + da;  // cover / 255 for cover <= 255 * 255
        // sa * 255 / alpha: a single-precision quotient of numbers below 2^16 by one below 2^8 is
        // never off by enough to cross an integer, so truncating it is the integer division.
        w = static_cast<std::uint32_t>(
            static_cast<std::int32_t>(static_cast<float>(sa * 255) / static_cast<float>(std::max(alpha, 1))));
        na = static_cast<std::uint32_t>(alpha);
    }
    const std::uint32_t out = na << 24 | ((((d & 0x00FF00FFu) * (256 - w) >> 8) + ((p & 0x00FF00FFu) * w >> 8)) & 0x00FF00FFu) |
                              ((((d & 0x0000FF00u) * (256 - w) >> 8) + ((p & 0x0000FF00u) * w >> 8)) & 0x0000FF00u);
    return Opaque || p >> 24 != 0 ? out : d;
}

// What the additive loop adds to a pixel, channel by channel in the channels' places (alpha 0).
// Opaque: the source alpha is known to be 255.
template <bool Tinted, bool UseAlpha, bool Opaque>
KOVRA_CLONE_INLINE std::uint32_t AddAmount(std::uint32_t p, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb)
{
    const std::uint32_t sa = Opaque ? 255 : p >> 24;
    if constexpr (!Tinted && !UseAlpha) {
        return p & 0x00FFFFFFu;
    } else if constexpr (!Tinted) {
        // Red and blue share one multiply: their products cannot reach each other.
        return ((p & 0x00FF00FFu) * sa >> 8 & 0x00FF00FFu) | ((p & 0x0000FF00u) * sa >> 8 & 0x0000FF00u);
    } else {
        // The weights act on each channel in its place in the word, so the truncations fall
        // differently for blue than for green and red.
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if constexpr (UseAlpha) {
            r = r * kr * sa >> 16;
            g = g * kg * sa >> 16;
            b = (b * kb >> 8) * sa >> 8;
        } else {
            r = r * kr >> 8;
            g = g * kg >> 8;
            b = b * kb >> 8;
        }
        return r << 16 | g << 8 | b;
    }
}

// The four bytes of x and y added, each saturating at 255: the low seven bits of every byte are
// added apart, then each byte's top bit and carry are put back.
KOVRA_CLONE_INLINE std::uint32_t AddBytesSaturating(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t low = (x & 0x7F7F7F7Fu) + (y & 0x7F7F7F7Fu);
    const std::uint32_t sum = low ^ ((x ^ y) & 0x80808080u);
    const std::uint32_t carry = ((x & y) | ((x | y) & low)) & 0x80808080u;
    return sum | (carry - (carry >> 7)) | carry;
}

// The same over rows of bytes: a byte takes at most what it has room for below 255.
KOVRA_CLONE_INLINE void AddBytesSaturating(std::uint8_t* __restrict dest, const std::uint8_t* __restrict amounts, int count)
{
    for (int j = 0; j < count; ++j) {
        const std::uint8_t room = static_cast<std::uint8_t>(~dest[j]);
        dest[j] = static_cast<std::uint8_t>(dest[j] + (amounts[j] < room ? amounts[j] : room));
    }
}

// One formula over count pixels of rows that do not overlap (the vector loop).
template <class Formula>
KOVRA_CLONE_INLINE void Apply(std::uint32_t* __restrict dest, const std::uint32_t* __restrict src, int count, Formula formula)
{
    for (int k = 0; k < count; ++k)
        dest[k] = formula(dest[k], src[k]);
}

// A value of each source pixel into out.
template <class Formula>
KOVRA_CLONE_INLINE void Compute(std::uint32_t* __restrict out, const std::uint32_t* __restrict src, int count,
                                Formula formula)
{
    for (int k = 0; k < count; ++k)
        out[k] = formula(src[k]);
}

// The same in the plain order, for rows that overlap.
template <class Formula>
KOVRA_CLONE_INLINE void ApplyInOrder(std::uint32_t* dest, const std::uint32_t* src, int count, Formula formula)
{
    for (int k = 0; k < count; ++k)
        dest[k] = formula(dest[k], src[k]);
}

// A row chunk by chunk: Partial for mixed alphas, Full for chunks all of alpha 255, nothing
// for chunks all of alpha 0.
template <class Partial, class Full>
KOVRA_CLONE_INLINE void ApplyByCover(std::uint32_t* dest, const std::uint32_t* src, int count, Partial partial, Full full)
{
    if (Overlap(dest, src, count)) {
        ApplyInOrder(dest, src, count, partial);
        return;
    }
    int k = 0;
    for (; k + kChunk <= count; k += kChunk) {
        const Cover cover = ChunkCover(src + k, kChunk);
        if (cover == Cover::full)
            Apply(dest + k, src + k, kChunk, full);
        else if (cover == Cover::partial)
            Apply(dest + k, src + k, kChunk, partial);
    }
    Apply(dest + k, src + k, count - k, partial);
}

// The additive loop: the amounts of a stretch of pixels first (their alpha bytes are 0, so the
// destination's alpha stays), then added byte by byte. With the alpha used, the amounts of chunks
// all of alpha 0 are 0 and those of chunks all of alpha 255 take the simpler formula.
template <bool Tinted, bool UseAlpha>
KOVRA_CLONE_INLINE void AddRow(std::uint32_t* dest, const std::uint32_t* src, int count, std::uint32_t kr,
                               std::uint32_t kg, std::uint32_t kb)
{
    const auto partial = [=](std::uint32_t p) { return AddAmount<Tinted, UseAlpha, false>(p, kr, kg, kb); };
    const auto full = [=](std::uint32_t p) { return AddAmount<Tinted, UseAlpha, true>(p, kr, kg, kb); };
    if (Overlap(dest, src, count)) {
        ApplyInOrder(dest, src, count, [=](std::uint32_t d, std::uint32_t p) { return AddBytesSaturating(d, partial(p)); });
        return;
    }
    // The amounts of up to a stretch of pixels, then added to the destination's bytes.
    constexpr int kStretch = 4 * kChunk;
    std::uint32_t amounts[kStretch];
    const auto add = [&](int at, int n) {
        AddBytesSaturating(reinterpret_cast<std::uint8_t*>(dest + at), reinterpret_cast<const std::uint8_t*>(amounts),
                           4 * n);
    };
    int k = 0;
    if constexpr (UseAlpha) {
        for (; k + kChunk <= count; k += kChunk) {
            const Cover cover = ChunkCover(src + k, kChunk);
            if (cover == Cover::none)
                continue;
            if (cover == Cover::full)
                Compute(amounts, src + k, kChunk, full);
            else
                Compute(amounts, src + k, kChunk, partial);
            add(k, kChunk);
        }
    }
    for (; k < count; k += kStretch) {
        const int n = std::min(kStretch, count - k);
        Compute(amounts, src + k, n, partial);
        add(k, n);
    }
}

// A short run of rows that do not overlap, in blocks of eight pixels the compiler moves whole.
KOVRA_CLONE_INLINE void CopyShort(std::uint32_t* __restrict dest, const std::uint32_t* __restrict src, int count)
{
    int k = 0;
    for (; k + 8 <= count; k += 8)
        std::memcpy(dest + k, src + k, 8 * sizeof(std::uint32_t));
    for (; k < count; ++k)
        dest[k] = src[k];
}

// x / 255 for x < 65535.
KOVRA_CLONE_INLINE std::uint32_t Div255(std::uint32_t x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// numerator / denominator truncated, for a numerator below 2^16 and a denominator from 1 to 255:
// a single-precision quotient of such numbers is never off by enough to cross an integer.
KOVRA_CLONE_INLINE std::uint32_t SmallQuotient(std::uint32_t numerator, std::uint32_t denominator)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<float>(numerator) / static_cast<float>(denominator)));
}

// The source alpha weighted by the colour's, the new alpha and the weights of the source and the
// destination (out of 256) of source-over; both weights 0 when the new alpha is 0.
struct OverWeights {
    std::uint32_t a, na, sw, dw;
};
KOVRA_CLONE_INLINE OverWeights WeighOver(std::uint32_t a, std::uint32_t da)
{
    const std::uint32_t na = Div255((255 - da) * a) + da;
    const std::uint32_t sw = SmallQuotient(a * 255, na > 0 ? na : 1);
    return {a, na, na > 0 ? sw : 0, na > 0 ? 256 - sw : 0};
}

// A source pixel modulated by the colour (grey: one weight for every channel) and drawn over d.
// OpaqueDest: d's alpha is known to be 255, so the new alpha is 255 and the source weight its
// scaled alpha, as the division gives them.
template <bool Grey, bool OpaqueDest>
KOVRA_CLONE_INLINE std::uint32_t OverTinted(std::uint32_t d, std::uint32_t p, const TintWeights& tint)
{
    const std::uint32_t a = Div255((p >> 24) * tint.ca);
    const OverWeights w = OpaqueDest ? OverWeights{a, 255, a, 256 - a} : WeighOver(a, d >> 24);
    const std::uint32_t sw = w.sw, dw = w.dw, cr = tint.cr, cg = tint.cg, cb = tint.cb;
    std::uint32_t out = w.na << 24;
    if constexpr (Grey) {
        out |= (((d & 0x00FF00FFu) * dw >> 8) + ((((p & 0x00FF00FFu) * cr >> 8) & 0x00FF00FFu) * sw >> 8)) & 0x00FF00FFu;
        out |= (((d & 0x0000FF00u) * dw >> 8) + ((p & 0x0000FF00u) * cr * sw >> 16)) & 0x0000FF00u;
    } else {
        out |= (((d & 0xFFu) * dw >> 8) + ((p & 0xFFu) * sw * cb >> 16)) & 0xFFu;
        out |= (((d & 0xFF00u) * dw >> 8) + ((p & 0xFF00u) * sw * cg >> 16)) & 0xFF00u;
        out |= (((d & 0xFF0000u) * dw >> 8) + ((((p & 0xFF0000u) * sw) >> 8) * cr >> 8)) & 0xFF0000u;
    }
    return w.a == 0 ? d : out;
}

template <bool Grey, bool OpaqueDest>
KOVRA_CLONE_INLINE void TintedChunk(std::uint32_t* __restrict dest, const std::uint32_t* __restrict src, int count,
                                    const TintWeights& tint)
{
    const TintWeights t = tint;
    for (int k = 0; k < count; ++k)
        dest[k] = OverTinted<Grey, OpaqueDest>(dest[k], src[k], t);
}

// The untinted additive loop weighed by the source alpha pixel by pixel, from one index to
// another: the vector loops' heads and tails.
KOVRA_CLONE_INLINE void AddWeighedByAlpha(std::uint32_t* dest, const std::uint32_t* src, int from, int to)
{
    for (int k = from; k < to; ++k)
        dest[k] = AddBytesSaturating(dest[k], AddAmount<false, true, false>(src[k], 0, 0, 0));
}

// The tinted additive loop over a base row (which may be the destination itself), the source's
// alpha not used, pixel by pixel from one index to another: the vector loops' heads and tails.
KOVRA_CLONE_INLINE void AddTinted(std::uint32_t* dest, const std::uint32_t* base, const std::uint32_t* src, int from, int to,
                                  const AddWeights& w)
{
    for (int k = from; k < to; ++k)
        dest[k] = AddBytesSaturating(base[k], AddAmount<true, false, false>(src[k], w.kr, w.kg, w.kb));
}

// Where a vector loop of the given step in bytes starts: the pixels before it go one by one, so
// that every store fills an aligned block (a row of a cache-aligned image whose width is a
// multiple of 16 starts there already).
KOVRA_CLONE_INLINE int AlignedStart(const std::uint32_t* dest, int count, std::uintptr_t step)
{
    const std::uintptr_t misalignment = reinterpret_cast<std::uintptr_t>(dest) % step;
    const int head = misalignment == 0 || misalignment % 4 != 0 ? 0 : static_cast<int>((step - misalignment) / 4);
    return std::min(head, count);
}

#if defined(__SSE2__)
// The vector loops below take these roads per step: a step all of alpha 0 adds nothing and is
// skipped (its destination not even read); one all of alpha 255 adds c × 255 >> 8, which is c - 1
// for every channel but 0 (the AVX-512 loop weighs such a step as any other, to the same bytes);
// any other weighs each channel, c × a >> 8. The amounts' alpha bytes are 0, so the destination
// alpha stays. Rows that do not overlap only.

// Four pixels a step in 16-bit lanes: SSE2, which every x86-64 has.
void AddWeighedByAlphaSse2(std::uint32_t* dest, const std::uint32_t* src, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int k = AlignedStart(dest, count, 16);
    AddWeighedByAlpha(dest, src, 0, k);
    for (; k + 4 <= count; k += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        const __m128i a = _mm_and_si128(p, alphas);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF)
            continue;
        __m128i amounts;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphas)) == 0xFFFF) {
            amounts = _mm_and_si128(_mm_subs_epu8(p, _mm_set1_epi8(1)), colours);
        } else {
            // Each pixel's alpha (its top lane) into its four lanes.
            const __m128i low = _mm_unpacklo_epi8(p, zero);
            const __m128i high = _mm_unpackhi_epi8(p, zero);
            const __m128i lowAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, 0xFF), 0xFF);
            const __m128i highAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, 0xFF), 0xFF);
            amounts = _mm_and_si128(_mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(low, lowAlpha), 8),
                                                     _mm_srli_epi16(_mm_mullo_epi16(high, highAlpha), 8)),
                                    colours);
        }
        __m128i* to = reinterpret_cast<__m128i*>(dest + k);
        _mm_storeu_si128(to, _mm_adds_epu8(_mm_loadu_si128(to), amounts));
    }
    AddWeighedByAlpha(dest, src, k, count);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels a step in 16-bit lanes: AVX2.
__attribute__((target("avx2"))) void AddWeighedByAlphaAvx2(std::uint32_t* dest, const std::uint32_t* src, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Each pixel's alpha (the high word's low byte of its 64 bits) into its four 16-bit lanes.
    const __m256i alphaLanes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6, 7,
                                                14, 15, 14, 15, 14, 15, 14, 15);
    int k = AlignedStart(dest, count, 32);
    AddWeighedByAlpha(dest, src, 0, k);
    for (; k + 8 <= count; k += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
        if (_mm256_testz_si256(p, alphas))
            continue;
        __m256i amounts;
        if (_mm256_testc_si256(p, alphas)) {
            amounts = _mm256_and_si256(_mm256_subs_epu8(p, _mm256_set1_epi8(1)), colours);
        } else {
            const __m256i low = _mm256_unpacklo_epi8(p, zero);
            const __m256i high = _mm256_unpackhi_epi8(p, zero);
            const __m256i lowAmounts = _mm256_srli_epi16(_mm256_mullo_epi16(low, _mm256_shuffle_epi8(low, alphaLanes)), 8);
            const __m256i highAmounts = _mm256_srli_epi16(_mm256_mullo_epi16(high, _mm256_shuffle_epi8(high, alphaLanes)), 8);
            amounts = _mm256_and_si256(_mm256_packus_epi16(lowAmounts, highAmounts), colours);
        }
        __m256i* to = reinterpret_cast<__m256i*>(dest + k);
        _mm256_storeu_si256(to, _mm256_adds_epu8(_mm256_loadu_si256(to), amounts));
    }
    AddWeighedByAlpha(dest, src, k, count);
}

// How far ahead of the step the AVX-512 additive loop asks for its pixels (a prefetch past the
// end of a picture reads nothing and cannot fault).
constexpr int kAddPrefetchPixels = 256;

// Sixteen pixels a step, a cache line: AVX-512. The weighing takes the high word of 16-bit
// products: (c << 8) × a >> 16 is c × a >> 8, for the low byte of each lane shifted up and for
// the high byte in its place.
__attribute__((target("avx512f,avx512bw"))) void AddWeighedByAlphaAvx512(std::uint32_t* dest, const std::uint32_t* src,
                                                                        int count)
{
    const __m512i colours = _mm512_set1_epi32(0x00FFFFFF);
    const __m512i alphas = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i highBytes = _mm512_set1_epi16(static_cast<short>(0xFF00));
    // Each pixel's alpha (byte 3 of its 32 bits) into both of its 16-bit lanes, the high bytes 0.
    const __m512i alphaLanes = _mm512_set4_epi32(static_cast<int>(0x800F800Fu), static_cast<int>(0x800B800Bu),
                                                 static_cast<int>(0x80078007u), static_cast<int>(0x80038003u));
    int k = AlignedStart(dest, count, 64);
    AddWeighedByAlpha(dest, src, 0, k);
    for (; k + 16 <= count; k += 16) {
        // The stream is read ahead by a kilobyte: a step waits on memory far longer than it computes.
        _mm_prefetch(reinterpret_cast<const char*>(src + k + kAddPrefetchPixels), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(dest + k + kAddPrefetchPixels), _MM_HINT_T0);
        const __m512i p = _mm512_loadu_si512(src + k);
        if (_mm512_test_epi32_mask(p, alphas) == 0)
            continue;
        // Steps all of alpha 255 are weighed too: a branch of their own costs more than it saves.
        const __m512i a = _mm512_shuffle_epi8(p, alphaLanes);
        const __m512i lowBytes = _mm512_mulhi_epu16(_mm512_slli_epi16(p, 8), a);
        const __m512i highProducts = _mm512_mulhi_epu16(_mm512_and_si512(p, highBytes), a);
        const __m512i amounts = _mm512_and_si512(_mm512_or_si512(lowBytes, _mm512_slli_epi16(highProducts, 8)), colours);
        _mm512_storeu_si512(dest + k, _mm512_adds_epu8(_mm512_loadu_si512(dest + k), amounts));
    }
    AddWeighedByAlpha(dest, src, k, count);
}

// Four pixels of a tinted blit onto an opaque destination in (b, g, r, a) 16-bit lanes, with
// exactly the truncations of OverTinted<Grey, true>: the scaled alpha a is the source weight and
// 256 - a the destination's. colour holds the tint's channels in their lanes (0 for alpha), ca its
// alpha in every lane. The alpha lanes of the result are for the caller to set.
template <bool Grey>
__attribute__((target("avx2"), always_inline)) inline __m256i TintFourOntoOpaque(__m256i p, __m256i d, __m256i colour, __m256i ca)
{
    const __m256i alphaLanes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6, 7,
                                                14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i t = _mm256_mullo_epi16(_mm256_shuffle_epi8(p, alphaLanes), ca);
    const __m256i a = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(1)), _mm256_srli_epi16(t, 8)), 8);
    const __m256i dd = _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(256), a));
    const __m256i x = _mm256_mullo_epi16(p, colour);  // channel × colour, below 2^16
    // Green (and red, when not grey): (dd + (x × a >> 8)) >> 8, x × a >> 8 being the high word of
    // x × (a << 8).
    const __m256i xa8 = _mm256_mulhi_epu16(x, _mm256_slli_epi16(a, 8));
    const __m256i green = _mm256_srli_epi16(_mm256_add_epi16(dd, xa8), 8);
    __m256i red = green;
    __m256i blue;
    if constexpr (Grey) {
        // Red and blue take channel × colour >> 8 first: (dd + x' × a) >> 8 and (dd >> 8) + (x' × a >> 8).
        const __m256i xa = _mm256_mullo_epi16(_mm256_srli_epi16(x, 8), a);
        red = _mm256_srli_epi16(_mm256_add_epi16(dd, xa), 8);
        blue = _mm256_add_epi16(_mm256_srli_epi16(dd, 8), _mm256_srli_epi16(xa, 8));
    } else {
        blue = _mm256_add_epi16(_mm256_srli_epi16(dd, 8), _mm256_srli_epi16(xa8, 8));  // (dd >> 8) + (x × a >> 16)
    }
    return _mm256_blend_epi16(_mm256_blend_epi16(green, blue, 0x11), red, 0x44);
}

// The tinted loop onto an opaque destination, eight pixels at a time. A pixel of scaled alpha 0
// comes out as its destination (weights 0 and 256), so none is picked apart. Returns how many
// pixels it drew: the eights up to the first whose destination is not opaque throughout.
template <bool Grey>
__attribute__((target("avx2"))) int TintOntoOpaqueAvx2(std::uint32_t* dest, const std::uint32_t* src, int count,
                                                       const TintWeights& tint)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const auto c = [](std::uint32_t channel) { return static_cast<short>(channel); };
    const __m256i colour = _mm256_setr_epi16(c(tint.cb), c(tint.cg), c(tint.cr), 0, c(tint.cb), c(tint.cg), c(tint.cr), 0,
                                             c(tint.cb), c(tint.cg), c(tint.cr), 0, c(tint.cb), c(tint.cg), c(tint.cr), 0);
    const __m256i ca = _mm256_set1_epi16(c(tint.ca));
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + k));
        if (!_mm256_testc_si256(d, alphaMask))
            break;  // a destination pixel that is not opaque
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
        if (_mm256_testz_si256(p, alphaMask))
            continue;  // all clear: nothing changes
        const __m256i low = TintFourOntoOpaque<Grey>(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(d, zero), colour, ca);
        const __m256i high = TintFourOntoOpaque<Grey>(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(d, zero), colour, ca);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + k), _mm256_or_si256(_mm256_packus_epi16(low, high), alphaMask));
    }
    return k;
}

bool HasAvx2()
{
    return platform::has_avx2();
}

bool HasAvx512()
{
    return platform::has_avx512bw();
}

// Whether the processor's string copy (rep movsb) is its fast one.
bool HasFastStringCopy()
{
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1u << 9)) != 0;
    }();
    return has;
}

// Copies of at least this many bytes (a whole frame, a large picture) go through the string
// copy: the C library leaves it above about a megabyte for a vector loop, which copies a frame
// more slowly (and backwards when the two buffers sit at the same place within their pages).
constexpr std::size_t kStringCopyBytes = 64 * 1024;

void StringCopy(void* dest, const void* src, std::size_t bytes)
{
    asm volatile("rep movsb" : "+D"(dest), "+S"(src), "+c"(bytes) : : "memory");
}
#endif

#if defined(__SSE2__)
// The tinted additive loops below weigh each channel in a 16-bit lane, c × k >> 8 (below 2^16, as
// k is at most 255), the alpha lane by 0, and add the amounts to the base's bytes saturating: the
// bytes of the plain formula. The base row may be the destination row itself; the source row
// must not overlap the destination.

// Four pixels a step: SSE2.
void AddTintedSse2(std::uint32_t* dest, const std::uint32_t* base, const std::uint32_t* src, int count, const AddWeights& w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_setr_epi16(static_cast<short>(w.kb), static_cast<short>(w.kg), static_cast<short>(w.kr), 0,
                                           static_cast<short>(w.kb), static_cast<short>(w.kg), static_cast<short>(w.kr), 0);
    int k = AlignedStart(dest, count, 16);
    AddTinted(dest, base, src, 0, k, w);
    for (; k + 4 <= count; k += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), weights), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), weights), 8);
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + k), _mm_adds_epu8(under, _mm_packus_epi16(low, high)));
    }
    AddTinted(dest, base, src, k, count, w);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels a step: AVX2 (unpacking and packing keep each 128-bit half's order).
__attribute__((target("avx2"))) void AddTintedAvx2(std::uint32_t* dest, const std::uint32_t* base, const std::uint32_t* src,
                                                    int count, const AddWeights& w)
{
    const __m256i zero = _mm256_setzero_si256();
    const auto b = static_cast<short>(w.kb), g = static_cast<short>(w.kg), r = static_cast<short>(w.kr);
    const __m256i weights = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
    int k = AlignedStart(dest, count, 32);
    AddTinted(dest, base, src, 0, k, w);
    for (; k + 8 <= count; k += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
        const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), weights), 8);
        const __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), weights), 8);
        const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + k), _mm256_adds_epu8(under, _mm256_packus_epi16(low, high)));
    }
    AddTinted(dest, base, src, k, count, w);
}

// Sixteen pixels a step, a cache line: AVX-512.
__attribute__((target("avx512f,avx512bw"))) void AddTintedAvx512(std::uint32_t* dest, const std::uint32_t* base,
                                                                const std::uint32_t* src, int count, const AddWeights& w)
{
    const __m512i zero = _mm512_setzero_si512();
    const auto lane = static_cast<long long>(w.kb) | static_cast<long long>(w.kg) << 16 | static_cast<long long>(w.kr) << 32;
    const __m512i weights = _mm512_set1_epi64(lane);
    int k = AlignedStart(dest, count, 64);
    AddTinted(dest, base, src, 0, k, w);
    for (; k + 16 <= count; k += 16) {
        const __m512i p = _mm512_loadu_si512(src + k);
        const __m512i low = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(p, zero), weights), 8);
        const __m512i high = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(p, zero), weights), 8);
        _mm512_storeu_si512(dest + k, _mm512_adds_epu8(_mm512_loadu_si512(base + k), _mm512_packus_epi16(low, high)));
    }
    AddTinted(dest, base, src, k, count, w);
}
#endif

// The widest additive loop this processor runs.
AddLoop WidestAddLoop()
{
    static const AddLoop widest = [] {
        for (const AddLoop loop : {AddLoop::avx512, AddLoop::avx2, AddLoop::sse2})
            if (CanRun(loop))
                return loop;
        return AddLoop::portable;
    }();
    return widest;
}

// The source-over loop of a blit with its own alpha onto a destination with alpha, pixel by pixel
// from one index to another: the vector loops' heads and tails.
KOVRA_CLONE_INLINE void OverPixels(std::uint32_t* dest, const std::uint32_t* src, int from, int to)
{
    for (int k = from; k < to; ++k)
        dest[k] = Over<false>(dest[k], src[k]);
}

#if defined(__SSE2__)
// The vector builds of Over<false> below keep each pixel in a 32-bit lane and take its steps with
// the same truncations: a step all of alpha 0 is skipped (its destination not even read); one all
// of alpha 255 has the new alpha and the source weight 255 without dividing; any other divides in
// single precision as the plain loop does. A pixel of alpha 0 among others needs no picking out:
// its source weight is 0 and its new alpha the destination's, so it comes out as it was. The
// weighted channels go through 16-bit multiplies: red and blue each in a half of the lane (their
// products stay below 2^16, so the lane holds the 32-bit product), green shifted down into the low
// half. Rows that do not overlap only.

// Four pixels a step: SSE2, which every x86-64 has.
void OverSse2(std::uint32_t* dest, const std::uint32_t* src, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi32(1);
    const __m128i full = _mm_set1_epi32(255);
    const __m128i lowBytes = _mm_set1_epi32(0xFF);
    const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
    const __m128i green = _mm_set1_epi32(0x0000FF00);
    int k = AlignedStart(dest, count, 16);
    OverPixels(dest, src, 0, k);
    for (; k + 4 <= count; k += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        const __m128i sa = _mm_srli_epi32(p, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF)
            continue;
        __m128i* to = reinterpret_cast<__m128i*>(dest + k);
        const __m128i d = _mm_loadu_si128(to);
        __m128i alpha = full;
        __m128i w = full;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, full)) != 0xFFFF) {
            const __m128i da = _mm_srli_epi32(d, 24);
            const __m128i cover = _mm_mullo_epi16(_mm_sub_epi32(full, da), sa);
            alpha = _mm_add_epi32(_mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(cover, one), _mm_srli_epi32(cover, 8)), 8), da);
            const __m128i divisor = _mm_sub_epi32(alpha, _mm_cmpeq_epi32(alpha, zero));  // at least 1
            w = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_mullo_epi16(sa, full)), _mm_cvtepi32_ps(divisor)));
        }
        const __m128i sw = _mm_or_si128(w, _mm_slli_epi32(w, 16));
        const __m128i dw = _mm_sub_epi16(_mm_set1_epi16(256), sw);
        const __m128i rb = _mm_add_epi32(_mm_srli_epi32(_mm_mullo_epi16(_mm_and_si128(d, redBlue), dw), 8),
                                         _mm_srli_epi32(_mm_mullo_epi16(_mm_and_si128(p, redBlue), sw), 8));
        const __m128i g = _mm_add_epi32(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(d, 8), lowBytes), dw),
                                        _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(p, 8), lowBytes), sw));
        const __m128i out = _mm_or_si128(_mm_slli_epi32(alpha, 24), _mm_or_si128(_mm_and_si128(rb, redBlue), _mm_and_si128(g, green)));
        _mm_storeu_si128(to, out);
    }
    OverPixels(dest, src, k, count);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels a step: AVX2.
__attribute__((target("avx2"))) void OverAvx2(std::uint32_t* dest, const std::uint32_t* src, int count)
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i lowBytes = _mm256_set1_epi32(0xFF);
    const __m256i redBlue = _mm256_set1_epi32(0x00FF00FF);
    const __m256i green = _mm256_set1_epi32(0x0000FF00);
    int k = AlignedStart(dest, count, 32);
    OverPixels(dest, src, 0, k);
    for (; k + 8 <= count; k += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
        const __m256i sa = _mm256_srli_epi32(p, 24);
        if (_mm256_testz_si256(sa, sa))
            continue;
        __m256i* to = reinterpret_cast<__m256i*>(dest + k);
        const __m256i d = _mm256_loadu_si256(to);
        __m256i alpha = full;
        __m256i w = full;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, full)) != -1) {
            const __m256i da = _mm256_srli_epi32(d, 24);
            const __m256i cover = _mm256_mullo_epi16(_mm256_sub_epi32(full, da), sa);
            alpha = _mm256_add_epi32(_mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(cover, one), _mm256_srli_epi32(cover, 8)), 8),
                                     da);
            const __m256i divisor = _mm256_max_epi32(alpha, one);
            w = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi16(sa, full)), _mm256_cvtepi32_ps(divisor)));
        }
        const __m256i sw = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
        const __m256i dw = _mm256_sub_epi16(_mm256_set1_epi16(256), sw);
        const __m256i rb = _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi16(_mm256_and_si256(d, redBlue), dw), 8),
                                            _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_and_si256(p, redBlue), sw), 8));
        const __m256i g = _mm256_add_epi32(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), lowBytes), dw),
                                           _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), lowBytes), sw));
        const __m256i out = _mm256_or_si256(_mm256_slli_epi32(alpha, 24),
                                            _mm256_or_si256(_mm256_and_si256(rb, redBlue), _mm256_and_si256(g, green)));
        _mm256_storeu_si256(to, out);
    }
    OverPixels(dest, src, k, count);
}

// Sixteen pixels a step, a cache line: AVX-512. GCC 12's headers start several of these
// instructions from a deliberately undefined value, which it then warns of as maybe uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw"))) void OverAvx512(std::uint32_t* dest, const std::uint32_t* src, int count)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i full = _mm512_set1_epi32(255);
    const __m512i lowBytes = _mm512_set1_epi32(0xFF);
    const __m512i redBlue = _mm512_set1_epi32(0x00FF00FF);
    const __m512i green = _mm512_set1_epi32(0x0000FF00);
    int k = AlignedStart(dest, count, 64);
    OverPixels(dest, src, 0, k);
    for (; k + 16 <= count; k += 16) {
        const __m512i p = _mm512_loadu_si512(src + k);
        const __m512i sa = _mm512_srli_epi32(p, 24);
        const __mmask16 drawn = _mm512_cmpneq_epi32_mask(sa, zero);
        if (drawn == 0)
            continue;
        const __m512i d = _mm512_loadu_si512(dest + k);
        __m512i alpha = full;
        __m512i w = full;
        if (_mm512_cmpeq_epi32_mask(sa, full) != 0xFFFF) {
            const __m512i da = _mm512_srli_epi32(d, 24);
            const __m512i cover = _mm512_mullo_epi16(_mm512_sub_epi32(full, da), sa);
            alpha = _mm512_add_epi32(_mm512_srli_epi32(_mm512_add_epi32(_mm512_add_epi32(cover, one), _mm512_srli_epi32(cover, 8)), 8),
                                     da);
            const __m512i divisor = _mm512_max_epi32(alpha, one);
            w = _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(_mm512_mullo_epi16(sa, full)), _mm512_cvtepi32_ps(divisor)));
        }
        const __m512i sw = _mm512_or_si512(w, _mm512_slli_epi32(w, 16));
        const __m512i dw = _mm512_sub_epi16(_mm512_set1_epi16(256), sw);
        const __m512i rb = _mm512_add_epi32(_mm512_srli_epi32(_mm512_mullo_epi16(_mm512_and_si512(d, redBlue), dw), 8),
                                            _mm512_srli_epi32(_mm512_mullo_epi16(_mm512_and_si512(p, redBlue), sw), 8));
        const __m512i g = _mm512_add_epi32(_mm512_mullo_epi16(_mm512_and_si512(_mm512_srli_epi32(d, 8), lowBytes), dw),
                                           _mm512_mullo_epi16(_mm512_and_si512(_mm512_srli_epi32(p, 8), lowBytes), sw));
        const __m512i out = _mm512_or_si512(_mm512_slli_epi32(alpha, 24),
                                            _mm512_or_si512(_mm512_and_si512(rb, redBlue), _mm512_and_si512(g, green)));
        _mm512_mask_storeu_epi32(dest + k, drawn, out);
    }
    OverPixels(dest, src, k, count);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The widest source-over loop this processor runs.
OverLoop WidestOverLoop()
{
    static const OverLoop widest = [] {
        for (const OverLoop loop : {OverLoop::avx512, OverLoop::avx2, OverLoop::sse2})
            if (CanRun(loop))
                return loop;
        return OverLoop::portable;
    }();
    return widest;
}

}  // namespace

// The plain order differs from memmove only when a pixel would be read after another was drawn
// over it.
void CopyPixels(std::uint32_t* dest, const std::uint32_t* src, std::size_t count)
{
    if (dest > src && dest < src + count) {
        for (std::size_t k = 0; k < count; ++k)
            dest[k] = src[k];
        return;
    }
    const std::size_t bytes = count * sizeof(std::uint32_t);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (bytes >= kStringCopyBytes && (dest + count <= src || src + count <= dest) && HasFastStringCopy()) {
        StringCopy(dest, src, bytes);
        return;
    }
#endif
    std::memmove(dest, src, bytes);
}

KOVRA_VECTOR_CLONES
void BlitRunsRow(std::uint32_t* dest, const std::uint32_t* src, const std::uint8_t* runs, int count)
{
    const bool inOrder = Overlap(dest, src, count);
    const auto blend = [](std::uint32_t d, std::uint32_t p) { return BlendOwnAlpha(d, p); };
    const auto runAt = [&](int i) { return std::max(1, std::min<int>(runs[i], count - i)); };
    for (int i = 0; i < count;) {
        int n = runAt(i);
        const std::uint32_t a = src[i] >> 24;
        if (a == 255) {
            // A run longer than 255 is cut into several of one class: copied at once, up to the
            // first pixel whose run byte is 1 (the class changes after it, or the row ends).
            if (n == 255 && i + n < count) {
                const void* last = std::memchr(runs + i + n - 1, 1, static_cast<std::size_t>(count - (i + n - 1)));
                n = last != nullptr ? static_cast<int>(static_cast<const std::uint8_t*>(last) - runs) - i + 1 : count - i;
            }
            if (n <= kChunk * 2 && !inOrder)
                CopyShort(dest + i, src + i, n);  // a call would cost as much as the copy
            else
                CopyPixels(dest + i, src + i, static_cast<std::size_t>(n));
        } else if (a != 0 && inOrder) {
            ApplyInOrder(dest + i, src + i, n, blend);
        } else if (a != 0) {
            Apply(dest + i, src + i, n, blend);
        }
        i += n;
    }
}

KOVRA_VECTOR_CLONES
void BlitOverRow(std::uint32_t* dest, const std::uint32_t* src, int count)
{
    if (!Overlap(dest, src, count)) {
        OverRow(WidestOverLoop(), dest, src, count);
        return;
    }
    ApplyByCover(
        dest, src, count, [](std::uint32_t d, std::uint32_t p) { return Over<false>(d, p); },
        [](std::uint32_t d, std::uint32_t p) { return Over<true>(d, p); });
}

KOVRA_VECTOR_CLONES
void BlitAddRow(std::uint32_t* dest, const std::uint32_t* src, int count, const AddWeights& weights)
{
    const std::uint32_t kr = weights.kr, kg = weights.kg, kb = weights.kb;
    if (!weights.tinted && weights.useAlpha && !Overlap(dest, src, count)) {
        AddWeighedByAlphaRow(WidestAddLoop(), dest, src, count);
        return;
    }
    if (weights.tinted && !weights.useAlpha && !Overlap(dest, src, count)) {
        AddTintedRow(WidestAddLoop(), dest, dest, src, count, weights);
        return;
    }
    if (weights.tinted && weights.useAlpha)
        AddRow<true, true>(dest, src, count, kr, kg, kb);
    else if (weights.tinted)
        AddRow<true, false>(dest, src, count, kr, kg, kb);
    else if (weights.useAlpha)
        AddRow<false, true>(dest, src, count, kr, kg, kb);
    else
        AddRow<false, false>(dest, src, count, kr, kg, kb);
}

bool CanRun(AddLoop loop)
{
    switch (loop) {
    case AddLoop::portable:
        return true;
    case AddLoop::sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    case AddLoop::avx2:
        return HasAvx2();
    case AddLoop::avx512:
        return HasAvx512();
#endif
    default:
        return false;
    }
}

void AddWeighedByAlphaRow(AddLoop loop, std::uint32_t* dest, const std::uint32_t* src, int count)
{
    if (!CanRun(loop))
        loop = AddLoop::portable;
    switch (loop) {
#if defined(__SSE2__)
    case AddLoop::sse2:
        AddWeighedByAlphaSse2(dest, src, count);
        return;
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    case AddLoop::avx2:
        AddWeighedByAlphaAvx2(dest, src, count);
        return;
    case AddLoop::avx512:
        AddWeighedByAlphaAvx512(dest, src, count);
        return;
#endif
    default:
        AddRow<false, true>(dest, src, count, 0, 0, 0);
    }
}

void AddTintedRow(AddLoop loop, std::uint32_t* dest, const std::uint32_t* base, const std::uint32_t* src, int count,
                  const AddWeights& weights)
{
    if (!CanRun(loop))
        loop = AddLoop::portable;
    switch (loop) {
#if defined(__SSE2__)
    case AddLoop::sse2:
        AddTintedSse2(dest, base, src, count, weights);
        return;
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    case AddLoop::avx2:
        AddTintedAvx2(dest, base, src, count, weights);
        return;
    case AddLoop::avx512:
        AddTintedAvx512(dest, base, src, count, weights);
        return;
#endif
    default:
        AddTinted(dest, base, src, 0, count, weights);
    }
}

void AddOverRow(std::uint32_t* dest, const std::uint32_t* base, const std::uint32_t* src, int count, const AddWeights& weights)
{
    if (weights.tinted && !weights.useAlpha && !Overlap(dest, src, count) && !Overlap(base, src, count) &&
        (base == dest || !Overlap(dest, base, count))) {
        AddTintedRow(WidestAddLoop(), dest, base, src, count, weights);
        return;
    }
    if (base != dest)
        CopyPixels(dest, base, static_cast<std::size_t>(count));
    BlitAddRow(dest, src, count, weights);
}

bool CanRun(OverLoop loop)
{
    // The same instruction sets as the additive loops'.
    switch (loop) {
    case OverLoop::sse2:
        return CanRun(AddLoop::sse2);
    case OverLoop::avx2:
        return CanRun(AddLoop::avx2);
    case OverLoop::avx512:
        return CanRun(AddLoop::avx512);
    default:
        return true;
    }
}

void OverRow(OverLoop loop, std::uint32_t* dest, const std::uint32_t* src, int count)
{
    if (!CanRun(loop))
        loop = OverLoop::portable;
    switch (loop) {
#if defined(__SSE2__)
    case OverLoop::sse2:
        OverSse2(dest, src, count);
        return;
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    case OverLoop::avx2:
        OverAvx2(dest, src, count);
        return;
    case OverLoop::avx512:
        OverAvx512(dest, src, count);
        return;
#endif
    default:
        ApplyByCover(
            dest, src, count, [](std::uint32_t d, std::uint32_t p) { return Over<false>(d, p); },
            [](std::uint32_t d, std::uint32_t p) { return Over<true>(d, p); });
    }
}

KOVRA_VECTOR_CLONES
AlphaKinds ScanAlphaKinds(const std::uint32_t* pixels, std::size_t count)
{
    // A block at a time, stopping once both kinds are found.
    std::uint32_t clear = 0, partial = 0;
    constexpr std::size_t block = 4096;
    for (std::size_t start = 0; start < count && !(clear && partial); start += block) {
        const std::size_t end = count - start < block ? count : start + block;
        for (std::size_t i = start; i < end; ++i) {
            const std::uint32_t a = pixels[i] >> 24;
            clear |= static_cast<std::uint32_t>(a == 0);
            partial |= static_cast<std::uint32_t>(a - 1 < 254u);
        }
    }
    return {clear != 0, partial != 0};
}

KOVRA_VECTOR_CLONES
void BlitTintedRow(std::uint32_t* dest, const std::uint32_t* src, int count, const TintWeights& tint)
{
    const bool grey = tint.cr == tint.cg && tint.cg == tint.cb;
    if (Overlap(dest, src, count)) {
        for (int k = 0; k < count; ++k)
            dest[k] = grey ? OverTinted<true, false>(dest[k], src[k], tint) : OverTinted<false, false>(dest[k], src[k], tint);
        return;
    }
    // Chunks all of alpha 0 leave the row as it is; onto opaque chunks the weights need no
    // division.
    const auto drawChunk = [&](int k, int n) {
        if (ChunkCover(src + k, n) == Cover::none)
            return;
        std::uint32_t destAlphas = 0xFF000000u;
        for (int i = 0; i < n; ++i)
            destAlphas &= dest[k + i];
        const int kind = (grey ? 2 : 0) + (destAlphas == 0xFF000000u ? 1 : 0);
        switch (kind) {
        case 0:
            TintedChunk<false, false>(dest + k, src + k, n, tint);
            break;
        case 1:
            TintedChunk<false, true>(dest + k, src + k, n, tint);
            break;
        case 2:
            TintedChunk<true, false>(dest + k, src + k, n, tint);
            break;
        default:
            TintedChunk<true, true>(dest + k, src + k, n, tint);
        }
    };
    int k = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Onto an opaque destination in vector lanes; an eight whose destination is not opaque
    // throughout goes through the chunk loop.
    if (HasAvx2()) {
        for (;;) {
            k += grey ? TintOntoOpaqueAvx2<true>(dest + k, src + k, count - k, tint)
                      : TintOntoOpaqueAvx2<false>(dest + k, src + k, count - k, tint);
            if (count - k < 8)
                break;
            drawChunk(k, 8);
            k += 8;
        }
    }
#endif
    for (; k < count; k += kChunk)
        drawChunk(k, std::min(kChunk, count - k));
}

KOVRA_VECTOR_CLONES
void FillOverRow(std::uint32_t* dest, int count, std::uint32_t colour, std::uint32_t ca)
{
    for (int k = 0; k < count; ++k) {
        const std::uint32_t d = dest[k];
        const OverWeights w = WeighOver(ca, d >> 24);
        dest[k] = (w.na << 24) | ((((d & 0x00FF00FFu) * w.dw + (colour & 0x00FF00FFu) * w.sw) >> 8) & 0x00FF00FFu) |
                  ((((d & 0x0000FF00u) * w.dw + (colour & 0x0000FF00u) * w.sw) >> 8) & 0x0000FF00u);
    }
}

}  // namespace Tulo::pixel
