/*
 * Checks the geometry of four-cornered drawing quads: edge numbering and edge lines, the mapping
 * of fractions into a quad in perspective, and the operations that extend a quad or shift and
 * stretch one edge. One trapezoid recurs whose top and bottom edge lines meet at (192, 0), so that
 * expected points can be worked out by hand. Results computed in floating point are compared
 * within a tolerance, while corners that must stay untouched are compared exactly.
 */
#include "logic/geometry/drawing_quad.h"

#include "base/math/vector2.h"
#include "logic/geometry/position_drawing_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kovra::game::logic {
namespace {

using math::Point2f;

// Only the corners are set; size, pivot and angle keep their defaults and need not agree with
// them.
PositionDrawingParams with_corners(QuadCorners corners)
{
    PositionDrawingParams p;
    p.corners = corners;
    return p;
}

float distance(Point2f a, Point2f b)
{
    return std::sqrt((b - a).length_squared());
}

void expect_near(Point2f got, Point2f want, float tolerance, const char* what)
{
    EXPECT_NEAR(got.x(), want.x(), tolerance) << what;
    EXPECT_NEAR(got.y(), want.y(), tolerance) << what;
}

TEST(DrawingQuad, EdgeBetweenNeighbouringCorners)
{
    const struct {
        // Edge i joins corner i to corner (i + 1) % 4, so corners 0 and 3 give edge 3. The order
        // of the two corners must not matter.
        int a, b, edge;
    } cases[] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {0, 3, 3}, {1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {3, 0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(edge_between(c.a, c.b), c.edge) << c.a << "," << c.b;
}

TEST(DrawingQuad, EdgeLinesRunFromStartToEndCorner)
{
    const QuadCorners q{Point2f{0, 0}, Point2f{4, 0}, Point2f{4, 2}, Point2f{0, 2}};
    const struct {
        int edge;
        Point2f point;
        // Opposite edges run the same way, left to right for 0 and 2 and upwards for 1 and 3,
        // instead of following each other round the quad. Signed shifts along an edge depend on
        // this.
        math::Vector2f direction;
    } cases[] = {{0, {0, 0}, {4, 0}}, {1, {4, 2}, {0, -2}}, {2, {0, 2}, {4, 0}}, {3, {0, 2}, {0, -2}}};
    for (const auto& c : cases) {
        EXPECT_EQ(edge_line(q, c.edge).point(), c.point) << c.edge;
        EXPECT_EQ(edge_line(q, c.edge).direction(), c.direction) << c.edge;
    }
    EXPECT_EQ(crossed_edges(0).first, 1);
    EXPECT_EQ(crossed_edges(0).second, 3);
    EXPECT_EQ(crossed_edges(1).first, 0);
    EXPECT_EQ(crossed_edges(1).second, 2);
    // Edge 3 splits into axis 1 and half 1, the remainder and the quotient of 3 by 2.
    const AxisSplit split = split_axis(3);
    EXPECT_EQ(split.axis, 1);
    EXPECT_EQ(split.other_axis, 0);
    EXPECT_EQ(split.half, 1);
}

TEST(DrawingQuad, IsoLinesHeadForTheVanishingPoint)
{
    // Top and bottom edge lines meet at (192, 0); left and right edges are parallel.
    const QuadCorners q{Point2f{-64, -64}, Point2f{64, -32}, Point2f{64, 32}, Point2f{-64, 64}};
    const math::Line2f v_line = iso_line(q, 0, {0, 10});
    EXPECT_EQ(v_line.point(), Point2f(0, 10));
    // A zero cross product means the line is parallel to the way to the vanishing point; it would
    // accept either sense of direction.
    EXPECT_NEAR(math::cross(v_line.direction(), Point2f{192, 0} - Point2f{0, 10}), 0.0f, 1e-3f);
    // With no crossing to head for, the line takes the direction of the parallel edges unchanged.
    const math::Line2f u_line = iso_line(q, 1, {0, 10});
    EXPECT_EQ(u_line.direction(), edge_line(q, 1).direction());
}

TEST(DrawingQuad, QuadPointOfARectangle)
{
    const QuadCorners q{Point2f{-50, -20}, Point2f{50, -20}, Point2f{50, 20}, Point2f{-50, 20}};
    const struct {
        Point2f uv, expected;
    } cases[] = {
        {{0.5f, 0.5f}, {0, 0}},      {{0, 0}, {-50, -20}}, {{1, 1}, {50, 20}},
        {{0.25f, 0.75f}, {-25, 10}}, {{1, 0}, {50, -20}},
    };
    // quad_point closes in on the point by shrinking cells, hence the tolerance of 0.1. The
    // fractions (0.25, 0.75) give -50 + 25 = -25 and -20 + 30 = 10.
    for (const auto& c : cases)
        expect_near(quad_point(q, c.uv), c.expected, 0.1f, "rectangle");
}

TEST(DrawingQuad, QuadPointFollowsThePerspective)
{
    // In a trapezoid the middle in perspective lies nearer the far (shorter) side.
    const QuadCorners q{Point2f{-64, -64}, Point2f{64, -32}, Point2f{64, 32}, Point2f{-64, 64}};
    const Point2f centre = quad_point(q, {0.5f, 0.5f});
    Point2f diagonals;
    // The diagonals of a quad keep crossing at the image's middle under perspective. Here they
    // meet at about (21.3, 0), right of x = 0, which is halfway between the parallel sides.
    ASSERT_TRUE(math::intersect_lines(math::Line2f(q[0], q[2] - q[0]), math::Line2f(q[1], q[3] - q[1]), diagonals));
    expect_near(centre, diagonals, 0.1f, "centre");
    EXPECT_GT(centre.x(), 0.0f);
    expect_near(quad_point(q, {1, 0}), q[1], 0.1f, "corner 1");
}

TEST(DrawingQuad, QuadPointEndsOnADegenerateQuad)
{
    const QuadCorners line{Point2f{0, 0}, Point2f{100, 0}, Point2f{200, 0}, Point2f{300, 0}};
    (void)quad_point(line, {0.3f, 0.6f});  // cells never shrink here: the step budget ends the loop
    const QuadCorners point{Point2f{5, 5}, Point2f{5, 5}, Point2f{5, 5}, Point2f{5, 5}};
    expect_near(quad_point(point, {0.5f, 0.5f}), {5, 5}, 1e-4f, "single point");
}

TEST(DrawingQuad, ImagePointTurnsTheFractionsFirst)
{
    PositionDrawingParams p;
    expect_near(image_point(p, {0, 0}, 128, 128), {-64, -64}, 0.1f, "unturned");
    // A square has the same enclosing box after a quarter turn, so the corners stay where they are
    // and the change below comes from turning the fractions alone.
    ASSERT_TRUE(p.set_angle(std::numbers::pi_v<float> / 2));
    // A quarter turn carries the image's top-left corner to the box's bottom-left.
    expect_near(image_point(p, {0, 0}, 128, 128), {-64, 64}, 0.1f, "turned");
}

TEST(DrawingQuad, ExtendTriplesASquareAboutItsCentre)
{
    PositionDrawingParams square = with_corners({Point2f{-1, -1}, Point2f{1, -1}, Point2f{1, 1}, Point2f{-1, 1}});
    // One more cell of the same size is added on each side, so a side of 2 becomes 6. reframe
    // counts its margins by this tripling.
    ASSERT_TRUE(extend(square));
    const QuadCorners tripled{Point2f{-3, -3}, Point2f{3, -3}, Point2f{3, 3}, Point2f{-3, 3}};
    for (int i = 0; i < 4; ++i)
        expect_near(square.corners[i], tripled[i], 1e-4f, "square");

    // The second square shows that the result does not depend on edges parallel to the axes.
    const float r = std::sqrt(2.0f);  // the same square turned by 45 degrees
    PositionDrawingParams turned = with_corners({Point2f{0, -r}, Point2f{r, 0}, Point2f{0, r}, Point2f{-r, 0}});
    ASSERT_TRUE(extend(turned));
    const QuadCorners turned_tripled{Point2f{0, -3 * r}, Point2f{3 * r, 0}, Point2f{0, 3 * r}, Point2f{-3 * r, 0}};
    for (int i = 0; i < 4; ++i)
        expect_near(turned.corners[i], turned_tripled[i], 1e-4f, "turned");
}

TEST(DrawingQuad, ExtendKeepsAPerspectiveGrid)
{
    // A trapezoid whose parallel sides differ by 1.9 still extends, and the new quad keeps its
    // vanishing point: its top and bottom edge lines meet on the old ones' line of crossing.
    PositionDrawingParams p = with_corners({Point2f{-1.9f, -1}, Point2f{1.9f, -1}, Point2f{1, 1}, Point2f{-1, 1}});
    ASSERT_TRUE(extend(p));
    EXPECT_LT(p.corners[0].x(), -1.9f);
    EXPECT_GT(p.corners[2].y(), 1.0f);
    Point2f old_v, new_v;
    const QuadCorners original{Point2f{-1.9f, -1}, Point2f{1.9f, -1}, Point2f{1, 1}, Point2f{-1, 1}};
    // The left and right edge lines meet at about (0, 3.22), below the quad. Extending downwards
    // must stay short of that point.
    ASSERT_TRUE(math::intersect_lines(edge_line(original, 1), edge_line(original, 3), old_v));
    ASSERT_TRUE(math::intersect_lines(edge_line(p.corners, 1), edge_line(p.corners, 3), new_v));
    expect_near(new_v, old_v, 1e-2f, "vanishing point");
}

TEST(DrawingQuad, ExtendFailsAndKeepsTheCorners)
{
    const QuadCorners cases[] = {
        {Point2f{-2, -1}, Point2f{2, -1}, Point2f{1, 1}, Point2f{-1, 1}},   // sides differ by 2: a line is parallel
        {Point2f{-1, -1}, Point2f{1, -1}, Point2f{3, 1}, Point2f{-3, 1}},   // by 3: a point on the wrong side
        {Point2f{0, 0}, Point2f{1, 1}, Point2f{2, 2}, Point2f{3, 3}},       // four points on one line
    };
    for (const auto& corners : cases) {
        PositionDrawingParams p = with_corners(corners);
        EXPECT_FALSE(extend(p)) << corners[2].x();
        // The comparison is exact: a failed extend may not leave some of the corners moved.
        EXPECT_EQ(p.corners, corners);
    }
}

TEST(DrawingQuad, ShiftEdgeStopsShortOfTheVanishingPoint)
{
    PositionDrawingParams p =
        with_corners({Point2f{-64, -64}, Point2f{64, -32}, Point2f{64, 32}, Point2f{-64, 64}});
    const Point2f v{192, 0};
    // A shift of 500 is far more than the distances of about 264 and 132 from corners 0 and 1 to
    // the vanishing point. They stop 2 and 1 before it, so they keep their order and do not
    // coincide.
    shift_edge(p, 0, 500);
    EXPECT_NEAR(distance(p.corners[1], v), 1.0f, 1e-3f);
    EXPECT_NEAR(distance(p.corners[0], v), 2.0f, 1e-3f);
    // Both stay on the top edge's line.
    const math::Vector2f top = Point2f{64, -32} - Point2f{-64, -64};
    // The top edge is about 132 long, so dividing the cross product by that gives the distance
    // from its line in pixels.
    for (int i : {0, 1})
        EXPECT_NEAR(math::cross(top, p.corners[i] - Point2f{-64, -64}) / 132.0f, 0.0f, 1e-2f) << i;
    EXPECT_EQ(p.corners[2], Point2f(64, 32));
    EXPECT_EQ(p.corners[3], Point2f(-64, 64));
}

TEST(DrawingQuad, ShiftEdgeWithinReachMovesBothEnds)
{
    PositionDrawingParams p =
        with_corners({Point2f{-64, -64}, Point2f{64, -64}, Point2f{64, 64}, Point2f{-64, 64}});
    // Both ends move by 10 along the edge, from -64 and 64 to -54 and 74, so its length stays 128.
    shift_edge(p, 0, 10);  // the top and bottom are parallel: no vanishing point to stop at
    expect_near(p.corners[0], {-54, -64}, 1e-4f, "start");
    expect_near(p.corners[1], {74, -64}, 1e-4f, "end");
    PositionDrawingParams q =
        with_corners({Point2f{-64, -64}, Point2f{64, -64}, Point2f{64, 64}, Point2f{-64, 64}});
    shift_edge(q, 1, 5);  // the right edge runs from corner 2 up to corner 1
    expect_near(q.corners[1], {64, -69}, 1e-4f, "right end");
    expect_near(q.corners[2], {64, 59}, 1e-4f, "right start");
}

TEST(DrawingQuad, StretchEdgeKeepsHalfAPixel)
{
    PositionDrawingParams p =
        with_corners({Point2f{-64, -64}, Point2f{64, -64}, Point2f{64, 64}, Point2f{-64, 64}});
    // Each end moves out by 10, which makes the length 128 + 20 = 148.
    stretch_edge(p, 0, 10);
    EXPECT_NEAR(distance(p.corners[0], p.corners[1]), 148.0f, 1e-3f);
    // Pulling the ends in by 1000 would make them pass each other. The edge stops at 0.5, the
    // shortest length edges_long_enough accepts.
    stretch_edge(p, 0, -1000);
    EXPECT_NEAR(distance(p.corners[0], p.corners[1]), 0.5f, 1e-3f);
    EXPECT_NEAR(p.corners[0].y(), -64.0f, 1e-4f);
}

}  // namespace
}  // namespace kovra::game::logic
