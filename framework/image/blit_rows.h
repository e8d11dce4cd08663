#pragma once
// The per-row loops of the unrotated blits of memory images, written so that the compiler turns
// them into vector code; on x86-64 each is also built for newer processors and the best one that
// the running processor supports is picked when the program starts. Pixels are 0xAARRGGBB.

#include <cstddef>
#include <cstdint>

namespace Tulo::pixel {

// The run-length loop onto an opaque destination, over one row of count pixels with the row's
// run bytes: runs of alpha 255 are copied, runs of alpha 0 skipped, and every pixel of the other
// runs blended with its own alpha; the result is opaque.
void BlitRunsRow(std::uint32_t* dest, const std::uint32_t* src, const std::uint8_t* runs, int count);

// count pixels copied front to back, as a plain loop copies them (overlapping ones included).
void CopyPixels(std::uint32_t* dest, const std::uint32_t* src, std::size_t count);

// Source-over with the source's alpha onto a destination with alpha: the new alpha accumulates
// coverage; pixels of source alpha 0 are left alone.
void BlitOverRow(std::uint32_t* dest, const std::uint32_t* src, int count);

// That loop is built as the additive one is: portable C++, and vector code of 16, 32 and 64 bytes
// a step on x86-64. BlitOverRow takes the widest the processor runs on rows that do not overlap;
// the tests hold every one to the portable one.
enum class OverLoop { portable, sse2, avx2, avx512 };
// Whether this build has the loop and the processor runs it.
[[nodiscard]] bool CanRun(OverLoop loop);
// That loop over rows that do not overlap; one that cannot run here falls back to the portable one.
void OverRow(OverLoop loop, std::uint32_t* dest, const std::uint32_t* src, int count);

// What the additive loop adds per channel: the source channel, weighted by the colour's
// k = channel × alpha / 255 when tinted, and by the source alpha when useAlpha.
struct AddWeights {
    bool tinted = false;
    bool useAlpha = false;
    std::uint32_t kr = 0;
    std::uint32_t kg = 0;
    std::uint32_t kb = 0;
};

// Adds the weighted source channels to the destination's, saturating at 255; alpha stays.
void BlitAddRow(std::uint32_t* dest, const std::uint32_t* src, int count, const AddWeights& weights);

// The untinted additive loop weighed by the source alpha (a sprite or a light drawn additively)
// is built several ways: portable C++, and vector code of 16, 32 and 64 bytes a step on x86-64.
// BlitAddRow takes the widest the processor runs; the tests hold every one to the portable one.
enum class AddLoop { portable, sse2, avx2, avx512 };
// Whether this build has the loop and the processor runs it.
[[nodiscard]] bool CanRun(AddLoop loop);
// That loop over rows that do not overlap; one that cannot run here falls back to the portable one.
void AddWeighedByAlphaRow(AddLoop loop, std::uint32_t* dest, const std::uint32_t* src, int count);
// The tinted additive loop with the source's alpha not used (a light laid by a colour), the same
// ways: dest = base + the weighted source, saturating, where base may be dest itself and the
// source row overlaps neither.
void AddTintedRow(AddLoop loop, std::uint32_t* dest, const std::uint32_t* base, const std::uint32_t* src, int count,
                  const AddWeights& weights);
// dest = base with the weighted source added, in one pass where the loops allow (the base row may
// be dest itself); the same bytes as copying base into dest and then BlitAddRow.
void AddOverRow(std::uint32_t* dest, const std::uint32_t* base, const std::uint32_t* src, int count, const AddWeights& weights);

// The colour a tinted blit modulates the source by: its alpha and channels (0 to 255).
struct TintWeights {
    std::uint32_t ca = 255;
    std::uint32_t cr = 255;
    std::uint32_t cg = 255;
    std::uint32_t cb = 255;
};

// Source-over of the source modulated by the colour: its alpha scaled by the colour's, its
// channels by the colour's (one multiply for all three when they are equal); pixels whose
// scaled alpha is 0 are left alone.
void BlitTintedRow(std::uint32_t* dest, const std::uint32_t* src, int count, const TintWeights& tint);

// A colour's channels (0x..RRGGBB) with its alpha ca (0 to 255) over count pixels, the alpha
// accumulating coverage.
void FillOverRow(std::uint32_t* dest, int count, std::uint32_t colour, std::uint32_t ca);

// Whether some of the count pixels are fully transparent (alpha 0) and whether some are partly
// so (alpha 1 to 254).
struct AlphaKinds {
    bool clear = false;
    bool partial = false;
};
[[nodiscard]] AlphaKinds ScanAlphaKinds(const std::uint32_t* pixels, std::size_t count);

}  // namespace Tulo::pixel
