#pragma once

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"

namespace Kova {

// An image that draws nothing: in 3D mode every software image drawn onto
// it has its textures built ahead of time, so the first real frame does not
// stall.
class PrecacheImage : public Image {
public:
    bool mEnabled; // the application draws in 3D

    PrecacheImage();

    // A clip so large that nothing is cut away.
    static void SetHugeClip(Graphics& g);

    bool FillPolygon(const Point* points, int count, const Rect& clip, const Color& color, int drawMode, int tx, int ty,
                     bool convex) override;
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) override;
    void BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                       int drawMode, bool nearest) override;
    void BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                    int drawMode, const Rect& srcRect, bool bilinear) override;
    void BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool nearest) override;
    bool IsHardwareImage() const override { return mEnabled; }
    // Prepares one image directly.
    virtual void PrecacheSource(Image* image);
};

} // namespace Kova
