/*
 * Keeps the walls, reads and writes their file, and works out where a moving person ends up.
 * position_dst() grows each wall by the person's radius, so that the person can be moved as a
 * point, and move() then follows the path to the first obstacle, slides along it and heads for the
 * target again. The grown obstacles and their grid are a cache built from the segments, and each
 * edit of the walls must drop it through invalidate(). Sight is tested against the bare segments
 * instead.
 */
#include "minigames/walk/walk_collisions.h"

#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "framework/image/image.h"
#include "minigames/common/object_file.h"

#include <cmath>

namespace kovra::walk {

namespace {

// Squared, to be compared with length_squared(): two points closer than 0.0001 count as the same.
constexpr float kSlideEps2 = 0.0001f * 0.0001f;
constexpr int kDepthLimit = 20;
constexpr int kDepthWarning = 10;
constexpr std::size_t kSegmentBytes = 16;
// One version byte, the segment and the sight flag, 18 bytes in all. It must match what save()
// writes for each wall.
constexpr std::size_t kWallRecordBytes = 1 + kSegmentBytes + 1;

// The slide recursions count their depth across every WalkCollisions (one main thread).
int move_depth = 0;
int move_along_depth = 0;

// Counts one level of recursion for as long as it lives, so every return path gives the level
// back. From the tenth level on it reports, but the recursion goes on until the callers' own
// limit. A copy would give the same level back twice, hence no copying.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth)
    {
        if (++m_depth >= kDepthWarning)
            report_expectation("stack_n < 10");
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

void read_walls(io::IStream& in, std::vector<WalkSegment>& walls)
{
    bool current_format = false;
    io::read_pod<1>(in, current_format);
    if (!in)
        return;
    // The first byte selects the layout. False means bare segments without a sight flag, so each
    // of those walls is taken to block sight.
    if (!current_format) {
        io::read_container(
            in, walls,
            [](io::IStream& i) {
                WalkSegment wall;
                io::read_16_bytes(i, wall.segment);
                wall.blocks_sight = true;
                return wall;
            },
            kSegmentBytes);
        return;
    }
    io::read_container(
        in, walls,
        [](io::IStream& i) {
            WalkSegment wall;
            std::uint8_t version = 0;
            // Not used further, but it has to be read to bring the stream to the segment.
            io::read_pod<1>(i, version);
            io::read_16_bytes(i, wall.segment);
            io::read_pod<1>(i, wall.blocks_sight);
            return wall;
        },
        kWallRecordBytes);
}

}  // namespace

void WalkCollisions::set_graphics_dir(const std::string& dir)
{
    m_graphics_dir = dir;
    (void)load();
}

bool WalkCollisions::load()
{
    // Read into a local list, so a damaged file leaves the present walls untouched.
    std::vector<WalkSegment> walls;
    switch (minigames::read_object_file(file_path(), "the walls", [&](io::IStream& in) { read_walls(in, walls); })) {
    case minigames::ObjectFileRead::missing:
        // A missing file is no failure, and the present walls stay.
        return true;
    case minigames::ObjectFileRead::damaged:
        m_save_refused = true;  // writing would lose what the file still holds
        return false;
    case minigames::ObjectFileRead::read:
        break;
    }
    m_segments = std::move(walls);
    m_save_refused = false;
    invalidate();
    // Must follow invalidate(), which marks the walls as modified; here they equal the file.
    m_modified = false;
    return true;
}

bool WalkCollisions::save()
{
    if (m_save_refused) {
        error_log << "Cannot save the walls \"" << file_path()
                  << "\": the file there could not be read and would be lost; move it away first" << std::endl;
        return false;
    }
    const bool saved = minigames::write_object_file(file_path(), "the walls", [&](io::OStream& out) {
        io::write_pod<1>(out, true);
        io::write_container(out, m_segments, [](io::OStream& o, const WalkSegment& wall) {
            io::write_pod<1>(o, std::uint8_t{0});
            io::write_16_bytes(o, wall.segment);
            io::write_pod<1>(o, wall.blocks_sight);
        });
    });
    if (saved)
        m_modified = false;
    return saved;
}

void WalkCollisions::add_segment(const WalkSegment& wall)
{
    m_segments.push_back(wall);
    invalidate();
}

void WalkCollisions::remove_segment(std::size_t index)
{
    if (!KOVRA_EXPECT(index < m_segments.size()))
        return;
    // The last wall takes the freed place, so the order changes and an index held for the last
    // wall is no longer valid. Removing the last wall itself works the same way.
    m_segments[index] = m_segments.back();
    m_segments.pop_back();
    invalidate();
}

void WalkCollisions::set_segment(std::size_t index, const WalkSegment& wall)
{
    if (!KOVRA_EXPECT(index < m_segments.size()))
        return;
    // An unchanged wall keeps the obstacle cache and does not mark the walls as modified.
    if (m_segments[index] == wall)
        return;
    m_segments[index] = wall;
    invalidate();
}

void WalkCollisions::invalidate()
{
    m_modified = true;
    m_obstacles.clear();
    m_grid.clear();
    // No radius is negative, so this matches none.
    m_obj_radius_hack = -1.0f;
}

void WalkCollisions::create_obstacles(float obj_radius)
{
    ProfileScope scope("WalkCollisions::create_obstacles()");
    // The cache serves one radius at a time. Asking for another while it is filled is reported,
    // and the obstacles are then rebuilt for the new radius.
    const bool same_radius = m_obj_radius_hack == obj_radius;
    if (!m_obstacles.empty() && !same_radius)
        report_expectation("m_obstacles.empty() || m_obj_radius_hack == obj_radius");
    if (!m_obstacles.empty() && same_radius)
        return;

    m_obj_radius_hack = obj_radius;
    m_obstacles.clear();
    m_obstacles.reserve(m_segments.size() * 4);
    m_grid.clear();
    const float r = obj_radius;
    for (const WalkSegment& wall : m_segments) {
        const Point p0 = wall.segment.first();
        const Point p1 = wall.segment.second();
        const Vector d = wall.segment.direction();
        // The wall's direction turned by a right angle. For a wall along x with d = (1, 0), n is
        // (0, -1), so with r = 5 the grown sides lie at 5 and -5 in y, each with its normal
        // pointing away from the wall. The circles round off the two ends.
        const Vector n(d.y(), -d.x());
        const std::shared_ptr<Obstacle> grown[] = {
            std::make_shared<ObstacleSegment>(math::Segment2<float>(p0 - n * r, p1 - n * r), n * -1.0f),
            std::make_shared<ObstacleSegment>(math::Segment2<float>(p0 + n * r, p1 + n * r), n),
            std::make_shared<ObstacleCircle>(math::Circle2<float>(p0, r)),
            std::make_shared<ObstacleCircle>(math::Circle2<float>(p1, r)),
        };
        for (const auto& obstacle : grown) {
            m_grid.insert(obstacle->box(r), obstacle);
            m_obstacles.push_back(obstacle);
        }
    }
}

Point WalkCollisions::position_dst(const Tulo::Image* image, Point from, Point to)
{
    ProfileScope scope("WalkCollisions::position_dst()");
    float radius = 0.0f;
    if (image) {
        const long long w = image->GetWidth();
        const long long h = image->GetHeight();
        // Half the picture's diagonal, the circle around it: 6 by 8 gives the root of 100 * 0.25,
        // which is 5. The squares are taken in long long so that large sizes do not overflow.
        // Without a picture the person is a point.
        radius = std::sqrt(static_cast<float>(w * w + h * h) * 0.25f);
    }
    create_obstacles(radius);
    return move(PathSegment(from, to), radius);
}

bool WalkCollisions::collision_exists(math::Segment2<float> s) const
{
    ProfileScope scope("WalkCollisions::collision_exists()");
    for (const WalkSegment& wall : m_segments)
        if (wall.blocks_sight && segments_intersect(s, wall.segment))
            return true;
    return false;
}

// Each round goes to the first hit, slides along that obstacle, and calls itself from the new
// point towards the same target. It ends when the way is free, when there is nowhere to slide, or
// when the slide is blocked.
Point WalkCollisions::move(const Path& path, float skin)
{
    ProfileScope scope("WalkCollisions::move()");
    // Ends a slide that never settles, for example between obstacles that keep passing the person
    // on. The person then stays where this round began.
    if (move_depth > kDepthLimit)
        return path.start();
    const DepthGuard depth(move_depth);
    if (path.is_empty())
        return path.end();
    const Collision c = find_first_collision(path, skin);
    if (!c.found)
        return path.end();
    const PathAlong along = c.obstacle->path_along(c.point, path.end(), skin);
    if (along.path->is_empty())
        return c.point;
    const MoveAlongResult slid = move_along_obstacle(*c.obstacle, *along.path, path.end(), skin);
    // A slide that ran to the end of a path marked as stopping is final; trying again from there
    // would only repeat it.
    if (slid.blocked || (along.stops && (slid.point - along.path->end()).length_squared() < kSlideEps2))
        return slid.point;
    return move(PathSegment(slid.point, path.end()), skin);
}

// Follows the path along one obstacle and, on meeting another, continues along that one if the
// current obstacle lets the new path pass. The result's blocked flag tells move() not to try again
// from the returned point.
MoveAlongResult WalkCollisions::move_along_obstacle(const Obstacle& current, const Path& path, Point target, float skin)
{
    ProfileScope scope("WalkCollisions::move_along_obstacle()");
    if (move_along_depth > kDepthLimit)
        return {true, path.start()};
    const DepthGuard depth(move_along_depth);
    const Collision c = find_first_collision(path, skin);
    if (!c.found)
        return {false, path.end()};
    const PathAlong along = c.obstacle->path_along(c.point, target, skin);
    if (along.path->is_empty() || !current.lets_pass(*along.path, skin))
        return {true, c.point};
    MoveAlongResult result = move_along_obstacle(*c.obstacle, *along.path, target, skin);
    // Reaching the end of a stopping path blocks the whole chain, so the flag travels back through
    // every level.
    if (along.stops && (result.point - along.path->end()).length_squared() < kSlideEps2)
        result.blocked = true;
    return result;
}

Collision WalkCollisions::find_first_collision(const Path& path, float skin) const
{
    ProfileScope scope("WalkCollisions::find_first_collision()");
    // Intersecting shortens the path to the hit, so the work is done on a copy and the caller's
    // path stays whole.
    const std::shared_ptr<Path> copy = path.shared_copy();
    Collision result;
    ProfileScope walk_scope("WalkCollisions::find_first_collision: enum_intersected");
    m_grid.enumerate(copy->box(), [&](const std::shared_ptr<Obstacle>& obstacle) {
        ProfileScope handler_scope("EnumHandler::operator()");
        if (copy->is_empty())
            return;
        if (!math::Rect2<float>::intersects(obstacle->box(skin), copy->box()))
            return;
        // After each hit the copy ends at that hit, so a later obstacle counts only if it is met
        // on what remains. The last one stored is therefore the first on the path, whatever order
        // the grid gives.
        if (copy->intersect(*obstacle, skin)) {
            result.found = true;
            result.point = copy->end();
            result.obstacle = obstacle;
        }
    });
    return result;
}

}  // namespace kovra::walk
