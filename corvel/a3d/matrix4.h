#pragma once
// The 4 x 4 single-precision matrices of the a3d animations: row-major (row r, column c at
// index 4r + c), used with row vectors (p' = p x M), so a translation sits in the fourth row.

#include <array>

namespace kovra::g {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float at(int row, int column) const { return m[4 * row + column]; }
    float& at(int row, int column) { return m[4 * row + column]; }

    [[nodiscard]] static Matrix4 identity() { return {}; }

    friend bool operator==(const Matrix4& a, const Matrix4& b) { return a.m == b.m; }
};

// The ordinary product, a on the left.
[[nodiscard]] Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// (x, y, z, w) x M.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};
[[nodiscard]] Vector4 transform(const Vector4& p, const Matrix4& m);

// The general inverse by LU decomposition with scaled partial pivoting, solved column by
// column. A pivot of exactly 0 becomes 1e-20, so a singular matrix gives very large numbers
// rather than an error.
[[nodiscard]] Matrix4 inverse(const Matrix4& a);

}  // namespace kovra::g
