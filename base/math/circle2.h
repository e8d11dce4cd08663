#pragma once
// A circle: a centre and a radius. Two circles are equal when both are equal, exactly.

#include "base/math/point2.h"

namespace kovra::math {

template <class T>
class Circle2 {
public:
    constexpr Circle2() = default;
    constexpr Circle2(Point2<T> center, T radius) : m_center(center), m_radius(radius) {}

    [[nodiscard]] constexpr Point2<T> center() const { return m_center; }
    [[nodiscard]] constexpr T radius() const { return m_radius; }

    friend constexpr bool operator==(Circle2 a, Circle2 b) { return a.m_center == b.m_center && a.m_radius == b.m_radius; }

private:
    Point2<T> m_center;
    T m_radius{};
};

using Circle2f = Circle2<float>;

}  // namespace kovra::math
