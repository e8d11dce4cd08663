// Memory images drawing through the software triangle path once the table is filled.

#include "framework/raster/memory_image_triangles.h"

#include "framework/image/matrix3.h"
#include "framework/image/memory_image.h"
#include "framework/raster/rasterizer_table.h"
#include "framework/image/triangle_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Tulo::Color;
using Tulo::MemoryImage;

// Differs from every source texel, whose blue is at least 0xF0, so an undrawn pixel cannot pass
// for a copied one.
constexpr std::uint32_t kBackground = 0xFF101010u;

// Each test gets a fresh 4x4 source and 8x8 destination.
class MemoryImageTriangles : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before any drawing: triangles sent to a null slot would leave the background
        // untouched.
        Tulo::InitRasterizerTable();
        std::vector<std::uint32_t> texels(16);
        // Gives each texel its own colour, so a shifted or flipped copy is noticed; texel 5 is
        // 0xFF5500FA.
        for (std::uint32_t i = 0; i < 16; ++i)
            texels[i] = 0xFF000000u | (i * 0x110000u) | (0xFFu - i);
        m_source.AssignBits(texels.data(), 4, 4, true);
        const std::vector<std::uint32_t> fill(64, kBackground);
        m_dest.AssignBits(fill.data(), 8, 8, true);
    }
    // The strip rasteriser is set outside the fixture's objects, so it is cleared here to keep it
    // from carrying over into later tests.
    void TearDown() override { Tulo::SetTriangleStripRasterizer(nullptr); }

    std::uint32_t at(int x, int y) { return m_dest.GetBits()[y * 8 + x]; }

    MemoryImage m_source{nullptr};
    MemoryImage m_dest{nullptr};
};

TEST_F(MemoryImageTriangles, MatrixBlitOnThePixelGridCopiesTheSource)
{
    // Centred on (4.5, 4.5) less the half-pixel shift: corners on (2, 2) and (6, 6).
    m_dest.BlitMatrix(&m_source, 4.5f, 4.5f, Tulo::Matrix3{}, {0, 0, 8, 8}, Color::White, 0, {0, 0, 4, 4}, false);
    const std::uint32_t* texels = m_source.GetBits();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Left and top edges are drawn, right and bottom ones are not, so columns 2 to 5 are
            // covered. Pixel (5, 3) shows texel 1 * 4 + 3 = 7.
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            ASSERT_EQ(at(x, y), inside ? texels[(y - 2) * 4 + (x - 2)] : kBackground) << x << ',' << y;
        }
}

TEST_F(MemoryImageTriangles, AdditiveModeLeavesThePixels)
{
    // Same call as the grid blit except for draw mode 1 instead of 0.
    m_dest.BlitMatrix(&m_source, 4.5f, 4.5f, Tulo::Matrix3{}, {0, 0, 8, 8}, Color::White, 1, {0, 0, 4, 4}, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(at(x, y), kBackground) << x << ',' << y;
}

TEST_F(MemoryImageTriangles, TriangleListWithVertexColoursFillsUntextured)
{
    Tulo::Image foreign;  // not a memory image: the triangles are drawn untextured
    const Tulo::TriVertex triangles[3] = {{0, 0, 0, 0, 0xFF0000FFu}, {4, 0, 0, 0, 0xFF0000FFu}, {0, 4, 0, 0, 0xFF0000FFu}};
    m_dest.DrawTrianglesTex(&foreign, triangles, 1, {0, 0, 8, 8}, Color::White, 0, 1, 2, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The offset (1, 2) moves the right angle to pixel (1, 2). Rows 2 to 5 then hold 4, 3,
            // 2 and 1 pixels, as samples on the slanted edge are left out.
            const bool inside = y >= 2 && y < 6 && x >= 1 && x < 1 + (4 - (y - 2));
            ASSERT_EQ(at(x, y), inside ? 0xFF0000FFu : kBackground) << x << ',' << y;
        }
}

}  // namespace
