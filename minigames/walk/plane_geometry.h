#pragma once
// The plane geometry of the walk's collisions, in single precision: projections, the points
// where lines and circles meet, tangents and the segment crossing test. Every comparison is
// as the collision code expects it (less-than and less-or-equal are not interchangeable);
// distances are compared squared against squared tolerances.

#include "base/math/circle2.h"
#include "base/math/line2.h"
#include "base/math/point2.h"
#include "base/math/segment2.h"
#include "base/math/vector2.h"

#include <array>

namespace kovra::walk {

using Point = math::Point2<float>;
using Vector = math::Vector2<float>;

// Up to two points; count -1 means every point (coincident circles).
struct PlanePoints {
    int count = 0;
    std::array<Point, 2> points{};
    void add(Point p) { points[static_cast<std::size_t>(count++)] = p; }
};

// Up to two real roots in ascending order of the formula; count -1 means every x.
struct Roots {
    int count = 0;
    std::array<float, 2> values{};
};

// (v.y, -v.x).
[[nodiscard]] inline Vector perp(Vector v) { return {v.y(), -v.x()}; }
// 0 for 0, else -1 or 1.
[[nodiscard]] inline float sign_of(float v) { return v == 0.0f ? 0.0f : (v < 0.0f ? -1.0f : 1.0f); }
// |a - b|^2 <= tolerance^2.
[[nodiscard]] inline bool within(Point a, Point b, float tolerance)
{
    return (b - a).length_squared() <= tolerance * tolerance;
}

// The foot of p on the line through q along d.
[[nodiscard]] Point project_on_line(Point p, Point q, Vector d);
// The points of the line on the circle: none, the foot alone (touching exactly), or the two
// points F - e*s and F + e*s along the line's unit direction e.
[[nodiscard]] PlanePoints line_circle_points(math::Line2<float> line, math::Circle2<float> circle);
// The line's points on the circle whose parameter dot(X - first, vector) lies within
// [-tolerance, squared length + tolerance]; the point nearer to first comes first.
[[nodiscard]] PlanePoints segment_circle_points(math::Segment2<float> s, math::Circle2<float> circle, float tolerance);
// (r0 - r1)^2 <= |C1 - C0|^2 <= (r0 + r1)^2.
[[nodiscard]] bool circle_boundaries_meet(math::Circle2<float> a, math::Circle2<float> b);
// The points of both circles' boundaries.
[[nodiscard]] PlanePoints circle_points(math::Circle2<float> a, math::Circle2<float> b);
// The real roots of a x^2 + b x + c = 0.
[[nodiscard]] Roots real_roots(float a, float b, float c);
// The two points where tangents from p touch the circle (first M - q*h, then M + q*h), p itself
// when it lies on the circle, none when it lies inside.
[[nodiscard]] PlanePoints tangent_points(math::Circle2<float> circle, Point p);
// True when the segments share a point, end points included; parallel segments (equal slopes,
// collinear overlapping ones too) never intersect.
[[nodiscard]] bool segments_intersect(math::Segment2<float> a, math::Segment2<float> b);

}  // namespace kovra::walk
