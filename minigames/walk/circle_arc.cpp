/*
 * Shortens a path along a circle where it would run into a straight wall face or a round cap. An
 * arc is held as two vectors from the circle's centre plus a travel direction at its start. A wall
 * is turned into the arcs of the circle that it blocks, first in the wall's own frame, then
 * rotated into the world and compared with the path; a cap is tested at the points where the two
 * circles cross. Both tests move only m_end, so a later obstacle sees the path already cut.
 */
#include "minigames/walk/circle_arc.h"

#include "base/math/rect2.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "minigames/walk/paths.h"

#include <algorithm>
#include <cmath>

namespace kovra::walk {

namespace {

constexpr float kSnapEps = 0.00001f;
constexpr float kOnArcEps = 0.0005f;

// v must not be zero, as it has no direction to scale along.
Vector snapped(Vector v, float r)
{
    if (equal_with_epsilon(v, r, kSnapEps))
        return v;
    return v * (r / v.length());
}

}  // namespace

// Compares squares to spare a root; the lower bound holds only for r >= eps, because squaring
// drops the sign of r - eps.
bool equal_with_epsilon(Vector v, float r, float eps)
{
    const float l = v.length_squared();
    return (r - eps) * (r - eps) <= l && l <= (r + eps) * (r + eps);
}

CircleArc::CircleArc(math::Circle2<float> circle, Vector v0, Vector v1, Vector direction)
    : m_circle(circle), m_v0(v0), m_v1(v1), m_dir(direction)
{
    snap();
}

void CircleArc::snap()
{
    m_v0 = snapped(m_v0, m_circle.radius());
    m_v1 = snapped(m_v1, m_circle.radius());
    if (!equal_with_epsilon(m_v0, m_circle.radius(), kSnapEps))
        report_expectation("equal_with_epsilon(m_v0, circle().radius(), eps)");
    check_v1();
}

void CircleArc::check_v1() const
{
    if (!equal_with_epsilon(m_v1, m_circle.radius(), kSnapEps))
        report_expectation("equal_with_epsilon(m_v1, circle().radius(), eps)");
}

// Measures the chord, so a full turn, whose ends coincide, also counts as empty.
bool CircleArc::is_empty() const
{
    return (m_v0 - m_v1).length_squared() < kCollisionEps * kCollisionEps;
}

bool CircleArc::is_counter_clockwise() const
{
    return math::cross(m_v0, m_dir) > 0.0f;
}

// Does not snap: v must already have the radius as its length.
void CircleArc::set_v1(Vector v)
{
    m_v1 = v;
    check_v1();
}

void CircleArc::collapse()
{
    m_v1 = m_v0;
    check_v1();
}

// The arc is half-open: its start belongs to it, its end does not. The start is tested first, so a
// collapsed arc still contains it.
bool CircleArc::contains(Vector v) const
{
    const float r = m_circle.radius();
    if (!equal_with_epsilon(m_v0, r, kSnapEps))
        report_expectation("equal_with_epsilon(m_v0, circle().radius(), eps)");
    check_v1();
    if (!equal_with_epsilon(v, r, kSnapEps))
        report_expectation("equal_with_epsilon(v, circle().radius(), eps)");

    if ((m_v0 - v).length_squared() <= kOnArcEps * kOnArcEps)
        return true;
    if ((m_v1 - v).length_squared() <= kOnArcEps * kOnArcEps)
        return false;
    // m_dir splits the circle into the first and second half-turn from m_v0; points in different
    // halves are ordered by that alone.
    const bool forward = math::dot(v, m_dir) >= 0.0f;
    const bool end_forward = math::dot(m_v1, m_dir) >= 0.0f;
    if (forward != end_forward)
        return forward;
    // The cosine to m_v0 falls over the first half-turn and rises over the second. With m_v0 (1,
    // 0), m_dir (0, 1) and m_v1 (0, 1), the point (0.6, 0.8) gives 0 <= 0.6 and is inside.
    if (forward)
        return math::dot(m_v1, m_v0) <= math::dot(v, m_v0);
    return math::dot(m_v1, m_v0) >= math::dot(v, m_v0);
}

// a and b are matrix rows and must be orthonormal to keep lengths. m_dir is mapped too, so a
// mirroring reverses the turning sense.
void CircleArc::transform(Vector a, Vector b)
{
    const auto apply = [&](Vector p) { return Vector(math::dot(p, a), math::dot(p, b)); };
    m_v0 = apply(m_v0);
    m_v1 = apply(m_v1);
    m_dir = apply(m_dir);
    snap();
}

namespace {

// The left half (x <= 0) of the blocked arcs.
void left_blocked_arcs(math::Circle2<float> circle, float a, float b, float lo, float hi, std::vector<CircleArc>& arcs)
{
    // The circle's centre is the origin; the wall spans a..b in x and the blocked band lo..hi in
    // y.
    const float r = circle.radius();
    if (!(a < 0.0f && b > -r && hi > -r && lo < r))
        return;
    const float r2 = r * r;
    const float m = std::min(0.0f, b);
    struct Ends {
        Vector p1, p2;
    };
    Ends made[2];
    int count = 0;
    const float ym = std::sqrt(r2 - m * m);
    if (a <= -r) {
        made[count++] = {{m, ym}, {m, -ym}};
    } else {
        // With r = 5, a = -3 and b = 4 the arcs are (0, 5) to (-3, 4) and (-3, -4) to (0, -5). A
        // band of 3..4.5 trims the first to start near (-2.18, 4.5) and drops the second.
        const float ya = std::sqrt(r2 - a * a);
        made[count++] = {{m, ym}, {a, ya}};
        made[count++] = {{a, -ya}, {m, -ym}};
    }
    for (int i = 0; i < count; ++i) {
        Vector p1 = made[i].p1;
        Vector p2 = made[i].p2;
        if (lo < p1.y() && hi > p2.y()) {
            if (hi < p1.y())
                p1 = {-std::sqrt(r2 - hi * hi), hi};
            if (lo > p2.y())
                p2 = {-std::sqrt(r2 - lo * lo), lo};
        } else {
            p2 = p1;
        }
        // This tangent is counter-clockwise, so on the left half the arc runs downwards, against
        // the wall's normal.
        CircleArc arc(circle, p1, p2, Vector(-p1.y(), p1.x()));
        if (!arc.is_empty())
            arcs.push_back(arc);
    }
}

}  // namespace

void blocked_arcs(math::Circle2<float> circle, float a, float b, float lo, float hi, std::vector<CircleArc>& arcs)
{
    left_blocked_arcs(circle, a, b, lo, hi, arcs);
    const std::size_t right_begin = arcs.size();
    // The right half is the left half of the mirrored wall. Flipping x back makes these arcs
    // clockwise, so they run downwards too.
    left_blocked_arcs(circle, -b, -a, lo, hi, arcs);
    for (std::size_t i = right_begin; i < arcs.size(); ++i)
        arcs[i].transform({-1.0f, 0.0f}, {0.0f, 1.0f});
}

bool PathCircleArc::intersect(const ObstacleSegment& face, float skin)
{
    ProfileScope scope("PathCircleArc::intersect(ObstacleSegment)");
    const Point c = m_circle.center();
    const float r = m_circle.radius();
    const Vector n = face.normal();
    const math::Segment2<float> wall = face.segment();

    const Point foot = project_on_line(c, wall.first(), wall.vector());
    const float h = math::dot(foot - c, n);
    // The margins drop circles that merely graze the band.
    if (!(-r + kCollisionEps < h && h < r + skin - kCollisionEps))
        return false;
    const Vector u = wall.vector().normalized();
    const float a = math::dot(wall.first() - foot, u);
    const float b = math::dot(wall.second() - foot, u);
    if (!(a <= r && b >= -r))
        return false;

    std::vector<CircleArc> blocked;
    blocked.reserve(4);
    blocked_arcs(m_circle, a, b, h - skin, h, blocked);
    // Maps (x, y) to x * u + y * n, from the wall's frame to the world's.
    for (CircleArc& arc : blocked)
        arc.transform({u.x(), n.x()}, {u.y(), n.y()});

    CircleArc path(m_circle, m_start - c, m_end - c, m_direction);
    bool hit = false;
    for (const CircleArc& q : blocked) {
        // Blocked arcs run into the wall, so a path turning the other way is coming out and may
        // pass.
        if (q.is_empty() || q.is_counter_clockwise() != path.is_counter_clockwise())
            continue;
        if (q.contains(path.v0())) {
            path.collapse();
            m_end = m_start;
            hit = true;
        } else if (path.contains(q.v0())) {
            // The shortened path no longer contains later starts, so the nearest hit wins in
            // whatever order the arcs come.
            path.set_v1(q.v0());
            if (!equal_with_epsilon(path.v1(), r, 0.00001f))
                report_expectation("equal_with_epsilon(path.v1(), circle().radius(), 0.00001f)");
            m_end = c + path.v1();
            hit = true;
        }
        if (path.is_empty())
            break;
    }
    return hit;
}

bool PathCircleArc::intersect(const ObstacleCircle& cap, float)
{
    ProfileScope scope("PathCircleArc::intersect(ObstacleCircle)");
    const math::Circle2<float> other = cap.circle();
    if (other == m_circle || !circle_boundaries_meet(m_circle, other))
        return false;
    const Point c = m_circle.center();
    const Point cc = other.center();
    if ((cc - m_start).length_squared() <= other.radius() * other.radius()) {
        // A path starting inside the cap is stopped only when heading towards its centre, so it
        // can still leave.
        if (math::dot(m_direction, cc - m_start) > 0.0f) {
            m_end = m_start;
            return true;
        }
        return false;
    }

    const PlanePoints points = circle_points(m_circle, other);
    if (points.count < 1)
        report_expectation("n > 0");
    CircleArc path(m_circle, m_start - c, m_end - c, m_direction);
    bool hit = false;
    for (int i = 0; i < points.count; ++i) {
        const Point x = points.points[static_cast<std::size_t>(i)];
        // Rescaled because set_v1 expects the exact radius.
        const Vector v = (x - c).normalized() * m_circle.radius();
        if (!path.contains(v))
            continue;
        const float s = sign_of(math::dot(perp(m_start - c), m_direction));
        if (s == 0.0f)
            report_expectation("tangent_dir_sign != 0");
        // The direction of travel at x; only a crossing that heads into the cap cuts the path, not
        // one that leaves it.
        const Vector w = perp(x - c) * s;
        if (math::dot(cc - x, w) > 0.0f) {
            path.set_v1(v);
            hit = true;
        }
    }
    if (hit)
        m_end = c + path.v1();
    return hit;
}

}  // namespace kovra::walk
