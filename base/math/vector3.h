/*
 * Stores three components as a plain value, with exact comparison and scaling by a factor.
 */
#pragma once
// A three-component float vector (positions and directions of the a3d animations).

namespace kovra::math {

template <class T>
class Vector3 {
public:
    constexpr Vector3() = default;
    constexpr Vector3(T x, T y, T z) : m_x(x), m_y(y), m_z(z) {}

    [[nodiscard]] constexpr T x() const { return m_x; }
    [[nodiscard]] constexpr T y() const { return m_y; }
    [[nodiscard]] constexpr T z() const { return m_z; }
    constexpr void set_x(T x) { m_x = x; }
    constexpr void set_y(T y) { m_y = y; }
    constexpr void set_z(T z) { m_z = z; }

    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.m_x == b.m_x && a.m_y == b.m_y && a.m_z == b.m_z; }

private:
    // Default construction gives the zero vector.
    T m_x{};
    T m_y{};
    T m_z{};
};

using Vector3f = Vector3<float>;

// T is deduced from both arguments, so a float vector needs a float factor; a double literal does
// not compile. Only the vector * factor order is defined here.
template <class T>
[[nodiscard]] constexpr Vector3<T> operator*(Vector3<T> a, T s)
{
    return {a.x() * s, a.y() * s, a.z() * s};
}

}  // namespace kovra::math
