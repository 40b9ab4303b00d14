/*
 * Turns each drawing call into points that widen one box, mMinX to mMaxY, and touches no pixels.
 * Plain rectangles and spans feed two opposite corners to AddPoint, while rotated and matrix blits
 * map the source's corners first. Colours, draw modes and source images play no part. The caller
 * draws and then reads GetBoundsRect; no method here shrinks or resets the box. CalcBoundsImageEx
 * adds a Graphics that draws onto the image itself.
 */
#include "KovaAppFramework/graphics/CalcBoundsImage.h"

#include <algorithm>

#include "KovaAppFramework/graphics/ImageRegistry.h"

namespace Kova {

// The host is asked only when reportHardware is set, and only here, so a later change of its 3D
// mode does not reach mHardware.
CalcBoundsImage::CalcBoundsImage(bool reportHardware)
    : mHardware(reportHardware && ImageRegistry::Get().GetHost().Is3D())
{
}

void CalcBoundsImage::AddPoint(float x, float y)
{
    // The first point sets both ends. Otherwise the zero defaults would stretch the box to the
    // origin, and a lone point at (50, 60) would measure 50 by 60.
    if (!mHasBounds) {
        mHasBounds = true;
        mMinX = mMaxX = x;
        mMinY = mMaxY = y;
        return;
    }
    mMinX = std::min(mMinX, x);
    mMinY = std::min(mMinY, y);
    mMaxX = std::max(mMaxX, x);
    mMaxY = std::max(mMaxY, y);
}

void CalcBoundsImage::AddRect(const Rect& r)
{
    AddPoint(float(r.mX), float(r.mY));
    AddPoint(float(r.mX + r.mWidth), float(r.mY + r.mHeight));
}

void CalcBoundsImage::AddRect(float x, float y, const Rect& r)
{
    AddPoint(x, y);
    AddPoint(x + float(r.mWidth), y + float(r.mHeight));
}

void CalcBoundsImage::AddSpan(const Span& span)
{
    AddPoint(float(span.mX), float(span.mY));
    AddPoint(float(span.mX + span.mWidth), float(span.mY + 1));
}

void CalcBoundsImage::AddTransformedPoint(const Matrix3& m, float x, float y)
{
    AddPoint(m.TransformPoint(FPoint(x, y)));
}

Rect CalcBoundsImage::GetBoundsRect() const
{
    if (!mHasBounds)
        return Rect();
    // A box from 1.5 to 11.5 gives position 1 and size int(10.5) = 10.
    return Rect(int(mMinX), int(mMinY), int(mMaxX - mMinX + 0.5f), int(mMaxY - mMinY + 0.5f));
}

// Sets only the current clip, so a later ResetClip or SetClip on the same Graphics replaces it.
void CalcBoundsImage::SetHugeClip(Graphics& g)
{
    g.mClip = Rect(-1000000, -1000000, 2000000, 2000000);
}

bool CalcBoundsImage::FillPolygon(const Point* points, int count, const Rect&, const Color&, int, int, int, bool)
{
    for (int i = 0; i < count; ++i)
        AddPoint(points[i]);
    return true;
}

void CalcBoundsImage::FillRect(const Rect& rect, const Color&, int)
{
    AddRect(rect);
}

void CalcBoundsImage::DrawLine(double x1, double y1, double x2, double y2, const Color&, int)
{
    AddPoint(float(x1), float(y1));
    AddPoint(float(x2), float(y2));
}

void CalcBoundsImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DrawLine(x1, y1, x2, y2, color, drawMode);
}

void CalcBoundsImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color&, int, const uint8_t*, int,
                                                int, int, int)
{
    for (int i = 0; i < count; ++i)
        AddSpan(spans[i]);
}

void CalcBoundsImage::Blit(Image*, int x, int y, const Rect& srcRect, const Color&, int)
{
    AddRect(Rect(x, y, srcRect.mWidth, srcRect.mHeight));
}

void CalcBoundsImage::BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    Blit(src, x, y, srcRect, color, drawMode);
}

void CalcBoundsImage::BlitFloat(Image*, float x, float y, const Rect& srcRect, const Rect&, const Color&, int)
{
    AddRect(x, y, srcRect);
}

void CalcBoundsImage::AddMatrixCorners(const Matrix3& m, const Rect& srcRect)
{
    // Corners run from (0, 0) to (w, h), whatever the position of srcRect in its image. All four
    // are mapped because under rotation any of them can be the outermost.
    float w = float(srcRect.mWidth), h = float(srcRect.mHeight);
    AddTransformedPoint(m, 0, 0);
    AddTransformedPoint(m, w, 0);
    AddTransformedPoint(m, 0, h);
    AddTransformedPoint(m, w, h);
}

void CalcBoundsImage::BlitRotated(Image*, float x, float y, const Rect& srcRect, const Rect&, const Color&, int,
                                  double angle, float centerX, float centerY)
{
    // Applied from right to left: the pivot moves to the origin, the rotation turns around it, and
    // the pivot lands at (x + centerX, y + centerY) whatever the angle.
    Matrix3 m = Matrix3::MakeTranslate(x + centerX, y + centerY) * Matrix3::MakeRotate(float(angle)) *
                Matrix3::MakeTranslate(-centerX, -centerY);
    AddMatrixCorners(m, srcRect);
}

void CalcBoundsImage::BlitStretched(Image*, const Rect& destRect, const Rect&, const Rect& clip, const Color&, int,
                                    bool)
{
    AddRect(destRect.Intersection(clip));
}

void CalcBoundsImage::BlitStretchedMirrored(Image*, const Rect& destRect, const Rect&, const Rect&, const Color&, int,
                                            bool)
{
    AddRect(destRect);
}

void CalcBoundsImage::BlitMatrix(Image*, float x, float y, const Matrix3& matrix, const Rect&, const Color&, int,
                                 const Rect& srcRect, bool)
{
    // Centres the source on the origin before the matrix, so (x, y) is where its middle goes: 32
    // by 16 at (100, 50) under an identity matrix covers 84 to 116 and 42 to 58.
    Matrix3 m = Matrix3::MakeTranslate(x, y) * matrix *
                Matrix3::MakeTranslate(-float(srcRect.mWidth) / 2, -float(srcRect.mHeight) / 2);
    AddMatrixCorners(m, srcRect);
}

void CalcBoundsImage::BlitTriangles(Image*, const TriVertex (*triangles)[3], int count, const Rect&, const Color&, int,
                                    float, float, bool)
{
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            AddPoint(triangles[i][k].x, triangles[i][k].y);
}

CalcBoundsImageEx::CalcBoundsImageEx(const Graphics* from, bool reportHardware)
    : CalcBoundsImage(reportHardware),
      mGraphics(from ? std::make_unique<Graphics>(*from) : std::make_unique<Graphics>())
{
    // The copied state still names the other graphics' destination and hardware flag, so both are
    // replaced before anything is drawn.
    mGraphics->mDestImage = this;
    mGraphics->mHardware = IsHardwareImage();
    SetHugeClip(*mGraphics);
}

CalcBoundsImageEx::~CalcBoundsImageEx()
{
    mGraphics.reset();
}

} // namespace Kova
