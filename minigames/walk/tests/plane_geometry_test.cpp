/*
 * Checks the plane geometry against points worked out by hand. The tables and literals are chosen
 * to reach the separate branches: level and upright centres, exact touching, coincident circles
 * and segments without a finite slope. Point order is part of what is checked, since the expected
 * lists are compared slot by slot.
 */
#include "minigames/walk/plane_geometry.h"

#include <gtest/gtest.h>

namespace kovra::walk {
namespace {

using math::Circle2;
using math::Segment2;

// The count is asserted first so that the loop stays within the two slots. A failure returns from
// this helper only, and the calling test goes on. Coincident circles, with count -1, cannot be
// written as a list and are checked on their own.
void expect_points(const PlanePoints& got, std::initializer_list<Point> expect)
{
    ASSERT_EQ(got.count, static_cast<int>(expect.size()));
    std::size_t i = 0;
    for (const Point p : expect) {
        EXPECT_NEAR(got.points[i].x(), p.x(), 1e-4f) << i;
        EXPECT_NEAR(got.points[i].y(), p.y(), 1e-4f) << i;
        ++i;
    }
}

TEST(WalkGeometry, SegmentsIntersect)
{
    // The upright rows have infinite slopes: equal when both run the same way, opposite in sign
    // otherwise, which leaves the answer to the range check. In the last row the crossing lies at
    // t = 1.25 on the first segment, past its end.
    const struct { const char* what; Segment2<float> a, b; bool expect; } cases[] = {
        {"crossing", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, true},
        {"parallel", {{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, false},
        {"collinear overlapping", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, false},
        {"collinear upright overlapping", {{0, 0}, {0, 10}}, {{0, 5}, {0, 15}}, false},
        {"upright, opposite ways", {{0, 0}, {0, 10}}, {{0, 15}, {0, 5}}, false},
        {"shared end point", {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, true},
        {"touching in the middle", {{0, 0}, {10, 0}}, {{5, 0}, {5, 10}}, true},
        {"apart", {{0, 0}, {1, 1}}, {{5, 0}, {6, -3}}, false},
        {"would cross beyond an end", {{0, 0}, {4, 0}}, {{5, -1}, {5, 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(segments_intersect(c.a, c.b), c.expect);
        // Swapping the segments swaps the roles of t and u, so both range checks get tested.
        EXPECT_EQ(segments_intersect(c.b, c.a), c.expect);
    }
}

TEST(WalkGeometry, RealRoots)
{
    // r0 and r1 count only as far as count allows. The second line has a = 0: one linear root 4 /
    // 2 = 2, then every x, then none.
    const struct { float a, b, c; int count; float r0, r1; } cases[] = {
        {1, -3, 2, 2, 1, 2}, {1, 2, 1, 1, -1, 0}, {1, 0, 1, 0, 0, 0},
        {0, 2, -4, 1, 2, 0}, {0, 0, 0, -1, 0, 0}, {0, 0, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ' ' << c.b << ' ' << c.c);
        const Roots roots = real_roots(c.a, c.b, c.c);
        ASSERT_EQ(roots.count, c.count);
        if (c.count >= 1) {
            EXPECT_FLOAT_EQ(roots.values[0], c.r0);
        }
        if (c.count == 2) {
            EXPECT_FLOAT_EQ(roots.values[1], c.r1);
        }
    }
}

TEST(WalkGeometry, CirclePoints)
{
    expect_points(circle_points({{0, 0}, 5}, {{8, 0}, 5}), {{4, -3}, {4, 3}});
    // k = 100 * 0.5 / 10 = 5, so k * k equals the squared radius exactly and one point results.
    expect_points(circle_points({{0, 0}, 5}, {{10, 0}, 5}), {{5, 0}});  // touching
    // Centres above one another take the quadratic branch, which orders the points by x.
    expect_points(circle_points({{0, 0}, 5}, {{0, 8}, 5}), {{-3, 4}, {3, 4}});
    expect_points(circle_points({{0, 0}, 5}, {{20, 0}, 5}), {});
    EXPECT_EQ(circle_points({{1, 1}, 5}, {{1, 1}, 5}).count, -1);  // the same circle
    EXPECT_EQ(circle_points({{1, 1}, 5}, {{1, 1}, 4}).count, 0);
    EXPECT_TRUE(circle_boundaries_meet({{0, 0}, 5}, {{10, 0}, 5}));
    EXPECT_TRUE(circle_boundaries_meet({{0, 0}, 5}, {{1, 0}, 4}));  // inside, touching
    EXPECT_FALSE(circle_boundaries_meet({{0, 0}, 5}, {{0.5f, 0}, 4}));
    EXPECT_FALSE(circle_boundaries_meet({{0, 0}, 5}, {{10.5f, 0}, 5}));
}

TEST(WalkGeometry, LineAndSegmentMeetACircle)
{
    const Circle2<float> circle({0, 0}, 5);
    expect_points(line_circle_points({{-10, 3}, {1, 0}}, circle), {{-4, 3}, {4, 3}});
    // The direction has length 2 to show that it need not be normalized.
    expect_points(line_circle_points({{-10, 5}, {2, 0}}, circle), {{0, 5}});  // touching
    expect_points(line_circle_points({{-10, 6}, {1, 0}}, circle), {});
    // The segment keeps the points within its own span.
    expect_points(segment_circle_points({{-10, 3}, {0, 3}}, circle, 0), {{-4, 3}});
    expect_points(segment_circle_points({{0, 3}, {10, 3}}, circle, 0), {{4, 3}});
    // Running right to left reverses the order, since points follow the segment's direction.
    expect_points(segment_circle_points({{10, 3}, {-10, 3}}, circle, 0), {{4, 3}, {-4, 3}});
    // Wholly inside the circle: the line's points have t = -6 and 42, outside 0 to 36.
    expect_points(segment_circle_points({{-3, 3}, {3, 3}}, circle, 0), {});
}

TEST(WalkGeometry, TangentPoints)
{
    expect_points(tangent_points({{0, 0}, 5}, {10, 0}), {{2.5f, -4.3301270f}, {2.5f, 4.3301270f}});
    expect_points(tangent_points({{0, 0}, 5}, {5, 0}), {{5, 0}});
    // (1, 1) is inside, 2 against 25, so no tangent exists.
    expect_points(tangent_points({{0, 0}, 5}, {1, 1}), {});
}

TEST(WalkGeometry, ClosestPointOfASegment)
{
    const Segment2<float> s({0, 0}, {10, 0});
    EXPECT_EQ(s.closest_point({-5, 3}), Point(0, 0));
    EXPECT_EQ(s.closest_point({15, 3}), Point(10, 0));
    EXPECT_EQ(s.closest_point({4, -3}), Point(4, 0));
    // The length of the direction cancels out: 8 / 4 = 2 steps of (2, 0) reach x = 4.
    EXPECT_EQ(project_on_line({4, -3}, {0, 0}, {2, 0}), Point(4, 0));
}

}  // namespace
}  // namespace kovra::walk
