/*
 * Gathers translations, rotations and scales in plain fields until these cannot hold the result,
 * then works on a matrix until Reset. Changes to the fields only mark the matrix stale, and
 * GetMatrix rebuilds it on demand.
 */
#include "framework/image/transform.h"

namespace Tulo {

void Transform::Translate(float tx, float ty)
{
    if (mGeneralMatrix) {
        mMatrix.Translate(tx, ty);
        return;
    }
    mNeedCalcMatrix = true;
    if (!mHasRotation && !mHasScale) {
        mTransX1 += tx;
        mTransY1 += ty;
    } else {
        mTransX2 += tx;
        mTransY2 += ty;
    }
}

void Transform::RotateRad(float angle)
{
    // UpdateMatrix applies a scale or a rotation, not both, so a scale already held forces the
    // matrix.
    if (!mGeneralMatrix && mHasScale)
        MakeGeneral();
    if (mGeneralMatrix) {
        mMatrix.Rotate(angle);
        return;
    }
    mNeedCalcMatrix = true;
    mHasRotation = true;
    mRot += angle;
}

void Transform::Scale(float sx, float sy)
{
    if (!mGeneralMatrix) {
        // The cheap form keeps a pre-translation only without a scale, and of the negative
        // scales only the horizontal mirror.
        const bool needsMatrix = mHasRotation || mTransX1 != 0 || mTransY1 != 0 || (sx < 0 && mScaleX * sx != -1.0f) ||
                                 sy < 0;
        // On a fresh transform sx = -1 stays cheap, as 1 * -1 is -1, while sx = -2 needs the
        // matrix.
        if (!needsMatrix) {
            mNeedCalcMatrix = true;
            mHasScale = true;
            mScaleX *= sx;
            mScaleY *= sy;
            return;
        }
        MakeGeneral();
    }
    mMatrix.Scale(sx, sy);
}

void Transform::MakeGeneral()
{
    if (mGeneralMatrix)
        return;
    // Folds in the fields and clears the stale flag. The matrix branches must leave it clear, or
    // UpdateMatrix would rebuild from the old fields and lose their work.
    UpdateMatrix();
    mGeneralMatrix = true;
}

void Transform::UpdateMatrix()
{
    if (!mNeedCalcMatrix)
        return;
    mNeedCalcMatrix = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    if (mHasScale) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mHasRotation) {
        mMatrix.Rotate(mRot);
    }
    if (mTransX2 != 0 || mTransY2 != 0)
        mMatrix.Translate(mTransX2, mTransY2);
}

const Matrix3& Transform::GetMatrix()
{
    UpdateMatrix();
    return mMatrix;
}

}  // namespace Tulo
