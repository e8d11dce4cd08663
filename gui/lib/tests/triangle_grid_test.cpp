/*
 * Checks the vertex list a grid builds against hand-computed corners, then how colours, versions,
 * raised counts and moves show up in it. The version starts at 1 in create() and goes up with each
 * triangles() call, so the place of those calls in a test is part of what it expects. Vertices are
 * addressed as 3 * triangle + corner.
 */
#include "gui/lib/triangle_grid.h"

#include "base/testing/log_capture.h"

#include <gtest/gtest.h>

namespace kovra::game::lib {
namespace {

struct Corner {
    float x, y, u, v;
};

// Compares consecutive vertices from t on, so t must point at a triangle's first corner. White is
// expected throughout, which suits a grid whose points have not been recoloured.
void expect_triangle(const TexturedVertex* t, std::initializer_list<Corner> corners)
{
    int i = 0;
    for (const Corner& c : corners) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].x, c.x);
        EXPECT_EQ(t[i].y, c.y);
        EXPECT_EQ(t[i].u, c.u);
        EXPECT_EQ(t[i].v, c.v);
        EXPECT_EQ(t[i].color, 0xFFFFFFFFu);
        ++i;
    }
}

TEST(TriangleGrid, OneCellIsTwoTrianglesTopLeftFirst)
{
    TriangleGrid grid;
    grid.create({100, 50}, 2, 2);
    ASSERT_EQ(grid.triangles_count(), 2u);
    // Read before triangles(), which would already make it 2.
    EXPECT_EQ(grid.version(), 1u);
    const TexturedVertex* t = grid.triangles();
    expect_triangle(t, {{0, 0, 0, 0}, {100, 50, 1, 1}, {0, 50, 0, 1}});
    expect_triangle(t + 3, {{0, 0, 0, 0}, {100, 0, 1, 0}, {100, 50, 1, 1}});
}

TEST(TriangleGrid, APointColoursAllItsCornersOnlyWhenMarkedChanged)
{
    TriangleGrid grid;
    // Three by two points give two cells 100 pixels wide, hence four triangles and twelve
    // vertices.
    grid.create({200, 100}, 3, 2);
    ASSERT_EQ(grid.triangles_count(), 4u);
    grid.point_color(1, 0) = 0x80FF0000u;
    const TexturedVertex* t = grid.triangles();
    EXPECT_EQ(t[3 + 1].color, 0xFFFFFFFFu);  // not in the changed set yet
    EXPECT_EQ(grid.version(), 2u);

    grid.changed_points().insert({1, 0});
    t = grid.triangles();
    EXPECT_EQ(grid.version(), 3u);
    EXPECT_TRUE(grid.changed_points().empty());
    // Point (1, 0): corner 1 of triangle 1, corner 0 of triangles 2 and 3; nothing else.
    for (unsigned i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const bool corner_of_point = i == 3 + 1 || i == 6 || i == 9;
        EXPECT_EQ(t[i].color, corner_of_point ? 0x80FF0000u : 0xFFFFFFFFu);
        if (corner_of_point) {
            EXPECT_EQ(t[i].x, 100.0f);
            EXPECT_EQ(t[i].u, 0.5f);
        }
    }
    grid.point_color(1, 0) = 0xFF00FF00u;
    (void)grid.triangles();  // recolours once only
    // The set was emptied by the earlier call and the point was not inserted again, so the vertex
    // keeps the first colour although the stored point colour is now green.
    EXPECT_EQ(grid.triangles()[6].color, 0x80FF0000u);
}

TEST(TriangleGrid, CountsBelowTwoAreReportedAndRaised)
{
    TriangleGrid grid;
    const kovra::testing::LogCapture log;
    grid.create({10, 40}, 1, 5);
    EXPECT_EQ(log.expectations("points_by_x >= 2 && points_by_y >= 2"), 1);
    EXPECT_EQ(grid.points_by_x(), 2u);
    EXPECT_EQ(grid.points_by_y(), 5u);
    // With the x count raised to 2 there is one column of four cells: (2 * 2 - 2) * (5 - 1) = 8.
    EXPECT_EQ(grid.triangles_count(), 8u);
    EXPECT_EQ(grid.triangles()[3 * 7 + 2].y, 40.0f);  // the last corner is the bottom-right point
}

TEST(TriangleGrid, MovingShiftsPositionsAndKeepsTextureCoordinates)
{
    TriangleGrid grid;
    grid.create({100, 50}, 3, 3);
    const unsigned version = grid.version();
    // The grid already lies at (0, 0), so the move returns early.
    grid.set_position({0, 0});
    EXPECT_EQ(grid.version(), version);
    // A copy is needed because set_position() rewrites the vertices in place, and a kept pointer
    // would show the moved values.
    std::vector<TexturedVertex> before(grid.triangles(), grid.triangles() + 3 * grid.triangles_count());
    grid.set_position({10, 20});
    const TexturedVertex* after = grid.triangles();
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].x, before[i].x + 10);
        EXPECT_EQ(after[i].y, before[i].y + 20);
        EXPECT_EQ(after[i].u, before[i].u);
        EXPECT_EQ(after[i].v, before[i].v);
    }
    grid.clear();
    EXPECT_EQ(grid.triangles_count(), 0u);
    EXPECT_EQ(grid.points_by_x(), 0u);
    EXPECT_EQ(grid.position(), math::Point2<float>(10, 20));
}

}  // namespace
}  // namespace kovra::game::lib
