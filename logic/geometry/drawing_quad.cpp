/*
 * Maps image coordinates onto a quad seen in perspective, and edits such quads by extending them
 * or sliding the corners of an edge. Corners 0 to 3 stand at image coordinates (0,0), (1,0), (1,1)
 * and (0,1); edges 0 to 3 are top, right, bottom and left. The work rests on the vanishing point,
 * where the lines of two opposite edges cross: iso lines pass through it, and moved corners must
 * stay short of it.
 */
#include "logic/geometry/drawing_quad.h"

#include "base/math/scalar.h"
#include "base/math/vector2.h"
#include "base/log/report.h"
#include "logic/geometry/position_drawing_params.h"
#include "logic/geometry/quad_geometry.h"

#include <cmath>

namespace kovra::game::logic {

namespace {

using math::Line2f;
using math::Point2f;
using math::Vector2f;

struct EdgeEnds {
    int start;
    int end;
};
// Opposite edges run the same way, 0 and 2 left to right, 1 and 3 bottom to top; the signs of edge
// moves depend on this.
constexpr EdgeEnds edge_ends[4] = {{0, 1}, {2, 1}, {3, 2}, {3, 0}};
// Axis 0 (lines of constant v) runs between edges 0 and 2, axis 1 between edges 1 and 3.
constexpr EdgePair axis_edges[2] = {{0, 2}, {1, 3}};

// An edge out of range is reported and treated as edge 0, which keeps the table lookups in bounds.
int checked_edge(int edge)
{
    return KOVRA_EXPECT(edge >= 0 && edge < 4) ? edge : 0;
}

Vector2f unit(Vector2f v)
{
    const float length = std::sqrt(v.length_squared());
    return length > 0.0f ? v / length : Vector2f{};
}

Point2f mid(Point2f a, Point2f b)
{
    return a + (b - a) * 0.5f;
}

// A vertex quad of the bisection: x, y, u, v and an unused fifth float per vertex.
using Cell = std::array<float, quad_float_count>;

struct Vertex {
    Point2f at;
    Point2f uv;
};

Vertex cell_vertex(const Cell& cell, int i)
{
    return {{cell[5 * i], cell[5 * i + 1]}, {cell[5 * i + 2], cell[5 * i + 3]}};
}

Cell make_cell(const std::array<Vertex, 4>& vertices)
{
    Cell cell{};
    for (int i = 0; i < 4; ++i) {
        cell[5 * i] = vertices[i].at.x();
        cell[5 * i + 1] = vertices[i].at.y();
        cell[5 * i + 2] = vertices[i].uv.x();
        cell[5 * i + 3] = vertices[i].uv.y();
    }
    return cell;
}

Point2f cell_centre(const Cell& cell)
{
    // Where the diagonals do not cross (a degenerate cell) the middle of one stands in.
    Point2f centre = mid(cell_vertex(cell, 0).at, cell_vertex(cell, 2).at);
    quad_centre(cell, centre);
    return centre;
}

// The crossing of the iso line with the cell's side a-b, with the mean coordinates of a and b;
// the side's middle when they do not cross.
Vertex side_midpoint(Line2f iso, Vertex a, Vertex b)
{
    Point2f crossing = mid(a.at, b.at);
    (void)math::intersect_lines(iso, Line2f(a.at, b.at - a.at), crossing);
    return {crossing, mid(a.uv, b.uv)};
}

bool cross_lines(Line2f a, Line2f b, Point2f& out)
{
    return math::intersect_lines(a, b, out);
}

Line2f through(Point2f p, Point2f towards)
{
    return Line2f(p, towards - p);
}

}  // namespace

Line2f edge_line(const QuadCorners& quad, int edge)
{
    const EdgeEnds ends = edge_ends[checked_edge(edge)];
    return Line2f(quad[ends.start], quad[ends.end] - quad[ends.start]);
}

// For neighbouring corners only, in either order: 1 and 2 give edge 1. Corners 0 and 3 close the
// ring and need their own case, as the lower number would name the top edge.
int edge_between(int corner_a, int corner_b)
{
    if ((corner_a == 0 && corner_b == 3) || (corner_a == 3 && corner_b == 0))
        return 3;
    return corner_a < corner_b ? corner_a : corner_b;
}

EdgePair crossed_edges(int axis)
{
    return axis == 0 ? EdgePair{1, 3} : EdgePair{0, 2};
}

// Edge 3 gives 1, 0, 1: it bounds axis 1, the other axis is 0, and it is the second of its
// opposite pair. The edge is not checked and must be 0 to 3.
AxisSplit split_axis(int edge)
{
    return {edge % 2, 1 - edge % 2, edge / 2};
}

Line2f iso_line(const QuadCorners& quad, int axis, Point2f p)
{
    const EdgePair pair = axis_edges[axis == 0 ? 0 : 1];
    const Line2f a = edge_line(quad, pair.first);
    const Line2f b = edge_line(quad, pair.second);
    Point2f vanishing;
    // The point p must not be the vanishing point itself, or the direction becomes zero. Parallel
    // edges have none, and the line then runs parallel to them.
    if (math::intersect_lines(a, b, vanishing))
        return Line2f(p, p - vanishing);
    return Line2f(p, a.direction());
}

// Bisects in perspective: a cell's diagonals cross at its mean image coordinates, and the iso
// lines through that point cut it into quarters, of which the one holding uv is kept. A uv outside
// 0 to 1 ends up at the quad's border.
Point2f quad_point(const QuadCorners& quad, Point2f uv)
{
    Cell cell = make_cell({Vertex{quad[0], {0, 0}}, Vertex{quad[1], {1, 0}}, Vertex{quad[2], {1, 1}},
                           Vertex{quad[3], {0, 1}}});
    for (int budget = 1000; budget > 0; --budget) {
        // Stops once no side is longer than 0.1; a square of side 100 takes ten halvings. The
        // budget ends the loop for quads that do not shrink.
        if (quad_edge(cell, longest_quad_edge(cell)).length_squared() <= 0.01f)
            break;
        const Vertex v0 = cell_vertex(cell, 0), v1 = cell_vertex(cell, 1);
        const Vertex v2 = cell_vertex(cell, 2), v3 = cell_vertex(cell, 3);
        const Vertex x{cell_centre(cell), mid(v0.uv, v2.uv)};
        const Line2f along_v = iso_line(quad, 1, x.at);  // crosses the top and bottom sides
        const Line2f along_u = iso_line(quad, 0, x.at);  // crosses the left and right sides
        const Vertex top = side_midpoint(along_v, v0, v1);
        const Vertex right = side_midpoint(along_u, v1, v2);
        const Vertex bottom = side_midpoint(along_v, v3, v2);
        const Vertex left = side_midpoint(along_u, v0, v3);
        // A uv on the dividing line goes right or down. For (0.7, 0.2) the first pass keeps the
        // top right quarter. Each new cell lists its corners in the same order as the old one,
        // which the next pass relies on.
        const bool right_half = !(uv.x() < x.uv.x());
        const bool bottom_half = !(uv.y() < x.uv.y());
        if (!bottom_half)
            cell = right_half ? make_cell({top, v1, right, x}) : make_cell({v0, top, x, left});
        else
            cell = right_half ? make_cell({x, right, v2, bottom}) : make_cell({left, x, bottom, v3});
    }
    return cell_centre(cell);
}

Point2f image_point(const PositionDrawingParams& params, Point2f uv, float image_width, float image_height)
{
    return quad_point(params.corners, rotated_pivot({image_width, image_height}, params.angle, uv));
}

// Adds one image size on every side, in perspective: a unit square grows to reach from (-1,-1) to
// (2,2). The corners are written only at the end, so a false result leaves params unchanged.
bool extend(PositionDrawingParams& params)
{
    const QuadCorners& c = params.corners;
    Point2f x;
    if (!cross_lines(through(c[0], c[2]), through(c[1], c[3]), x))
        return false;
    const Line2f l0 = iso_line(c, 0, x);
    const Line2f l1 = iso_line(c, 1, x);

    Point2f mt, mr, mb, ml;
    if (!cross_lines(l1, through(c[0], c[1]), mt) || !cross_lines(l0, through(c[1], c[2]), mr)
        || !cross_lines(l1, through(c[2], c[3]), mb) || !cross_lines(l0, through(c[3], c[0]), ml))
        return false;

    // One cell beyond the corners, each on an extended side (A1..A8).
    std::array<Point2f, 9> a;
    // In a unit square the ray from corner 2 at (1,1) through the top middle (0.5,0) meets the
    // extended left side at (0,-1), one full cell above; this is A1.
    const struct {
        Line2f side;
        Line2f ray;
    } beyond[8] = {
        {through(c[3], c[0]), through(c[2], mt)}, {through(c[1], c[2]), through(c[3], mt)},
        {through(c[0], c[1]), through(c[3], mr)}, {through(c[2], c[3]), through(c[0], mr)},
        {through(c[3], c[0]), through(c[1], mb)}, {through(c[1], c[2]), through(c[0], mb)},
        {through(c[0], c[1]), through(c[2], ml)}, {through(c[2], c[3]), through(c[1], ml)},
    };
    for (int i = 0; i < 8; ++i)
        if (!cross_lines(beyond[i].side, beyond[i].ray, a[i + 1]))
            return false;

    // Each point must lie on the same side as a corner of a line through S along E.
    const struct {
        int p;
        int q;
        int s;
        Vector2f e;
    } sides[8] = {
        {2, 1, 2, c[3] - c[2]}, {3, 1, 0, c[0] - c[3]}, {4, 2, 3, c[0] - c[3]}, {5, 2, 1, c[1] - c[0]},
        {6, 3, 0, c[1] - c[0]}, {7, 3, 2, c[2] - c[1]}, {8, 0, 1, c[2] - c[1]}, {1, 0, 3, c[3] - c[2]},
    };
    // In strong perspective a ray can meet the extended side behind the opposite edge. The sign
    // test refuses such a point, as it would fold the new quad.
    for (const auto& t : sides)
        if (math::sign(math::cross(c[t.q] - c[t.s], t.e)) != math::sign(math::cross(a[t.p] - c[t.s], t.e)))
            return false;

    // A1A2 is the new top line, A3A4 the right, A5A6 the bottom and A7A8 the left.
    QuadCorners extended;
    const Line2f top = through(a[1], a[2]);
    const Line2f right = through(a[3], a[4]);
    const Line2f bottom = through(a[5], a[6]);
    const Line2f left = through(a[7], a[8]);
    if (!cross_lines(left, top, extended[0]) || !cross_lines(top, right, extended[1])
        || !cross_lines(right, bottom, extended[2]) || !cross_lines(bottom, left, extended[3]))
        return false;
    params.corners = extended;
    return true;
}

// Slides the corners along the edge's own line, d0 the end corner and d1 the start corner, both
// positive towards the end. The line, and so its vanishing point, stays put.
void move_edge(PositionDrawingParams& params, int edge, float d0, float d1)
{
    edge = checked_edge(edge);
    Point2f& a = params.corners[edge_ends[edge].end];
    Point2f& b = params.corners[edge_ends[edge].start];
    const Vector2f u = unit(a - b);
    const float length = std::sqrt((a - b).length_squared());

    // Scales both moves alike when the edge would get shorter than 0.5: length 10 with -6 and 6
    // would give -2, so they become -4.75 and 4.75. Equal moves keep the length and would divide
    // by zero.
    if (std::fabs(d0 - d1) > 1e-6f && length + d0 - d1 < 0.5f) {
        const float factor = (0.5f - length) / (d0 - d1);
        d0 *= factor;
        d1 *= factor;
    }

    Point2f vanishing;
    if (math::intersect_lines(edge_line(params.corners, edge), edge_line(params.corners, (edge + 2) % 4),
                              vanishing)) {
        const float sa = math::dot(vanishing - a, u);
        const float sb = math::dot(vanishing - b, u);
        const bool b_nearer = std::fabs(sb) <= std::fabs(sa);
        float& dj = b_nearer ? d1 : d0;
        float& dk = b_nearer ? d0 : d1;
        const float sj = b_nearer ? sb : sa;
        float sk = b_nearer ? sa : sb;
        // The nearer end stops 1 short of the vanishing point, the other end 2 short.
        if (math::sign(dj) == math::sign(sj) && std::fabs(dj) > std::fabs(sj) - 1.0f) {
            // With corners at 0 and 10, the vanishing point at 15 and both moves 20, the near end
            // goes to 14 and the far end to 13. The extra unit taken off sk keeps them from
            // meeting.
            dj = math::sign(sj) * (std::fabs(sj) - 1.0f);
            if (std::fabs(sk) >= 1.0f)
                sk = math::sign(sk) * (std::fabs(sk) - 1.0f);
            else
                dk = math::sign(sk) * (std::fabs(sk) - 2.0f);
        }
        if (math::sign(dk) == math::sign(sk) && std::fabs(dk) > std::fabs(sk) - 1.0f)
            dk = math::sign(sk) * (std::fabs(sk) - 1.0f);
    }
    a += u * d0;
    b += u * d1;
}

// Opposite signs lengthen the edge by 2x in total; a negative x shortens it.
void stretch_edge(PositionDrawingParams& params, int edge, float x)
{
    move_edge(params, edge, x, -x);
}

// Equal moves keep the edge's length unless the vanishing point holds one end back.
void shift_edge(PositionDrawingParams& params, int edge, float x)
{
    move_edge(params, edge, x, x);
}

}  // namespace kovra::game::logic
