/*
 * Does the 3x3 matrix arithmetic for moving, turning and scaling points. The Make functions start
 * from the identity and set the few entries that differ, and Translate, Rotate and Scale multiply
 * such a matrix onto the left of the current one. Inverse and Determinant are both built from
 * Minor.
 */
#include "KovaAppFramework/graphics/Matrix.h"

#include <cmath>

namespace Kova {

void Matrix3::LoadIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

void Matrix3::ZeroMatrix()
{
    for (auto& row : m)
        for (float& v : row)
            v = 0;
}

Matrix3 Matrix3::operator*(const Matrix3& other) const
{
    Matrix3 result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
    return result;
}

// The product is complete in a temporary before it is assigned, so multiplying a matrix by itself
// works.
Matrix3& Matrix3::operator*=(const Matrix3& other)
{
    *this = *this * other;
    return *this;
}

Vector3 Matrix3::operator*(const Vector3& v) const
{
    return Vector3{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Ignores the third row, so it agrees with the full product only while that row is 0, 0, 1.
FPoint Matrix3::TransformPoint(const FPoint& p) const
{
    return FPoint(m[0][0] * p.mX + m[0][1] * p.mY + m[0][2], m[1][0] * p.mX + m[1][1] * p.mY + m[1][2]);
}

float Matrix3::Minor(int row, int col) const
{
    // Picks the two rows and columns that remain, in ascending order: leaving out row 1 gives rows
    // 0 and 2.
    int r0 = row == 0 ? 1 : 0, r1 = row == 2 ? 1 : 2;
    int c0 = col == 0 ? 1 : 0, c1 = col == 2 ? 1 : 2;
    return m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
}

float Matrix3::Determinant() const
{
    return m[0][0] * Minor(0, 0) - m[0][1] * Minor(0, 1) + m[0][2] * Minor(0, 2);
}

Matrix3 Matrix3::Inverse() const
{
    Matrix3 result;
    float det = Determinant();
    if (det == 0) {
        result.ZeroMatrix();
        return result;
    }
    // Minor takes the indices swapped, which transposes the cofactors. For a scale by 2 and 4 the
    // determinant is 8 and entry (0, 0) becomes 4 / 8 = 0.5.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = ((i + j) % 2 ? -Minor(j, i) : Minor(j, i)) / det;
    return result;
}

Matrix3 Matrix3::MakeTranslate(float tx, float ty)
{
    Matrix3 t(true);
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    return t;
}

// The angle is in radians; a quarter turn takes (1, 0) to (0, -1).
Matrix3 Matrix3::MakeRotate(float angle)
{
    Matrix3 r(true);
    float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix3 Matrix3::MakeScale(float sx, float sy)
{
    Matrix3 s(true);
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    return s;
}

// Multiplying from the left fixes the order: after Translate(10, 0) and then Scale(2), the origin
// lands on (20, 0).
void Matrix3::Translate(float tx, float ty)
{
    *this = MakeTranslate(tx, ty) * *this;
}
void Matrix3::Rotate(float angle)
{
    *this = MakeRotate(angle) * *this;
}
void Matrix3::RotateDeg(float degrees)
{
    Rotate(degrees * kPiF / 180);
}
void Matrix3::Scale(float sx, float sy)
{
    *this = MakeScale(sx, sy) * *this;
}

} // namespace Kova
