#pragma once
// The walls of a walk scene and the two questions the persons ask of them: where a person going
// from A to B gets to (position_dst: clipped at the first grown wall met, then sliding along it
// and the next ones as far as the target allows) and whether a line of sight crosses a wall that
// blocks sight. The walls are stored in "obstacles.dat" in the walk's graphics folder.

#include "base/math/segment2.h"
#include "minigames/walk/obstacle_grid.h"
#include "minigames/walk/paths.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::walk {

// One wall; walls that do not block sight stop only movement.
struct WalkSegment {
    math::Segment2<float> segment;
    bool blocks_sight = true;
    friend bool operator==(const WalkSegment&, const WalkSegment&) = default;
};

struct Collision {
    bool found = false;
    Point point;                         // the end of the path after clipping
    std::shared_ptr<Obstacle> obstacle;  // the one that clipped it last
};

struct MoveAlongResult {
    bool blocked = false;
    Point point;
};

class WalkCollisions {
public:
    // The folder of the walk's pictures; the walls are loaded from its "obstacles.dat".
    void set_graphics_dir(const std::string& dir);
    [[nodiscard]] std::string file_path() const { return m_graphics_dir + "/obstacles.dat"; }

    // Reads the wall file. A missing file leaves the walls as they are (true); a damaged one
    // too, with an error naming it (false), and then save() refuses to write over it.
    bool load();
    // Writes the wall file through a temporary file; false (logged, naming the file) on failure.
    bool save();

    [[nodiscard]] const std::vector<WalkSegment>& segments() const { return m_segments; }
    [[nodiscard]] bool modified() const { return m_modified; }
    [[nodiscard]] std::size_t obstacle_count() const { return m_obstacles.size(); }
    void add_segment(const WalkSegment& wall);
    // The last wall moves into the removed one's place. An index out of range is reported.
    void remove_segment(std::size_t index);
    // Replaces the wall when it differs. An index out of range is reported.
    void set_segment(std::size_t index, const WalkSegment& wall);
    // The obstacles must be built again.
    void invalidate();

    // Grows every wall into its two faces and two caps for the skin radius, when the set is
    // empty or was built for another radius (reported: one radius at a time).
    void create_obstacles(float obj_radius);

    // Where a person with this picture (skin radius: half its diagonal; 0 without a picture)
    // gets to on its way from `from` to `to`.
    [[nodiscard]] Point position_dst(const Tulo::Image* image, Point from, Point to);
    // With "debug/@cheating": the walls (white when they block sight, else green) with their end
    // squares, and the wall and obstacle counts.
    void draw(Tulo::Graphics* g) const;

    // True when the segment crosses a wall that blocks sight.
    [[nodiscard]] bool collision_exists(math::Segment2<float> s) const;

    [[nodiscard]] Point move(const Path& path, float skin);
    [[nodiscard]] MoveAlongResult move_along_obstacle(const Obstacle& current, const Path& path, Point target, float skin);
    // The first obstacle a copy of the path meets; the path itself is unchanged.
    [[nodiscard]] Collision find_first_collision(const Path& path, float skin) const;

private:
    std::string m_graphics_dir;
    std::vector<WalkSegment> m_segments;
    bool m_modified = false;
    bool m_save_refused = false;
    std::vector<std::shared_ptr<Obstacle>> m_obstacles;
    ObstacleGrid m_grid;
    float m_obj_radius_hack = -1.0f;
};

}  // namespace kovra::walk
