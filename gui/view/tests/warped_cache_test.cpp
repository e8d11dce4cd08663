/*
 * Checks the warping of a texture into a quad, kept as a ready image with a shift that places it.
 * Two helpers build drawing parameters from four corners and warp a whole texture with its centre
 * as the junction. The tests then read single pixels of the cached image to check its size, seams,
 * turning, smoothed edges and trimmed borders. Others compare it with a stored reference picture,
 * feed it degenerate quads, or call the triangle clipping directly.
 */
#include "gui/view/warped_cache.h"

#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/png_reading.h"
#include "gui/tools/image_cache_demo_scene.h"
#include "logic/geometry/drawing_quad.h"
#include "gui/testing/test_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace kovra::game::gui::obj_drawer {
namespace {

using logic::PositionDrawingParams;
using math::Point2;

PositionDrawingParams with_corners(std::array<Point2<float>, 4> corners)
{
    PositionDrawingParams params;
    params.corners = corners;
    return params;
}

// Treats the texture as an untrimmed frame: no offset, a source rectangle covering all of it, and
// a full size equal to its own.
WarpedCache warp(const PositionDrawingParams& params, Tulo::MemoryImage& texture)
{
    const int w = texture.GetWidth(), h = texture.GetHeight();
    return warp_still_image("test", params, {{0, 0}, {0, 0, w, h}}, {float(w), float(h)},
                            {w / 2.0f, h / 2.0f}, texture);
}

std::uint32_t at(Tulo::MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x];
}

// Whether the pixel square lies wholly inside the convex quad (corners clockwise on screen).
bool inside(const std::array<Point2<float>, 4>& quad, float x, float y)
{
    // The quad is convex, so the pixel square lies inside it exactly when its four corners do.
    for (const auto& [px, py] : {std::pair{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}})
        for (int i = 0; i < 4; ++i) {
            const Point2<float> a = quad[i], b = quad[(i + 1) % 4];
            // With y pointing down and clockwise corners, the cross product is positive on the
            // inner side of an edge. For the edge (24, 0) to (104, 0) and the point (50, 5) it is
            // 80 * 5 - 0 * 26 = 400. Zero means on the edge and counts as inside.
            if ((b.x() - a.x()) * (py - a.y()) - (b.y() - a.y()) * (px - a.x()) < 0)
                return false;
        }
    return true;
}

// Both quads have their smallest x and y at 0, so pixel coordinates in the cached image equal quad
// coordinates and can be passed to inside() without a shift.
const std::array<Point2<float>, 4> trapezoid = {{{24, 0}, {104, 0}, {128, 112}, {0, 112}}};
const std::array<Point2<float>, 4> perspective = {{{0, 10}, {96, 0}, {110, 112}, {6, 80}}};

// The expected size is the whole part of the quad's extent plus one: 20.2 - 10.5 = 9.7 gives 10,
// and 9 - 3 = 6 gives 7.
TEST(WarpedCache, TheImageJustHoldsTheQuad)
{
    const auto texture = kovra::testing::solid_image(8, 8, 0xFF808080u);
    const auto cache = warp(with_corners({{{10.5f, 3}, {20.2f, 3}, {20.2f, 9}, {10.5f, 9}}}), *texture);
    EXPECT_EQ(cache.image->GetWidth(), 10);
    EXPECT_EQ(cache.image->GetHeight(), 7);
}

TEST(WarpedCache, NoSeamAlongSharedEdges)
{
    // A plain texture through many quads: every pixel wholly inside the quad keeps the colour.
    for (const auto& corners : {trapezoid, perspective}) {
        // With a single colour, a gap or a double blend where two triangles meet shows up as a
        // changed colour or alpha.
        const auto texture = kovra::testing::solid_image(64, 64, 0xFF3C78B4u);
        const PositionDrawingParams params = with_corners(corners);
        const auto cache = warp(params, *texture);
        int inner = 0;
        for (int y = 0; y < cache.image->GetHeight(); ++y)
            for (int x = 0; x < cache.image->GetWidth(); ++x)
                if (inside(corners, float(x), float(y))) {
                    ++inner;
                    ASSERT_EQ(at(*cache.image, x, y), 0xFF3C78B4u) << x << ',' << y;
                }
        // Guards against a loop that checks hardly anything. The quads cover about 11648 and 8990
        // square pixels, so 8000 leaves room for the partly covered edge pixels.
        EXPECT_GT(inner, 8000);
    }
}

TEST(WarpedCache, CheckerboardTrapezoidMatchesTheReferenceExactly)
{
    const auto texture = demo::checker_texture();
    const auto cache = warp(with_corners(trapezoid), *texture);
    const int w = cache.image->GetWidth(), h = cache.image->GetHeight();
    const std::uint32_t* bits = cache.image->GetBits();
    const std::vector<std::uint32_t> pixels(bits, bits + w * h);
    const std::string reference = std::string(KOVRA_GUI_SOURCE_DIR) + "/view/tests/reference/checker_trapezoid.png";
    // Written before any comparison, so the picture is there to look at even when the test fails.
    ASSERT_TRUE(Tulo::SavePng("checker_trapezoid.png", cache.image->GetBits(), w, h));  // for a look
    // With this variable set, the reference is overwritten and the test ends without comparing
    // anything.
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(Tulo::SavePng(reference, cache.image->GetBits(), w, h));
        return;
    }
    const auto expected = Tulo::testing::ReadPng(reference);
    // Sizes are settled first, because the two pixel lists match up index by index only when the
    // widths are equal.
    ASSERT_EQ(expected.width, w) << reference;
    ASSERT_EQ(expected.height, h);
    // The tolerance is 0, so a difference of one step in a single channel fails the test.
    const auto difference = Tulo::testing::ComparePictures(pixels, expected.pixels, 0);
    EXPECT_EQ(difference.pixels_over, 0) << "largest difference " << difference.largest;
}

TEST(WarpedCache, AQuarterTurnMovesEveryCornerToItsNeighbour)
{
    // Quadrants in four colours: top-left, top-right, bottom-right, bottom-left.
    const std::uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    const auto texture = kovra::testing::solid_image(16, 16, 0);
    // The indices run clockwise from the top left, so a quarter turn becomes a step of one through
    // the colours.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture->GetBits()[y * 16 + x] = colours[y < 8 ? (x < 8 ? 0 : 1) : (x < 8 ? 3 : 2)];
    texture->MarkBitsChanged();
    PositionDrawingParams params;
    params.set_size({16, 16}, {0.5f, 0.5f});
    ASSERT_TRUE(params.set_angle(1.5707964f));
    const auto cache = warp(params, *texture);
    // An extent of 16 gives 17, by the same plus-one rule as for upright quads.
    ASSERT_EQ(cache.image->GetWidth(), 17);
    // Samples at 4 and 12, the middle of each 8-pixel quadrant, away from the blended borders.
    const auto quadrant = [&](int qx, int qy) { return at(*cache.image, 4 + 8 * qx, 4 + 8 * qy); };
    const std::uint32_t seen[4] = {quadrant(0, 0), quadrant(1, 0), quadrant(1, 1), quadrant(0, 1)};
    // The picture turned by a quarter: each corner of the box shows the texture's next or
    // previous corner, all in the same direction.
    int shift = -1;
    // Either turning direction is accepted: a step of 3 is one step back. Steps of 0 or 2 would
    // mean no turn or a half turn and leave the shift at -1. With 3, the top left shows the
    // texture's bottom left, a clockwise turn.
    for (int s : {1, 3})
        if (seen[0] == colours[s])
            shift = s;
    ASSERT_NE(shift, -1) << std::hex << seen[0];
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seen[i], colours[(i + shift) % 4]) << i;
}

TEST(WarpedCache, ATurnedTextureLeavesTheBoxCornersTransparent)
{
    const auto texture = kovra::testing::solid_image(40, 40, 0xFFFFFFFFu);
    PositionDrawingParams params;
    params.set_size({40, 40}, {0.5f, 0.5f});
    ASSERT_TRUE(params.set_angle(0.5f));
    const auto cache = warp(params, *texture);
    const int w = cache.image->GetWidth(), h = cache.image->GetHeight();
    // A 40-pixel square turned by 0.5 radians needs a box of about 40 * (0.878 + 0.479) = 54
    // pixels a side, so the box corners lie outside the square.
    EXPECT_EQ(at(*cache.image, 0, 0), 0u);
    EXPECT_EQ(at(*cache.image, w - 1, h - 1), 0u);
    EXPECT_EQ(at(*cache.image, w / 2, h / 2), 0xFFFFFFFFu);
    int partial = 0;
    // Counts pixels that are neither empty nor opaque. The four edges together are 160 pixels
    // long, so a working edge blend exceeds 40 easily, while hard edges would give none.
    for (int i = 0; i < w * h; ++i) {
        const std::uint32_t alpha = cache.image->GetBits()[i] >> 24;
        partial += alpha > 0 && alpha < 255;
    }
    EXPECT_GT(partial, 40);  // the turned edges are smoothed by their coverage
}

TEST(WarpedCache, ATrimmedFrameLeavesItsBorderTransparent)
{
    // A 48 by 48 frame trimmed out of a 64 by 64 one at offset (8, 8), drawn at double size.
    const auto texture = kovra::testing::solid_image(48, 48, 0xFF204060u);
    const PositionDrawingParams params = with_corners({{{0, 0}, {128, 0}, {128, 128}, {0, 128}}});
    // At double size the trimmed part covers 8 * 2 = 16 up to (8 + 48) * 2 = 112. Pixels 8 and 119
    // therefore lie in the border, while 16 and 111 are the first and last solid ones.
    const auto cache = warp_still_image("trimmed", params, {{8, 8}, {0, 0, 48, 48}}, {64, 64}, {32, 32}, *texture);
    EXPECT_EQ(at(*cache.image, 8, 64), 0u);
    EXPECT_EQ(at(*cache.image, 64, 119), 0u);
    EXPECT_EQ(at(*cache.image, 16, 16), 0xFF204060u);
    EXPECT_EQ(at(*cache.image, 111, 111), 0xFF204060u);
}

TEST(WarpedCache, TheShiftPutsTheJunctionOnTheObjectPosition)
{
    const auto texture = kovra::testing::solid_image(64, 64, 0xFFFFFFFFu);
    const PositionDrawingParams params = with_corners({{{-16, -16}, {48, -16}, {48, 48}, {-16, 48}}});
    const auto cache = warp_still_image("j", params, {{0, 0}, {0, 0, 64, 64}}, {64, 64}, {16, 16}, *texture);
    // The junction (16, 16) of the 64-pixel frame lands on the object position, 16 pixels in from
    // the image's corner at (-16, -16); the quad's point is found to a twentieth of a pixel.
    const Point2<float> q = logic::image_point(params, {0.25f, 0.25f}, 64, 64);
    // The quad spans 64 pixels from -16, so the fraction 0.25 lands at -16 + 16 = 0.
    EXPECT_NEAR(q.x(), 0.0f, 0.05);
    EXPECT_NEAR(q.y(), 0.0f, 0.05);
    // Compared through q and not with a plain 16, so the small error of the point search is the
    // same on both sides and the comparison can be exact.
    EXPECT_EQ(cache.shift, Point2<float>(q.x() + 16, q.y() + 16));
}

TEST(WarpedCache, TinyOddAndDamagedInputsStayInsideTheirImages)
{
    // Very small and very narrow textures meet two large quads, one smaller than a pixel and one
    // collapsed to a point. Each must still give an image at least one pixel wide.
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 5}, {7, 1}, {1, 9}}) {
        const auto texture = kovra::testing::solid_image(w, h, 0xFF00FF00u);
        for (const auto& corners : {trapezoid, perspective,
                                    std::array<Point2<float>, 4>{{{0, 0}, {0.4f, 0}, {0.4f, 0.3f}, {0, 0.3f}}},
                                    std::array<Point2<float>, 4>{{{5, 5}, {5, 5}, {5, 5}, {5, 5}}}}) {
            const auto cache = warp(with_corners(corners), *texture);
            ASSERT_TRUE(cache.image);
            EXPECT_GE(cache.image->GetWidth(), 1);
        }
        PositionDrawingParams turned;
        turned.set_size({float(w), float(h)}, {0.5f, 0.5f});
        (void)turned.set_angle(2.0f);
        EXPECT_TRUE(warp(turned, *texture).image);
    }
    const auto texture = kovra::testing::solid_image(2, 2, 0xFFFFFFFFu);
    // Must exist before the warps below, so that it catches the message of each.
    const kovra::testing::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A quad far too wide and one with a NaN corner are both expected to fail the size check and
    // fall back to an image one pixel wide, which makes two reports.
    for (const auto& corners : {std::array<Point2<float>, 4>{{{0, 0}, {1e9f, 0}, {1e9f, 10}, {0, 10}}},
                                std::array<Point2<float>, 4>{{{0, 0}, {nan, 0}, {10, 10}, {0, 10}}}}) {
        const auto cache = warp(with_corners(corners), *texture);
        EXPECT_EQ(cache.image->GetWidth(), 1);
    }
    EXPECT_EQ(log.expectations("image_size(image_cache) <= max_cache_side"), 2);
}

TEST(WarpedCache, ClippingToTheTextureKeepsPixelsAndTexelsTogether)
{
    // A triangle half outside the texture on the right: its clipped fan covers u up to 1 only,
    // at the matching pixels.
    const PixelTexelTriangle triangle{PixelTexel{{0, 0}, {0, 0}}, PixelTexel{{20, 0}, {2, 0}}, PixelTexel{{0, 10}, {0, 1}}};
    // Pixel x runs from 0 to 20 while u runs from 0 to 2, so the cut at u = 1 must fall at pixel x
    // = 10.
    const auto pieces = clip_to_texture(triangle);
    ASSERT_FALSE(pieces.empty());
    for (const auto& piece : pieces)
        for (const PixelTexel& v : piece) {
            EXPECT_LE(v.texel.x(), 1.0f + 1e-6f);
            // Ten pixels per unit of u must hold at new corners too; clipping the texels without
            // moving the pixels would stretch the picture.
            EXPECT_NEAR(v.pixel.x(), v.texel.x() * 10.0f, 1e-4);
        }
    // Its u and v start at 2, wholly beyond the texture, so nothing may be left.
    const PixelTexelTriangle outside{PixelTexel{{0, 0}, {2, 2}}, PixelTexel{{9, 0}, {3, 2}}, PixelTexel{{0, 9}, {2, 3}}};
    EXPECT_TRUE(clip_to_texture(outside).empty());
}

}  // namespace
}  // namespace kovra::game::gui::obj_drawer
