/*
 * Multiplies, applies and inverts the animations' matrices. The inverse factors the matrix once
 * into a lower and an upper triangle, then solves for the four columns of the identity with the
 * same factors. The two private steps share a compact form, so the way decompose packs the factors
 * and records its row swaps must match how solve reads them.
 */
#include "corvel/a3d/matrix4.h"

#include <cmath>

namespace kovra::g {

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(r, k) * b.at(k, c);
            out.at(r, c) = sum;
        }
    return out;
}

Vector4 transform(const Vector4& p, const Matrix4& m)
{
    const float in[4] = {p.x, p.y, p.z, p.w};
    float out[4];
    // Row 3 is scaled by w: a point with w = 1 is moved by the translation, a direction with w = 0
    // is not.
    for (int c = 0; c < 4; ++c)
        out[c] = in[0] * m.at(0, c) + in[1] * m.at(1, c) + in[2] * m.at(2, c) + in[3] * m.at(3, c);
    return {out[0], out[1], out[2], out[3]};
}

namespace {

constexpr float kTinyPivot = 1.0e-20f;

// Both factors in one array: U on and above the diagonal, L below it, whose diagonal of ones is
// not stored. index[c] is the row that was swapped with row c at step c.
struct LuDecomposition {
    float a[4][4];
    int index[4];
};

// Crout's method with implicit pivoting: each row is weighed by its largest element.
LuDecomposition decompose(const Matrix4& source)
{
    LuDecomposition lu{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lu.a[r][c] = source.at(r, c);
    float row_scale[4];
    for (int r = 0; r < 4; ++r) {
        float largest = 0;
        for (int c = 0; c < 4; ++c)
            largest = std::fmax(largest, std::fabs(lu.a[r][c]));
        // A row of zeros has no scale; it keeps the weight 1 and its pivots become tiny.
        row_scale[r] = largest > 0 ? 1.0f / largest : 1.0f;
    }
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < c; ++r) {
            float sum = lu.a[r][c];
            for (int k = 0; k < r; ++k)
                sum -= lu.a[r][k] * lu.a[k][c];
            lu.a[r][c] = sum;
        }
        float largest = -1;
        int pivot_row = c;
        for (int r = c; r < 4; ++r) {
            float sum = lu.a[r][c];
            for (int k = 0; k < c; ++k)
                sum -= lu.a[r][k] * lu.a[k][c];
            lu.a[r][c] = sum;
            // Rows (2, 100, 0, 0) and (1, 1, 0, 0) weigh 0.02 and 1 in the first column, so the
            // second becomes the pivot although 2 is the larger element.
            const float weight = row_scale[r] * std::fabs(sum);
            if (weight > largest) {
                largest = weight;
                pivot_row = r;
            }
        }
        if (pivot_row != c) {
            for (int k = 0; k < 4; ++k) {
                const float t = lu.a[pivot_row][k];
                lu.a[pivot_row][k] = lu.a[c][k];
                lu.a[c][k] = t;
            }
            // One way is enough: row c is done and its scale is not read again.
            row_scale[pivot_row] = row_scale[c];
        }
        lu.index[c] = pivot_row;
        if (lu.a[c][c] == 0)
            lu.a[c][c] = kTinyPivot;
        const float inverse_pivot = 1.0f / lu.a[c][c];
        for (int r = c + 1; r < 4; ++r)
            lu.a[r][c] *= inverse_pivot;
    }
    return lu;
}

// Solves L U x = b in place.
void solve(const LuDecomposition& lu, float b[4])
{
    // Applies the recorded swaps to b in the order they were made while substituting forward;
    // there is no division, since L has ones on its diagonal.
    for (int r = 0; r < 4; ++r) {
        const int p = lu.index[r];
        float sum = b[p];
        b[p] = b[r];
        for (int k = 0; k < r; ++k)
            sum -= lu.a[r][k] * b[k];
        b[r] = sum;
    }
    for (int r = 3; r >= 0; --r) {
        float sum = b[r];
        for (int k = r + 1; k < 4; ++k)
            sum -= lu.a[r][k] * b[k];
        b[r] = sum / lu.a[r][r];
    }
}

}  // namespace

Matrix4 inverse(const Matrix4& a)
{
    const LuDecomposition lu = decompose(a);
    Matrix4 out;
    for (int c = 0; c < 4; ++c) {
        float column[4] = {0, 0, 0, 0};
        column[c] = 1;
        solve(lu, column);
        for (int r = 0; r < 4; ++r)
            out.at(r, c) = column[r];
    }
    return out;
}

}  // namespace kovra::g
