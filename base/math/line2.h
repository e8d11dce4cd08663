#pragma once
// An infinite line through a point along a direction (four floats).

#include "base/math/point2.h"
#include "base/math/vector2.h"

namespace kovra::math {

template <class T>
class Line2 {
public:
    constexpr Line2() = default;
    constexpr Line2(Point2<T> point, Vector2<T> direction) : m_point(point), m_direction(direction) {}

    [[nodiscard]] constexpr Point2<T> point() const { return m_point; }
    [[nodiscard]] constexpr Vector2<T> direction() const { return m_direction; }

private:
    Point2<T> m_point;
    Vector2<T> m_direction;
};

using Line2f = Line2<float>;

// Where the two lines cross, as the point of b at the crossing's parameter. Lines whose
// directions have a cross product below 1e-6 in magnitude count as parallel: false, and
// crossing is left as it was.
[[nodiscard]] bool intersect_lines(Line2<float> a, Line2<float> b, Point2<float>& crossing);

}  // namespace kovra::math
