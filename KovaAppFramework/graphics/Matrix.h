#pragma once

#include "KovaAppFramework/graphics/Point.h"

namespace Kova {

// Pi as the program's degree conversions use it (a float literal).
inline constexpr float kPiF = 3.1415927f;

// Column vector for the full 3x3 product.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

// 3x3 float matrix, row-major: m[row][column]. A point (x, y) maps to
// (m00 x + m01 y + m02, m10 x + m11 y + m12); translation is the third column.
class Matrix3 {
public:
    float m[3][3];

    // Leaves the entries unset (as the drawing code expects of a scratch matrix).
    Matrix3() {}
    // Loads the identity when the flag is true, else leaves the entries unset.
    explicit Matrix3(bool identity)
    {
        if (identity)
            LoadIdentity();
    }

    void LoadIdentity();
    void ZeroMatrix();

    // this * other.
    Matrix3 operator*(const Matrix3& other) const;
    // this = this * other.
    Matrix3& operator*=(const Matrix3& other);
    // Full 3x3 product with a column vector.
    Vector3 operator*(const Vector3& v) const;
    // Maps a point by the first two rows.
    FPoint TransformPoint(const FPoint& p) const;

    // Expansion along the first row.
    float Determinant() const;
    // Adjugate over the determinant; all zero when the determinant is exactly 0.
    Matrix3 Inverse() const;

    // Each replaces this by E * this, so the newest operation applies last to a point.
    void Translate(float tx, float ty);
    void Rotate(float angle);
    void RotateDeg(float degrees);
    void Scale(float sx, float sy);
    void Scale(float s) { Scale(s, s); }

    // Elementary matrices.
    static Matrix3 MakeTranslate(float tx, float ty);
    static Matrix3 MakeRotate(float angle);
    static Matrix3 MakeScale(float sx, float sy);

private:
    float Minor(int row, int col) const;
};

} // namespace Kova
