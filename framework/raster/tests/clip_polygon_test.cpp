/*
 * Checks the polygon clipper on triangles inside, across and outside a rectangle, and the helper
 * that computes a cut vertex. Most cases go through Clip, which turns the clipper's pointer list
 * into a vector of values.
 */
#include "framework/raster/clip_polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Tulo::TriVertex;

// Copies the vertices out because the returned pointers can refer to a, b and c, which are often
// temporaries that die with the caller's expression.
std::vector<TriVertex> Clip(const TriVertex& a, const TriVertex& b, const TriVertex& c, float left, float right,
                            float top, float bottom)
{
    const TriVertex* in[3] = {&a, &b, &c};
    const TriVertex* out[Tulo::kClipVertexPoolSize];
    const int n = Tulo::ClipPolygonToRect(out, in, left, right, top, bottom);
    std::vector<TriVertex> polygon;
    for (int i = 0; i < n; ++i)
        polygon.push_back(*out[i]);
    // The list is null-terminated, so the array needs room for one pointer more than the vertex
    // count.
    EXPECT_EQ(out[n], nullptr);
    return polygon;
}

TEST(ClipPolygon, KeepsInsideAndEdgeVerticesUnchanged)
{
    // The vertices lie exactly on the bounds 0 and 9, which count as inside on all four sides.
    const TriVertex a{0, 0, 0.1f, 0.2f, 0x11223344}, b{9, 0}, c{0, 9};
    const TriVertex* in[3] = {&a, &b, &c};
    const TriVertex* out[Tulo::kClipVertexPoolSize];
    ASSERT_EQ(Tulo::ClipPolygonToRect(out, in, 0, 9, 0, 9), 3);
    // The caller's own vertices pass through by pointer; nothing is copied.
    EXPECT_EQ(out[0], &a);
    EXPECT_EQ(out[1], &b);
    EXPECT_EQ(out[2], &c);
    EXPECT_EQ(Tulo::gClipVertexCount, 0);
}

TEST(ClipPolygon, CutsEveryEdgeOfTheRectangle)
{
    // Counts include rectangle corners inside the triangle. Crossing all four edges gives (0,2),
    // (2,0), (6.4,0), (9,5.57), the corner (9,9), (5.57,9) and (0,6.4), seven in all.
    const struct {
        const char* name;
        TriVertex a, b, c;
        int count;
    } cases[] = {
        {"inside", {1, 1}, {5, 1}, {1, 5}, 3},
        {"one corner beyond the left edge", {-4, 4}, {6, 2}, {6, 6}, 4},
        {"one vertex beyond a corner", {-4, -4}, {6, 2}, {2, 6}, 5},
        {"crossing all four edges", {-3, 5}, {5, -3}, {12, 12}, 7},
        {"wholly left", {-9, 1}, {-5, 1}, {-5, 5}, 0},
        {"wholly below", {1, 12}, {5, 12}, {1, 15}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto polygon = Clip(c.a, c.b, c.c, 0, 9, 0, 9);
        ASSERT_EQ(static_cast<int>(polygon.size()), c.count);
        for (const auto& v : polygon) {
            // Cut coordinates are interpolated in float and may round slightly past the edge,
            // hence the tolerance.
            EXPECT_GE(v.x, -1e-4f);
            EXPECT_LE(v.x, 9 + 1e-4f);
            EXPECT_GE(v.y, -1e-4f);
            EXPECT_LE(v.y, 9 + 1e-4f);
        }
    }
}

TEST(ClipPolygon, EmptyOrOnePixelRectangleLeavesNoArea)
{
    // Right below left: an empty clip rectangle.
    EXPECT_TRUE(Clip({1, 1}, {5, 1}, {1, 5}, 3, 2, 0, 9).empty());
    // A rectangle one pixel wide keeps a polygon of zero width.
    for (const auto& v : Clip({1, 1}, {5, 1}, {1, 5}, 2, 2, 0, 9))
        EXPECT_FLOAT_EQ(v.x, 2.0f);
}

TEST(ClipPolygon, CutVertexInterpolatesFromTheOutsideVertex)
{
    const TriVertex black{-10, 0, 0.0f, 0.0f, 0xFF000000u};
    const TriVertex white{10, 0, 1.0f, 0.5f, 0xFFFFFFFFu};
    for (const bool black_outside : {true, false}) {
        SCOPED_TRACE(black_outside);
        TriVertex outside = black_outside ? black : white;
        TriVertex inside = black_outside ? white : black;
        // Fixes the positions again after the colours swapped roles, so the cut at 0 stays halfway
        // and only the direction of interpolation changes.
        outside.x = -10;
        inside.x = 10;
        TriVertex cut;
        Tulo::IntersectAtX(&cut, inside, outside, 0.0f);
        EXPECT_EQ(cut.color, 0xFF7F7F7Fu);  // trunc(127.5) either way
        EXPECT_FLOAT_EQ(cut.x, 0.0f);
        EXPECT_FLOAT_EQ(cut.u, 0.5f);
        EXPECT_FLOAT_EQ(cut.v, 0.25f);
    }
}

// Every ordered comparison with NaN is false, so the clipper has to reject on a true comparison;
// testing for inside would drop this vertex.
TEST(ClipPolygon, CoordinatesThatDoNotCompareCountAsInside)
{
    const TriVertex a{NAN, 1}, b{5, 1}, c{1, 5};
    const auto polygon = Clip(a, b, c, 0, 9, 0, 9);
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_TRUE(std::isnan(polygon[0].x));
}

}  // namespace
