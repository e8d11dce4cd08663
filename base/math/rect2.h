#pragma once
// An axis-aligned rectangle covering the half-open ranges [left, right) x [top, bottom);
// top is the smaller y. Plain value: nothing keeps right >= left. Int arithmetic wraps.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "base/math/wrapping.h"

#include <algorithm>
#include <concepts>

namespace kovra::math {

template <class T>
class Rect2 {
public:
    constexpr Rect2() = default;
    constexpr Rect2(T left, T top, T right, T bottom) : m_left(left), m_top(top), m_right(right), m_bottom(bottom) {}
    // (x, y, x + width, y + height)
    constexpr Rect2(Point2<T> top_left, Dimensions2<T> size) : Rect2(top_left, size.width(), size.height()) {}
    constexpr Rect2(Point2<T> top_left, T width, T height)
        : m_left(top_left.x()), m_top(top_left.y()), m_right(wrapping_add(top_left.x(), width)),
          m_bottom(wrapping_add(top_left.y(), height))
    {
    }

    [[nodiscard]] constexpr T left() const { return m_left; }
    [[nodiscard]] constexpr T top() const { return m_top; }
    [[nodiscard]] constexpr T right() const { return m_right; }
    [[nodiscard]] constexpr T bottom() const { return m_bottom; }

    [[nodiscard]] constexpr T width() const { return wrapping_sub(m_right, m_left); }
    [[nodiscard]] constexpr T height() const { return wrapping_sub(m_bottom, m_top); }
    [[nodiscard]] constexpr Dimensions2<T> size() const { return {width(), height()}; }

    // left <= x < right and top <= y < bottom; a NaN coordinate is never inside.
    [[nodiscard]] constexpr bool contains(Point2<T> p) const
    {
        return m_left <= p.x() && p.x() < m_right && m_top <= p.y() && p.y() < m_bottom;
    }

    // True when the two share an area; rectangles that only touch do not intersect. Each of
    // the four tests only rejects when its comparison holds, so a NaN coordinate rejects
    // nothing. Inverted rectangles are compared as they stand.
    [[nodiscard]] static constexpr bool intersects(Rect2 a, Rect2 b)
    {
        if (b.m_left >= a.m_right)
            return false;
        if (b.m_right <= a.m_left)
            return false;
        if (b.m_top >= a.m_bottom)
            return false;
        if (b.m_bottom <= a.m_top)
            return false;
        return true;
    }
    [[nodiscard]] constexpr bool intersects(Rect2 other) const { return intersects(*this, other); }

    // Clips this rectangle to other, in place. Disjoint rectangles leave an empty rectangle
    // (width or height 0) at the larger left and top.
    constexpr void intersect(Rect2 other)
    {
        m_left = std::max(m_left, other.m_left);
        m_right = std::min(m_right, other.m_right);
        m_top = std::max(m_top, other.m_top);
        m_bottom = std::min(m_bottom, other.m_bottom);
        if (m_right < m_left)
            m_right = m_left;
        if (m_bottom < m_top)
            m_bottom = m_top;
    }

    // Moves the top-left corner to p, keeping the size.
    constexpr void move_to(Point2<T> p)
    {
        m_right = wrapping_add(m_right, wrapping_sub(p.x(), m_left));
        m_bottom = wrapping_add(m_bottom, wrapping_sub(p.y(), m_top));
        m_left = p.x();
        m_top = p.y();
    }

    // Moves the top-left corner to (x, y); the far corner is shifted by the same offset
    // rather than recomputed from the size (the two can differ in the last float bit).
    constexpr void move_to(T x, T y) { move_to(Point2<T>(x, y)); }

    // Keeps left and top; right = left + width, bottom = top + height. Nothing is normalised:
    // a negative size stores right < left.
    constexpr void set_size(Dimensions2<T> size)
    {
        m_right = wrapping_add(m_left, size.width());
        m_bottom = wrapping_add(m_top, size.height());
    }

    [[nodiscard]] constexpr Point2<T> center() const
        requires std::floating_point<T>
    {
        return {(m_left + m_right) * T(0.5), (m_top + m_bottom) * T(0.5)};
    }

    friend constexpr bool operator==(Rect2 a, Rect2 b)
    {
        return a.m_left == b.m_left && a.m_top == b.m_top && a.m_right == b.m_right && a.m_bottom == b.m_bottom;
    }

private:
    T m_left{};
    T m_top{};
    T m_right{};
    T m_bottom{};
};

using Rect2i = Rect2<int>;
using Rect2f = Rect2<float>;

}  // namespace kovra::math
