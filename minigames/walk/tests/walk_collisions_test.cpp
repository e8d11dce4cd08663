/*
 * Exercises the walls from end to end: segments are added, create_obstacles grows them by a skin,
 * and move or position_dst then lead a path around the result. The skin given to a move has to
 * match the one the obstacles were built for, and editing a wall discards them, so the tests build
 * them again before moving. Further tests cover sight, compare the grid with a plain scan, and pin
 * down the bytes of the wall file along with how older and damaged files are handled.
 */
#include "minigames/walk/walk_collisions.h"

#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "platform/random.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace kovra::walk {
namespace {

using math::Rect2;
using math::Segment2;

// Sight is blocked by default, so a scene marks just the walls one can see past.
WalkSegment wall(Point a, Point b, bool blocks_sight = true)
{
    return {Segment2<float>(a, b), blocks_sight};
}

void expect_near(Point got, Point expect, float tolerance = 1e-3f)
{
    EXPECT_NEAR(got.x(), expect.x(), tolerance);
    EXPECT_NEAR(got.y(), expect.y(), tolerance);
}

// The distance from p to the wall's segment.
float distance_to(const WalkSegment& w, Point p)
{
    return (w.segment.closest_point(p) - p).length();
}

TEST(WalkCollisions, Moves)
{
    WalkCollisions walls;
    walls.add_segment(wall({0, 0}, {100, 0}));
    walls.create_obstacles(10);
    // One wall yields four obstacles; the editing test counts eight for two.
    EXPECT_EQ(walls.obstacle_count(), 4u);

    // The wall lies on y = 0 from x = 0 to 100, so its near face is at y = 10. A target at x = 80
    // has its foot on the face and the walk ends there; one at x = 150 lies past the end, so the
    // walk rounds the cap and reaches it. The path at x = -5 misses the face but runs within 10 of
    // the wall's end.
    const struct { const char* what; Point from, to, expect; } cases[] = {
        {"no wall near", {200, 200}, {300, 300}, {300, 300}},
        {"straight into the wall", {50, 50}, {50, -50}, {50, 10}},
        {"sliding to the target's foot", {50, 50}, {80, -50}, {80, 10}},
        {"along the face, round its end cap and on", {50, 50}, {150, -50}, {150, -50}},
        {"around the cap, then straight on", {-5, 50}, {-5, -50}, {-5, -50}},
        {"an empty path", {5, 50}, {5, 50}, {5, 50}},
        {"along the wall", {-50, 20}, {150, 20}, {150, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Point got = walls.move(PathSegment(c.from, c.to), 10);
        expect_near(got, c.expect);
        // Stops lie exactly at the skin's distance, so rounding needs a little room.
        EXPECT_GE(distance_to(walls.segments()[0], got), 10 - 1e-3f);  // never inside the grown wall
    }
}

TEST(WalkCollisions, CornerStopsWhereTheSecondWayBecomesEmpty)
{
    WalkCollisions walls;
    walls.add_segment(wall({0, 0}, {100, 0}));
    walls.add_segment(wall({0, 0}, {0, 100}));
    walls.create_obstacles(10);
    // The two faces, y = 10 and x = 10, meet at (10, 10). The first path runs straight into that
    // corner; the second reaches the lower face at (30, 10) and slides along it until the other
    // wall stops it.
    expect_near(walls.move(PathSegment({50, 50}, {-50, -50}), 10), {10, 10});
    expect_near(walls.move(PathSegment({50, 30}, {-50, -70}), 10), {10, 10});
}

TEST(WalkCollisions, NoPathCrossesAWall)
{
    // Random moves among a few walls: wherever a person gets to, it keeps the skin's distance
    // from every wall it did not start too close to.
    WalkCollisions walls;
    const WalkSegment scene[] = {
        wall({100, 100}, {300, 100}), wall({300, 100}, {300, 250}), wall({50, 300}, {250, 350}, false),
        wall({400, 50}, {450, 400}),
    };
    for (const auto& w : scene)
        walls.add_segment(w);
    const float skin = 12;
    walls.create_obstacles(skin);
    // A fixed seed repeats the same moves on each run; coordinates are whole numbers from 0 to
    // 499.
    platform::srand(7);
    const auto coordinate = [] { return static_cast<float>(platform::rand() % 500); };
    int moves = 0;
    for (int i = 0; i < 300; ++i) {
        const Point from(coordinate(), coordinate());
        // A start already within the skin could end there too, so it is skipped. The 0.01 keeps
        // borderline starts out of the test.
        if (std::any_of(std::begin(scene), std::end(scene), [&](const WalkSegment& w) { return distance_to(w, from) < skin + 0.01f; }))
            continue;
        // The target is not filtered: it may lie on a wall or within its skin, and the stopping
        // point must still keep clear.
        const Point to(coordinate(), coordinate());
        const Point got = walls.move(PathSegment(from, to), skin);
        for (const auto& w : scene)
            ASSERT_GE(distance_to(w, got), skin - 0.01f) << from.x() << ',' << from.y() << " -> " << to.x() << ',' << to.y();
        ++moves;
    }
    // Guards against the skip above leaving too few moves to prove anything.
    EXPECT_GT(moves, 100);
}

TEST(WalkCollisions, PositionDstUsesHalfThePictureDiagonal)
{
    WalkCollisions walls;
    walls.add_segment(wall({0, 0}, {100, 0}));
    Tulo::MemoryImage person;
    person.SetSize(30, 40);  // diagonal 50: skin 25
    expect_near(walls.position_dst(&person, {50, 60}, {50, -60}), {50, 25});
    // Without a picture the person is a point.
    testing::LogCapture log;
    // The obstacles were built for a radius of 25, so asking with 0 is reported once. The move
    // nevertheless uses the new radius and stops on the wall itself.
    expect_near(walls.position_dst(nullptr, {50, 60}, {50, -60}), {50, 0});
    EXPECT_EQ(log.expectations("m_obstacles.empty() || m_obj_radius_hack == obj_radius"), 1);
}

TEST(WalkCollisions, SightIsBlockedOnlyByWallsThatSaySo)
{
    WalkCollisions walls;
    walls.add_segment(wall({0, 0}, {100, 0}, false));
    const Segment2<float> sight({50, -50}, {50, 50});
    // Sight is asked about before obstacles have been built, and again below after a wall is added
    // without rebuilding, so the answer must not depend on them.
    EXPECT_FALSE(walls.collision_exists(sight));
    walls.create_obstacles(5);
    expect_near(walls.move(PathSegment({50, 50}, {50, -50}), 5), {50, 5});  // it still stops movement
    walls.add_segment(wall({0, 10}, {100, 10}));
    EXPECT_TRUE(walls.collision_exists(sight));
    // This line of sight passes at x = 200, beyond the walls' ends at x = 100.
    EXPECT_FALSE(walls.collision_exists({{200, -50}, {200, 50}}));
}

TEST(WalkCollisions, Editing)
{
    WalkCollisions walls;
    const WalkSegment a = wall({0, 0}, {1, 0}), b = wall({0, 1}, {1, 1}), c = wall({0, 2}, {1, 2});
    for (const auto& w : {a, b, c})
        walls.add_segment(w);
    walls.create_obstacles(1);
    walls.remove_segment(0);
    ASSERT_EQ(walls.segments().size(), 2u);
    // Removal changes the order of the walls, so an index remembered from before may now mean
    // another wall.
    EXPECT_EQ(walls.segments()[0], c);  // the last wall took the removed one's place
    EXPECT_EQ(walls.segments()[1], b);
    // Changing the walls throws the obstacles away; they have to be created again for the next
    // move.
    EXPECT_EQ(walls.obstacle_count(), 0u);
    EXPECT_TRUE(walls.modified());

    walls.create_obstacles(1);
    walls.set_segment(1, b);  // equal: nothing changes
    EXPECT_EQ(walls.obstacle_count(), 8u);
    // Only the sight flag differs, and that is enough to count as a change.
    walls.set_segment(1, wall({0, 1}, {1, 1}, false));
    EXPECT_EQ(walls.obstacle_count(), 0u);
    EXPECT_FALSE(walls.segments()[1].blocks_sight);

    testing::LogCapture log;
    // Two walls are left, so both 2 and 5 are out of range: each call is reported and changes
    // nothing.
    walls.remove_segment(2);
    walls.set_segment(5, a);
    EXPECT_EQ(log.expectations("index < m_segments.size()"), 2);
    EXPECT_EQ(walls.segments().size(), 2u);
}

TEST(WalkCollisions, IndexYieldsEveryOverlappingBox)
{
    // The grid against a plain scan: every obstacle whose box overlaps the query, each once.
    ObstacleGrid grid;
    std::vector<std::pair<Rect2<float>, std::shared_ptr<Obstacle>>> all;
    platform::srand(3);
    const auto value = [](int range) { return static_cast<float>(platform::rand() % range); };
    for (int i = 0; i < 200; ++i) {
        // Positions run from -100 to 899, so negative coordinates are covered as well.
        const float left = value(1000) - 100, top = value(1000) - 100;
        // The added 0.5 keeps a box from having no width or height when the random value is 0. For
        // every third box the height may approach 300 instead of 20, giving a mix of small and
        // tall boxes.
        const Rect2<float> box(left, top, left + value(120) + 0.5f, top + value(i % 3 ? 20 : 300) + 0.5f);
        // The circle serves as an identity only; the grid is searched by the box passed with it,
        // which need not match.
        auto obstacle = std::make_shared<ObstacleCircle>(math::Circle2<float>({left, top}, 1));
        grid.insert(box, obstacle);
        all.emplace_back(box, obstacle);
    }
    for (int q = 0; q < 200; ++q) {
        const float left = value(1000) - 100, top = value(1000) - 100;
        const Rect2<float> query(left, top, left + value(200) + 1, top + value(200) + 1);
        // Multisets, so that an obstacle reported twice for one query makes the comparison fail; a
        // plain set would hide it. The raw pointers stay valid because the list keeps the
        // obstacles alive.
        std::multiset<const Obstacle*> found, expect;
        grid.enumerate(query, [&](const std::shared_ptr<Obstacle>& o) { found.insert(o.get()); });
        for (const auto& [box, obstacle] : all)
            if (Rect2<float>::intersects(box, query))
                expect.insert(obstacle.get());
        ASSERT_EQ(found, expect) << q;
    }
    // A box that is not a place is neither kept nor found.
    grid.insert({NAN, 0, 1, 1}, std::make_shared<ObstacleCircle>(math::Circle2<float>({0, 0}, 1)));
    int visited = 0;
    grid.enumerate({NAN, NAN, NAN, NAN}, [&](const std::shared_ptr<Obstacle>&) { ++visited; });
    EXPECT_EQ(visited, 0);
}

// Builds the expected file contents in memory, starting with the same stream header as a saved
// file, so tests can compare or damage exact bytes.
std::string stream_bytes(const std::function<void(io::OStream&)>& body)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    body(out);
    return std::string(buffer.data(), buffer.size());
}

TEST(WalkCollisions, WallFileRoundTrip)
{
    const platform::testing::TempDir dir;
    WalkCollisions written;
    written.set_graphics_dir(dir.path().string());  // no file yet: nothing to load
    EXPECT_TRUE(written.segments().empty());
    written.add_segment(wall({1.5f, 2}, {3, 4}));
    written.add_segment(wall({-5, 6}, {7, -8}, false));
    // Saving clears the modified mark that adding the walls had set.
    ASSERT_TRUE(written.save());
    EXPECT_FALSE(written.modified());

    const std::string bytes = platform::testing::TempDir::read(dir / "obstacles.dat");
    // The layout spelled out: a flag, the count, then for each wall a zero byte, the 16 bytes of
    // its segment and the sight flag, 18 bytes in all.
    const std::string expected = stream_bytes([&](io::OStream& out) {
        io::write_pod<1>(out, true);
        io::write_u32(out, 2);
        for (const auto& w : written.segments()) {
            io::write_pod<1>(out, std::uint8_t{0});
            io::write_16_bytes(out, w.segment);
            io::write_pod<1>(out, w.blocks_sight);
        }
    });
    EXPECT_EQ(bytes, expected);
    // Counted from the end, to be independent of the header's length: two walls take 36 bytes, and
    // the 5 before them are the flag and the count, low byte first. The explicit length is needed
    // because the text contains zero bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 2 * 18 - 5, 5), std::string("\x01\x02\0\0\0", 5));

    WalkCollisions read;
    read.set_graphics_dir(dir.path().string());
    EXPECT_EQ(read.segments(), written.segments());
    // Loading walls is not an edit, so nothing is left to save.
    EXPECT_FALSE(read.modified());
}

TEST(WalkCollisions, OlderWallFileBlocksSightEverywhere)
{
    const platform::testing::TempDir dir;
    dir.write("obstacles.dat", stream_bytes([](io::OStream& out) {
        // With this flag false the walls are bare 16-byte segments without a sight flag, and
        // loading fills in true.
        io::write_pod<1>(out, false);
        io::write_u32(out, 0xFFFFFFFE);  // the long form of the count
        io::write_u32(out, 2);
        io::write_16_bytes(out, Segment2<float>({1, 2}, {3, 4}));
        io::write_16_bytes(out, Segment2<float>({5, 6}, {7, 8}));
    }));
    WalkCollisions walls;
    walls.set_graphics_dir(dir.path().string());
    ASSERT_EQ(walls.segments().size(), 2u);
    EXPECT_EQ(walls.segments()[1], wall({5, 6}, {7, 8}, true));
    EXPECT_TRUE(walls.segments()[0].blocks_sight);

    ASSERT_TRUE(walls.save());  // saved again in the current form
    const std::string saved = platform::testing::TempDir::read(dir / "obstacles.dat");
    // Checked first, as the index below is unsigned and would wrap around for a shorter file.
    ASSERT_GT(saved.size(), 2u * 18 + 5);
    EXPECT_EQ(saved[saved.size() - 2 * 18 - 5], '\x01');
}

TEST(WalkCollisions, DamagedWallFileIsRefusedByName)
{
    const std::string good = stream_bytes([](io::OStream& out) {
        io::write_pod<1>(out, true);
        io::write_u32(out, 1);
        io::write_pod<1>(out, std::uint8_t{0});
        io::write_16_bytes(out, Segment2<float>({1, 2}, {3, 4}));
        io::write_pod<1>(out, true);
    });
    // The good file ends in a 4-byte count and one 18-byte wall. The second row replaces that
    // count with 0x7FFFFFFF and leaves the wall, so the file is far too short for what it
    // announces.
    const struct { const char* what; std::string bytes; } cases[] = {
        {"cut in a wall", good.substr(0, good.size() - 5)},
        {"a count the file cannot hold", good.substr(0, good.size() - 18 - 4) + std::string("\xFF\xFF\xFF\x7F", 4) + good.substr(good.size() - 18)},
        {"no header", std::string("\x01\x01\0\0\0", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::testing::TempDir dir;
        const auto path = dir.write("obstacles.dat", c.bytes);
        WalkCollisions walls;
        // A wall present before loading shows whether a failed load disturbs what is already
        // there.
        walls.add_segment(wall({9, 9}, {10, 10}));
        testing::LogCapture log;
        walls.set_graphics_dir(dir.path().string());
        EXPECT_NE(log.text().find("\"" + path.string() + "\""), std::string::npos) << log.text();
        ASSERT_EQ(walls.segments().size(), 1u);  // kept as they were
        EXPECT_EQ(walls.segments()[0], wall({9, 9}, {10, 10}));
        // The refusal has to outlast the load itself: a save now would replace the damaged file
        // with the unrelated wall above.
        EXPECT_FALSE(walls.save());  // the damaged file is not written over
        EXPECT_EQ(platform::testing::TempDir::read(path), c.bytes);
    }
}

}  // namespace
}  // namespace kovra::walk
