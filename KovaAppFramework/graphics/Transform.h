#pragma once

#include "KovaAppFramework/graphics/Matrix.h"

namespace Kova {

// A 2D transform that keeps the simple cases (translation, one rotation or
// one scale, a horizontal mirror) as separate numbers so drawing can take a
// cheap path, and builds the full matrix only when it must. Operations
// arrive in the order they apply to points.
class Transform2D {
public:
    Matrix3 mMatrix;           // valid after a rebuild
    bool mNeedsRebuild = true; // components changed since mMatrix was built
    bool mFullMatrix = false;  // left simple mode: operations multiply mMatrix
    bool mHasRotation = false;
    bool mHasScale = false;
    float mPreTransX = 0; // translation before the rotation
    float mPreTransY = 0;
    float mPostTransX = 0; // translation applied last
    float mPostTransY = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mRot = 0; // accumulated angle, radians

    // The identity in simple mode.
    Transform2D() = default;

    void Translate(float tx, float ty);
    void Rotate(float angle);
    void RotateDeg(float degrees);
    void Scale(float sx, float sy);
    void Scale(float s) { Scale(s, s); }

    // Rebuilds when needed and returns the full matrix.
    const Matrix3& GetMatrix();
    // Leaves simple mode for good.
    void MakeFullMatrix();

private:
    void Rebuild();
    void SwitchToFullMatrix();
};

} // namespace Kova
