#pragma once
// A displacement or direction, with the arithmetic that mixes vectors and points:
// point - point is a vector, point + vector is a point. Int arithmetic wraps.

#include "base/math/point2.h"
#include "base/math/wrapping.h"

#include <cmath>
#include <concepts>

namespace kovra::math {

template <class T>
class Vector2 {
public:
    constexpr Vector2() = default;
    constexpr Vector2(T x, T y) : m_x(x), m_y(y) {}

    [[nodiscard]] constexpr T x() const { return m_x; }
    [[nodiscard]] constexpr T y() const { return m_y; }
    constexpr void set_x(T x) { m_x = x; }
    constexpr void set_y(T y) { m_y = y; }

    [[nodiscard]] constexpr T length_squared() const
    {
        return wrapping_add(wrapping_mul(m_x, m_x), wrapping_mul(m_y, m_y));
    }

    // The square root of the squared length, in T.
    [[nodiscard]] T length() const
        requires std::floating_point<T>
    {
        return std::sqrt(length_squared());
    }
    // Each component divided by the length; a zero vector gives NaN components.
    [[nodiscard]] Vector2 normalized() const
        requires std::floating_point<T>
    {
        const T l = length();
        return {m_x / l, m_y / l};
    }

    constexpr Vector2& operator+=(Vector2 b)
    {
        m_x = wrapping_add(m_x, b.m_x);
        m_y = wrapping_add(m_y, b.m_y);
        return *this;
    }
    constexpr Vector2& operator/=(T s)
        requires std::floating_point<T>
    {
        m_x /= s;
        m_y /= s;
        return *this;
    }

    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.m_x == b.m_x && a.m_y == b.m_y; }

private:
    T m_x{};
    T m_y{};
};

using Vector2i = Vector2<int>;
using Vector2f = Vector2<float>;

// The same two words seen as the other kind.
template <class T>
[[nodiscard]] constexpr Vector2<T> to_vector(Point2<T> p) { return {p.x(), p.y()}; }
template <class T>
[[nodiscard]] constexpr Point2<T> to_point(Vector2<T> v) { return {v.x(), v.y()}; }

template <class T>
[[nodiscard]] constexpr Vector2<T> operator+(Vector2<T> a, Vector2<T> b)
{
    return {wrapping_add(a.x(), b.x()), wrapping_add(a.y(), b.y())};
}
template <class T>
[[nodiscard]] constexpr Point2<T> operator+(Point2<T> a, Vector2<T> b)
{
    return {wrapping_add(a.x(), b.x()), wrapping_add(a.y(), b.y())};
}
template <class T>
constexpr Point2<T>& operator+=(Point2<T>& a, Vector2<T> b)
{
    a = a + b;
    return a;
}
template <class T>
[[nodiscard]] constexpr Vector2<T> operator-(Vector2<T> a, Vector2<T> b)
{
    return {wrapping_sub(a.x(), b.x()), wrapping_sub(a.y(), b.y())};
}
template <class T>
[[nodiscard]] constexpr Vector2<T> operator-(Point2<T> a, Point2<T> b)
{
    return {wrapping_sub(a.x(), b.x()), wrapping_sub(a.y(), b.y())};
}
template <class T>
[[nodiscard]] constexpr Point2<T> operator-(Point2<T> a, Vector2<T> b)
{
    return {wrapping_sub(a.x(), b.x()), wrapping_sub(a.y(), b.y())};
}
template <class T>
[[nodiscard]] constexpr Vector2<T> operator*(Vector2<T> a, T s)
{
    return {wrapping_mul(a.x(), s), wrapping_mul(a.y(), s)};
}
template <std::floating_point T>
[[nodiscard]] constexpr Vector2<T> operator/(Vector2<T> a, T s)
{
    return {a.x() / s, a.y() / s};
}

template <class T>
[[nodiscard]] constexpr T dot(Vector2<T> a, Vector2<T> b)
{
    return wrapping_add(wrapping_mul(a.x(), b.x()), wrapping_mul(a.y(), b.y()));
}
// The z of the 3-D cross product: positive when b turns clockwise from a on screen.
template <class T>
[[nodiscard]] constexpr T cross(Vector2<T> a, Vector2<T> b)
{
    return wrapping_sub(wrapping_mul(a.x(), b.y()), wrapping_mul(a.y(), b.x()));
}

}  // namespace kovra::math
