/*
 * Fixes the exact results of colour packing, rectangle intersection, 3x3 matrices and 2D
 * transforms. The tests share no state: each builds its values, applies operations in a chosen
 * order and compares the outcome, with a small tolerance where floats are rounded. Order matters
 * most in the matrix and transform tests, where the newest operation applies last and decides
 * whether a transform can keep its simple form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Matrix.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/Transform.h"

using namespace Kova;

namespace {

struct PackedCase {
    uint32_t packed;
    Color expected;
};

TEST(ColorTest, PackedConstructorTreatsLowValuesAsOpaque)
{
    // A zero top byte is read as a missing alpha and becomes 255, so 0 is opaque black. As soon as
    // the top byte is non-zero it is the alpha: 0x01000000 stays almost transparent.
    const PackedCase cases[] = {
        {0xFFFFFF, Color(255, 255, 255, 255)},
        {0x01000000, Color(0, 0, 0, 1)},
        {0, Color(0, 0, 0, 255)},
        {0x80102030, Color(0x10, 0x20, 0x30, 0x80)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Color(c.packed), c.expected) << std::hex << c.packed;
}

TEST(ColorTest, OtherConstructorsAndPacking)
{
    EXPECT_EQ(Color::FromPackedARGB(0x00FFFFFF), Color(255, 255, 255, 0));
    // A pixel equal to the key turns into transparent black, not a transparent copy of the key
    // colour; other pixels become opaque.
    EXPECT_EQ(Color::FromPackedKeyed(0xFF00FF, 0xFF00FF), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::FromPackedKeyed(0x123456, 0xFF00FF), Color(0x12, 0x34, 0x56, 255));
    EXPECT_EQ(Color(0x123456u, 7), Color(0x12, 0x34, 0x56, 7));
    const int triple[3] = {1, 2, 3};
    EXPECT_EQ(Color(triple), Color(1, 2, 3, 255));
    const uint8_t bgra[4] = {3, 2, 1, 9};
    EXPECT_EQ(Color::FromBGRABytes(bgra), Color(1, 2, 3, 9));
    const uint8_t rgb[3] = {1, 2, 3};
    EXPECT_EQ(Color::FromRGBBytes(rgb), Color(1, 2, 3, 255));
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    // Unmasked channels bleed into their neighbours; the masked form does not.
    EXPECT_EQ(Color(256, 0, 0, 0).ToInt(), 0x01000000u);
    // Red 256 shifted left by 16 is 0x01000000, the lowest alpha bit. Cut to eight bits first, it
    // is 0.
    EXPECT_EQ(Color(256, 0, 0, 0).ToIntMasked(), 0u);
    Color c(1, 2, 3, 4);
    EXPECT_EQ(c[3], 4);
    // Writing through an index past the four channels must leave the colour unchanged, and reading
    // one gives 0.
    c[7] = 99;
    EXPECT_EQ(c, Color(1, 2, 3, 4));
    EXPECT_EQ(static_cast<const Color&>(c)[7], 0);
}

struct RectCase {
    Rect a, b, expected;
};

TEST(RectTest, Intersection)
{
    // Rectangles that only touch keep a position with a zero width or height, such as (10,0,0,5).
    // Once there is a gap, the result is all zeros.
    const RectCase cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},
        {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect(0, 0, 0, 0)},
        {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect(0, 0, 0, 0)},
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
        {Rect(0, 0, 10, 10), Rect(0, 10, 5, 5), Rect(0, 10, 5, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
}

// The array is taken by reference so that only a 3x3 table compiles. The tolerance absorbs float
// rounding.
void ExpectMatrix(const Matrix3& m, const float (&expected)[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], expected[r][c], 1e-5) << r << "," << c;
}

TEST(MatrixTest, InverseAndDeterminant)
{
    // With a single non-zero element the determinant is 0, and the inverse is then the zero matrix
    // rather than a division by zero.
    Matrix3 singular;
    singular.ZeroMatrix();
    singular.m[0][0] = 1;
    const float zero[3][3] = {};
    ExpectMatrix(singular.Inverse(), zero);
    const float t[3][3] = {{1, 0, -3}, {0, 1, -4}, {0, 0, 1}};
    ExpectMatrix(Matrix3::MakeTranslate(3, 4).Inverse(), t);
    EXPECT_FLOAT_EQ(Matrix3::MakeScale(2, 3).Determinant(), 6.0f);
}

TEST(MatrixTest, NewestOperationAppliesLast)
{
    // The point is moved first and scaled second: (1 + 10) x 2 = 22. The other order would give
    // 12.
    Matrix3 m(true);
    m.Translate(10, 0);
    m.Scale(2);
    FPoint p = m.TransformPoint(FPoint(1, 1));
    EXPECT_FLOAT_EQ(p.mX, 22);
    EXPECT_FLOAT_EQ(p.mY, 2);
    Matrix3 r(true);
    // A positive angle takes (1,0) to (0,-1), which is counter-clockwise on a screen whose y grows
    // downwards.
    r.RotateDeg(90);
    p = r.TransformPoint(FPoint(1, 0));
    EXPECT_NEAR(p.mX, 0, 1e-6);
    EXPECT_NEAR(p.mY, -1, 1e-6);
    Vector3 v = Matrix3::MakeTranslate(1, 2) * Vector3{1, 1, 1};
    EXPECT_FLOAT_EQ(v.x, 2);
    EXPECT_FLOAT_EQ(v.y, 3);
    EXPECT_FLOAT_EQ(v.z, 1);
}

TEST(TransformTest, SimpleModeRules)
{
    Transform2D mirror;
    mirror.Scale(-1, 1);
    EXPECT_FALSE(mirror.mFullMatrix);
    EXPECT_EQ(mirror.mScaleX, -1);

    // A scale of -1 is a plain mirror and keeps the simple form, but -2 needs the full matrix.
    Transform2D negative;
    negative.Scale(-2, 1);
    EXPECT_TRUE(negative.mFullMatrix);

    // A later scale must also scale the earlier offset, which the simple form can't express. In
    // the reverse order the offset is just added at the end: 1 x 2 + 5 = 7.
    Transform2D translateThenScale;
    translateThenScale.Translate(5, 0);
    translateThenScale.Scale(2, 2);
    EXPECT_TRUE(translateThenScale.mFullMatrix);

    Transform2D scaleThenTranslate;
    scaleThenTranslate.Scale(2, 2);
    scaleThenTranslate.Translate(5, 0);
    EXPECT_FALSE(scaleThenTranslate.mFullMatrix);
    EXPECT_EQ(scaleThenTranslate.mPostTransX, 5);
    FPoint p = scaleThenTranslate.GetMatrix().TransformPoint(FPoint(1, 1));
    EXPECT_FLOAT_EQ(p.mX, 7);
    EXPECT_FLOAT_EQ(p.mY, 2);

    Transform2D twoRotations;
    twoRotations.Rotate(0.25f);
    twoRotations.Rotate(0.5f);
    EXPECT_FALSE(twoRotations.mFullMatrix);
    EXPECT_FLOAT_EQ(twoRotations.mRot, 0.75f);

    Transform2D rotateThenScale;
    rotateThenScale.Rotate(0.25f);
    rotateThenScale.Scale(2, 2);
    EXPECT_TRUE(rotateThenScale.mFullMatrix);
}

TEST(TransformTest, FullMatrixMatchesTheOperationsInOrder)
{
    Transform2D t;
    t.Translate(3, 4);
    t.Rotate(0.5f);
    t.Scale(2, 3);
    // The product reads right to left: the translation made first stands rightmost, nearest the
    // point.
    Matrix3 expected = Matrix3::MakeScale(2, 3) * Matrix3::MakeRotate(0.5f) * Matrix3::MakeTranslate(3, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(t.GetMatrix().m[r][c], expected.m[r][c], 1e-5);
}

TEST(TransformTest, RotateDegUsesFloatPi)
{
    Transform2D t;
    t.RotateDeg(180);
    // Compared exactly on purpose: the expected value repeats the same float steps, so a change of
    // precision or pi constant shows up.
    EXPECT_EQ(t.mRot, 180 * 3.1415927f / 180);
}

} // namespace
