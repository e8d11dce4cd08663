#pragma once
// A line segment between two points (four values: first x, y, then second x, y).

#include "base/math/line2.h"
#include "base/math/point2.h"
#include "base/math/vector2.h"

#include <utility>

namespace kovra::math {

template <class T>
class Segment2 {
public:
    constexpr Segment2() = default;
    constexpr Segment2(Point2<T> first, Point2<T> second) : m_first(first), m_second(second) {}

    [[nodiscard]] constexpr Point2<T> first() const { return m_first; }
    [[nodiscard]] constexpr Point2<T> second() const { return m_second; }
    constexpr void set_first(Point2<T> p) { m_first = p; }
    constexpr void set_second(Point2<T> p) { m_second = p; }

    // second - first, not normalised.
    [[nodiscard]] constexpr Vector2<T> vector() const { return m_second - m_first; }
    // The unit vector from first to second; NaN components for a segment of length 0.
    [[nodiscard]] Vector2<T> direction() const { return vector().normalized(); }
    constexpr void swap() { std::swap(m_first, m_second); }
    // The line through first along vector().
    [[nodiscard]] constexpr Line2<T> line() const { return {m_first, vector()}; }

    // The point of the segment nearest to p: with t = dot(p - first, vector()), first when
    // t <= 0, second when t reaches the squared length, else first + vector() * (t / squared length).
    [[nodiscard]] constexpr Point2<T> closest_point(Point2<T> p) const
    {
        const Vector2<T> d = vector();
        const T t = dot(p - m_first, d);
        if (t <= T(0))
            return m_first;
        const T l = d.length_squared();
        if (l <= t)
            return m_second;
        return m_first + d * (t / l);
    }

    friend constexpr bool operator==(Segment2 a, Segment2 b) { return a.m_first == b.m_first && a.m_second == b.m_second; }

private:
    Point2<T> m_first;
    Point2<T> m_second;
};

using Segment2f = Segment2<float>;

}  // namespace kovra::math
