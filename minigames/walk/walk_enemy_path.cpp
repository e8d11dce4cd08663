/*
 * Keeps the enemies' patrol paths in a binary file. The file functions handle the whole list and
 * leave opening and error reporting to the shared object-file helpers, while each path writes and
 * reads its own points and loop flag. Fields are written and read in the same order, so a change
 * on one side needs the same change on the other.
 */
#include "minigames/walk/walk_enemy_path.h"

#include "base/objects/factory.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "minigames/common/minigame_config.h"
#include "minigames/common/object_file.h"

#include <algorithm>
#include <stdexcept>

namespace kovra::walk {

namespace {

constexpr std::uint8_t kPathVersion = 2;
// The smallest point on file: version byte, position and the 4 bytes that a container without
// rotations takes, 13 in all.
constexpr std::size_t kPointBytes = 1 + 8 + 4;
// A rotation has a fixed size: version byte and two 4-byte values, 9 in all.
constexpr std::size_t kRotationBytes = 1 + 4 + 4;

const Factory<WalkEnemyPath, 3> walk_enemy_path_factory("class kovra::walk::WalkEnemyPath");

void write_point(io::OStream& out, const PathPoint& point)
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod8(out, point.pos);
    io::write_container(out, point.rotations, [](io::OStream& o, const PathRotation& rotation) {
        io::write_pod<1>(o, std::uint8_t{0});
        io::write_pod<4>(o, rotation.dangle);
        io::write_pod<4>(o, rotation.dtime);
    });
}

PathPoint read_point(io::IStream& in)
{
    PathPoint point;
    std::uint8_t version = 0;
    // The version byte has to be consumed to reach the position, though its value is not used.
    io::read_pod<1>(in, version);
    io::read_pod8(in, point.pos);
    // A point beyond the right or bottom edge is reported but kept. After a failed read the
    // position means nothing, so it is not checked.
    if (in && !(point.pos.x() < minigames::screen_lx.value() && point.pos.y() < minigames::screen_ly.value()))
        report_expectation("p.pos.x() < cfg_screen_lx() && p.pos.y() < cfg_screen_ly()");
    io::read_container(
        in, point.rotations,
        [](io::IStream& i) {
            PathRotation rotation;
            std::uint8_t rotation_version = 0;
            io::read_pod<1>(i, rotation_version);
            io::read_pod<4>(i, rotation.dangle);
            io::read_pod<4>(i, rotation.dtime);
            return rotation;
        },
        kRotationBytes);
    return point;
}

}  // namespace

// Later points move down by one, so an index held elsewhere may then name another point or none.
void WalkEnemyPath::remove_point(std::size_t i)
{
    if (!KOVRA_EXPECT(i < points.size()))
        return;
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
}

void WalkEnemyPath::save(io::OStream& out) const
{
    io::write_pod<1>(out, kPathVersion);
    io::write_container(out, points, write_point);
    io::write_pod<1>(out, closed);
}

void WalkEnemyPath::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    // A path of an older version is not converted: it ends up empty and open, with a report.
    if (version < kPathVersion) {
        report_expectation("Не загрузился WalkEnemyPath из-за старой версии");
        points.clear();
        closed = false;
        return;
    }
    io::read_container(in, points, read_point, kPointBytes);
    io::read_pod<1>(in, closed);
}

std::string enemies_file_path(const std::string& graphics_dir)
{
    return graphics_dir + "/enemies.dat";
}

bool write_enemies_file(const std::string& path, const WalkEnemyPaths& paths)
{
    return minigames::write_object_file(path, "the enemy paths", [&](io::OStream& out) {
        io::write_pod<1>(out, std::uint8_t{0});
        io::write_container(out, paths, [](io::OStream& o, const std::shared_ptr<WalkEnemyPath>& p) {
            io::write_shared(o, p);
        });
    });
}

// Reads into a local list and hands it over only after a complete read, so a failure leaves the
// caller's paths untouched.
bool read_enemies_file(const std::string& path, WalkEnemyPaths& paths)
{
    WalkEnemyPaths read;
    const auto result = minigames::read_object_file(path, "the enemy paths", [&](io::IStream& in) {
        std::uint8_t version = 0;
        io::read_pod<1>(in, version);
        io::read_container(
            in, read,
            [](io::IStream& i) {
                std::shared_ptr<WalkEnemyPath> p;
                io::read_shared(i, p);
                return p;
            },
            4);
        // The editor goes through the list without null checks, so an empty reference must not get
        // into it.
        if (in && std::find(read.begin(), read.end(), nullptr) != read.end())
            throw std::runtime_error("an empty path reference");
    });
    if (result == minigames::ObjectFileRead::damaged)
        return false;
    // A missing file passes both tests: the paths stay as they are and the call still succeeds.
    if (result == minigames::ObjectFileRead::read)
        paths = std::move(read);
    return true;
}

}  // namespace kovra::walk
