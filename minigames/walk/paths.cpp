/*
 * Works out where a straight movement is stopped and which way leads on along the obstacle.
 * Path::intersect() picks the overload for a face or a cap, and the straight path's overloads clip
 * it in place by pulling its end back toward the start, leaving the carrier line alone.
 * path_along() builds the piece that follows a face or cap from a contact point, and its stops
 * flag tells whether the movement ends there. A path of no length stands for staying in place.
 */
#include "minigames/walk/paths.h"

#include "base/math/line2.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"

#include <algorithm>
#include <cmath>

namespace kovra::walk {

namespace {

constexpr float kEps2 = kCollisionEps * kCollisionEps;

// The direction is arbitrary, as an arc whose start equals its end goes nowhere.
std::shared_ptr<Path> zero_arc(math::Circle2<float> cap, Point at)
{
    return std::make_shared<PathCircleArc>(cap, at, at, Vector(1.0f, 0.0f));
}

math::Rect2<float> join(math::Rect2<float> a, math::Rect2<float> b)
{
    return {std::min(a.left(), b.left()), std::min(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

}  // namespace

math::Rect2<float> segment_box(math::Segment2<float> s)
{
    const Point p0 = s.first();
    const Point p1 = s.second();
    const float left = std::min(p0.x(), p1.x());
    const float top = std::min(p0.y(), p1.y());
    // The extra unit is added at the right and bottom only: the level segment (2, 5) to (12, 5)
    // gives the box (2, 5, 13, 6).
    return {left, top, left + std::fabs(p1.x() - p0.x()) + 1.0f, top + std::fabs(p1.y() - p0.y()) + 1.0f};
}

math::Rect2<float> circle_box(math::Circle2<float> c)
{
    const Point o = c.center();
    const float r = c.radius();
    return {o.x() - r, o.y() - r, o.x() + r, o.y() + r};
}

// Only the two ends are compared, so an arc running all the way round its circle would count as
// empty too.
bool Path::is_empty() const
{
    return (end() - start()).length_squared() < kEps2;
}

bool Path::intersect(const Obstacle& obstacle, float skin)
{
    ProfileScope scope("Path::intersect()");
    // The casts rely on the kind that each obstacle class passes to its base constructor; a new
    // obstacle class needs its own kind and a case here.
    switch (obstacle.kind()) {
    case Obstacle::Kind::face:
        return intersect(static_cast<const ObstacleSegment&>(obstacle), skin);
    case Obstacle::Kind::cap:
        return intersect(static_cast<const ObstacleCircle&>(obstacle), skin);
    }
    report_expectation("Path::intersect: unknown obstacle type");
    return true;
}

math::Rect2<float> PathSegment::box() const
{
    ProfileScope scope("PathSegment::box()");
    return segment_box(m_segment);
}

bool PathSegment::intersect(const ObstacleSegment& face, float skin)
{
    ProfileScope scope("PathSegment::intersect(ObstacleSegment)");
    const Point p0 = m_segment.first();
    const Point p1 = m_segment.second();
    const math::Segment2<float> wall = face.segment();
    const Vector o = wall.vector();
    const float o_length2 = o.length_squared();
    const float o_length = std::sqrt(o_length2);

    // Only a path that approaches the face can be stopped by it.
    const Vector dir = m_segment.vector();
    const float a = math::dot(dir, face.normal());
    const float b = std::fabs(math::dot(dir, o));
    // This is how far the path's line sinks toward the wall over the wall's whole length, which
    // catches short steps that the test on a misses. With a wall of length 100 and a step of 0.1
    // along and 0.0005 inward, a is only -0.0005 but c is -0.5. An empty path makes c NaN and is
    // not stopped.
    const float c = a * o_length2 / b;
    if (!(a < -kCollisionEps || c < -0.1f))
        return false;

    // A start inside the face's band may not move at all.
    const float depth = face.depth(p0);
    // The distance along the wall is multiplied here by the wall's length, so the margins are
    // scaled likewise: for a length of 100 the accepted range is 0.1 to 9999.9.
    const float along = math::dot(p0 - wall.first(), o);
    if (kCollisionEps < depth && depth < skin - kCollisionEps && kCollisionEps * o_length < along &&
        along < o_length2 - kCollisionEps * o_length) {
        m_segment.set_second(p0);
        return true;
    }

    // An end within the tolerance of the wall counts as touching it, even if rounding keeps the
    // two segments from crossing.
    const bool near0 = within(wall.closest_point(p0), p0, kCollisionEps);
    const bool near1 = within(wall.closest_point(p1), p1, kCollisionEps);
    if (!near0 && !near1 && !segments_intersect(m_segment, wall))
        return false;

    Point crossing;
    if (!math::intersect_lines(m_line.line(), wall.line(), crossing)) {
        report_expectation("ok");
        return false;
    }
    // The face's ends belong to the caps, and a face met only at the path's end does not
    // shorten it.
    if ((crossing - wall.first()).length_squared() < kEps2 || (crossing - wall.second()).length_squared() < kEps2 ||
        (crossing - p1).length_squared() < kEps2)
        return false;
    m_segment.set_second(crossing);
    return true;
}

bool PathSegment::intersect(const ObstacleCircle& cap, float skin)
{
    ProfileScope scope("PathSegment::intersect(ObstacleCircle)");
    const Point c = cap.circle().center();
    const float r = cap.circle().radius();
    const Point p0 = m_segment.first();

    // The foot is the point of the carrier line nearest the cap's centre. If it is not ahead of
    // the start, the path is moving away from the centre and is let go, even from inside the cap.
    const Point foot = project_on_line(c, m_line.first(), m_line.vector());
    const float inner = r - kCollisionEps;
    if ((foot - c).length_squared() >= inner * inner)
        return false;  // the line passes outside, or only touches
    if (!((foot - p0).length_squared() > kEps2 && math::dot(m_segment.vector(), foot - p0) > 0.0f))
        return false;

    const float from_center = (p0 - c).length_squared();
    const float outer = r + kCollisionEps;
    // The path is known to head inward here, so a start inside the circle or less than 0.001
    // outside it may not move.
    if (from_center <= r * r || (inner * inner < from_center && from_center < outer * outer)) {
        m_segment.set_second(p0);
        return true;
    }

    bool hit = false;
    const PlanePoints points = segment_circle_points(m_segment, cap.circle(), 0.0f);
    for (int i = 0; i < points.count; ++i) {
        const Point x = points.points[static_cast<std::size_t>(i)];
        // The vector is read again after each clip, so the nearer point wins in either order. On a
        // path from 0 to 10 with crossings at 7 and 3, the end moves to 7 and then to 3; with 3
        // first, 7 is rejected.
        const Vector dir = m_segment.vector();
        if (math::dot(x - p0, dir) < dir.length_squared()) {
            m_segment.set_second(x);
            hit = true;
        }
    }
    return hit;
}

math::Rect2<float> PathCircleArc::box() const
{
    ProfileScope scope("PathCircleArc::box()");
    return circle_box(m_circle);
}

// The copy's remaining length decides, not the hit result: a path that is merely shortened still
// passes, while one that was already empty does not.
bool Obstacle::lets_pass(const Path& path, float skin) const
{
    const std::shared_ptr<Path> copy = path.shared_copy();
    copy->intersect(*this, skin);
    return !copy->is_empty();
}

// For a face from (0, 0) to (10, 0), the target (4, -3) has its foot at (4, 0) and the movement
// stops there; the target (15, -3) is held to the end (10, 0), from where the movement goes on.
PathAlong ObstacleSegment::path_along(Point from, Point to, float) const
{
    const Point foot = m_segment.closest_point(to);
    PathAlong along;
    along.path = std::make_shared<PathSegment>(math::Segment2<float>(from, foot), m_segment);
    along.stops = !(foot == m_segment.first()) && !(foot == m_segment.second());
    return along;
}

math::Rect2<float> ObstacleSegment::box(float skin) const
{
    ProfileScope scope("ObstacleSegment::box()");
    // Minus the normal points into the wall, so the joined box also covers the band in which
    // PathSegment::intersect() refuses a start.
    const Vector back = m_normal * -skin;
    const math::Segment2<float> moved(m_segment.first() + back, m_segment.second() + back);
    return join(segment_box(m_segment), segment_box(moved));
}

PathAlong ObstacleCircle::path_along(Point from, Point to, float) const
{
    const Point c = m_circle.center();
    const float r = m_circle.radius();
    const float target_distance = (to - c).length_squared();
    PathAlong along;

    // A target at the centre has no direction to normalize, so the person stays at the contact
    // point. The distance is a squared one.
    if (target_distance <= kEps2) {
        along.path = zero_arc(m_circle, from);
        along.stops = true;
        return along;
    }

    const float reach = r + 0.00001f;
    if (target_distance <= reach * reach) {
        // The target lies in the cap: round the cap the shorter way to the target's side.
        const Point side = c + (to - c).normalized() * r;
        if (within(side, from, kCollisionEps)) {
            along.path = zero_arc(m_circle, from);
        } else {
            // The tangent at the contact point is flipped if it points away from the goal. With
            // centre (0, 0), from (5, 0) and side (0, -5), it ends up pointing along negative y
            // whichever way perp() turns.
            Vector w = perp(from - c);
            if (math::dot(w, side - from) < 0.0f)
                w = w * -1.0f;
            along.path = std::make_shared<PathCircleArc>(m_circle, from, side, w);
        }
        along.stops = true;
        return along;
    }

    const PlanePoints tangents = tangent_points(m_circle, to);
    if (tangents.count != 2)
        report_expectation("n == 2");
    along.stops = false;
    // Both tangent points are equally far from the target, so testing one is enough. For radius 3
    // and a target 5 from the centre that distance is 4: a contact point 2 away sees the target,
    // one 8 away is hidden. The count is tested first so that no absent point is read.
    if (tangents.count < 1 || !((to - tangents.points[0]).length_squared() < (to - from).length_squared())) {
        along.path = zero_arc(m_circle, from);  // the target is seen from the contact point
        return along;
    }
    // Hidden from the target: round the cap to the tangent point on the contact point's side.
    Point x = tangents.points[0];
    if (tangents.count == 2 && (tangents.points[1] - from).length_squared() < (x - from).length_squared())
        x = tangents.points[1];
    if (within(x, from, kCollisionEps)) {
        along.path = zero_arc(m_circle, from);
        return along;
    }
    Vector w = perp(from - c);
    if (math::dot(w, x - c) < 0.0f)
        w = w * -1.0f;
    along.path = std::make_shared<PathCircleArc>(m_circle, from, x, w);
    return along;
}

math::Rect2<float> ObstacleCircle::box(float) const
{
    ProfileScope scope("ObstacleCircle::box()");
    return circle_box(m_circle);
}

}  // namespace kovra::walk
