/*
 * Stateless helpers that find where lines, segments and circles meet. They build on one another:
 * segment_circle_points filters what line_circle_points finds, which starts from project_on_line,
 * and circle_points hands its general case to real_roots. Results come back by value in holders
 * with two slots, so callers must read count before the slots.
 */
#include "minigames/walk/plane_geometry.h"

#include <cmath>

namespace kovra::walk {

// d need not be a unit vector, since dividing by its squared length cancels its scale, but it must
// not be zero.
Point project_on_line(Point p, Point q, Vector d)
{
    return q + d * (math::dot(p - q, d) / d.length_squared());
}

PlanePoints line_circle_points(math::Line2<float> line, math::Circle2<float> circle)
{
    PlanePoints out;
    const Point foot = project_on_line(circle.center(), line.point(), line.direction());
    const float d = (circle.center() - foot).length_squared();
    const float r2 = circle.radius() * circle.radius();
    if (r2 < d)
        return out;
    // Exact equality picks the single touching point: a line at y = 5 and a radius of 5 give 25 ==
    // 25.
    if (r2 == d) {
        out.add(foot);
        return out;
    }
    const float s = std::sqrt(r2 - d);
    // s is a distance, so the direction must have unit length here; stepping back first orders the
    // points along the line.
    const Vector e = line.direction().normalized();
    out.add(foot - e * s);
    out.add(foot + e * s);
    return out;
}

PlanePoints segment_circle_points(math::Segment2<float> s, math::Circle2<float> circle, float tolerance)
{
    const PlanePoints on_line = line_circle_points(s.line(), circle);
    const Vector d = s.vector();
    // t runs from 0 at first to the squared length at the far end, so tolerance is on that scale
    // and is not a distance. For (-10, 3)-(0, 3) and radius 5 the limit is 100: (-4, 3) has t = 60
    // and stays, (4, 3) has 140 and goes.
    const float length = d.length_squared();
    const auto inside = [&](Point x) {
        const float t = math::dot(x - s.first(), d);
        return -tolerance <= t && t <= length + tolerance;
    };
    PlanePoints out;
    for (int i = 0; i < on_line.count; ++i)
        if (inside(on_line.points[static_cast<std::size_t>(i)]))
            out.add(on_line.points[static_cast<std::size_t>(i)]);
    return out;
}

bool circle_boundaries_meet(math::Circle2<float> a, math::Circle2<float> b)
{
    const float d = (b.center() - a.center()).length_squared();
    const float difference = a.radius() - b.radius();
    const float sum = a.radius() + b.radius();
    // The lower bound rejects a circle lying wholly inside the other: radii 5 and 4 with centres
    // 0.5 apart give 1 <= 0.25, which is false.
    return difference * difference <= d && d <= sum * sum;
}

Roots real_roots(float a, float b, float c)
{
    Roots out;
    if (a != 0.0f) {
        const float e = b * b - 4.0f * a * c;
        if (e < 0.0f)
            return out;
        if (e == 0.0f) {
            out.values[0] = -b / (2.0f * a);
            out.count = 1;
            return out;
        }
        const float root = std::sqrt(e);
        // The smaller root comes first only for positive a; a negative a reverses the order.
        out.values[0] = (-b - root) / (2.0f * a);
        out.values[1] = (-b + root) / (2.0f * a);
        out.count = 2;
        return out;
    }
    if (b != 0.0f) {
        out.values[0] = -c / b;
        out.count = 1;
        return out;
    }
    out.count = c == 0.0f ? -1 : 0;
    return out;
}

PlanePoints circle_points(math::Circle2<float> a, math::Circle2<float> b)
{
    PlanePoints out;
    const Point c0 = a.center();
    const float r0 = a.radius();
    const float r1 = b.radius();
    const Vector d = b.center() - c0;
    const float r0_2 = r0 * r0;
    if (d.y() == 0.0f && d.x() == 0.0f) {
        out.count = r0 == r1 ? -1 : 0;
        return out;
    }
    // Level centres need their own branch because the general one divides by d.y(). k is the
    // offset of the common chord: radii 5 and centres 8 apart give k = 4 and h = 3.
    if (d.y() == 0.0f) {
        const float k = (d.length_squared() + r0_2 - r1 * r1) * 0.5f / d.x();
        if (k * k < r0_2) {
            const float h = std::sqrt(r0_2 - k * k);
            out.add(c0 + Vector(k, -h));
            out.add(c0 + Vector(k, h));
        } else if (k * k == r0_2) {
            out.add(c0 + Vector(k, 0.0f));
        }
        return out;
    }
    const float length = d.length_squared();
    const float k = (r0_2 - r1 * r1 + length) * 0.5f;
    // Common points satisfy dot(d, v) = k; putting y = (k - d.x() * x) / d.y() into the first
    // circle leaves this quadratic in x. For d = (0, 8) and radii 5, k = 32 and x = -3 or 3, with
    // y = 4.
    const Roots xs = real_roots(length, -2.0f * k * d.x(), k * k - d.y() * d.y() * r0_2);
    if (xs.count != 1 && xs.count != 2)
        return out;
    for (int i = 0; i < xs.count; ++i) {
        const float x = xs.values[static_cast<std::size_t>(i)];
        out.add(c0 + Vector(x, (k - d.x() * x) / d.y()));
    }
    return out;
}

PlanePoints tangent_points(math::Circle2<float> circle, Point p)
{
    PlanePoints out;
    const Vector to_center = circle.center() - p;
    const float d2 = to_center.length_squared();
    const float r2 = circle.radius() * circle.radius();
    if (r2 < d2) {
        const float d = std::sqrt(d2);
        const float t = std::sqrt(d2 - r2);
        const Vector n = to_center / d;
        const Vector q = perp(n);
        // m is where the chord between the touching points crosses the line to the centre, and h
        // is half that chord. From (10, 0) to a radius of 5 at the origin, t * t / d = 7.5, so m =
        // (2.5, 0) and h is about 4.33.
        const Point m = p + n * (t * t / d);
        const float h = circle.radius() * t / d;
        out.add(m - q * h);
        out.add(m + q * h);
    } else if (r2 == d2) {
        out.add(p);
    }
    return out;
}

bool segments_intersect(math::Segment2<float> a, math::Segment2<float> b)
{
    const float slope_a = (a.first().y() - a.second().y()) / (a.first().x() - a.second().x());
    const float slope_b = (b.first().y() - b.second().y()) / (b.first().x() - b.second().x());
    // Upright segments have infinite slopes, which are equal only when both run the same way.
    // Opposite ones get past this test with den = 0, and the NaN or infinite t and u then fail the
    // range check.
    if (slope_a == slope_b)
        return false;
    const Vector da = a.vector();
    const Vector db = b.vector();
    const Vector w = a.first() - b.first();
    const float den = da.x() * db.y() - da.y() * db.x();
    const float t = (w.y() * db.x() - w.x() * db.y()) / den;
    const float u = (w.y() * da.x() - w.x() * da.y()) / den;
    return 0.0f <= t && t <= 1.0f && 0.0f <= u && u <= 1.0f;
}

}  // namespace kovra::walk
