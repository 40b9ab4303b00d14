/*
 * Composes 2D transforms, as separate numbers while those can express the result and as a matrix
 * afterwards. In simple mode the operations change the numbers and set mNeedsRebuild, and
 * GetMatrix builds the matrix on demand. In full mode they multiply mMatrix from the left, so a
 * later operation acts on the result of the earlier ones.
 */
#include "KovaAppFramework/graphics/Transform.h"

namespace Kova {

void Transform2D::Rebuild()
{
    if (!mNeedsRebuild)
        return;
    mNeedsRebuild = false;
    mMatrix = Matrix3::MakeTranslate(mPreTransX, mPreTransY);
    // Simple mode never holds a scale and a rotation together. Scale also requires a zero
    // pre-translation, so writing the diagonal directly loses nothing.
    if (mHasScale) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mHasRotation) {
        mMatrix = Matrix3::MakeRotate(mRot) * mMatrix;
    }
    if (mPostTransX != 0 || mPostTransY != 0)
        mMatrix = Matrix3::MakeTranslate(mPostTransX, mPostTransY) * mMatrix;
}

void Transform2D::SwitchToFullMatrix()
{
    mFullMatrix = true;
    // Folds the pending numbers into mMatrix before the caller multiplies it, and clears the flag
    // so that later rebuilds leave the product alone.
    Rebuild();
}

void Transform2D::Translate(float tx, float ty)
{
    if (mFullMatrix) {
        mMatrix = Matrix3::MakeTranslate(tx, ty) * mMatrix;
        return;
    }
    mNeedsRebuild = true;
    if (mHasRotation || mHasScale) {
        mPostTransX += tx;
        mPostTransY += ty;
    } else {
        mPreTransX += tx;
        mPreTransY += ty;
    }
}

void Transform2D::Rotate(float angle)
{
    if (!mFullMatrix && !mHasScale) {
        mNeedsRebuild = true;
        mHasRotation = true;
        mRot += angle;
        return;
    }
    if (!mFullMatrix)
        SwitchToFullMatrix();
    mMatrix = Matrix3::MakeRotate(angle) * mMatrix;
}

void Transform2D::RotateDeg(float degrees)
{
    Rotate(degrees * kPiF / 180);
}

void Transform2D::Scale(float sx, float sy)
{
    if (!mFullMatrix) {
        bool mirrorOnly = mScaleX * sx == -1.0f;
        if (!mHasRotation && mPreTransX == 0 && mPreTransY == 0 && sy >= 0 && (sx >= 0 || mirrorOnly)) {
            mNeedsRebuild = true;
            mHasScale = true;
            mScaleX *= sx;
            mScaleY *= sy;
            return;
        }
        SwitchToFullMatrix();
    }
    mMatrix = Matrix3::MakeScale(sx, sy) * mMatrix;
}

const Matrix3& Transform2D::GetMatrix()
{
    Rebuild();
    return mMatrix;
}

void Transform2D::MakeFullMatrix()
{
    if (!mFullMatrix)
        SwitchToFullMatrix();
}

} // namespace Kova
