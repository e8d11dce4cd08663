/*
 * Checks how straight and curved paths are clipped by the two kinds of obstacle, a face and a cap,
 * and which path a slide along either one yields. intersect shortens the path it is called on and
 * returns whether it did, while lets_pass leaves its argument alone. The tests share one face and
 * one cap, both grown by 10 around the same wall, so the expected points follow from those two
 * shapes.
 */
#include "minigames/walk/paths.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::walk {
namespace {

using math::Circle2;
using math::Rect2;
using math::Segment2;

// The wall (0, 0)-(100, 0) grown by 10: its face below it on the screen.
const ObstacleSegment kFaceBelow(Segment2<float>({0, 10}, {100, 10}), {0, 1});
// Centred on the wall's first end, so its rim meets the face's end at (0, 10).
const ObstacleCircle kCapAtOrigin(Circle2<float>({0, 0}, 10));

TEST(WalkPaths, StraightPathAgainstAFace)
{
    // The band behind the face spans y from 0 to 10. A start inside it stops movement inwards at
    // once but lets movement outwards go, and ending exactly on the face is no hit. At x = 0.0005
    // the crossing is so near the face's end that the face ignores it; the cap's table has the
    // matching row that catches it.
    const struct { const char* what; Point from, to; bool hit; Point end; } cases[] = {
        {"crossing", {50, 30}, {50, -30}, true, {50, 10}},
        {"starts inside the band, moving in", {50, 5}, {50, -30}, true, {50, 5}},
        {"starts inside the band, moving out", {50, 5}, {50, 30}, false, {50, 30}},
        {"moving away", {50, 30}, {50, 60}, false, {50, 60}},
        {"stopping short of the face", {50, 30}, {50, 20}, false, {50, 20}},
        {"ending on the face", {50, 30}, {50, 10}, false, {50, 10}},
        {"meeting it at its end point", {0.0005f, 30}, {0.0005f, -30}, false, {0.0005f, -30}},
        {"passing beside it", {-5, 30}, {-5, -30}, false, {-5, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh path for each row, because intersect moves its end.
        PathSegment path(c.from, c.to);
        EXPECT_EQ(path.intersect(kFaceBelow, 10), c.hit);
        EXPECT_EQ(path.start(), c.from);
        EXPECT_NEAR(path.end().x(), c.end.x(), 1e-4f);
        EXPECT_NEAR(path.end().y(), c.end.y(), 1e-4f);
    }
}

TEST(WalkPaths, StraightPathAgainstACap)
{
    // At y = 5 the rim lies at x = -sqrt(100 - 25) = -8.660254. Touching the rim at (0, 10) does
    // not count, while a start on the rim heading inwards is stopped where it stands.
    const struct { const char* what; Point from, to; bool hit; Point end; } cases[] = {
        {"crossing: clipped at the nearer entry", {-30, 5}, {30, 5}, true, {-8.660254f, 5}},
        {"a face's end left to the cap", {0.0005f, 30}, {0.0005f, -30}, true, {0.0005f, 10}},
        {"only touching", {-30, 10}, {30, 10}, false, {30, 10}},
        {"heading away", {-30, 5}, {-60, 5}, false, {-60, 5}},
        {"starting inside", {-3, 5}, {30, 5}, true, {-3, 5}},
        {"starting on the rim", {-10, 0.0f}, {30, 0.5f}, true, {-10, 0}},
        {"stopping before it", {-30, 5}, {-20, 5}, false, {-20, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathSegment path(c.from, c.to);
        EXPECT_EQ(path.intersect(kCapAtOrigin, 10), c.hit);
        EXPECT_NEAR(path.end().x(), c.end.x(), 1e-3f);
        EXPECT_NEAR(path.end().y(), c.end.y(), 1e-3f);
    }
}

TEST(WalkPaths, DispatchByObstacleKind)
{
    PathSegment path({50, 30}, {50, -30});
    // Seen through the base type, the obstacle itself has to select the face's version of the
    // clipping.
    const Obstacle& face = kFaceBelow;
    EXPECT_TRUE(path.intersect(face, 10));
    EXPECT_EQ(path.end(), Point(50, 10));
    // A copy is clipped, the path given is not.
    const PathSegment through({-30, 5}, {30, 5});
    EXPECT_TRUE(kFaceBelow.lets_pass(through, 10));
    // Being shortened is not being refused: the cap cuts a path along y = 5 at x = -8.66 and still
    // lets it pass, whereas one starting inside the cap is cut down to nothing.
    EXPECT_FALSE(kCapAtOrigin.lets_pass(PathSegment({-3, 5}, {30, 5}), 10));
    EXPECT_TRUE(kCapAtOrigin.lets_pass(through, 10));
    EXPECT_EQ(through.end(), Point(30, 5));
}

TEST(WalkPaths, EmptyPaths)
{
    // Emptiness has a tolerance: a length of 0.0009 is empty, 0.0011 is not. An arc whose ends
    // coincide is empty too, not a full turn.
    EXPECT_TRUE(PathSegment({1, 1}, {1.0009f, 1}).is_empty());
    EXPECT_FALSE(PathSegment({1, 1}, {1.0011f, 1}).is_empty());
    EXPECT_TRUE(PathCircleArc({{0, 0}, 10}, {10, 0}, {10, 0}, {0, 1}).is_empty());
}

TEST(WalkPaths, Boxes)
{
    // The corners come out sorted, and right and bottom lie one past the largest coordinate, so a
    // level path still has a box with some height.
    EXPECT_EQ(PathSegment({10, 5}, {4, 5}).box(), Rect2<float>(4, 5, 11, 6));
    // An arc's box is that of its whole circle, 3 ± 2 by 4 ± 2, although this arc is a quarter
    // turn.
    EXPECT_EQ(PathCircleArc({{3, 4}, 2}, {5, 4}, {3, 6}, {0, 1}).box(), Rect2<float>(1, 2, 5, 6));
    // The face's box reaches back over the skin, from y = 10 to y = 0; the cap below goes by its
    // own radius and ignores the 99.
    EXPECT_EQ(kFaceBelow.box(10), Rect2<float>(0, 0, 101, 11));
    EXPECT_EQ(kCapAtOrigin.box(99), Rect2<float>(-10, -10, 10, 10));
}

TEST(WalkPaths, FacePathAlong)
{
    // The target is projected onto the face and held to its ends: (150, 50) would land at x = 150,
    // so the slide ends at 100, and stops is false because the target is still ahead.
    const struct { Point target; Point end; bool stops; } cases[] = {
        {{70, 50}, {70, 10}, true},     // the target's foot lies on the face
        {{150, 50}, {100, 10}, false},  // beyond the end: go on from there
        {{-20, 0}, {0, 10}, false},
    };
    for (const auto& c : cases) {
        const PathAlong along = kFaceBelow.path_along({50, 10}, c.target, 10);
        ASSERT_NE(along.path, nullptr);
        EXPECT_EQ(along.path->start(), Point(50, 10));
        EXPECT_EQ(along.path->end(), c.end);
        EXPECT_EQ(along.stops, c.stops);
        const auto* segment = dynamic_cast<const PathSegment*>(along.path.get());
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->line(), kFaceBelow.segment());  // slides are computed on the face's line
    }
}

TEST(WalkPaths, CapPathAlong)
{
    // The target at the centre: a place to stand, the movement ends.
    PathAlong along = kCapAtOrigin.path_along({10, 0}, {0, 0}, 10);
    // An empty path has two meanings, told apart by stops: true ends the movement, false lets it
    // continue from the same place.
    EXPECT_TRUE(along.path->is_empty());
    EXPECT_TRUE(along.stops);

    // Seen from the contact point: stand, then go on straight.
    along = kCapAtOrigin.path_along({10, 0}, {30, 0}, 10);
    EXPECT_TRUE(along.path->is_empty());
    EXPECT_FALSE(along.stops);

    // Hidden: round the cap to the tangent point on the contact point's side.
    along = kCapAtOrigin.path_along({-8, 6}, {30, 0}, 10);
    EXPECT_FALSE(along.stops);
    const auto* arc = dynamic_cast<const PathCircleArc*>(along.path.get());
    ASSERT_NE(arc, nullptr);
    // Tangent from (30, 0): x = 30 - 800 / 30 = 3.3333 and y = 10 * sqrt(800) / 30 = 9.4281. The
    // other tangent point has the negative y, away from the contact point at (-8, 6).
    EXPECT_NEAR(arc->end().x(), 3.3333333f, 1e-4f);
    EXPECT_NEAR(arc->end().y(), 9.4280904f, 1e-4f);
    EXPECT_GT(math::dot(arc->direction(), Vector(0, 1)), 0.0f);  // turning toward it

    // A target in the cap: to its side of the cap, the shorter way; the movement ends there.
    along = kCapAtOrigin.path_along({10, 0}, {0, 5}, 10);
    EXPECT_TRUE(along.stops);
    // The target is pushed straight out from the centre to the rim, from (0, 5) to (0, 10). That
    // is a quarter turn one way and three quarters the other.
    EXPECT_NEAR(along.path->end().x(), 0, 1e-5f);
    EXPECT_NEAR(along.path->end().y(), 10, 1e-5f);
    // The earlier pointer belonged to the path that has just been replaced, so it must be fetched
    // again.
    arc = dynamic_cast<const PathCircleArc*>(along.path.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_GT(arc->direction().y(), 0.0f);
}

}  // namespace
}  // namespace kovra::walk
