/*
 * These tests check Intersect for whole and fractional rectangles, including the difference
 * between touching and being apart.
 */
#include "framework/image/rect.h"

#include <gtest/gtest.h>

using Tulo::Rect;
using Tulo::RectD;

TEST(Rect, IntersectKeepsTouchingEdgesAndEmptiesMisses)
{
    // Touching at x = 10 gives left and right edges of 10, so the width is 0 but the position
    // stays. A real gap gives all zeros.
    const struct { Rect a, b, expect; } cases[] = {
        {{0, 0, 10, 10}, {2, 3, 4, 4}, {2, 3, 4, 4}},      // inside
        {{0, 0, 10, 10}, {5, -5, 10, 10}, {5, 0, 5, 5}},   // overlapping corner
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},    // touching: width 0, position kept
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},     // apart
        {{0, 0, 10, 10}, {0, 12, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << ',' << c.b.y << ',' << c.b.width << ',' << c.b.height);
        EXPECT_EQ(Intersect(c.a, c.b), c.expect);
        EXPECT_EQ(Intersect(c.b, c.a), c.expect);
    }
}

TEST(Rect, DoubleIntersectKeepsFractions)
{
    // The right edge is min(10.5, 6.25), so the width is 6.25 - 2.75 = 3.5. These fractions are
    // exact in binary, which lets the test compare with equality.
    EXPECT_EQ(Intersect(RectD{0.5, 0.25, 10, 10}, RectD{2.75, -1, 3.5, 4}), (RectD{2.75, 0.25, 3.5, 2.75}));
    EXPECT_EQ(Intersect(RectD{0, 0, 1, 1}, RectD{1.5, 0, 1, 1}), RectD{});
}
