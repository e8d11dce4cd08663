#pragma once
// A position: x grows to the right, y downwards. Int for pixels, float for motion.
// Plain value, passed by value; int arithmetic wraps (see wrapping.h).

#include "base/math/wrapping.h"

namespace kovra::math {

template <class T>
class Point2 {
public:
    constexpr Point2() = default;
    constexpr Point2(T x, T y) : m_x(x), m_y(y) {}

    [[nodiscard]] constexpr T x() const { return m_x; }
    [[nodiscard]] constexpr T y() const { return m_y; }
    constexpr void set_x(T x) { m_x = x; }
    constexpr void set_y(T y) { m_y = y; }

    // Exact comparison of both components; a NaN component makes points unequal.
    friend constexpr bool operator==(Point2 a, Point2 b) { return a.m_x == b.m_x && a.m_y == b.m_y; }

private:
    T m_x{};
    T m_y{};
};

using Point2i = Point2<int>;
using Point2f = Point2<float>;

}  // namespace kovra::math
