#pragma once
// The walk game's developer editor: in edit mode it takes the mouse and the Delete key and edits
// either the walls (mode 0) or the enemies' patrol paths (mode 1). A left press grabs the nearest
// wall end or path point within the pick radius and drags it; a left release sets the marker; a
// right release builds from the marker: a wall to the clicked point (snapping to wall ends) or a
// new point at the end of the selected path. The editor also owns the paths in play mode: the
// game builds its enemies from them.

#include "minigames/walk/walk_enemy_path.h"
#include "minigames/walk/walk_world.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <vector>

namespace kovra::walk {

// One end of one wall: 0 is the wall's p0, 1 its p1.
struct WallEndID {
    unsigned segment_index = 0;
    int end = 0;
    friend bool operator==(const WallEndID&, const WallEndID&) = default;
};

// A point being dragged: it keeps its distance to the mouse from the moment of the grab.
class MoveablePoint {
public:
    MoveablePoint(math::Point2<float> grab, math::Point2<float> position)
        : m_offset{grab.x() - position.x(), grab.y() - position.y()}, m_last(grab)
    {
    }
    virtual ~MoveablePoint() = default;
    virtual void set_position(math::Point2<float> p) = 0;
    void move_to(math::Point2<float> mouse);

private:
    math::Point2<float> m_offset;
    math::Point2<float> m_last;
};

// Wall ends that coincide, moved together.
class MoveablePoint_ObstacleSegment final : public MoveablePoint {
public:
    MoveablePoint_ObstacleSegment(WalkCollisions& collisions, std::vector<WallEndID> ids, math::Point2<float> grab);
    void set_position(math::Point2<float> p) override;

private:
    WalkCollisions& m_collisions;
    std::vector<WallEndID> m_ids;
};

class MoveablePoint_Path final : public MoveablePoint {
public:
    using Move = std::function<void(const PathPointID&, math::Point2<float>)>;
    MoveablePoint_Path(PathPointID id, math::Point2<float> position, math::Point2<float> grab, Move move)
        : MoveablePoint(grab, position), m_id(std::move(id)), m_move(std::move(move))
    {
    }
    void set_position(math::Point2<float> p) override;

private:
    PathPointID m_id;
    Move m_move;
};

class WalkEditor {
public:
    enum Mode : int { obstacles = 0, enemies = 1 };

    explicit WalkEditor(WalkWorld& game) : m_game(game) {}

    [[nodiscard]] int mode() const { return m_mode; }
    // A new mode drops the selection, the marker and the drag.
    void set_mode(int mode);
    [[nodiscard]] bool segment_flag() const { return m_segment_flag; }
    // Also given to the walls meeting at the marker.
    void set_segment_flag(bool blocks_sight);
    void set_point_rotations(const std::vector<PathRotation>& rotations);
    void set_path_closed(bool closed);
    [[nodiscard]] WalkEnemyPaths& paths() { return m_paths; }
    [[nodiscard]] const PathPointID& selection() const { return m_path_point_id; }
    [[nodiscard]] bool modified() const { return m_modified; }
    [[nodiscard]] math::Point2<float> marker() const { return m_marker; }

    // "enemies.dat" of the graphics folder; a missing file leaves the paths, a damaged one is
    // reported with its name (false).
    bool load();
    bool save();

    void update();
    void draw(Tulo::Graphics* g);
    void lbutton_down();
    void lbutton_up();
    void rbutton_up();

    // The pick radius: the larger of "editor/@place_radius" and 6.
    [[nodiscard]] static float pick_radius();
    [[nodiscard]] math::Point2<float> nearest_wall_end(math::Point2<float> p) const;
    [[nodiscard]] std::vector<WallEndID> find_wall_ends(math::Point2<float> p) const;
    [[nodiscard]] PathPointID find_path_point(math::Point2<float> p) const;

private:
    [[nodiscard]] math::Point2<float> mouse() const;
    [[nodiscard]] bool has_marker() const { return m_marker.x() >= 0.0f; }
    [[nodiscard]] PathPoint* selected_point();
    void apply_segment_flag(const std::vector<WallEndID>& ids);
    void move_path_point(const PathPointID& id, math::Point2<float> p);
    void delete_at_marker();

    WalkWorld& m_game;
    int m_mode = obstacles;
    WalkEnemyPaths m_paths;
    PathPointID m_path_point_id;
    bool m_modified = false;
    math::Point2<float> m_marker{-1.0f, -1.0f};
    std::shared_ptr<MoveablePoint> m_dragged;
    bool m_segment_flag = true;
    bool m_delete_was_down = false;
};

}  // namespace kovra::walk
