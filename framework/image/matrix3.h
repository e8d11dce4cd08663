#pragma once
// A 3x3 float matrix for 2D affine maps, row-major; a point (x, y) is the column (x, y, 1).
// Translate, Rotate and Scale multiply from the left, so they act on points in call order.

namespace Tulo {

struct Vector2 {
    float x = 0;
    float y = 0;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

class Matrix3 {
public:
    // Identity.
    Matrix3() { LoadIdentity(); }
    // Identity when true; left unset (zeroed here) when false, for callers that fill it themselves.
    explicit Matrix3(bool identity)
    {
        if (identity)
            LoadIdentity();
    }

    void LoadIdentity();
    void Translate(float tx, float ty);
    // Angle in radians; R = (cos, sin, 0 / -sin, cos, 0 / 0, 0, 1).
    void Rotate(float angle);
    void Scale(float sx, float sy);

    // m[row][column].
    float m[3][3] = {};
};

[[nodiscard]] Matrix3 operator*(const Matrix3& a, const Matrix3& b);
// The affine map of a point; the last row is not used.
[[nodiscard]] Vector2 operator*(const Matrix3& a, Vector2 v);
[[nodiscard]] Vector3 operator*(const Matrix3& a, Vector3 v);

}  // namespace Tulo
