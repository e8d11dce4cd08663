#include "platform/software_shading.h"
#include "platform/software_layer.h"
#include "platform/processor.h"

#include "platform/vector_clones.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace platform::shading {

namespace {

// The colours blended over the pixels of `below` into `row` (the same row, or another of the
// same format).
template <BlendFactor S, BlendFactor D>
KOVRA_CLONE_INLINE void blend_plain_32_run(std::uint8_t* row, const std::uint8_t* below, const std::uint32_t* __restrict colours,
                                           int count, std::uint32_t opaque, std::uint32_t kept)
{
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 4;
        store_pixel_bytes(row + at, blend<S, D>(colours[i], load_pixel_bytes(below + at, 4) | opaque) & kept, 4);
    }
}

template <BlendFactor S, BlendFactor D>
KOVRA_CLONE_INLINE void blend_plain_32_run(std::uint8_t* __restrict row, const std::uint32_t* __restrict colours, int count,
                                           std::uint32_t opaque, std::uint32_t kept)
{
    blend_plain_32_run<S, D>(row, row, colours, count, opaque, kept);
}

// The two blends kept in 16-bit lanes: the usual one (source weighed by its alpha, the row by the
// rest; blend<src_alpha, inv_src_alpha>) and the multiply one (the row weighed by the source's own
// channel, the source by nothing; blend<zero, src_color>). Each sum stays below 65535, where
// (x + 1 + (x >> 8)) >> 8 is exactly x / 255, so every pixel is what the scalar blend gives it.
enum class LaneBlend { over, multiply };

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KOVRA_SHADING_STEPS 1
// Four bytes widened to the four 16-bit lanes of a pixel, in every pixel of a step.
long long byte_lanes(std::uint32_t bytes)
{
    long long four = 0;
    for (int i = 0; i < 4; ++i)
        four |= static_cast<long long>(bytes >> (i * 8) & 0xFF) << (i * 16);
    return four;
}

// The blend of two pixels' worth of 16-bit lanes per 128-bit half: d is the row (made opaque first
// where the format has no alpha), s the source; the unused byte cleared after.
template <LaneBlend Kind>
__attribute__((target("avx2"))) inline __m256i blend_lanes_avx2(__m256i d, __m256i s, __m256i opaque, __m256i kept)
{
    d = _mm256_or_si256(d, opaque);
    __m256i x;
    if constexpr (Kind == LaneBlend::over) {
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
        x = _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    } else {
        x = _mm256_mullo_epi16(d, s);
    }
    x = _mm256_add_epi16(x, _mm256_set1_epi16(127));
    return _mm256_and_si256(
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8), kept);
}

// Either blend eight pixels a step, where the processor has AVX2 (the multiplying one comes here;
// the usual one, with its shortcuts, is over_span_avx2): the clones below take four (a 256-bit
// vector of 16-bit lanes), and packing their lanes back costs a shuffle across the halves that the
// unpacking here, half by half, does without. Returns how many pixels it did.
template <LaneBlend Kind>
__attribute__((target("avx2"))) int blend_avx2(std::uint8_t* row, const std::uint8_t* below, const std::uint32_t* colours,
                                               int count, std::uint32_t opaque, std::uint32_t kept)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque_lanes = _mm256_set1_epi64x(byte_lanes(opaque)), kept_lanes = _mm256_set1_epi64x(byte_lanes(kept));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + static_cast<std::size_t>(i) * 4));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + i));
        const __m256i low = blend_lanes_avx2<Kind>(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero), opaque_lanes, kept_lanes);
        const __m256i high = blend_lanes_avx2<Kind>(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero), opaque_lanes, kept_lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + static_cast<std::size_t>(i) * 4), _mm256_packus_epi16(low, high));
    }
    return i;
}

#endif

// The AVX2 step where the processor has it; 0 pixels done otherwise.
template <LaneBlend Kind>
int blend_steps(std::uint8_t* row, const std::uint8_t* below, const std::uint32_t* colours, int count, std::uint32_t opaque,
                std::uint32_t kept)
{
#if defined(KOVRA_SHADING_STEPS)
    if (platform::has_avx2())
        return blend_avx2<Kind>(row, below, colours, count, opaque, kept);
#endif
    (void)row, (void)below, (void)colours, (void)count, (void)opaque, (void)kept;
    return 0;
}

#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && (defined(__clang__) || __GNUC__ >= 12)
#define KOVRA_BLEND_LANES 1
// Four pixels' bytes (blue, green, red, alpha each) and the same widened to 16 bits.
using BlendBytes = std::uint8_t __attribute__((vector_size(16)));
using BlendLanes = std::uint16_t __attribute__((vector_size(32)));

// The two blends in 16-bit lanes, four pixels at a time, built for each processor level.
// The pixels blended are read from `below` (the row itself, or another of the same format).
template <LaneBlend Kind>
KOVRA_CLONE_INLINE int blend_lanes(std::uint8_t* row, const std::uint8_t* below, const std::uint32_t* __restrict colours,
                                   int count, std::uint32_t opaque, std::uint32_t kept)
{
    BlendLanes opaque_lanes, kept_lanes;
    for (int i = 0; i < 16; ++i) {
        opaque_lanes[i] = static_cast<std::uint16_t>(opaque >> (i % 4 * 8) & 0xFF);
        kept_lanes[i] = static_cast<std::uint16_t>(kept >> (i % 4 * 8) & 0xFF);
    }
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        BlendBytes source_bytes, row_bytes;
        std::memcpy(&source_bytes, colours + i, sizeof source_bytes);
        std::memcpy(&row_bytes, below + static_cast<std::size_t>(i) * 4, sizeof row_bytes);
        const BlendLanes s = __builtin_convertvector(source_bytes, BlendLanes);
        const BlendLanes d = __builtin_convertvector(row_bytes, BlendLanes) | opaque_lanes;
        BlendLanes x;
        if constexpr (Kind == LaneBlend::over) {
            const BlendLanes a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
            x = s * a + d * (255 - a) + 127;
        } else {
            x = d * s + 127;
        }
        const BlendLanes v = ((x + 1 + (x >> 8)) >> 8) & kept_lanes;
        const BlendBytes out = __builtin_convertvector(v, BlendBytes);
        std::memcpy(row + static_cast<std::size_t>(i) * 4, &out, sizeof out);
    }
    return i;
}

template <LaneBlend Kind>
KOVRA_CLONE_INLINE int blend_lanes(std::uint8_t* __restrict row, const std::uint32_t* __restrict colours, int count,
                                   std::uint32_t opaque, std::uint32_t kept)
{
    return blend_lanes<Kind>(row, row, colours, count, opaque, kept);
}
#endif

template <BlendFactor S, BlendFactor D>
KOVRA_CLONE_INLINE void blend_plain_32(std::uint8_t* __restrict row, const std::uint32_t* __restrict colours, int count,
                                       std::uint32_t opaque, std::uint32_t kept)
{
    constexpr bool weighs_by_alpha = S == BlendFactor::src_alpha && (D == BlendFactor::inv_src_alpha || D == BlendFactor::one);
    if constexpr (!weighs_by_alpha) {
#if defined(KOVRA_BLEND_LANES)
        if constexpr (S == BlendFactor::zero && D == BlendFactor::src_color) {
            int done = blend_steps<LaneBlend::multiply>(row, row, colours, count, opaque, kept);
            done += blend_lanes<LaneBlend::multiply>(row + static_cast<std::size_t>(done) * 4, colours + done, count - done,
                                                     opaque, kept);
            blend_plain_32_run<S, D>(row + static_cast<std::size_t>(done) * 4, colours + done, count - done, opaque, kept);
            return;
        }
#endif
        blend_plain_32_run<S, D>(row, colours, count, opaque, kept);
    } else {
        // Runs of transparent sources leave the row as it is and, blended normally, runs of
        // opaque ones are copied: what the blend gives them.
        constexpr int run = 16;
        for (int start = 0; start < count; start += run) {
            const int n = count - start < run ? count - start : run;
            std::uint32_t all = 0xFF000000u, any = 0;
            for (int i = 0; i < n; ++i) {
                all &= colours[start + i];
                any |= colours[start + i];
            }
            std::uint8_t* at = row + static_cast<std::size_t>(start) * 4;
            if ((any >> 24) == 0) {
                if (kept != 0xFFFFFFFFu)  // the blend would drop the bits the format does not have
                    for (int i = 0; i < n; ++i)
                        store_pixel_bytes(at + static_cast<std::size_t>(i) * 4, load_pixel_bytes(at + static_cast<std::size_t>(i) * 4, 4) & kept, 4);
                continue;
            }
            if (D == BlendFactor::inv_src_alpha && (all >> 24) == 0xFF) {
                for (int i = 0; i < n; ++i)
                    store_pixel_bytes(at + static_cast<std::size_t>(i) * 4, colours[start + i] & kept, 4);
                continue;
            }
#if defined(KOVRA_BLEND_LANES)
            if constexpr (D == BlendFactor::inv_src_alpha) {
                // (Where the processor has AVX2 the usual blend goes to over_span_avx2 instead.)
                const int done = blend_lanes<LaneBlend::over>(at, colours + start, n, opaque, kept);
                blend_plain_32_run<S, D>(at + static_cast<std::size_t>(done) * 4, colours + start + done, n - done, opaque, kept);
                continue;
            }
#endif
            blend_plain_32_run<S, D>(at, colours + start, n, opaque, kept);
        }
    }
}

template <BlendFactor S>
KOVRA_CLONE_INLINE void blend_plain_32_to(BlendFactor dest, std::uint8_t* __restrict row,
                                          const std::uint32_t* __restrict colours, int count, std::uint32_t opaque,
                                          std::uint32_t kept)
{
    switch (dest) {
    case BlendFactor::zero:
        return blend_plain_32<S, BlendFactor::zero>(row, colours, count, opaque, kept);
    case BlendFactor::one:
        return blend_plain_32<S, BlendFactor::one>(row, colours, count, opaque, kept);
    case BlendFactor::src_alpha:
        return blend_plain_32<S, BlendFactor::src_alpha>(row, colours, count, opaque, kept);
    case BlendFactor::inv_src_alpha:
        return blend_plain_32<S, BlendFactor::inv_src_alpha>(row, colours, count, opaque, kept);
    case BlendFactor::src_color:
        return blend_plain_32<S, BlendFactor::src_color>(row, colours, count, opaque, kept);
    }
}

// The colours blended into a row of plain 32-bit pixels, one loop per pair of factors.
KOVRA_VECTOR_CLONES
void blend_row_plain_32(BlendFactor source, BlendFactor dest, std::uint8_t* __restrict row,
                        const std::uint32_t* __restrict colours, int count, std::uint32_t opaque, std::uint32_t kept)
{
    switch (source) {
    case BlendFactor::zero:
        return blend_plain_32_to<BlendFactor::zero>(dest, row, colours, count, opaque, kept);
    case BlendFactor::one:
        return blend_plain_32_to<BlendFactor::one>(dest, row, colours, count, opaque, kept);
    case BlendFactor::src_alpha:
        return blend_plain_32_to<BlendFactor::src_alpha>(dest, row, colours, count, opaque, kept);
    case BlendFactor::inv_src_alpha:
        return blend_plain_32_to<BlendFactor::inv_src_alpha>(dest, row, colours, count, opaque, kept);
    case BlendFactor::src_color:
        return blend_plain_32_to<BlendFactor::src_color>(dest, row, colours, count, opaque, kept);
    }
}

template <BlendFactor S, BlendFactor D>
void blend_span(const RowWriter& w, const std::uint32_t* colours, int count)
{
    if (w.plain_32) {
        blend_row_plain_32(S, D, w.row, colours, count, w.opaque, w.kept);
        return;
    }
    const int bytes = w.format.bytes_per_pixel();
    for (int i = 0; i < count; ++i) {
        std::uint8_t* p = w.row + static_cast<std::size_t>(i) * bytes;
        store_pixel_bytes(p, w.format.from_argb(blend<S, D>(colours[i], w.format.to_argb(load_pixel_bytes(p, bytes)))), bytes);
    }
}

void copy_span(const RowWriter& w, const std::uint32_t* colours, int count)
{
    if (w.plain_32) {
        for (int i = 0; i < count; ++i)
            store_pixel_bytes(w.row + static_cast<std::size_t>(i) * 4, colours[i] & w.kept, 4);
        return;
    }
    const int bytes = w.format.bytes_per_pixel();
    for (int i = 0; i < count; ++i)
        store_pixel_bytes(w.row + static_cast<std::size_t>(i) * bytes, w.format.from_argb(colours[i]), bytes);
}

// One colour into count pixels: the span writer's pixels, a chunk of the colour at a time.
template <BlendFactor S, BlendFactor D>
void blend_solid(const RowWriter& w, std::uint32_t colour, int count)
{
    std::uint32_t colours[span_chunk];
    std::fill_n(colours, std::min(count, span_chunk), colour);
    const auto step = static_cast<std::size_t>(span_chunk) * static_cast<std::size_t>(w.format.bytes_per_pixel());
    RowWriter part = w;
    for (int done = 0; done < count; done += span_chunk, part.row += step)
        blend_span<S, D>(part, colours, std::min(span_chunk, count - done));
}

// Without blending every pixel takes the colour as the format has it, worked out once.
void copy_solid(const RowWriter& w, std::uint32_t colour, int count)
{
    const int bytes = w.format.bytes_per_pixel();
    const std::uint32_t value = w.plain_32 ? colour & w.kept : w.format.from_argb(colour);
    if (w.plain_32) {
        for (int i = 0; i < count; ++i)
            store_pixel_bytes(w.row + static_cast<std::size_t>(i) * 4, value, 4);
        return;
    }
    for (int i = 0; i < count; ++i)
        store_pixel_bytes(w.row + static_cast<std::size_t>(i) * bytes, value, bytes);
}

#if defined(KOVRA_SHADING_STEPS)
// One pixel of the usual blend in the 16-bit lanes of a 128-bit register (the sums of
// blend_lanes_avx2), for a span's last few pixels: four-byte loads and stores, which a later read
// of the same pixels (the next triangle along a shared edge) takes straight from the store, where
// it would wait for a masked store to finish.
__attribute__((target("avx2"))) inline std::uint32_t over_pixel(std::uint32_t src, std::uint32_t dst, __m128i opaque, __m128i kept)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src)), zero);
    const __m128i d = _mm_or_si128(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero), opaque);
    const __m128i a = _mm_shufflelo_epi16(s, 0xFF);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    x = _mm_add_epi16(x, _mm_set1_epi16(127));
    const __m128i v = _mm_and_si128(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8), kept);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, zero)));
}

// The usual blend into a plain 32-bit row, eight pixels a step, the last few (a thin triangle's
// rows are a pixel or two) one at a time: a step of wholly opaque colours is copied, one of
// wholly clear ones keeps the row (less the byte the format lacks), the rest are blended, each
// what blend<src_alpha, inv_src_alpha> gives.
__attribute__((target("avx2"))) void over_span_avx2(const RowWriter& w, const std::uint32_t* colours, int count)
{
    if (!w.plain_32)
        return blend_span<BlendFactor::src_alpha, BlendFactor::inv_src_alpha>(w, colours, count);
    const __m256i zero = _mm256_setzero_si256(), alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i kept = _mm256_set1_epi32(static_cast<int>(w.kept));
    const __m256i opaque_lanes = _mm256_set1_epi64x(byte_lanes(w.opaque)), kept_lanes = _mm256_set1_epi64x(byte_lanes(w.kept));
    const bool clears = w.kept != 0xFFFFFFFFu;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(w.row + static_cast<std::size_t>(i) * 4);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + i));
        const __m256i alpha = _mm256_and_si256(s, alpha_bits);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(alpha, alpha_bits))) == 0xFF) {
            _mm256_storeu_si256(at, _mm256_and_si256(s, kept));
            continue;
        }
        const bool clear = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(alpha, zero))) == 0xFF;
        if (clear && !clears)
            continue;
        const __m256i d = _mm256_loadu_si256(at);
        if (clear) {
            _mm256_storeu_si256(at, _mm256_and_si256(d, kept));
            continue;
        }
        const __m256i low = blend_lanes_avx2<LaneBlend::over>(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero),
                                                              opaque_lanes, kept_lanes);
        const __m256i high = blend_lanes_avx2<LaneBlend::over>(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero),
                                                               opaque_lanes, kept_lanes);
        _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
    }
    for (; i < count; ++i) {
        std::uint8_t* at = w.row + static_cast<std::size_t>(i) * 4;
        store_pixel_bytes(at, over_pixel(colours[i], load_pixel_bytes(at, 4), _mm256_castsi256_si128(opaque_lanes), _mm256_castsi256_si128(kept_lanes)), 4);
    }
}

// Two pixels' worth of 16-bit lanes per half of the row's d under a source already weighed.
__attribute__((target("avx2"))) inline __m256i over_solid_lanes(__m256i d, __m256i source, __m256i weight, __m256i opaque,
                                                                __m256i kept)
{
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_or_si256(d, opaque), weight), source);
    return _mm256_and_si256(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8),
                            kept);
}

// The usual blend of one colour: its weighed channels (and the rounding's 127) and the row's
// weight worked out once, so a step is a multiply and an add per lane; the sums are the blend's.
__attribute__((target("avx2"))) void over_solid_avx2(const RowWriter& w, std::uint32_t colour, int count)
{
    if (!w.plain_32)
        return blend_solid<BlendFactor::src_alpha, BlendFactor::inv_src_alpha>(w, colour, count);
    const std::uint32_t alpha = colour >> 24;
    if (alpha == 0 && w.kept == 0xFFFFFFFFu)
        return;
    long long weighed = 0;
    for (int i = 0; i < 4; ++i)
        weighed |= static_cast<long long>((colour >> (i * 8) & 0xFF) * alpha + 127) << (i * 16);
    const __m256i zero = _mm256_setzero_si256(), source = _mm256_set1_epi64x(weighed);
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(255 - alpha));
    const __m256i kept = _mm256_set1_epi32(static_cast<int>(w.kept)), copied = _mm256_set1_epi32(static_cast<int>(colour & w.kept));
    const __m256i opaque_lanes = _mm256_set1_epi64x(byte_lanes(w.opaque)), kept_lanes = _mm256_set1_epi64x(byte_lanes(w.kept));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(w.row + static_cast<std::size_t>(i) * 4);
        __m256i out = copied;
        if (alpha != 255) {
            const __m256i d = _mm256_loadu_si256(at);
            out = alpha == 0 ? _mm256_and_si256(d, kept)
                             : _mm256_packus_epi16(over_solid_lanes(_mm256_unpacklo_epi8(d, zero), source, weight, opaque_lanes, kept_lanes),
                                                   over_solid_lanes(_mm256_unpackhi_epi8(d, zero), source, weight, opaque_lanes, kept_lanes));
        }
        _mm256_storeu_si256(at, out);
    }
    for (; i < count; ++i) {
        std::uint8_t* at = w.row + static_cast<std::size_t>(i) * 4;
        store_pixel_bytes(at, over_pixel(colour, load_pixel_bytes(at, 4), _mm256_castsi256_si128(opaque_lanes), _mm256_castsi256_si128(kept_lanes)), 4);
    }
}
#endif

template <BlendFactor S>
SolidWriter blend_solid_for(BlendFactor dest)
{
    switch (dest) {
    case BlendFactor::zero:
        return blend_solid<S, BlendFactor::zero>;
    case BlendFactor::one:
        return blend_solid<S, BlendFactor::one>;
    case BlendFactor::src_alpha:
        return blend_solid<S, BlendFactor::src_alpha>;
    case BlendFactor::inv_src_alpha:
        return blend_solid<S, BlendFactor::inv_src_alpha>;
    case BlendFactor::src_color:
        return blend_solid<S, BlendFactor::src_color>;
    }
    return blend_solid<S, BlendFactor::zero>;
}

template <BlendFactor S>
SpanWriter blend_span_for(BlendFactor dest)
{
    switch (dest) {
    case BlendFactor::zero:
        return blend_span<S, BlendFactor::zero>;
    case BlendFactor::one:
        return blend_span<S, BlendFactor::one>;
    case BlendFactor::src_alpha:
        return blend_span<S, BlendFactor::src_alpha>;
    case BlendFactor::inv_src_alpha:
        return blend_span<S, BlendFactor::inv_src_alpha>;
    case BlendFactor::src_color:
        return blend_span<S, BlendFactor::src_color>;
    }
    return blend_span<S, BlendFactor::zero>;
}

#if defined(KOVRA_SHADING_STEPS)

// d * s + 127 divided by 255 in 16-bit lanes, the scene's pixels made opaque first where the
// format has no alpha and the unused byte cleared after.
__attribute__((target("avx512f,avx512bw"))) inline __m512i multiply_lanes(__m512i d, __m512i s, __m512i opaque, __m512i kept)
{
    const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_or_si512(d, opaque), s), _mm512_set1_epi16(127));
    return _mm512_and_si512(
        _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(x, _mm512_set1_epi16(1)), _mm512_srli_epi16(x, 8)), 8), kept);
}

// The multiplying blend sixteen pixels a step, a cache line of each row: AVX-512, which the
// clones above do not reach (their lanes stop at 256 bits). The same sums as blend_lanes. Returns
// how many pixels it did (a multiple of 16).
__attribute__((target("avx512f,avx512bw"))) int multiply_avx512(std::uint8_t* row, const std::uint8_t* scene,
                                                                 const std::uint32_t* light, int count, std::uint32_t opaque,
                                                                 std::uint32_t kept)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i opaque_lanes = _mm512_set1_epi64(byte_lanes(opaque)), kept_lanes = _mm512_set1_epi64(byte_lanes(kept));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m512i d = _mm512_loadu_si512(scene + static_cast<std::size_t>(i) * 4);
        const __m512i s = _mm512_loadu_si512(light + i);
        const __m512i low = multiply_lanes(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(s, zero), opaque_lanes, kept_lanes);
        const __m512i high = multiply_lanes(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(s, zero), opaque_lanes, kept_lanes);
        _mm512_storeu_si512(row + static_cast<std::size_t>(i) * 4, _mm512_packus_epi16(low, high));
    }
    return i;
}

#endif

// The scene's row times the light's, into row: the multiplying blend (zero, src_color).
KOVRA_VECTOR_CLONES
void multiply_plain_32(std::uint8_t* row, const std::uint8_t* scene, const std::uint32_t* __restrict light, int count,
                       std::uint32_t opaque, std::uint32_t kept)
{
    int done = 0;
#if defined(KOVRA_SHADING_STEPS)
    if (platform::has_avx512bw())
        done = multiply_avx512(row, scene, light, count, opaque, kept);
#endif
    const std::size_t step_from = static_cast<std::size_t>(done) * 4;
    done += blend_steps<LaneBlend::multiply>(row + step_from, scene + step_from, light + done, count - done, opaque, kept);
#if defined(KOVRA_BLEND_LANES)
    const std::size_t from = static_cast<std::size_t>(done) * 4;
    done += blend_lanes<LaneBlend::multiply>(row + from, scene + from, light + done, count - done, opaque, kept);
#endif
    const std::size_t at = static_cast<std::size_t>(done) * 4;
    blend_plain_32_run<BlendFactor::zero, BlendFactor::src_color>(row + at, scene + at, light + done, count - done, opaque,
                                                                  kept);
}

#if defined(KOVRA_BLEND_LANES)
// Texels modulated four at a time in 16-bit lanes: t * c + 127 stays below 65535, where the
// shifts divide by 255 exactly.
KOVRA_VECTOR_CLONES
int modulate_lanes(std::uint32_t* __restrict texels, int count, std::uint32_t colour)
{
    BlendLanes c;
    for (int i = 0; i < 16; ++i)
        c[i] = static_cast<std::uint16_t>(colour >> (i % 4 * 8) & 0xFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        BlendBytes bytes;
        std::memcpy(&bytes, texels + i, sizeof bytes);
        const BlendLanes x = __builtin_convertvector(bytes, BlendLanes) * c + 127;
        const BlendBytes out = __builtin_convertvector((x + 1 + (x >> 8)) >> 8, BlendBytes);
        std::memcpy(texels + i, &out, sizeof out);
    }
    return i;
}
#endif

}  // namespace

void modulate_span(std::uint32_t* texels, int count, std::uint32_t colour)
{
    if (colour == 0xFFFFFFFF)
        return;
    int i = 0;
#if defined(KOVRA_BLEND_LANES)
    i = modulate_lanes(texels, count, colour);
#endif
    for (; i < count; ++i)
        texels[i] = modulate(texels[i], colour);
}

bool multiply_row(std::uint8_t* row, const std::uint8_t* scene, const std::uint32_t* light, int count, const PixelFormat& format)
{
    if (!is_plain_32(format))
        return false;
    multiply_plain_32(row, scene, light, count, format.alpha_mask ? 0u : 0xFF000000u, format.alpha_mask ? 0xFFFFFFFFu : 0x00FFFFFFu);
    return true;
}

SpanWriter span_writer(bool blend_enabled, BlendFactor source, BlendFactor dest)
{
    if (!blend_enabled)
        return copy_span;
#if defined(KOVRA_SHADING_STEPS)
    if (source == BlendFactor::src_alpha && dest == BlendFactor::inv_src_alpha && platform::has_avx2())
        return over_span_avx2;
#endif
    switch (source) {
    case BlendFactor::zero:
        return blend_span_for<BlendFactor::zero>(dest);
    case BlendFactor::one:
        return blend_span_for<BlendFactor::one>(dest);
    case BlendFactor::src_alpha:
        return blend_span_for<BlendFactor::src_alpha>(dest);
    case BlendFactor::inv_src_alpha:
        return blend_span_for<BlendFactor::inv_src_alpha>(dest);
    case BlendFactor::src_color:
        return blend_span_for<BlendFactor::src_color>(dest);
    }
    return copy_span;
}

SolidWriter solid_writer(bool blend_enabled, BlendFactor source, BlendFactor dest)
{
    if (!blend_enabled)
        return copy_solid;
#if defined(KOVRA_SHADING_STEPS)
    if (source == BlendFactor::src_alpha && dest == BlendFactor::inv_src_alpha && platform::has_avx2())
        return over_solid_avx2;
#endif
    switch (source) {
    case BlendFactor::zero:
        return blend_solid_for<BlendFactor::zero>(dest);
    case BlendFactor::one:
        return blend_solid_for<BlendFactor::one>(dest);
    case BlendFactor::src_alpha:
        return blend_solid_for<BlendFactor::src_alpha>(dest);
    case BlendFactor::inv_src_alpha:
        return blend_solid_for<BlendFactor::inv_src_alpha>(dest);
    case BlendFactor::src_color:
        return blend_solid_for<BlendFactor::src_color>(dest);
    }
    return copy_solid;
}

}  // namespace platform::shading
