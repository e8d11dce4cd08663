#include "base/math/rect2.h"

#include <gtest/gtest.h>

#include <limits>

using kovra::math::Dimensions2;
using kovra::math::Point2;
using kovra::math::Rect2;

TEST(Rect2, ContainsIsHalfOpen)
{
    const Rect2<int> r(0, 0, 10, 5);
    const struct { int x, y; bool inside; } cases[] = {
        {0, 0, true},   {9, 4, true},   {10, 0, false}, {0, 5, false},
        {-1, 0, false}, {0, -1, false}, {10, 5, false}, {5, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ',' << c.y);
        EXPECT_EQ(r.contains({c.x, c.y}), c.inside);
    }
}

TEST(Rect2, FloatContainsNeverHoldsNaN)
{
    const Rect2<float> r(0, 0, 1, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(r.contains({0.0f, 0.999f}));
    EXPECT_FALSE(r.contains({1.0f, 0.5f}));
    EXPECT_FALSE(r.contains({nan, 0.5f}));
    EXPECT_FALSE(r.contains({0.5f, nan}));
}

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
        EXPECT_EQ(c.b.intersects(c.a), c.expect);
    }
}

TEST(Rect2, ConstructionSizeAndMove)
{
    const Rect2<int> r(Point2<int>(3, 4), Dimensions2<int>(10, 20));
    EXPECT_EQ(r, Rect2<int>(3, 4, 13, 24));
    EXPECT_EQ(Rect2<int>(Point2<int>(3, 4), 10, 20), r);
    EXPECT_EQ(r.size(), Dimensions2<int>(10, 20));

    Rect2<int> moved = r;
    moved.move_to({-5, 7});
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
    EXPECT_TRUE(wide.contains({lo, 0}));
    EXPECT_FALSE(wide.contains({hi, 0}));

    EXPECT_EQ(Rect2<int>(Point2<int>(hi, 0), 1, 1).right(), lo);

    Rect2<int> r(0, 0, 10, 10);
    r.move_to({hi, lo});
    EXPECT_EQ(r.right(), lo + 9);
    EXPECT_EQ(r.size(), Dimensions2<int>(10, 10));
}
