/*
 * Covers arithmetic, equality and conversion of the small point, vector and size types. Points and
 * vectors are distinct: subtracting points gives a vector, and adding a vector to a point gives a
 * point. Int components wrap on overflow, while float results are compared exactly because the
 * chosen values have exact binary forms.
 */
#include "base/math/conversions.h"
#include "base/math/dimensions2.h"
#include "base/math/vector2.h"
#include "base/math/vector3.h"

#include <gtest/gtest.h>

#include <limits>

using kovra::math::Dimensions2;
using kovra::math::Point2;
using kovra::math::Vector2;
using kovra::math::Vector3;

TEST(Vector2, IntArithmetic)
{
    const Point2<int> a(7, -3);
    const Point2<int> b(2, 5);
    EXPECT_EQ(a - b, Vector2<int>(5, -8));
    EXPECT_EQ(b + (a - b), a);
    Point2<int> c = b;
    c += Vector2<int>(1, 1);
    EXPECT_EQ(c, Point2<int>(3, 6));
    EXPECT_TRUE(c != b);
    EXPECT_EQ(Vector2<int>(3, -4) * 3, Vector2<int>(9, -12));
    // 3 * 2 + -4 * 5 = -14. The free functions need no using line, as they are found through the
    // namespace of their arguments.
    EXPECT_EQ(dot(Vector2<int>(3, -4), Vector2<int>(2, 5)), -14);
    EXPECT_EQ(Vector2<int>(3, -4).length_squared(), 25);
    EXPECT_EQ(Point2<int>(), Point2<int>(0, 0));
}

// Results are taken modulo 2^32: hi - (-1) becomes lo and lo - 1 becomes hi. A squared length can
// therefore read 0 for a long vector, as 65536 * 65536 = 2^32 shows.
TEST(Vector2, IntOverflowWraps)
{
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    EXPECT_EQ(Point2<int>(hi, lo) - Point2<int>(-1, 1), Vector2<int>(lo, hi));
    EXPECT_EQ(Point2<int>(hi, 0) + Vector2<int>(1, 0), Point2<int>(lo, 0));
    EXPECT_EQ(Vector2<int>(65536, 0).length_squared(), 0);
    // Negating the smallest int gives itself back.
    EXPECT_EQ(Vector2<int>(lo, 1) * -1, Vector2<int>(lo, -1));
    EXPECT_EQ(dot(Vector2<int>(lo, lo), Vector2<int>(1, 1)), 0);
}

TEST(Vector2, FloatArithmetic)
{
    Vector2<float> v(3, 4);
    EXPECT_EQ(v.length_squared(), 25.0f);
    EXPECT_EQ(v * 0.5f, Vector2<float>(1.5f, 2));
    EXPECT_EQ(v / 2.0f, Vector2<float>(1.5f, 2));
    v /= 4.0f;
    EXPECT_EQ(v, Vector2<float>(0.75f, 1));
    v += Vector2<float>(0.25f, 1);
    EXPECT_EQ(v, Vector2<float>(1, 2));
    EXPECT_EQ(Point2<float>(1, 1) + Vector2<float>(0.5f, -1), Point2<float>(1.5f, 0));
    EXPECT_EQ(dot(Vector2<float>(1, 2), Vector2<float>(3, 4)), 11.0f);
    // 1 * 1 - 0 * 0 = 1; swapping the arguments flips the sign.
    EXPECT_EQ(cross(Vector2<float>(1, 0), Vector2<float>(0, 1)), 1.0f);
    EXPECT_EQ(cross(Vector2<float>(0, 1), Vector2<float>(1, 0)), -1.0f);
}

TEST(Vector2, FloatEqualityIsExactAndNaNNeverEqual)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two zeros differ in their bits but are equal, so equality has to compare numbers and not
    // bytes.
    EXPECT_EQ(Point2<float>(0.0f, 1), Point2<float>(-0.0f, 1));
    // The literal is the next float above 1, so no tolerance is applied.
    EXPECT_NE(Point2<float>(1, 1), Point2<float>(1, 1.0000001f));
    const Point2<float> p(nan, 0);
    // Both operators are called directly because each must get NaN right.
    EXPECT_FALSE(p == p);
    EXPECT_TRUE(p != p);
}

TEST(Vector2, TwoWordTypesConvert)
{
    EXPECT_EQ(to_vector(Point2<int>(1, 2)), Vector2<int>(1, 2));
    EXPECT_EQ(to_point(Vector2<int>(1, 2)), Point2<int>(1, 2));
    // x becomes the width and y the height, and the way back keeps that order.
    EXPECT_EQ(to_dimensions(Point2<int>(3, 4)), Dimensions2<int>(3, 4));
    EXPECT_EQ(to_point(Dimensions2<int>(3, 4)), Point2<int>(3, 4));
    EXPECT_EQ(to_vector(Dimensions2<int>(3, 4)), Vector2<int>(3, 4));
    // 2^24 + 1 has no float form and rounds to the even neighbour 16777216.
    EXPECT_EQ(kovra::math::to_point2f(Point2<int>(-3, 16777217)), Point2<float>(-3, 16777216));
}

TEST(Vector3, ComponentsAndScale)
{
    Vector3<float> v(1, 2, 3);
    v.set_x(4);
    v.set_y(5);
    v.set_z(6);
    EXPECT_EQ(v * 0.5f, Vector3<float>(2, 2.5f, 3));
}
