/*
 * Builds 2D maps by multiplication: each in-place step fills a fresh identity and puts it left of
 * the current matrix.
 */
#include "framework/image/matrix3.h"

#include <cmath>

namespace Tulo {

void Matrix3::LoadIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

// Scale(2, 2) and then Translate(5, 0) send x = 1 to 7; the other order gives 12.
void Matrix3::Translate(float tx, float ty)
{
    Matrix3 t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t * *this;
}

void Matrix3::Rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix3 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    *this = r * *this;
}

void Matrix3::Scale(float sx, float sy)
{
    Matrix3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    *this = s * *this;
}

Matrix3 operator*(const Matrix3& a, const Matrix3& b)
{
    // Every cell is assigned below, so the identity is not laid first. The separate result lets an
    // operand be assigned from its own product.
    Matrix3 p(false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a.m[i][k] * b.m[k][j];
            p.m[i][j] = sum;
        }
    return p;
}

Vector2 operator*(const Matrix3& a, Vector2 v)
{
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2], a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2]};
}

Vector3 operator*(const Matrix3& a, Vector3 v)
{
    // With a last row of 0, 0, 1, z = 0 leaves the translation out.
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z, a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

}  // namespace Tulo
