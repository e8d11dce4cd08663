/*
 * Checks how a picture is cut into pieces along the equally coloured regions of a mask. The tests
 * build small pictures, run the splitter and look at the order, boxes, pixels and shadows of the
 * pieces. Small cases are worked out by hand, and a larger noisy mask is compared with a separate
 * flood fill written in the test. Pieces are matched by index, so the order in which regions are
 * found is part of what is tested. The last test covers a null picture and pictures of different
 * sizes.
 */
#include "minigames/pipe_move/mask_splitter.h"

#include "minigames/testing/pictures.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::pipe_move {
namespace {

using minigames::testing::paint;
using minigames::testing::picture;
using minigames::testing::pixel;

constexpr std::uint32_t A = 0xFFFF0000;
constexpr std::uint32_t B = 0xFF00FF00;

// The box of a piece in pixels of the source picture; boxes of different pieces may overlap.
struct Cut {
    int x, y, width, height;
};

void expect_pieces(const MaskSplitter& splitter, std::initializer_list<Cut> expected)
{
    // Stops the helper before the indexing below if the count is wrong. The calling test still
    // goes on to its next statement.
    ASSERT_EQ(splitter.pieces().size(), expected.size());
    std::size_t i = 0;
    for (const Cut& c : expected) {
        SCOPED_TRACE(i);
        const auto& piece = splitter.pieces()[i++];
        EXPECT_EQ(piece.position, math::Point2<int>(c.x, c.y));
        EXPECT_EQ(piece.image->GetWidth(), c.width);
        EXPECT_EQ(piece.image->GetHeight(), c.height);
    }
}

TEST(MaskSplitter, RegionsComeInColumnOrderWithSideNeighboursOnly)
{
    {
        auto mask = picture(4, 1);
        for (int x = 0; x < 4; ++x)
            paint(*mask, x, 0, 1, 1, x == 2 ? B : A);
        // The mask row reads A A B A. The last pixel has the colour of the first two but is cut
        // off from them, so it becomes a piece of its own.
        expect_pieces(MaskSplitter(picture(4, 1, 0xFF123456), mask, 128), {{0, 0, 2, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}});
    }
    {
        // A A B / A B A: the two B pixels meet at a corner only, and so do the A at (2, 1) and
        // the other A pixels: four pieces.
        auto mask = picture(3, 2, A);
        paint(*mask, 1, 1, 1, 1, B);
        paint(*mask, 2, 0, 1, 1, B);
        // The first region holds (0, 0), (1, 0) and (0, 1), so its box is 2 x 2 and also spans the
        // B pixel at (1, 1). Scanning down the columns then meets (1, 1), (2, 0) and (2, 1) in
        // that order.
        expect_pieces(MaskSplitter(picture(3, 2, 0xFF000000), mask, 128),
                      {{0, 0, 2, 2}, {1, 1, 1, 1}, {2, 0, 1, 1}, {2, 1, 1, 1}});
    }
}

TEST(MaskSplitter, PiecesMatchAPixelByPixelFloodFillOnANoisyMask)
{
    // Three colours at random (a fixed sequence): many small regions of every shape.
    const int w = 23, h = 17;
    auto mask = picture(w, h);
    auto image = picture(w, h);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on every run.
            // The colour is taken from the upper bits, because the low bits of such a generator
            // repeat after short periods.
            seed = seed * 214013u + 2531011u;
            const std::uint32_t colours[3] = {A, B, 0xFF0000FF};
            paint(*mask, x, y, 1, 1, colours[(seed >> 16) % 3]);
            // The pixel's own index is its colour, at most 16 * 23 + 22 = 390, so a pixel copied
            // from the wrong place shows up. The opaque alpha keeps index 0 apart from an empty
            // pixel.
            paint(*image, x, y, 1, 1, 0xFF000000u | static_cast<std::uint32_t>(y * w + x));
        }
    }
    // The reference: one breadth-first fill per unreached pixel, in column order.
    std::vector<int> label(static_cast<std::size_t>(w * h), 0);
    std::vector<std::vector<std::pair<int, int>>> regions;
    // Columns must stay the outer loop: regions are numbered in the order of their first pixel and
    // compared with the splitter's pieces by that number.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (label[y * w + x])
                continue;
            regions.emplace_back();
            label[y * w + x] = static_cast<int>(regions.size());
            std::vector<std::pair<int, int>> queue{{x, y}};
            // Goes by index because the queue grows inside the loop, which would invalidate
            // iterators. The coordinates are copied out for the same reason.
            for (std::size_t i = 0; i < queue.size(); ++i) {
                const auto [qx, qy] = queue[i];
                regions.back().push_back(queue[i]);
                const int around[4][2] = {{qx - 1, qy}, {qx + 1, qy}, {qx, qy - 1}, {qx, qy + 1}};
                for (const auto& n : around) {
                    // The bounds come first so that neither the label nor the mask is read outside
                    // the picture.
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h || label[n[1] * w + n[0]]
                        || pixel(*mask, n[0], n[1]) != pixel(*mask, x, y))
                        continue;
                    // Labelled when queued rather than when visited, so a pixel with several
                    // neighbours in the region is queued once.
                    label[n[1] * w + n[0]] = static_cast<int>(regions.size());
                    queue.push_back({n[0], n[1]});
                }
            }
        }
    }
    const MaskSplitter splitter(image, mask, 256);
    ASSERT_EQ(splitter.pieces().size(), regions.size());
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const auto& piece = splitter.pieces()[r];
        int opaque = 0;
        for (int y = 0; y < piece.image->GetHeight(); ++y)
            for (int x = 0; x < piece.image->GetWidth(); ++x)
                opaque += pixel(*piece.image, x, y) != 0 ? 1 : 0;
        // The count and the pixel comparison below work together: if the piece has as many filled
        // pixels as the region and the region's pixels all match, no pixel of another region is
        // left in it.
        ASSERT_EQ(opaque, static_cast<int>(regions[r].size())) << "piece " << r;
        for (const auto& [x, y] : regions[r])
            ASSERT_EQ(pixel(*piece.image, x - piece.position.x(), y - piece.position.y()), pixel(*image, x, y));
    }
}

TEST(MaskSplitter, APieceHoldsItsRegionOnlyAndItsShadow)
{
    // A ring of A around one B pixel: the A piece has the ring's box and a transparent hole.
    auto mask = picture(3, 3, A);
    paint(*mask, 1, 1, 1, 1, B);
    auto image = picture(3, 3, 0xFF102030);
    paint(*image, 1, 1, 1, 1, 0x80405060);
    const MaskSplitter splitter(image, mask, 128);
    ASSERT_EQ(splitter.pieces().size(), 2u);
    const auto& ring = splitter.pieces()[0];
    EXPECT_EQ(ring.color, Tulo::Color(255, 0, 0, 255));
    EXPECT_EQ(pixel(*ring.image, 0, 0), 0xFF102030u);
    EXPECT_EQ(pixel(*ring.image, 1, 1), 0u);
    // 128 * 255 / 256 is 127.5, cut down to 127. The colour channels are zero, so the shadow is
    // black with varying alpha.
    EXPECT_EQ(pixel(*ring.shadow, 0, 0), 127u << 24);  // 128 x 255 / 256
    EXPECT_EQ(pixel(*ring.shadow, 1, 1), 0u);
    // The half transparent source pixel keeps its alpha of 0x80 in the piece.
    EXPECT_EQ(pixel(*splitter.pieces()[1].image, 0, 0), 0x80405060u);
}

TEST(MaskSplitter, ShadowAlphaScalesAndNeverWraps)
{
    // With a pixel alpha of 255, a scale of 256 gives exactly 255. A scale of 300 would give 298,
    // which does not fit in eight bits, and -5 would fall below zero.
    const struct { int scale; std::uint32_t alpha; } cases[] = {
        {128, 127}, {256, 255}, {0, 0}, {300, 255}, {-5, 0},  // out of range: clamped, not wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const MaskSplitter splitter(picture(1, 1, 0xFFFFFFFF), picture(1, 1, A), c.scale);
        ASSERT_EQ(splitter.pieces().size(), 1u);
        EXPECT_EQ(pixel(*splitter.pieces()[0].shadow, 0, 0), c.alpha << 24);
    }
}

TEST(MaskSplitter, TransparentMaskPixelsHaveTheirOpaqueColour)
{
    // 0x00FF0000 reads as opaque red, so it joins the red pixel beside it.
    auto mask = picture(2, 1, A);
    paint(*mask, 1, 0, 1, 1, 0x00FF0000);
    const MaskSplitter splitter(picture(2, 1, 0xFF000000), mask, 128);
    EXPECT_EQ(splitter.pieces().size(), 1u);
}

TEST(MaskSplitter, MissingOrMismatchedPicturesAreReportedNotRead)
{
    testing::LogCapture log;
    EXPECT_TRUE(MaskSplitter(nullptr, picture(2, 2, A), 128).pieces().empty());
    EXPECT_EQ(log.expectations("m_image && m_mask"), 1);
    // A picture smaller than the mask: only the part both cover is cut.
    const MaskSplitter smaller(picture(2, 1, 0xFF000000), picture(4, 3, A), 128);
    EXPECT_EQ(log.expectations("m_image->GetHeight() == m_mask->GetHeight() && m_image->GetWidth() == m_mask->GetWidth()"), 1);
    // The 2 x 1 picture and the 4 x 3 mask share a 2 x 1 area of one colour, so a single piece of
    // that size remains.
    expect_pieces(smaller, {{0, 0, 2, 1}});
}

}  // namespace
}  // namespace kovra::pipe_move
