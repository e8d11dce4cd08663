/*
 * Fixes the exact results of the scalar helpers, the float to int conversions and the crossing of
 * two lines. The stress is on inputs where C++ alone gives no defined answer or where
 * implementations may differ: ties, NaN, values outside the int range and int overflow. Rounding
 * and truncation are separate conversions, and both give the smallest int for what does not fit.
 */
#include "base/math/conversions.h"
#include "base/math/line2.h"
#include "base/math/scalar.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace math = kovra::math;
using math::Point2;
using math::Vector2;

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The literal 16777217 is already
// 16777216 as a float, which has 24 significant bits. The smallest int is a proper result for
// -2147483648 too, so it does not by itself prove that the input was out of range.
TEST(MathScalar, RoundHalfToEven)
{
    constexpr int lo = std::numeric_limits<int>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float v; int expect; } cases[] = {
        {2.5f, 2},     {-2.5f, -2},   {3.5f, 4},          {0.49f, 0},          {0.5f, 0},
        {1.5f, 2},     {-1.5f, -2},   {-0.5f, 0},         {0.51f, 1},          {-0.51f, -1},
        {2.4999998f, 2}, {8388607.5f, 8388608}, {16777217.0f, 16777216}, {-2147483648.0f, lo},
        {2147483648.0f, lo},  // past the int range: the processor's "indefinite" value
        {1e20f, lo},   {-1e20f, lo},  {nan, lo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(math::round_half_even(c.v), c.expect);
    }
    EXPECT_EQ(math::round_to_point2i(Point2<float>(2.5f, -2.5f)), Point2<int>(2, -2));
    EXPECT_EQ(math::round_to_point2i(Point2<float>(3.5f, 0.49f)), Point2<int>(4, 0));
    // Vectors round by the same rule, yet the result is a point: -7.5 goes to -8 and 6.5 to 6.
    EXPECT_EQ(math::round_to_point2i(Vector2<float>(-7.5f, 6.5f)), Point2<int>(-8, 6));
}

TEST(MathScalar, RoundingIgnoresTheFloatingPointRoundingMode)
{
    const int saved = std::fegetround();
    // A conversion that followed the mode would give 3 here, and -3 for -3.7 when rounding toward
    // zero.
    std::fesetround(FE_UPWARD);
    const int up = math::round_half_even(2.5f);
    std::fesetround(FE_TOWARDZERO);
    const int toward_zero = math::round_half_even(-3.7f);
    // The mode is restored before anything is checked, so a failing check cannot leave it changed
    // for later tests.
    std::fesetround(saved);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(toward_zero, -4);
}

TEST(MathScalar, SignAbsSqr)
{
    constexpr int lo = std::numeric_limits<int>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is neither zero nor positive and comes out as -1; both zeros give 0.
    const struct { float v, sign; } signs[] = {
        {0.0f, 0}, {-0.0f, 0}, {3.0f, 1}, {-1e-30f, -1}, {nan, -1},
    };
    for (const auto& c : signs)
        EXPECT_EQ(math::sign(c.v), c.sign) << c.v;

    // The positive counterpart, 2^31, does not fit an int, so abs can return a negative number for
    // this one input.
    EXPECT_EQ(math::abs(lo), lo);
    EXPECT_EQ(math::abs(lo + 1), std::numeric_limits<int>::max());
    EXPECT_EQ(math::abs(-5), 5);
    EXPECT_EQ(math::abs(-2.5f), 2.5f);
    EXPECT_EQ(math::sqr(-7), 49);
    EXPECT_EQ(math::sqr(65536), 0);  // wraps
    // 46341 is the first int whose square is too large: 2147488281 - 2^32 = -2147479015.
    EXPECT_EQ(math::sqr(46341), -2147479015);
    EXPECT_EQ(math::sqr(1.5f), 2.25f);
    EXPECT_EQ(math::sqrt(16.0f), 4.0f);
    EXPECT_EQ(math::to_float(1.25f), 1.25f);
    EXPECT_NEAR(math::sin(1.5707964f), 1.0f, 1e-6f);
}

TEST(MathScalar, IntersectLines)
{
    using math::Line2;
    const Point2<float> untouched(-99, -99);
    // A line is a point and a direction, and it has no ends: the crossing may lie behind the point
    // or beyond the direction's length. Directions whose cross product is too small count as
    // parallel; 5e-7 is refused, 1e-6 accepted. As the directions are not normalised, short ones
    // can be refused even at a right angle.
    const struct {
        Line2<float> a, b;
        bool meets;
        Point2<float> expect;
    } cases[] = {
        // along x through (0, 0) and along y through (5, -5)
        {{{0, 0}, {1, 0}}, {{5, -5}, {0, 1}}, true, {5, 0}},
        {{{5, -5}, {0, 1}}, {{0, 0}, {1, 0}}, true, {5, 0}},
        {{{0, 0}, {1, 1}}, {{0, 2}, {1, -1}}, true, {1, 1}},
        {{{0, 0}, {2, 1}}, {{1, 3}, {4, 2}}, false, untouched},             // parallel
        {{{0, 0}, {1, 0}}, {{0, 0}, {-3, 0}}, false, untouched},            // same line
        {{{0, 0}, {0.0005f, 0}}, {{0, 0}, {0, 0.001f}}, false, untouched},  // cross 5e-7
        {{{0, 0}, {0.001f, 0}}, {{3, 7}, {0, 0.001f}}, true, {3, 0}},       // cross 1e-6: not parallel
        {{{0, 10}, {1, 0}}, {{2, 0}, {0, 1}}, true, {2, 10}},               // beyond the direction's end
        {{{0, 10}, {1, 0}}, {{2, 0}, {0, -1}}, true, {2, 10}},              // negative parameter
    };
    for (const auto& c : cases) {
        // Reset for each case, so the checks below also prove that a refused pair leaves the
        // output point alone.
        Point2<float> got = untouched;
        EXPECT_EQ(math::intersect_lines(c.a, c.b, got), c.meets);
        EXPECT_NEAR(got.x(), c.expect.x(), 1e-4f);
        EXPECT_NEAR(got.y(), c.expect.y(), 1e-4f);
    }
}

// Fractions are dropped toward zero, so -2.7 gives -2 and -0.5 gives 0. 2147483520 is the largest
// float below 2^31 and still converts exactly.
TEST(MathScalar, TruncateToPoint2i)
{
    constexpr int lo = std::numeric_limits<int>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { Point2<float> p; Point2<int> expect; } cases[] = {
        {{2.7f, -2.7f}, {2, -2}},
        {{-0.5f, 0.99f}, {0, 0}},
        {{-2147483648.0f, 2147483520.0f}, {lo, 2147483520}},
        {{2147483648.0f, nan}, {lo, lo}},  // outside the range: the processor's "indefinite" value
    };
    for (const auto& c : cases)
        EXPECT_EQ(math::to_point2i(c.p), c.expect) << c.p.x() << ',' << c.p.y();
    EXPECT_EQ(math::to_point2f(Point2<int>(-3, 7)), Point2<float>(-3.0f, 7.0f));
}
