#pragma once
// Conversions between the int and float forms of points.

#include "base/math/point2.h"
#include "base/math/vector2.h"

namespace kovra::math {

// Each component to the nearest int, halves to the even neighbour (see round_half_even).
[[nodiscard]] Point2<int> round_to_point2i(Point2<float> p);
[[nodiscard]] Point2<int> round_to_point2i(Vector2<float> v);
[[nodiscard]] Point2<float> to_point2f(Point2<int> p);
// Each component truncated toward zero. NaN and values outside the int range give the most
// negative int, as the processor's own conversion does.
[[nodiscard]] Point2<int> to_point2i(Point2<float> p);

}  // namespace kovra::math
