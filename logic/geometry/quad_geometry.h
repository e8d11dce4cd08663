#pragma once
// Geometry on the four-vertex quads of level-object shapes and renderers. A quad is four
// vertices of five floats each, x and y first: vertex i starts at float 5 * i.

#include "base/math/point2.h"
#include "base/math/vector2.h"

#include <array>
#include <cstdint>
#include <span>

namespace kovra::game::logic {

inline constexpr std::size_t quad_float_count = 20;
using QuadFloats = std::span<const float, quad_float_count>;

// Four corners of a parallelogram; kind 1 while empty, 0 once its corners are set.
struct Parallelogram {
    std::uint8_t kind = 1;
    std::array<math::Point2f, 4> corners{};
};

// Sets kind 0 and the corners a, b, c, and a + (c - b), the fourth corner.
void quad_from_three_corners(Parallelogram& result, math::Point2f a, math::Point2f b, math::Point2f c);

// The vector from vertex i to vertex (i + 1) mod 4. An i outside 0..3 is logged as a failed
// expectation and gives the zero vector.
[[nodiscard]] math::Vector2f quad_edge(QuadFloats quad, int i);

// Index 0..3 of the edge with the greatest squared length; the lower index on ties.
[[nodiscard]] std::uint8_t longest_quad_edge(QuadFloats quad);

// Writes the crossing of the diagonals (vertex 0 towards 2, vertex 1 towards 3) into
// `centre`; parallel diagonals leave it as it was.
void quad_centre(QuadFloats quad, math::Point2f& centre);

}  // namespace kovra::game::logic
