#include "base/math/conversions.h"

#include "base/math/scalar.h"

namespace kovra::math {

Point2<int> round_to_point2i(Point2<float> p) { return {round_half_even(p.x()), round_half_even(p.y())}; }

Point2<int> round_to_point2i(Vector2<float> v) { return round_to_point2i(to_point(v)); }

Point2<float> to_point2f(Point2<int> p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

}  // namespace kovra::math
