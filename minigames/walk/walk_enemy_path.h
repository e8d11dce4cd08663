#pragma once
// The patrol routes of the walk's enemies: each route is a list of points, each point with the
// look-around turns made on arrival, and a flag for a closed loop (else the enemy walks back
// and forth). The editor keeps the list of routes and stores it in "enemies.dat" in the walk's
// graphics folder; each enemy walks its own copy.

#include "base/io/object.h"
#include "base/math/point2.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::walk {

// One turn on the spot: by `dangle` radians (positive turns clockwise on the screen) in
// `dtime` seconds.
struct PathRotation {
    float dangle = 0.0f;
    float dtime = 0.0f;
    friend bool operator==(const PathRotation&, const PathRotation&) = default;
};

struct PathPoint {
    math::Point2<float> pos;
    std::vector<PathRotation> rotations;
};

class WalkEnemyPath : public io::Object {
public:
    std::vector<PathPoint> points;
    bool closed = false;

    // Drops point i, the later ones moving down; an index out of range is reported.
    void remove_point(std::size_t i);

    // Version byte 2, the points (per point: version byte 0, x, y, the turns each as version
    // byte 0, dangle, dtime), the closed byte. A path of an older version loads empty and open.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
};

// A point picked in the editor: the route (expired when none is picked or it was removed) and
// the point's index in it.
struct PathPointID {
    std::weak_ptr<WalkEnemyPath> path;
    unsigned point_index = 0;
};

using WalkEnemyPaths = std::vector<std::shared_ptr<WalkEnemyPath>>;

// "enemies.dat" of a graphics folder.
[[nodiscard]] std::string enemies_file_path(const std::string& graphics_dir);
// An object stream: version byte 0, then the routes as shared references (a route held twice
// is stored once). Written through a temporary file; false, logged with the file's name, when
// it cannot be written.
bool write_enemies_file(const std::string& path, const WalkEnemyPaths& paths);
// Replaces `paths` by the file's routes. A missing file leaves them (true); a damaged one too,
// with an error naming it (false).
bool read_enemies_file(const std::string& path, WalkEnemyPaths& paths);

}  // namespace kovra::walk
