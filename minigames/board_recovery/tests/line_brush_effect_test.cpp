/*
 * Checks the brush geometry against a slow exact calculation, then the painted pixels, the leaving
 * signal and the brush profile against values worked out by hand. The pixel scan is tested on its
 * own; the effect tests go through set_image, start and update as a game would. Their brushes have
 * no soft rim, so the hemispherical factor alone decides the painted values.
 */
#include "minigames/board_recovery/line_brush_effect.h"

#include "minigames/testing/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace kovra::board_recovery {
namespace {

using minigames::testing::paint;
using minigames::testing::picture;
using minigames::testing::pixel;

// The reference in double precision: projects the pixel on the segment, clamps the position to the
// ends and measures from there. A segment of one point has ee = 0, and t is then set to 0 to avoid
// dividing zero by zero.
double exact_distance(int x, int y, math::Point2<int> a, math::Point2<int> b)
{
    const double ex = b.x() - a.x(), ey = b.y() - a.y(), px = x - a.x(), py = y - a.y();
    const double ee = ex * ex + ey * ey;
    const double t = ee == 0 ? 0 : std::clamp((px * ex + py * ey) / ee, 0.0, 1.0);
    return std::hypot(px - t * ex, py - t * ey);
}

TEST(PixelsNearSegment, TheBandVisitsPixelsWithinTheRadiusOnceInRowOrder)
{
    // The band is as wide as the segment's slope asks, rounded: it holds every pixel well
    // inside the radius and may leave out a few on the rim.
    const std::pair<math::Point2<int>, math::Point2<int>> segments[] = {
        {{5, 5}, {5, 5}},  {{2, 3}, {9, 3}},    {{9, 3}, {2, 3}},   {{3, 2}, {3, 12}}, {{2, 2}, {12, 9}},
        {{12, 2}, {2, 9}}, {{4, 1}, {6, 14}},   {{1, 7}, {14, 6}},  {{0, 0}, {-9, 13}},
    };
    for (const auto& [a, b] : segments) {
        for (const float r : {0.5f, 1.0f, 2.0f, 3.7f, 6.0f}) {
            SCOPED_TRACE(::testing::Message() << "(" << a.x() << "," << a.y() << ")-(" << b.x() << "," << b.y() << ") r " << r);
            std::map<std::pair<int, int>, float> seen;  // keyed (y, x): row order
            std::pair<int, int> last{-1000, -1000};
            for_each_pixel_near_segment(a, b, r, [&](int x, int y, float d) {
                // The strict comparison catches a pixel visited twice as well as one out of order.
                EXPECT_LT(last, std::make_pair(y, x)) << x << "," << y;
                last = {y, x};
                seen[{y, x}] = d;
            });
            // The grid holds every segment with its widest brush: the farthest reach is from -15
            // to 20.
            for (int y = -30; y < 30; ++y) {
                for (int x = -30; x < 30; ++x) {
                    const double d = exact_distance(x, y, a, b);
                    const auto found = seen.find({y, x});
                    if (found != seen.end()) {
                        EXPECT_LE(d, r + 1e-4) << x << "," << y;
                        EXPECT_NEAR(found->second, d, 1e-4) << x << "," << y;
                    } else {
                        // A pixel may be missing only if it is less than 1.5 pixels inside the
                        // rim, or beyond it.
                        EXPECT_GT(d, r - 1.5) << x << "," << y << " left out";
                    }
                }
            }
            if (a.y() == b.y()) {
                // A horizontal segment's band is a full rectangle: nothing on the rim is lost.
                for (int y = -30; y < 30; ++y)
                    for (int x = -30; x < 30; ++x)
                        if (exact_distance(x, y, a, b) < r - 1e-3) {
                            EXPECT_TRUE(seen.count({y, x})) << x << "," << y;
                        }
            }
        }
    }
}

TEST(LineBrushEffect, AStillMouseUncoversADiscWithAHemisphericalProfile)
{
    LineBrushEffect effect;
    effect.set_image(picture(21, 21, 0xFF804020));
    effect.start({10.5f, 10.9f}, {8.0f, 255.0f, 0.0f});
    // The whole disc of radius 4 stays on opaque pixels, so nothing signals leaving.
    EXPECT_FALSE(effect.update(0.02f, {10.2f, 10.0f}));  // both truncate to (10, 10)
    auto& image = *effect.image();
    EXPECT_EQ(pixel(image, 10, 10), 0xFF804020u);
    // Distance 3 of radius 4: sqrt(1 - 9/16) = 0.6614.
    EXPECT_EQ(pixel(image, 13, 10), (168u << 24) | (84u << 16) | (42u << 8) | 21u);
    EXPECT_EQ(pixel(image, 14, 10), 0u);  // on the rim: nothing left
    // Only alpha is compared, because start keeps the colour bits of pixels the brush has not
    // touched. The pixel at distance 4 above was painted with factor 0, so its whole word is 0.
    EXPECT_EQ(pixel(image, 15, 10) >> 24, 0u);       // outside: still transparent
    EXPECT_EQ(effect.time(), 0.02f);
}

// The first step passes straight over (10, 12). The last one, two rows away, would give sqrt(1 -
// 4/16) = 0.866 of the colour if it were allowed to overwrite.
TEST(LineBrushEffect, APixelKeepsItsClosestPass)
{
    LineBrushEffect effect;
    effect.set_image(picture(21, 21, 0xFF804020));
    effect.start({5, 12}, {8.0f, 255.0f, 0.0f});
    effect.update(0, {15, 12});
    effect.update(0, {15, 10});
    effect.update(0, {5, 10});  // passes (10, 12) again at distance 2
    EXPECT_EQ(pixel(*effect.image(), 10, 12), 0xFF804020u);
    effect.stop();
    EXPECT_FALSE(effect.update(0, {10, 10}));  // stopped
    // A new start clears what the last trace uncovered.
    effect.start({0, 0}, {8.0f, 255.0f, 0.0f});
    EXPECT_EQ(pixel(*effect.image(), 10, 12) >> 24, 0u);
}

TEST(LineBrushEffect, TheTraceLeavesTheShapeWithinOnePixelOfItsOutside)
{
    // An opaque band on rows 5..14 of a transparent picture; a brush of radius 3.
    auto band = picture(40, 20);
    paint(*band, 0, 5, 40, 10, 0xFFFFFFFF);
    // The limit is 1.0 inclusive and is measured from the centre line, not from the rim. Row 6 is
    // 2 from transparent row 4 and stays inside, though the brush covers that row; row 5 is
    // exactly 1 away and leaves. At the border, row -1 plays the part of the transparent row.
    const struct { const char* what; std::shared_ptr<Tulo::MemoryImage> image; int row; bool left; } cases[] = {
        {"the middle", band, 10, false},
        {"rim on the outside, centre 2 inside", band, 6, false},
        {"exactly 1.0 from a transparent row", band, 5, true},
        {"on a transparent row", band, 4, true},
        {"next to the border", picture(40, 20, 0xFFFFFFFF), 0, true},
        {"2 from the border", picture(40, 20, 0xFFFFFFFF), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineBrushEffect effect;
        effect.set_image(c.image);
        effect.start({10, static_cast<float>(c.row)}, {6.0f, 255.0f, 0.0f});
        EXPECT_EQ(effect.update(0.02f, {30, static_cast<float>(c.row)}), c.left);
    }
    // Transparent pixels of the line stay transparent when uncovered.
    LineBrushEffect effect;
    effect.set_image(band);
    effect.start({10, 5}, {6.0f, 255.0f, 0.0f});
    effect.update(0, {30, 5});
    EXPECT_EQ(pixel(*effect.image(), 20, 4), 0u);
    EXPECT_EQ(pixel(*effect.image(), 20, 5), 0xFFFFFFFFu);
}

TEST(LineBrushEffect, WithoutAPictureNothingIsPaintedOrCancelled)
{
    LineBrushEffect effect;
    // Starting without a picture still sets the effect running, so the false below comes from the
    // stroke and not from a stopped state.
    effect.start({1, 1}, {6.0f, 255.0f, 0.0f});
    EXPECT_FALSE(effect.update(0.02f, {5, 5}));
    EXPECT_EQ(effect.image(), nullptr);
}

TEST(BrushProfile, FullInsideSoftOnTheRimNothingBeyond)
{
    const BrushParams soft{10.0f, 200.0f, 2.0f};
    const struct { float d; float alpha; } cases[] = {{0, 200}, {3, 200}, {4, 150}, {5, 0}, {5.01f, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(brush_alpha_at_distance(c.d, soft), c.alpha) << c.d;
    EXPECT_EQ(brush_alpha_at_distance(5.0f, {10.0f, 255.0f, 0.0f}), 255.0f);
}

}  // namespace
}  // namespace kovra::board_recovery
