#include "logic/geometry/quad_geometry.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

#include <array>

namespace kovra::game::logic {
namespace {

// Four vertices (x, y) padded to five floats each; the padding must never be read as x or y.
std::array<float, quad_float_count> quad(std::array<float, 8> xy)
{
    std::array<float, quad_float_count> q{};
    q.fill(99.0f);
    for (int i = 0; i < 4; ++i) {
        q[5 * i] = xy[2 * i];
        q[5 * i + 1] = xy[2 * i + 1];
    }
    return q;
}

TEST(QuadGeometry, EdgesRunFromEachVertexToTheNext)
{
    const auto q = quad({0, 0, 2, 0, 2, 1, 0, 1});
    const struct {
        int i;
        float x, y;
    } cases[] = {{0, 2, 0}, {1, 0, 1}, {2, -2, 0}, {3, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(quad_edge(q, c.i).x(), c.x) << c.i;
        EXPECT_EQ(quad_edge(q, c.i).y(), c.y) << c.i;
    }
    kovra::testing::LogCapture log;
    EXPECT_EQ(quad_edge(q, 4).x(), 0.0f);
    EXPECT_EQ(log.count("EXPECT: "), 1);
}

TEST(QuadGeometry, LongestEdgeKeepsTheLowerIndexOnTies)
{
    const struct {
        std::array<float, 8> xy;
        int longest;
    } cases[] = {
        {{0, 0, 2, 0, 2, 1, 0, 1}, 0},  // edges 0 and 2 equally long
        {{0, 0, 1, 0, 1, 3, 0, 3}, 1},  // edges 1 and 3 equally long
        {{0, 0, 1, 0, 1, 1, 0, 5}, 3},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0},  // all zero: the first edge beats the start value
    };
    for (const auto& c : cases)
        EXPECT_EQ(longest_quad_edge(quad(c.xy)), c.longest);
}

TEST(QuadGeometry, CentreIsTheCrossingOfTheDiagonals)
{
    math::Point2f centre(-7, -7);
    quad_centre(quad({0, 0, 2, 0, 2, 2, 0, 2}), centre);
    EXPECT_FLOAT_EQ(centre.x(), 1.0f);
    EXPECT_FLOAT_EQ(centre.y(), 1.0f);

    quad_centre(quad({0, 0, 4, 0, 3, 1, 1, 1}), centre);  // a trapezoid: not the mean of the corners
    EXPECT_FLOAT_EQ(centre.x(), 2.0f);
    EXPECT_FLOAT_EQ(centre.y(), 2.0f / 3.0f);

    math::Point2f untouched(-7, -7);
    quad_centre(quad({0, 0, 1, 1, 2, 2, 3, 3}), untouched);  // all on one line
    EXPECT_EQ(untouched, math::Point2f(-7, -7));
}

TEST(QuadGeometry, FourthCornerCompletesTheParallelogram)
{
    Parallelogram p;
    EXPECT_EQ(p.kind, 1);
    quad_from_three_corners(p, {0, 0}, {1, 0}, {1, 1});
    EXPECT_EQ(p.kind, 0);
    const std::array<math::Point2f, 4> expected = {math::Point2f(0, 0), math::Point2f(1, 0), math::Point2f(1, 1),
                                                   math::Point2f(0, 1)};
    EXPECT_EQ(p.corners, expected);
}

}  // namespace
}  // namespace kovra::game::logic
