/*
 * Turns button events and the delete key into edits of walls or patrol paths. A left press creates
 * a drag object, update() carries it along with the mouse, and the left release drops it and
 * places the marker from which the right release builds. Walls are changed through the game's
 * WalkCollisions, which tracks its own unsaved state, while the paths and their flag are held
 * here. A selection refers to its path weakly and to the point by index, so both are checked
 * before use.
 */
#include "minigames/walk/walk_editor.h"
#include "minigames/walk/walk_keys.h"

#include "minigames/walk/walk_debug_text.h"

#include "minigames/common/minigame_config.h"

#include "framework/image/graphics.h"

#include "base/log/report.h"


#include <algorithm>
#include <limits>

namespace kovra::walk {

namespace {


using Point = math::Point2<float>;

// Kept squared to spare the root; the searches below compare it with the squared pick radius.
float distance_squared(Point a, Point b) { return (a - b).length_squared(); }

Point wall_end(const WalkSegment& wall, int end) { return end == 0 ? wall.segment.first() : wall.segment.second(); }

}  // namespace

// Subtracting the offset keeps the point from jumping to the mouse. Grabbed at (103, 50) while
// standing at (100, 50), the offset is (3, 0), and a mouse at (110, 60) puts the point at (107,
// 60).
void MoveablePoint::move_to(Point mouse)
{
    set_position({mouse.x() - m_offset.x(), mouse.y() - m_offset.y()});
    m_last = mouse;
}

// The first end stands for all of them, as they are expected to coincide. With no ids or an index
// out of range the grab point itself is used, which makes the offset zero.
MoveablePoint_ObstacleSegment::MoveablePoint_ObstacleSegment(WalkCollisions& collisions, std::vector<WallEndID> ids,
                                                             Point grab)
    : MoveablePoint(grab,
                    !ids.empty() && ids.front().segment_index < collisions.segments().size()
                        ? wall_end(collisions.segments()[ids.front().segment_index], ids.front().end)
                        : grab),
      m_collisions(collisions), m_ids(std::move(ids))
{
}

// Each id reads its wall afresh and hands back a changed copy, so a wall listed with both its ends
// gets both changes. Going through set_segment() lets the collisions notice the edit.
void MoveablePoint_ObstacleSegment::set_position(Point p)
{
    for (const WallEndID& id : m_ids) {
        if (id.segment_index >= m_collisions.segments().size()) {
            report_expectation("id.segment_index < collisions.segments().size()");
            continue;
        }
        WalkSegment wall = m_collisions.segments()[id.segment_index];
        if (id.end == 0)
            wall.segment.set_first(p);
        else
            wall.segment.set_second(p);
        m_collisions.set_segment(id.segment_index, wall);
    }
}

// The path may be deleted during the drag; the drag then does nothing.
void MoveablePoint_Path::set_position(Point p)
{
    if (!m_id.path.expired())
        m_move(m_id, p);
}

// The floor keeps points easy to hit when the configured marker squares are tiny.
float WalkEditor::pick_radius() { return std::max(minigames::place_radius.value(), 6.0f); }

Point WalkEditor::mouse() const
{
    const math::Point2i m = m_game.mouse();
    return {static_cast<float>(m.x()), static_cast<float>(m.y())};
}

void WalkEditor::set_mode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_path_point_id = {};
    // A negative x means "no marker", which is what has_marker() tests.
    m_marker = {-1.0f, -1.0f};
    m_dragged.reset();
}

void WalkEditor::set_segment_flag(bool blocks_sight)
{
    // Stored first, because apply_segment_flag() reads the member.
    m_segment_flag = blocks_sight;
    apply_segment_flag(find_wall_ends(m_marker));
}

// Null when the path is gone or has become shorter than the index. The pointer is good only until
// the path's points are next added or removed.
PathPoint* WalkEditor::selected_point()
{
    const auto path = m_path_point_id.path.lock();
    if (!path || m_path_point_id.point_index >= path->points.size())
        return nullptr;
    return &path->points[m_path_point_id.point_index];
}

void WalkEditor::set_point_rotations(const std::vector<PathRotation>& rotations)
{
    PathPoint* point = selected_point();
    // Equal rotations are not an edit, so the unsaved mark does not appear for them.
    if (!point || point->rotations == rotations)
        return;
    point->rotations = rotations;
    m_modified = true;
}

void WalkEditor::set_path_closed(bool closed)
{
    const auto path = m_path_point_id.path.lock();
    if (!path || path->closed == closed)
        return;
    path->closed = closed;
    m_modified = true;
}

bool WalkEditor::load()
{
    const bool read = read_enemies_file(enemies_file_path(m_game.person_settings().graphics_dir), m_paths);
    if (read)
        m_modified = false;
    return read;
}

bool WalkEditor::save()
{
    const bool written = write_enemies_file(enemies_file_path(m_game.person_settings().graphics_dir), m_paths);
    // A failed write keeps the flag, so the paths still show as unsaved.
    if (written)
        m_modified = false;
    return written;
}

// Gives back the stored coordinates of the end and not p, so that walls built from it meet
// exactly. The exact comparisons in delete_at_marker() depend on that.
Point WalkEditor::nearest_wall_end(Point p) const
{
    const float pick = pick_radius();
    float best = std::numeric_limits<float>::infinity();
    Point nearest = p;
    for (const WalkSegment& wall : m_game.collisions().segments()) {
        for (int end = 0; end < 2; ++end) {
            const float d = distance_squared(p, wall_end(wall, end));
            if (d < best) {
                best = d;
                nearest = wall_end(wall, end);
            }
        }
    }
    return best < pick * pick ? nearest : p;
}

// Collects all ends at the smallest distance in one pass. Ends that coincide give the same
// distance, so the equality tests need no tolerance.
std::vector<WallEndID> WalkEditor::find_wall_ends(Point p) const
{
    std::vector<WallEndID> ids;
    float best = std::numeric_limits<float>::infinity();
    const auto& walls = m_game.collisions().segments();
    for (unsigned i = 0; i < walls.size(); ++i) {
        const float da = distance_squared(p, walls[i].segment.first());
        const float db = distance_squared(p, walls[i].segment.second());
        // A nearer end throws away what was collected. If wall 0 offers squared distances 9 and
        // 400 and wall 1 offers 4 and 100, {0, 0} is taken first and then replaced by {1, 0}.
        if (std::min(da, db) < best) {
            best = std::min(da, db);
            ids.clear();
        }
        if (da == best)
            ids.push_back({i, 0});
        if (db == best)
            ids.push_back({i, 1});
    }
    const float pick = pick_radius();
    // With no walls best is still infinite and the list stays empty. An end exactly at the radius
    // is not picked.
    if (!(best < pick * pick))
        ids.clear();
    return ids;
}

// Among points at the same distance the first in path order wins, and the result is an empty id
// when none is within the radius.
PathPointID WalkEditor::find_path_point(Point p) const
{
    PathPointID found;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& path : m_paths) {
        for (unsigned i = 0; i < path->points.size(); ++i) {
            const float d = distance_squared(p, path->points[i].pos);
            if (d < best) {
                best = d;
                found = {path, i};
            }
        }
    }
    const float pick = pick_radius();
    return best < pick * pick ? found : PathPointID{};
}

void WalkEditor::apply_segment_flag(const std::vector<WallEndID>& ids)
{
    WalkCollisions& collisions = m_game.collisions();
    for (const WallEndID& id : ids) {
        if (id.segment_index >= collisions.segments().size())
            continue;
        WalkSegment wall = collisions.segments()[id.segment_index];
        wall.blocks_sight = m_segment_flag;
        collisions.set_segment(id.segment_index, wall);
    }
}

void WalkEditor::move_path_point(const PathPointID& id, Point p)
{
    const auto path = id.path.lock();
    if (!path || !KOVRA_EXPECT(id.point_index < path->points.size()))
        return;
    PathPoint& point = path->points[id.point_index];
    // move_to() runs on every update of a drag, so a point that stays in place must not count as
    // an edit.
    if (point.pos == p)
        return;
    point.pos = p;
    m_modified = true;
}

void WalkEditor::lbutton_down()
{
    const Point m = mouse();
    if (m_mode == obstacles) {
        const std::vector<WallEndID> ids = find_wall_ends(m);
        if (ids.empty())
            return;
        m_dragged = std::make_shared<MoveablePoint_ObstacleSegment>(m_game.collisions(), ids, m);
        // A plain click on an end is thus enough to give its walls the current flag.
        apply_segment_flag(ids);
        return;
    }
    // A press away from the points clears the selection, and the next right release then starts a
    // new path.
    m_path_point_id = find_path_point(m);
    if (const auto path = m_path_point_id.path.lock()) {
        m_dragged = std::make_shared<MoveablePoint_Path>(
            m_path_point_id, path->points[m_path_point_id.point_index].pos, m,
            [this](const PathPointID& id, Point p) { move_path_point(id, p); });
    }
}

void WalkEditor::lbutton_up()
{
    const Point m = mouse();
    if (m_mode == obstacles) {
        m_marker = nearest_wall_end(m);
    } else {
        m_path_point_id = find_path_point(m);
        const PathPoint* point = selected_point();
        // Off the points the marker is the bare mouse position, the place where a new path can
        // begin.
        m_marker = point ? point->pos : m;
    }
    m_dragged.reset();
}

// Each right release moves the marker to the end just built, so repeated clicks make a chain. With
// the marker at (100, 100), a click at (200, 100) adds that wall and the next one starts at (200,
// 100).
void WalkEditor::rbutton_up()
{
    const Point m = mouse();
    if (m_mode == obstacles) {
        const Point end = nearest_wall_end(m);
        // An end equal to the marker would make a wall of no length. Without a marker the click
        // only places one.
        if (has_marker() && !(end == m_marker))
            m_game.collisions().add_segment({{m_marker, end}, m_segment_flag});
        m_marker = nearest_wall_end(m);
        return;
    }
    if (!has_marker())
        return;
    // A new path gets the marker as its first point, and the clicked point is added below, so it
    // starts with two.
    if (m_path_point_id.path.expired()) {
        auto path = std::make_shared<WalkEnemyPath>();
        path->points.push_back({m_marker, {}});
        m_paths.push_back(path);
        m_path_point_id = {path, 0};
    }
    const auto path = m_path_point_id.path.lock();
    if (!path) {
        report_expectation("!m_path_point_id.path.expired()");
        return;
    }
    // Snaps only to points of the same path, so a patrol can pass through one place twice; the
    // point is added again as a separate entry.
    Point end = m;
    float best = std::numeric_limits<float>::infinity();
    for (const PathPoint& point : path->points) {
        const float d = distance_squared(m, point.pos);
        if (d < best) {
            best = d;
            end = point.pos;
        }
    }
    if (!(best < pick_radius() * pick_radius()))
        end = m;
    path->points.push_back({end, {}});
    m_modified = true;
    m_path_point_id.point_index = static_cast<unsigned>(path->points.size() - 1);
    m_marker = end;
}

void WalkEditor::delete_at_marker()
{
    if (!has_marker())
        return;
    if (m_mode == obstacles) {
        WalkCollisions& collisions = m_game.collisions();
        for (std::size_t i = 0; i < collisions.segments().size();) {
            const WalkSegment& wall = collisions.segments()[i];
            // Exact equality works because the marker was copied from a stored wall end.
            if (wall.segment.first() == m_marker || wall.segment.second() == m_marker)
                collisions.remove_segment(i);  // the last wall takes its place: look at i again
            else
                ++i;
        }
        return;
    }
    const PathPointID id = find_path_point(m_marker);
    const auto path = id.path.lock();
    if (!path)
        return;
    path->remove_point(id.point_index);
    // A path without points cannot be picked again, so it leaves the list.
    if (path->points.empty())
        std::erase(m_paths, path);
    m_modified = true;
}

void WalkEditor::update()
{
    // Once per press: a held key must not eat point after point.
    const bool delete_down = m_game.is_key_down(walk_key(WalkKeyAction::delete_point));
    if (delete_down && !m_delete_was_down)
        delete_at_marker();
    m_delete_was_down = delete_down;
    if (m_dragged)
        m_dragged->move_to(mouse());
}

void WalkEditor::draw(Tulo::Graphics* g)
{
    if (!KOVRA_EXPECT(0 <= mode() && mode() < 2))
        return;
    // The star belongs to the mode on show: walls and paths are saved to different files and have
    // separate flags.
    const bool unsaved = m_mode == obstacles ? m_game.collisions().modified() : m_modified;
    std::string text = m_mode == obstacles ? "obstacles" : "enemies";
    if (unsaved)
        text += " *";
    draw_debug_text(g, text, {50, 80}, Tulo::Color(255, 255, 255, 255));
    if (has_marker()) {
        g->SetColor(Tulo::Color(0, 0, 255, 255));
        fill_marker_square(g, m_marker);
    }
}

}  // namespace kovra::walk
