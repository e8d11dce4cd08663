/*
 * Holds a width and a height as a plain value, and converts it to and from points and vectors by
 * copying components: x pairs with width, y with height. The values are stored unchecked, so a
 * negative size passes through unchanged.
 */
#pragma once
// A width and a height, the size of a rectangle or an image; same two words as a point.

#include "base/math/point2.h"
#include "base/math/vector2.h"

namespace kovra::math {

template <class T>
class Dimensions2 {
public:
    constexpr Dimensions2() = default;
    constexpr Dimensions2(T width, T height) : m_width(width), m_height(height) {}

    [[nodiscard]] constexpr T width() const { return m_width; }
    [[nodiscard]] constexpr T height() const { return m_height; }
    constexpr void set_width(T width) { m_width = width; }

    // Exact comparison, so a NaN component makes even a copy of the same value unequal.
    friend constexpr bool operator==(Dimensions2 a, Dimensions2 b)
    {
        return a.m_width == b.m_width && a.m_height == b.m_height;
    }

private:
    // The braces make a default-constructed size 0 by 0.
    T m_width{};
    T m_height{};
};

using Dimensions2i = Dimensions2<int>;

template <class T>
[[nodiscard]] constexpr Dimensions2<T> to_dimensions(Point2<T> p) { return {p.x(), p.y()}; }
template <class T>
[[nodiscard]] constexpr Dimensions2<T> to_dimensions(Vector2<T> v) { return {v.x(), v.y()}; }
template <class T>
[[nodiscard]] constexpr Point2<T> to_point(Dimensions2<T> d) { return {d.width(), d.height()}; }
template <class T>
[[nodiscard]] constexpr Vector2<T> to_vector(Dimensions2<T> d) { return {d.width(), d.height()}; }

}  // namespace kovra::math
