#pragma once
// Geometry of a drawing quad that need not be a rectangle (corners dragged in the editors):
// edges and their vanishing points, the point at relative image coordinates found by
// perspective bisection, the extension to three times the size, and sliding an edge's ends.
// Relative coordinates (u, v) run from (0, 0) at corner 0 to (1, 1) at corner 2.

#include "base/math/line2.h"
#include "base/math/point2.h"

#include <array>

namespace kovra::game::logic {

struct PositionDrawingParams;

using QuadCorners = std::array<math::Point2f, 4>;

// Edge i as a line from its start corner towards its end corner: 0 top (0 -> 1), 1 right
// (2 -> 1), 2 bottom (3 -> 2), 3 left (3 -> 0). An edge outside 0..3 is a failed expectation
// and gives edge 0.
[[nodiscard]] math::Line2f edge_line(const QuadCorners& quad, int edge);
// The edge joining two neighbouring corners: the smaller index, but 3 for corners 0 and 3.
[[nodiscard]] int edge_between(int corner_a, int corner_b);

struct EdgePair {
    int first;
    int second;
};
// The edges that lines of an axis cross: 1 and 3 for axis 0 (constant v), 0 and 2 for axis 1.
[[nodiscard]] EdgePair crossed_edges(int axis);

struct AxisSplit {
    int axis;        // edge mod 2
    int other_axis;  // 1 - edge mod 2
    int half;        // edge / 2
};
// How the quad renderer splits a vertex quad across an edge.
[[nodiscard]] AxisSplit split_axis(int edge);

// The line of an axis (0: constant v, 1: constant u) through p: towards the vanishing point of
// the axis's two edges, or along the first of them when they are parallel.
[[nodiscard]] math::Line2f iso_line(const QuadCorners& quad, int axis, math::Point2f p);

// The point at relative coordinates uv, in the corners' own frame, by perspective bisection
// (at most 1000 steps, so a degenerate quad still ends).
[[nodiscard]] math::Point2f quad_point(const QuadCorners& quad, math::Point2f uv);
// quad_point at the fractions uv of an image turned by the record's angle.
[[nodiscard]] math::Point2f image_point(const PositionDrawingParams& params, math::Point2f uv, float image_width,
                                        float image_height);

// Replaces the corners by the outer corners of the 3 x 3 grid in the same perspective whose
// middle cell is the quad; false, corners unchanged, when no such grid is found.
bool extend(PositionDrawingParams& params);

// Slides the end corner of edge i by d0 and its start corner by d1 along the edge, keeping the
// edge at least 0.5 long and both ends short of the vanishing point with the opposite edge.
void move_edge(PositionDrawingParams& params, int edge, float d0, float d1);
// move_edge with (x, -x): the edge grows by 2x.
void stretch_edge(PositionDrawingParams& params, int edge, float x);
// move_edge with (x, x): the edge slides along its line.
void shift_edge(PositionDrawingParams& params, int edge, float x);

}  // namespace kovra::game::logic
