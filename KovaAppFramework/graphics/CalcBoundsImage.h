#pragma once

#include <memory>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"

namespace Kova {

// An image that stores no pixels and records the bounding box of
// everything drawn onto it, so a composite drawing can be measured with the
// same calls that draw it.
class CalcBoundsImage : public Image {
public:
    bool mHasBounds = false;
    float mMinX = 0;
    float mMinY = 0;
    float mMaxX = 0;
    float mMaxY = 0;
    bool mHardware = false; // what IsHardwareImage reports

    // With the flag, reports hardware when the application draws in 3D, so
    // Graphics takes the paths a hardware destination would get.
    explicit CalcBoundsImage(bool reportHardware = false);

    void AddPoint(float x, float y);
    void AddPoint(const Point& p) { AddPoint(float(p.mX), float(p.mY)); }
    void AddPoint(const FPoint& p) { AddPoint(p.mX, p.mY); }
    void AddRect(const Rect& r);
    void AddRect(float x, float y, const Rect& r);
    void AddSpan(const Span& span);
    void AddTransformedPoint(const Matrix3& m, float x, float y);
    // The box: minimum truncated, size rounded; (0, 0, 0, 0) when empty.
    Rect GetBoundsRect() const;
    int GetBoundsWidth() const { return GetBoundsRect().mWidth; }
    int GetBoundsHeight() const { return GetBoundsRect().mHeight; }
    // A clip so large that nothing is cut away before it is measured.
    static void SetHugeClip(Graphics& g);

    bool FillPolygon(const Point* points, int count, const Rect& clip, const Color& color, int drawMode, int tx, int ty,
                     bool convex) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                   int coverHeight) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) override;
    void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode, bool nearest) override;
    void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                    int drawMode, const Rect& srcRect, bool bilinear) override;
    void BlitTriangles(Image* src, const TriVertex (*triangles)[3], int count, const Rect& clip, const Color& color,
                       int drawMode, float tx, float ty, bool bilinear) override;
    void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool nearest) override;
    bool IsHardwareImage() const override { return mHardware; }

private:
    void AddMatrixCorners(const Matrix3& m, const Rect& srcRect);
};

// A bounds image with its own Graphics, which can start from another
// graphics' state so a drawing is measured in the coordinates it would use.
class CalcBoundsImageEx : public CalcBoundsImage {
public:
    std::unique_ptr<Graphics> mGraphics;

    explicit CalcBoundsImageEx(const Graphics* from = nullptr, bool reportHardware = false);
    ~CalcBoundsImageEx() override;
};

} // namespace Kova
