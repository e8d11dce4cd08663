#include "minigames/walk/circle_arc.h"

#include "base/testing/log_capture.h"
#include "minigames/walk/paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::walk {
namespace {

using math::Circle2;
using math::Segment2;

const Circle2<float> kCircle({0, 0}, 10);

TEST(WalkArcs, ContainsTheStartButNotTheEnd)
{
    // A quarter from +x to +y.
    const CircleArc arc(kCircle, {10, 0}, {0, 10}, {0, 1});
    const float d = 7.0710678f;
    const struct { Vector v; bool inside; } cases[] = {
        {{10, 0}, true}, {{0, 10}, false}, {{d, d}, true}, {{d, -d}, false}, {{-d, d}, false}, {{-10, 0}, false},
        {{0, -10}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arc.contains(c.v), c.inside) << c.v.x() << ',' << c.v.y();

    // Within 0.0005 of the start counts as the start, even when also that near the end.
    const float a = 0.00004f;
    const CircleArc tiny(kCircle, {10, 0}, {10 * std::cos(a), 10 * std::sin(a)}, {0, 1});
    EXPECT_TRUE(tiny.contains({10 * std::cos(a / 2), 10 * std::sin(a / 2)}));

    // Past the half turn: the backward half counts by its dot product with the start.
    const CircleArc three_quarters(kCircle, {10, 0}, {0, -10}, {0, 1});
    EXPECT_TRUE(three_quarters.contains({-d, -d}));
    EXPECT_FALSE(three_quarters.contains({d, -d}));
}

TEST(WalkArcs, SnapsOntoTheCircle)
{
    testing::LogCapture log;
    CircleArc arc(kCircle, {20, 0}, {0, 5}, {0, 1});
    EXPECT_EQ(arc.v0(), Vector(10, 0));
    EXPECT_EQ(arc.v1(), Vector(0, 10));
    EXPECT_TRUE(arc.is_counter_clockwise());
    arc.collapse();
    EXPECT_TRUE(arc.is_empty());
    EXPECT_EQ(log.count("EXPECT"), 0);
    arc.set_v1({0, 3});  // not snapped: reported
    EXPECT_EQ(log.expectations("equal_with_epsilon(m_v1, circle().radius(), eps)"), 1);
}

TEST(WalkArcs, BlockedArcsOfABand)
{
    // The band 8 < y < 18 (in a frame whose y runs along the face's normal), over all x.
    std::vector<CircleArc> arcs;
    blocked_arcs(kCircle, -50, 50, -18, -8, arcs);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0].v0().x(), -6, 1e-5f);
    EXPECT_NEAR(arcs[0].v0().y(), -8, 1e-5f);
    EXPECT_NEAR(arcs[0].v1().x(), 0, 1e-5f);
    EXPECT_NEAR(arcs[0].v1().y(), -10, 1e-5f);
    EXPECT_NEAR(arcs[1].v0().x(), 6, 1e-5f);  // the mirrored half runs the other way
    EXPECT_NE(arcs[0].is_counter_clockwise(), arcs[1].is_counter_clockwise());

    arcs.clear();
    blocked_arcs(kCircle, 20, 60, -18, -8, arcs);  // wholly beyond the circle
    EXPECT_TRUE(arcs.empty());
}

// The wall (-50, 18)-(50, 18) grown by 10: its face toward the circle lies at y = 8.
const ObstacleSegment kFaceAbove(Segment2<float>({-50, 8}, {50, 8}), {0, -1});

TEST(WalkArcs, ArcAgainstAFace)
{
    // Half a turn from +x through +y: cut where it enters the band.
    PathCircleArc entering(kCircle, {10, 0}, {-10, 0}, {0, 1});
    EXPECT_TRUE(entering.intersect(kFaceAbove, 10));
    EXPECT_NEAR(entering.end().x(), 6, 1e-4f);
    EXPECT_NEAR(entering.end().y(), 8, 1e-4f);

    // The other way around never meets the band; the blocked arc running that way is ignored.
    PathCircleArc away(kCircle, {10, 0}, {-10, 0}, {0, -1});
    EXPECT_FALSE(away.intersect(kFaceAbove, 10));
    EXPECT_EQ(away.end(), Point(-10, 0));

    // Starting inside the band: no move at all.
    PathCircleArc inside(kCircle, {6, 8}, {-6, 8}, {-1, 0});
    EXPECT_TRUE(inside.intersect(kFaceAbove, 10));
    EXPECT_EQ(inside.end(), inside.start());

    // A face whose extent lies beyond the circle never clips.
    const ObstacleSegment beyond(Segment2<float>({20, 8}, {60, 8}), {0, -1});
    PathCircleArc arc(kCircle, {10, 0}, {-10, 0}, {0, 1});
    EXPECT_FALSE(arc.intersect(beyond, 10));
    EXPECT_EQ(arc.end(), Point(-10, 0));
}

TEST(WalkArcs, ArcAgainstACap)
{
    const struct { const char* what; Vector direction; bool hit; } starts_in_cap[] = {
        {"turning toward the cap's centre", {0, 1}, true},
        {"turning away", {0, -1}, false},
    };
    const ObstacleCircle cap(Circle2<float>({11, 2}, 3));
    for (const auto& c : starts_in_cap) {
        SCOPED_TRACE(c.what);
        PathCircleArc arc(kCircle, {10, 0}, {-10, 0}, c.direction);
        EXPECT_EQ(arc.intersect(cap, 3), c.hit);
        EXPECT_EQ(arc.end(), c.hit ? arc.start() : Point(-10, 0));
    }

    // Sliding around the very cap the arc runs on: never clipped by it.
    PathCircleArc own(kCircle, {10, 0}, {-10, 0}, {0, 1});
    EXPECT_FALSE(own.intersect(ObstacleCircle(kCircle), 10));

    // Entering a cap on the way: cut at the entry.
    PathCircleArc arc(kCircle, {10, 0}, {-10, 0}, {0, 1});
    EXPECT_TRUE(arc.intersect(ObstacleCircle(Circle2<float>({8, 8}, 3)), 3));
    EXPECT_NEAR(arc.end().x(), 8.6222f, 1e-3f);
    EXPECT_NEAR(arc.end().y(), 5.0653f, 1e-3f);

    // A cap the arc does not reach.
    PathCircleArc short_arc(kCircle, {10, 0}, {0, -10}, {0, -1});
    EXPECT_FALSE(short_arc.intersect(ObstacleCircle(Circle2<float>({8, 8}, 3)), 3));
}

}  // namespace
}  // namespace kovra::walk
