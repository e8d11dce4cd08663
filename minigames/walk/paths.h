#pragma once
// The walk's movements and obstacles. A person is a disc of the skin radius; instead of moving
// a disc against walls, each wall is grown by that radius into obstacles: two faces
// (ObstacleSegment) and two end caps (ObstacleCircle). A movement is a Path: a straight piece
// (PathSegment) or a piece of a circle (PathCircleArc). intersect() clips a path at the first
// point where it enters an obstacle; path_along() gives the way along an obstacle toward a target.

#include "base/math/circle2.h"
#include "base/math/rect2.h"
#include "base/math/segment2.h"
#include "minigames/walk/plane_geometry.h"

#include <memory>

namespace kovra::walk {

class Obstacle;
class ObstacleCircle;
class ObstacleSegment;

// Tolerance of the collision tests (distances compared squared).
inline constexpr float kCollisionEps = 0.001f;

class Path {
public:
    enum class Kind : int { segment = 0, circle_arc = 1 };

    virtual ~Path() = default;
    [[nodiscard]] Kind kind() const { return m_kind; }

    [[nodiscard]] virtual Point start() const = 0;
    [[nodiscard]] virtual Point end() const = 0;
    [[nodiscard]] virtual math::Rect2<float> box() const = 0;
    // Clip at a cap or a face: true on a hit, the end then moved back to the first contact
    // (to the start when the path may not move at all); false leaves the path as it was.
    virtual bool intersect(const ObstacleCircle& cap, float skin) = 0;
    virtual bool intersect(const ObstacleSegment& face, float skin) = 0;
    // A heap copy of the same dynamic kind, for the queries that clip without changing the
    // caller's path.
    [[nodiscard]] virtual std::shared_ptr<Path> shared_copy() const = 0;

    // Start and end within 0.001 of each other.
    [[nodiscard]] bool is_empty() const;
    // By the obstacle's kind; an unknown kind is reported and counts as a hit.
    bool intersect(const Obstacle& obstacle, float skin);

protected:
    explicit Path(Kind kind) : m_kind(kind) {}
    Path(const Path&) = default;
    Path& operator=(const Path&) = default;

private:
    Kind m_kind;
};

class PathSegment final : public Path {
public:
    PathSegment() : Path(Kind::segment) {}
    // `line` carries the path: for a free move it equals `segment`, for a slide along a face it
    // is the face, so that crossings are computed on the face's line.
    PathSegment(math::Segment2<float> segment, math::Segment2<float> line)
        : Path(Kind::segment), m_segment(segment), m_line(line)
    {
    }
    // A free straight move: the carrier is the segment itself.
    PathSegment(Point from, Point to) : PathSegment(math::Segment2<float>(from, to), math::Segment2<float>(from, to)) {}

    [[nodiscard]] math::Segment2<float> segment() const { return m_segment; }
    [[nodiscard]] math::Segment2<float> line() const { return m_line; }

    [[nodiscard]] Point start() const override { return m_segment.first(); }
    [[nodiscard]] Point end() const override { return m_segment.second(); }
    // One unit wider and taller than the span, so that level and upright pieces keep an area.
    [[nodiscard]] math::Rect2<float> box() const override;
    using Path::intersect;
    bool intersect(const ObstacleCircle& cap, float skin) override;
    bool intersect(const ObstacleSegment& face, float skin) override;
    [[nodiscard]] std::shared_ptr<Path> shared_copy() const override { return std::make_shared<PathSegment>(*this); }

private:
    math::Segment2<float> m_segment;
    math::Segment2<float> m_line;
};

class PathCircleArc final : public Path {
public:
    PathCircleArc() : Path(Kind::circle_arc) {}
    // `direction` is the direction of travel at `start` (a tangent of any length); it tells
    // which way around the circle the arc runs. Start and end within 0.001: a place to stand.
    PathCircleArc(math::Circle2<float> circle, Point start, Point end, Vector direction)
        : Path(Kind::circle_arc), m_circle(circle), m_start(start), m_end(end), m_direction(direction)
    {
    }

    [[nodiscard]] math::Circle2<float> circle() const { return m_circle; }
    [[nodiscard]] Vector direction() const { return m_direction; }

    [[nodiscard]] Point start() const override { return m_start; }
    [[nodiscard]] Point end() const override { return m_end; }
    // The box of the whole circle.
    [[nodiscard]] math::Rect2<float> box() const override;
    using Path::intersect;
    bool intersect(const ObstacleCircle& cap, float skin) override;
    bool intersect(const ObstacleSegment& face, float skin) override;
    [[nodiscard]] std::shared_ptr<Path> shared_copy() const override { return std::make_shared<PathCircleArc>(*this); }

private:
    math::Circle2<float> m_circle;
    Point m_start;
    Point m_end;
    Vector m_direction;
};

// The way along an obstacle; `stops`: the movement ends at the path's end rather than going on
// toward the target from there.
struct PathAlong {
    std::shared_ptr<Path> path;
    bool stops = false;
};

class Obstacle {
public:
    enum class Kind : int { face = 0, cap = 1 };

    virtual ~Obstacle() = default;
    [[nodiscard]] Kind kind() const { return m_kind; }

    // The way from the contact point `from` toward the target `to`.
    [[nodiscard]] virtual PathAlong path_along(Point from, Point to, float skin) const = 0;
    [[nodiscard]] virtual math::Rect2<float> box(float skin) const = 0;

    // True when a copy of the path clipped by this obstacle is not empty; the path is unchanged.
    [[nodiscard]] bool lets_pass(const Path& path, float skin) const;

protected:
    explicit Obstacle(Kind kind) : m_kind(kind) {}
    Obstacle(const Obstacle&) = default;
    Obstacle& operator=(const Obstacle&) = default;

private:
    Kind m_kind;
};

// A face of a grown wall; `normal` is of unit length and points out of the obstacle. The depth
// of a point P behind the face is dot(first - P, normal): positive toward the wall.
class ObstacleSegment final : public Obstacle {
public:
    ObstacleSegment(math::Segment2<float> segment, Vector normal) : Obstacle(Kind::face), m_segment(segment), m_normal(normal) {}

    [[nodiscard]] math::Segment2<float> segment() const { return m_segment; }
    [[nodiscard]] Vector normal() const { return m_normal; }
    [[nodiscard]] float depth(Point p) const { return math::dot(m_segment.first() - p, m_normal); }

    // Straight along the face to the target's foot on it; stops unless the foot is an end point.
    [[nodiscard]] PathAlong path_along(Point from, Point to, float skin) const override;
    // The face's box joined with the box of the face moved back by the skin.
    [[nodiscard]] math::Rect2<float> box(float skin) const override;

private:
    math::Segment2<float> m_segment;
    Vector m_normal;
};

// An end cap of a grown wall: centre on the wall's end, radius the skin it was built with.
class ObstacleCircle final : public Obstacle {
public:
    explicit ObstacleCircle(math::Circle2<float> circle) : Obstacle(Kind::cap), m_circle(circle) {}

    [[nodiscard]] math::Circle2<float> circle() const { return m_circle; }

    // Around the cap: to the target's side of it when the target lies in the cap (stops), or
    // as far as the tangent from which the target is seen (goes on).
    [[nodiscard]] PathAlong path_along(Point from, Point to, float skin) const override;
    [[nodiscard]] math::Rect2<float> box(float skin) const override;

private:
    math::Circle2<float> m_circle;
};

// The bounding box of a segment, one unit wider and taller than its span.
[[nodiscard]] math::Rect2<float> segment_box(math::Segment2<float> s);
// The box of a whole circle.
[[nodiscard]] math::Rect2<float> circle_box(math::Circle2<float> c);

}  // namespace kovra::walk
