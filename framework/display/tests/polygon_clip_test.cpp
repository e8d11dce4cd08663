/*
 * Checks the clipping of polygons against a rectangle, a single upper limit and the unit square of
 * texture space, together with the vertex interpolation and the growth of the vertex list. Small
 * helpers build the input polygons and reduce the results to coordinate pairs, so that expected
 * outcomes can be written as plain lists and compared with the order of the vertices included.
 */
#include "framework/display/polygon_clip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::TLVertex;
using Tulo::VertexList;

TLVertex V(float x, float y, std::uint32_t colour = 0xFF000000, float u = 0, float v = 0)
{
    TLVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

VertexList List(std::initializer_list<TLVertex> vertices)
{
    VertexList list;
    for (const auto& v : vertices)
        list.PushBack(v);
    return list;
}

// Keeps x and y alone, so colour and texture coordinates play no part in comparisons made through
// it.
std::vector<std::pair<float, float>> Points(const VertexList& list)
{
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < list.size(); ++i)
        out.emplace_back(list[i].x, list[i].y);
    return out;
}

TEST(PolygonClip, RectangleClippingCases)
{
    const Tulo::Rect clip{10, 10, 20, 20};  // inside: 10 <= x < 30
    struct Case {
        const char* name;
        VertexList polygon;
        std::vector<std::pair<float, float>> expected;
    };
    const Case cases[] = {
        {"inside, unchanged and in order", List({V(12, 12), V(12, 20), V(20, 20), V(20, 12)}), {{12, 12}, {12, 20}, {20, 20}, {20, 12}}},
        {"crossing the left edge", List({V(0, 12), V(0, 20), V(20, 20), V(20, 12)}), {{10, 12}, {10, 20}, {20, 20}, {20, 12}}},
        {"wholly outside", List({V(40, 40), V(40, 50), V(50, 50)}), {}},
        {"a single vertex", List({V(12, 12)}), {}},
        {"on the left edge is inside", List({V(10, 12), V(10, 20), V(20, 20)}), {{10, 12}, {10, 20}, {20, 20}}},
    };
    for (const auto& c : cases) {
        // Clipping changes the list in place and the cases are const, so each run works on a copy.
        VertexList polygon = c.polygon;
        Tulo::ClipToRect(clip, polygon);
        EXPECT_EQ(Points(polygon), c.expected) << c.name;
    }
}

TEST(PolygonClip, RightEdgeIsOutside)
{
    VertexList out;
    Tulo::ClipPolygonMax(Tulo::kAxisX, 30, List({V(30, 0), V(30, 5), V(20, 5)}), out);
    // Only the vertex left of the edge survives, after the two edge crossings at x = 30
    // (edges visited from the last vertex to the first, then in order).
    EXPECT_EQ(Points(out), (std::vector<std::pair<float, float>>{{30, 0}, {30, 5}, {20, 5}}));
    // No vertex here has an x below 30, so nothing may remain, not even the edge lying exactly on
    // the limit.
    VertexList none;
    Tulo::ClipPolygonMax(Tulo::kAxisX, 30, List({V(30, 0), V(30, 5), V(31, 5)}), none);
    EXPECT_EQ(none.size(), 0);
}

TEST(PolygonClip, InterpolatesColourPerChannelTruncated)
{
    const TLVertex a = V(0, 0, 0xFF000010, 0, 0);
    const TLVertex b = V(10, 0, 0x00FF0021, 1, 0.5f);
    const TLVertex mid = Tulo::InterpolateVertex(a, b, 0.3f);
    EXPECT_FLOAT_EQ(mid.x, 3);
    EXPECT_FLOAT_EQ(mid.u, 0.3f);
    EXPECT_FLOAT_EQ(mid.v, 0.15f);
    // alpha 255 - 76.5 -> 179 (toward zero), red 76.5 -> 76, blue 16 + 5.1 -> 21.
    EXPECT_EQ(mid.diffuse, 0xB34C0015u);
    // Equal colours must come through unchanged, without loss from the truncation.
    EXPECT_EQ(Tulo::InterpolateVertex(a, V(10, 0, 0xFF000010), 0.5f).diffuse, 0xFF000010u);
}

TEST(PolygonClip, UnitSquareInTextureSpace)
{
    // All three positions are the same point, so only u and v can guide the clipping. u begins at
    // -0.5 and v ends at 1.5, each beyond one side of the square.
    VertexList polygon = List({V(0, 0, 0, -0.5f, 0.5f), V(0, 0, 0, 0.5f, 0.5f), V(0, 0, 0, 0.5f, 1.5f)});
    Tulo::ClipToUnitSquare(polygon);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_GE(polygon.size(), 3);
    for (int i = 0; i < polygon.size(); ++i) {
        EXPECT_GE(polygon[i].u, 0.0f);
        EXPECT_LE(polygon[i].v, 1.0f);
    }
}

TEST(VertexListTest, GrowsPastTheInlineBlockAndCopies)
{
    VertexList list;
    for (int i = 0; i < 250; ++i)
        list.PushBack(V(static_cast<float>(i), 0));
    EXPECT_FALSE(list.IsInline());
    // Pins down the growth steps: 250 vertices end up in room for 400.
    EXPECT_EQ(list.capacity(), 400);
    VertexList copy;
    copy.Assign(list);
    ASSERT_EQ(copy.size(), 250);
    EXPECT_FLOAT_EQ(copy[249].x, 249);
    VertexList small = List({V(1, 2)});
    EXPECT_TRUE(small.IsInline());
}

}  // namespace
