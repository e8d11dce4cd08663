/*
 * Pins down the edge rules of a rectangle stored as left, top, right and bottom, for int and
 * float. Containment takes in the left and top edges and leaves out the right and bottom ones, and
 * overlap excludes mere touching. Sizes are derived by subtraction, so empty and inverted
 * rectangles can be represented, and int results wrap. Most tests run a table of cases and compare
 * all four edges exactly.
 */
#include "base/math/rect2.h"

#include <gtest/gtest.h>

#include <limits>

using kovra::math::Dimensions2;
using kovra::math::Point2;
using kovra::math::Rect2;

// With width 10 and height 5 the points inside run from (0, 0) to (9, 4). Rectangles side by side
// therefore never both claim a point on their common edge.
TEST(Rect2, ContainsIsHalfOpen)
{
    const Rect2<int> r(0, 0, 10, 5);
    const struct { int x, y; bool inside; } cases[] = {
        {0, 0, true},   {9, 4, true},   {10, 0, false}, {0, 5, false},
        {-1, 0, false}, {0, -1, false}, {10, 5, false}, {5, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ',' << c.y);
        EXPECT_EQ(r.contains({c.x, c.y}), c.inside);
    }
}

// Comparisons with NaN are false, so contains must accept by comparisons that hold, not reject by
// ones that fail.
TEST(Rect2, FloatContainsNeverHoldsNaN)
{
    const Rect2<float> r(0, 0, 1, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(r.contains({0.0f, 0.999f}));
    EXPECT_FALSE(r.contains({1.0f, 0.5f}));
    EXPECT_FALSE(r.contains({nan, 0.5f}));
    EXPECT_FALSE(r.contains({0.5f, nan}));
}

// The left and top become the larger of the two, the right and bottom the smaller, but never less
// than the new left and top. For 0..10 and 20..30 that gives left 20 and right 10, raised to 20,
// so the result is empty and not inverted.
TEST(Rect2, Intersect)
{
    const struct { Rect2<int> a, b, expect; } cases[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 20, 20}},  // disjoint: empty at the larger left/top
        {{0, 0, 10, 10}, {-5, -5, 50, 50}, {0, 0, 10, 10}},    // covered: unchanged
        {{0, 0, 10, 10}, {5, 2, 15, 8}, {5, 2, 10, 8}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},    // touching: empty
        {{20, 20, 30, 30}, {0, 0, 10, 10}, {20, 20, 20, 20}},
        {{0, 0, 10, 10}, {0, 20, 10, 30}, {0, 20, 10, 20}},    // disjoint in y only
    };
    for (const auto& c : cases) {
        // intersect changes the rectangle it is called on, so each case works on a copy.
        Rect2<int> r = c.a;
        r.intersect(c.b);
        EXPECT_EQ(r, c.expect) << r.left() << ',' << r.top() << ',' << r.right() << ',' << r.bottom();
    }
}

TEST(Rect2, FloatIntersectsExcludesTouching)
{
    const struct { Rect2<float> a, b; bool expect; } cases[] = {
        {{0, 0, 1, 1}, {1, 0, 2, 1}, false},
        {{0, 0, 1, 1}, {0, 1, 1, 2}, false},
        {{0, 0, 1, 1}, {0.5f, 0.5f, 2, 2}, true},
        {{0, 0, 1, 1}, {0.25f, 0.25f, 0.5f, 0.5f}, true},
        {{0, 0, 1, 1}, {-2, -2, -1, -1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.expect);
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(c.b.intersects(c.a), c.expect);
    }
}

TEST(Rect2, ConstructionSizeAndMove)
{
    const Rect2<int> r(Point2<int>(3, 4), Dimensions2<int>(10, 20));
    // The far corner is position plus size: 3 + 10 = 13 and 4 + 20 = 24.
    EXPECT_EQ(r, Rect2<int>(3, 4, 13, 24));
    EXPECT_EQ(Rect2<int>(Point2<int>(3, 4), 10, 20), r);
    EXPECT_EQ(r.size(), Dimensions2<int>(10, 20));

    Rect2<int> moved = r;
    moved.move_to({-5, 7});
    // Moving keeps the size 10 by 20: -5 + 10 = 5 and 7 + 20 = 27.
    EXPECT_EQ(moved, Rect2<int>(-5, 7, 5, 27));

    Rect2<float> f(1, 2, 3, 6);
    EXPECT_EQ(f.center(), Point2<float>(2, 4));
    f.move_to({0.5f, 0.5f});
    EXPECT_EQ(f, Rect2<float>(0.5f, 0.5f, 2.5f, 4.5f));
}

TEST(Rect2, ExtremeCoordinatesWrapWithoutOverflow)
{
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    const Rect2<int> wide(lo, lo, hi, hi);
    EXPECT_EQ(wide.width(), -1);  // 2^32 - 1 wraps
    // Holds although the width reads -1, so contains has to compare with the edges themselves and
    // not go through the width.
    EXPECT_TRUE(wide.contains({lo, 0}));
    EXPECT_FALSE(wide.contains({hi, 0}));

    // The largest int plus 1 wraps to the smallest.
    EXPECT_EQ(Rect2<int>(Point2<int>(hi, 0), 1, 1).right(), lo);

    Rect2<int> r(0, 0, 10, 10);
    r.move_to({hi, lo});
    // The right edge is hi + 10; the first 1 wraps to lo and the other 9 are added to it.
    // Subtracting the left edge wraps back, so the size is still 10.
    EXPECT_EQ(r.right(), lo + 9);
    EXPECT_EQ(r.size(), Dimensions2<int>(10, 10));
}

// Two rectangles overlap unless some comparison rejects them, such as one's left being at or
// beyond the other's right. This explains the odd rows: an empty rectangle strictly inside another
// counts as overlapping, and all-NaN coordinates reject nothing. In the inverted row, left 10 is
// below 20 and right 0 is above -5, so it overlaps; against 2..8, left 10 is beyond 8.
TEST(Rect2, OverlapIsStrictAndSymmetric)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { Rect2<float> a, b; bool expect; } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},     // touching at an edge or a corner
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false},
        {{0, 0, 10, 10}, {10, 10, 20, 20}, false},
        {{0, 0, 10, 10}, {9.5f, 9.5f, 20, 20}, true},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true},         // wholly inside
        {{5, 5, 5, 5}, {0, 0, 10, 10}, true},         // empty, strictly inside
        {{0, 5, 0, 5}, {0, 0, 10, 10}, false},        // empty, on the edge
        {{3, 3, 3, 3}, {3, 3, 3, 3}, false},          // two equal empty ones
        {{10, 0, 0, 10}, {-5, 2, 20, 8}, true},       // inverted, reached past both edges
        {{10, 0, 0, 10}, {2, 2, 8, 8}, false},
        {{nan, 0, 10, 10}, {20, 20, 30, 30}, false},  // the other coordinates still reject
        {{nan, nan, nan, nan}, {20, 20, 30, 30}, true},  // nothing rejects
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.left() << ',' << c.a.top() << " / " << c.b.left() << ',' << c.b.top());
        EXPECT_EQ(Rect2<float>::intersects(c.a, c.b), c.expect);
        EXPECT_EQ(Rect2<float>::intersects(c.b, c.a), c.expect);
    }
}

TEST(Rect2, SetSizeKeepsThePosition)
{
    // The same rectangle runs through all cases, so each size must replace the last one while (3,
    // 4) stays put.
    Rect2<int> r(3, 4, 100, 100);
    const struct { Dimensions2<int> size; Rect2<int> expect; } cases[] = {
        {{10, 20}, {3, 4, 13, 24}},
        {{10, 20}, {3, 4, 13, 24}},   // repeated: nothing changes
        {{0, 0}, {3, 4, 3, 4}},
        {{-5, 2}, {3, 4, -2, 6}},     // stored inverted
    };
    for (const auto& c : cases) {
        r.set_size(c.size);
        EXPECT_EQ(r, c.expect) << r.left() << ',' << r.top() << ',' << r.right() << ',' << r.bottom();
    }

    // Setting a size after a move must build on the new position: 10 + 0.5 and 20 + 0.25.
    Rect2<float> f(1, 2, 4, 6);
    f.move_to(10.0f, 20.0f);
    f.set_size({0.5f, 0.25f});
    EXPECT_EQ(f, Rect2<float>(10, 20, 10.5f, 20.25f));
}

// The far corner moves by the same shift as the near one: 4 + (10 - 1) = 13 and 6 + (20 - 2) = 24.
// A second move to the same place shifts by 0.
TEST(Rect2, MoveToTwoCoordinatesShiftsTheFarCorner)
{
    Rect2<float> r(1, 2, 4, 6);
    r.move_to(10.0f, 20.0f);
    EXPECT_EQ(r, Rect2<float>(10, 20, 13, 24));
    r.move_to(10.0f, 20.0f);
    EXPECT_EQ(r, Rect2<float>(10, 20, 13, 24));

    // An inverted rectangle stays inverted: 1 + (0 - 5) = -4 and 2 + (0 - 5) = -3.
    Rect2<float> inverted(5, 5, 1, 2);
    inverted.move_to(0.0f, 0.0f);
    EXPECT_EQ(inverted, Rect2<float>(0, 0, -4, -3));

    // right + (x - left), not x + width: the two round differently here.
    Rect2<float> odd(0.1f, 0.0f, 0.7f, 1.0f);
    odd.move_to(1e7f, 0.0f);
    EXPECT_EQ(odd.right(), 0.7f + (1e7f - 0.1f));
}
