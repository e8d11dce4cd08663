// The row loops of the 32-bit blits (vector forms where the processor has them) give exactly what
// their one-pixel formulas give, whatever the row's length and the mix of pixels.

#include "framework/surface/surface_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tulo::surface_loops;

// Premultiplied pixels: transparent, opaque and partial ones, mixed pixel by pixel or in bands
// of eight that do not start where the loops' groups do.
std::vector<std::uint32_t> Source(int n, std::uint32_t seed, bool banded)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t& p = out[i];
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t kind = banded ? static_cast<std::uint32_t>((i + 3) / 8 % 3) : (seed >> 28) % 4;
        const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : (seed >> 8) & 0xFF;
        std::uint32_t colour = 0;
        for (const int shift : {16, 8, 0})
            colour |= (((seed >> shift) & 0xFF) * (alpha + 1) >> 8) << shift;
        p = alpha << 24 | colour;
    }
    return out;
}

TEST(SurfaceRowLoops, EqualTheirOnePixelFormulas)
{
    for (int n = 0; n <= 41; ++n) {
        for (const std::uint32_t seed : {1u, 77u, 4242u, 9u}) {
            SCOPED_TRACE("length " + std::to_string(n) + ", seed " + std::to_string(seed));
            const auto src = Source(n, seed, seed == 9u);
            const auto dest = Source(n, seed * 31 + 5, false);
            auto over = dest;
            auto add = dest;
            auto addRow = dest;
            OverPremultipliedRow(over.data(), src.data(), n);
            AddSaturatedRun(add.data(), src.data(), n);
            AddSaturatedRow(addRow.data(), src.data(), n);
            for (std::size_t i = 0; i < src.size(); ++i) {
                EXPECT_EQ(over[i], (src[i] >> 24) == 0 ? dest[i] : OverPremultiplied(dest[i], src[i])) << i;
                EXPECT_EQ(add[i], AddSaturated(dest[i], src[i])) << i;
                // A black source pixel leaves the whole word, top byte too.
                EXPECT_EQ(addRow[i], (src[i] & 0xFFFFFFu) == 0 ? dest[i] : AddSaturated(dest[i], src[i])) << i;
            }
        }
    }
}

}  // namespace
