#pragma once
// The two commonest loops of the blits onto 32-bit surfaces, eight pixels at a time with AVX2 or
// four with SSE2 where the processor has them, each giving exactly what its one-pixel formula (and
// the run walk of the other loops) gives:
// - a premultiplied source over the destination: each colour channel d x (256 - a) / 256 plus
//   the source's, the source's alpha in the top byte;
// - an additive source: each colour channel d + s held at 255, the top byte 0.

#include <cstdint>
#include <initializer_list>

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

// A whole row of a premultiplied source over the destination: groups of pixels that are all
// transparent are skipped and all opaque ones copied, so runs of either cost little; a
// transparent pixel leaves its destination pixel whole, as a skipped run does.
void OverPremultipliedRow(std::uint32_t* d, const std::uint32_t* s, int n);

// A saturating add of a run of source pixels onto the destination; the top byte becomes 0.
void AddSaturatedRun(std::uint32_t* d, const std::uint32_t* s, int n);

// count words of a source row sampled at x, x + step, ... (16.16, each sample inside the row).
void GatherSamples(std::uint32_t* out, const std::uint32_t* row, std::uint32_t x, std::uint32_t step, int count);

// The same over a whole row in which black source pixels (colour bits 0) leave their destination
// pixel whole, as a skipped run of them does.
void AddSaturatedRow(std::uint32_t* d, const std::uint32_t* s, int n);

}  // namespace Tulo::surface_loops
