#pragma once
// A rotation quaternion (x, y, z, w; w last, as the a3d files store it), with the few
// operations the key tracks and transformation controllers use. Single precision throughout.

#include <cmath>

namespace kovra::math {

template <class T>
class Quaternion {
public:
    // The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(T x, T y, T z, T w) : m_x(x), m_y(y), m_z(z), m_w(w) {}

    [[nodiscard]] constexpr T x() const { return m_x; }
    [[nodiscard]] constexpr T y() const { return m_y; }
    [[nodiscard]] constexpr T z() const { return m_z; }
    [[nodiscard]] constexpr T w() const { return m_w; }

    [[nodiscard]] constexpr T dot(Quaternion q) const { return m_x * q.m_x + m_y * q.m_y + m_z * q.m_z + m_w * q.m_w; }
    [[nodiscard]] T length() const { return std::sqrt(dot(*this)); }
    // x, y, z negated, w kept.
    [[nodiscard]] constexpr Quaternion conjugate() const { return {-m_x, -m_y, -m_z, m_w}; }
    // Divided by its length; a quaternion of length 0 (or not finite) gives the identity
    // instead of numbers that are not finite.
    [[nodiscard]] Quaternion normalized() const
    {
        const T len = length();
        if (!(len > T(0)) || !std::isfinite(len))
            return {};
        return {m_x / len, m_y / len, m_z / len, m_w / len};
    }

    friend constexpr Quaternion operator-(Quaternion q) { return {-q.m_x, -q.m_y, -q.m_z, -q.m_w}; }
    friend constexpr Quaternion operator+(Quaternion a, Quaternion b)
    {
        return {a.m_x + b.m_x, a.m_y + b.m_y, a.m_z + b.m_z, a.m_w + b.m_w};
    }
    friend constexpr Quaternion operator*(Quaternion q, T s) { return {q.m_x * s, q.m_y * s, q.m_z * s, q.m_w * s}; }
    friend constexpr bool operator==(Quaternion a, Quaternion b)
    {
        return a.m_x == b.m_x && a.m_y == b.m_y && a.m_z == b.m_z && a.m_w == b.m_w;
    }

private:
    T m_x{};
    T m_y{};
    T m_z{};
    T m_w{1};
};

using Quaternionf = Quaternion<float>;

// Spherical interpolation from q0 (u = 0) to q1 (u = 1) along the shorter arc; nearly equal
// rotations are blended linearly. The result is not normalised.
template <class T>
[[nodiscard]] Quaternion<T> slerp(Quaternion<T> q0, Quaternion<T> q1, T u)
{
    T c = q0.dot(q1);
    if (c < T(0)) {
        c = -c;
        q1 = -q1;
    }
    T w0 = T(1) - u;
    T w1 = u;
    if (T(1) - c > T(0.01)) {
        const T angle = std::acos(c);
        const T s = std::sin(angle);
        w0 = std::sin((T(1) - u) * angle) / s;
        w1 = std::sin(u * angle) / s;
    }
    return q0 * w0 + q1 * w1;
}

}  // namespace kovra::math
