/*
 * These tests check the 3 by 3 matrix and the Transform built on it. Transform keeps simple
 * sequences as separate fields (a translation before, a rotation or scale, a translation after)
 * and turns to a full matrix when a step no longer fits. The first tests fix the matrix order,
 * which the later ones use to state what GetMatrix must return. The order of calls matters
 * throughout, as each step acts on the result of those before it.
 */
#include "framework/image/transform.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using Tulo::Matrix3;
using Tulo::Transform;
using Tulo::Vector2;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Rotations go through sine and cosine, so the cells are compared with a small tolerance.
void ExpectMatrixNear(const Matrix3& got, const Matrix3& expect)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got.m[r][c], expect.m[r][c], 1e-5f) << "at " << r << ',' << c;
}

Matrix3 Translation(float x, float y)
{
    Matrix3 m;
    m.Translate(x, y);
    return m;
}

Matrix3 Rotation(float a)
{
    Matrix3 m;
    m.Rotate(a);
    return m;
}

}  // namespace

TEST(Matrix3, OperationsApplyToPointsInCallOrder)
{
    Matrix3 m;
    m.Translate(5, 0);
    m.Rotate(kHalfPi);
    // The origin moves to (5, 0) first and is then turned to (0, -5). In the other order it would
    // end at (5, 0).
    const Vector2 p = m * Vector2{0, 0};
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.y, -5, 1e-5f);

    Matrix3 s;
    s.Scale(2, 3);
    s.Translate(1, 1);
    // Scaling first gives (2, 3), then the shift gives (3, 4); the other order would give (4, 6).
    const Vector2 q = s * Vector2{1, 1};
    EXPECT_FLOAT_EQ(q.x, 3);
    EXPECT_FLOAT_EQ(q.y, 4);
    const Tulo::Vector3 q3 = s * Tulo::Vector3{1, 1, 1};
    EXPECT_FLOAT_EQ(q3.x, 3);
    EXPECT_FLOAT_EQ(q3.z, 1);
}

TEST(Matrix3, ProductIsRowByColumn)
{
    Matrix3 a(false), b(false);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            a.m[r][c] = static_cast<float>(r * 3 + c);
            // The second matrix is the transpose of the first, so the product taken the wrong way
            // round would show: cell [0][0] would be 45 instead of 5.
            b.m[r][c] = static_cast<float>(c * 3 + r);
        }
    const Matrix3 p = a * b;
    EXPECT_FLOAT_EQ(p.m[0][0], 0 * 0 + 1 * 1 + 2 * 2);
    EXPECT_FLOAT_EQ(p.m[1][2], 3 * 6 + 4 * 7 + 5 * 8);
    EXPECT_FLOAT_EQ(p.m[2][1], 6 * 3 + 7 * 4 + 8 * 5);
}

TEST(Transform, StaysCheapOnlyWhileItCan)
{
    struct Step { char op; float a, b; };
    // A positive scale or the exact mirror (-1, 1) fits the fields, other negative scales do not.
    // Mixing scale with rotation, or scaling after a leading translation, also needs the matrix.
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool general;
    } cases[] = {
        {"translate", {{'t', 3, 4}}, false},
        {"translate then scale", {{'t', 3, 4}, {'s', 2, 2}}, true},
        {"mirror", {{'s', -1, 1}}, false},
        {"negative not mirror", {{'s', -2, 1}}, true},
        {"vertical flip", {{'s', 1, -1}}, true},
        {"mirror twice", {{'s', -1, 1}, {'s', -1, 1}}, true},  // scale x would become 1 from -1 * -1
        {"scale then rotate", {{'s', 2, 2}, {'r', 1, 0}}, true},
        {"rotate then scale", {{'r', 1, 0}, {'s', 2, 2}}, true},
        {"rotate then translate", {{'r', 1, 0}, {'t', 5, 0}, {'r', 2, 0}}, false},
        {"scale then translate", {{'s', 2, 3}, {'t', 5, 0}, {'s', 2, 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform t;
        for (const Step& s : c.steps) {
            if (s.op == 't')
                t.Translate(s.a, s.b);
            else if (s.op == 's')
                t.Scale(s.a, s.b);
            else
                t.RotateRad(s.a);
        }
        EXPECT_EQ(t.IsGeneral(), c.general);
    }
}

TEST(Transform, CheapFieldsAccumulateWhereTheyBelong)
{
    Transform t;
    // With no rotation or scale yet, a translation counts as coming before them.
    t.Translate(3, 4);
    EXPECT_EQ(t.GetPreTranslateX(), 3);
    EXPECT_EQ(t.GetPreTranslateY(), 4);

    Transform m;
    m.Scale(-1, 1);
    EXPECT_FALSE(m.IsGeneral());
    EXPECT_EQ(m.GetScaleX(), -1);
    EXPECT_EQ(m.GetScaleY(), 1);

    // A later rotation does not act on an earlier post-translation in the cheap form.
    Transform r;
    r.RotateRad(0.25f);
    r.Translate(5, 0);
    r.RotateRad(0.5f);
    EXPECT_FALSE(r.IsGeneral());
    EXPECT_FLOAT_EQ(r.GetRotation(), 0.75f);
    EXPECT_EQ(r.GetPostTranslateX(), 5);
    ExpectMatrixNear(r.GetMatrix(), Translation(5, 0) * Rotation(0.75f));

    Transform s;
    s.Scale(2, 3);
    s.Translate(5, 1);
    // The x scales multiply to 2 * 2 = 4, but the translation between them stays 5 and is not
    // doubled.
    s.Scale(2, 1);
    EXPECT_EQ(s.GetScaleX(), 4);
    EXPECT_EQ(s.GetPostTranslateX(), 5);
    EXPECT_EQ(s.GetPostTranslateY(), 1);
}

TEST(Transform, CheapMatrixIsPostTimesRotationTimesPre)
{
    Transform t;
    t.Translate(2, 3);
    t.RotateRad(kHalfPi);
    t.Translate(7, -1);
    // The rightmost factor acts on a point first: shift by (2, 3), quarter turn, then shift by (7,
    // -1).
    ExpectMatrixNear(t.GetMatrix(), Translation(7, -1) * Rotation(kHalfPi) * Translation(2, 3));
}

TEST(Transform, GeneralFormKeepsComposingTheMatrix)
{
    Transform t;
    t.Translate(3, 4);
    t.Scale(2, 2);  // general from here on
    t.RotateRad(kHalfPi);
    t.Translate(1, 0);
    // Once general, each call must act like the same call on a plain matrix, so the later rotation
    // also turns what came before it.
    Matrix3 expect;
    expect.Translate(3, 4);
    expect.Scale(2, 2);
    expect.Rotate(kHalfPi);
    expect.Translate(1, 0);
    ExpectMatrixNear(t.GetMatrix(), expect);

    // Reset must clear the general state as well as the matrix, so that the cheap form can be used
    // again.
    t.Reset();
    EXPECT_FALSE(t.IsGeneral());
    ExpectMatrixNear(t.GetMatrix(), Matrix3());
}
