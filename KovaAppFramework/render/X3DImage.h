/*
 * Gives code that draws on an Image a way to reach a 3D interface. The overrides pass geometry,
 * colour, draw mode and, where there is one, the clip to mInterface. Scene, batch and transform
 * stack belong to that interface, so images made on the same one share them, and a transform
 * pushed there affects drawing through each.
 */
#pragma once
// An image without pixels of its own: drawing onto it draws through the 3D
// interface. The display's screen image is one, and so is the surface of a
// render target.

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/render/X3DInterface.h"

namespace Kova {

class X3DImage : public Image {
public:
    // Must be set before drawing and outlive this image, since the drawing methods call through it
    // without a null test.
    X3DInterface* mInterface; // not owned

    // Records the size and the pointer and creates nothing on the device. The drawing methods do
    // not clip to this size.
    X3DImage(X3DInterface* iface, int width, int height);

    [[nodiscard]] bool FillPolygon(const Point* points, int count, const Rect& clip, const Color& color, int drawMode,
                                   int tx, int ty, bool convex) override;
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    // Fills the spans with the colour, its alpha scaled by the coverage bytes.
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                   const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                   int coverHeight) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // Picks the cheaper unclipped blit when the image lies wholly inside clip, and draws nothing
    // when they do not overlap.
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
    bool IsHardwareImage() const override { return true; }
};

} // namespace Kova
