#pragma once
// A 2D transform that stays cheap (translation, one rotation or one axis scale) as long as it
// can and becomes a full matrix only when an operation needs one. The drawing context turns the
// cheap forms into plain, rotated, stretched or mirrored draws and a full one into a matrix draw.

#include "framework/image/matrix3.h"

namespace Tulo {

class Transform {
public:
    Transform() = default;

    void Reset() { *this = Transform(); }
    void Translate(float tx, float ty);
    void RotateRad(float angle);
    void Scale(float sx, float sy);
    // Switches to the full-matrix form, bringing the matrix up to date.
    void MakeGeneral();
    void UpdateMatrix();
    [[nodiscard]] const Matrix3& GetMatrix();

    [[nodiscard]] bool IsGeneral() const { return mGeneralMatrix; }
    [[nodiscard]] bool HasRotation() const { return mHasRotation; }
    [[nodiscard]] bool HasScale() const { return mHasScale; }
    [[nodiscard]] float GetPreTranslateX() const { return mTransX1; }
    [[nodiscard]] float GetPreTranslateY() const { return mTransY1; }
    [[nodiscard]] float GetPostTranslateX() const { return mTransX2; }
    [[nodiscard]] float GetPostTranslateY() const { return mTransY2; }
    [[nodiscard]] float GetScaleX() const { return mScaleX; }
    [[nodiscard]] float GetScaleY() const { return mScaleY; }
    [[nodiscard]] float GetRotation() const { return mRot; }

private:
    Matrix3 mMatrix;  // authoritative in the general form, else a cache of the cheap fields
    bool mNeedCalcMatrix = true;
    bool mGeneralMatrix = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    float mTransX1 = 0;  // applied before the rotation or scale
    float mTransY1 = 0;
    float mTransX2 = 0;  // applied after it
    float mTransY2 = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mRot = 0;
};

}  // namespace Tulo
