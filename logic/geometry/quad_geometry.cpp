/*
 * Works out edges, the longest edge and the centre of a quad straight from its vertex floats, and
 * completes a parallelogram from three corners. The quad functions read positions through vertex,
 * which skips the three floats after x and y.
 */
#include "logic/geometry/quad_geometry.h"

#include "base/math/line2.h"
#include "base/log/report.h"

namespace kovra::game::logic {

namespace {
constexpr int floats_per_vertex = 5;

math::Point2f vertex(QuadFloats quad, int i)
{
    return {quad[floats_per_vertex * i], quad[floats_per_vertex * i + 1]};
}
}  // namespace

void quad_from_three_corners(Parallelogram& result, math::Point2f a, math::Point2f b, math::Point2f c)
{
    result.kind = 0;
    // For a = (0, 0), b = (4, 0) and c = (4, 2) the last corner is (0, 2).
    result.corners = {a, b, c, a + (c - b)};
}

math::Vector2f quad_edge(QuadFloats quad, int i)
{
    if (!KOVRA_EXPECT(i >= 0 && i < 4))
        return {};
    return vertex(quad, (i + 1) % 4) - vertex(quad, i);
}

std::uint8_t longest_quad_edge(QuadFloats quad)
{
    std::uint8_t longest = 0;
    // Starting below zero lets edge 0 win even when all edges have length 0.
    float longest_squared = -1.0f;
    for (int i = 0; i < 4; ++i) {
        const float squared = quad_edge(quad, i).length_squared();
        if (squared > longest_squared) {
            longest_squared = squared;
            longest = static_cast<std::uint8_t>(i);
        }
    }
    return longest;
}

void quad_centre(QuadFloats quad, math::Point2f& centre)
{
    const math::Line2f first(vertex(quad, 0), vertex(quad, 2) - vertex(quad, 0));
    const math::Line2f second(vertex(quad, 1), vertex(quad, 3) - vertex(quad, 1));
    (void)math::intersect_lines(first, second, centre);
}

}  // namespace kovra::game::logic
