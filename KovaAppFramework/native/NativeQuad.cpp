/*
 * Draws source rectangles into a locked native copy as textured quads. Both drawing functions have
 * MakeQuad build four vertices and pass them to DrawQuad, which asks NativeRasterTarget for the
 * target and hands everything to RasterizePolygon. The copy must stay locked throughout, since the
 * target points straight at its pixels.
 */
#include "KovaAppFramework/native/NativeQuad.h"

#include "KovaAppFramework/graphics/RasterizePolygon.h"
#include "KovaAppFramework/native/NativeImage.h"

namespace Kova {

namespace {

// A quad over the destination rectangle (x0, y0)-(x1, y1) textured with the
// source part (sx, sy, sw, sh) mapped over the source's logical size.
void MakeQuad(const MemoryImage& src, double sx, double sy, double sw, double sh, float x0, float y0, float x1,
              float y1, RasterVertex (&quad)[4])
{
    const double texW = src.mWidth, texH = src.mHeight;
    // Texture coordinates are fractions of the logical size: with a width of 64, a part at 16 that
    // is 32 wide runs from 0.25 to 0.75. A zero size gives unusable values here, but DrawQuad
    // returns before they are read.
    const float u0 = float(sx / texW), u1 = float((sx + sw) / texW);
    const float v0 = float(sy / texH), v1 = float((sy + sh) / texH);
    // The corners go left to right, top row then bottom row, not around the outline.
    quad[0] = RasterVertex{x0, y0, u0, v0, 0xFFFFFFFF};
    quad[1] = RasterVertex{x1, y0, u1, v0, 0xFFFFFFFF};
    quad[2] = RasterVertex{x0, y1, u0, v1, 0xFFFFFFFF};
    quad[3] = RasterVertex{x1, y1, u1, v1, 0xFFFFFFFF};
}

void DrawQuad(NativeImage& dest, MemoryImage& src, const RasterVertex (&quad)[4], const Color& color, int drawMode,
              bool bilinear)
{
    RasterTarget target;
    if (src.mWidth <= 0 || src.mHeight <= 0 || !NativeRasterTarget(dest, target))
        return;
    RasterizePolygon(quad, 4, &src, color, drawMode, dest.GetBitsRect(), target, bilinear, false);
}

} // namespace

bool NativeRasterTarget(const NativeImage& image, RasterTarget& target)
{
    // On false the target is left untouched.
    if (!image.mFormat.RasterCanDraw() || image.mNativeBits == nullptr)
        return false;
    target.mBits = image.mNativeBits;
    target.mPitch = image.mNativePitch;
    target.mFormat = image.mFormat.FormatCode();
    target.mWidth = image.GetBitsWidth();
    target.mHeight = image.GetBitsHeight();
    target.mLayout = image.mFormat.mLayout;
    return true;
}

void DrawNativeQuad(NativeImage& dest, MemoryImage& src, float x, float y, const Rect& srcRect, const Color& color,
                    int drawMode)
{
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    RasterVertex quad[4];
    // The quad has the source rect's own size, so nothing is scaled; x = 10.5 with width 32 covers
    // 10.5 to 42.5.
    MakeQuad(src, srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight, x, y, x + float(srcRect.mWidth),
             y + float(srcRect.mHeight), quad);
    DrawQuad(dest, src, quad, color, drawMode, false);
}

void DrawNativeRectQuad(NativeImage& dest, MemoryImage& src, const DRect& srcPart, const Rect& destRect,
                        const Color& color, int drawMode)
{
    RasterVertex quad[4];
    MakeQuad(src, srcPart.mX, srcPart.mY, srcPart.mWidth, srcPart.mHeight, float(destRect.mX), float(destRect.mY),
             float(destRect.mX + destRect.mWidth), float(destRect.mY + destRect.mHeight), quad);
    DrawQuad(dest, src, quad, color, drawMode, true);
}

} // namespace Kova
