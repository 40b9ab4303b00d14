// The Image operations of a native image that take a source, a transform or
// a coverage mask: each goes to the native copy when the destination can
// take native drawing, else to the MemoryImage operation on the ARGB bits.
#include <algorithm>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/RasterizePolygon.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/native/NativePixels.h"
#include "KovaAppFramework/native/NativeQuad.h"

namespace Kova {

namespace {

// Called for a blit's source before the path is chosen, so a source drawn by the MemoryImage
// fallback is marked as used too. The pointer is followed unchecked, so a caller that accepts a
// null image has to test it first.
void Stamp(Image* image)
{
    image->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
}

// Coverage blend of one pixel: the packed colour at weight k over the rest.
uint32_t CoverageBlend(const NativeChannels& ch, uint32_t packed, uint32_t d, uint32_t k)
{
    // The weights k and 256 - k add up to 256, so the shift by 8 restores the scale: 200 over 100
    // at k = 128 gives (25600 + 12800) >> 8 = 150. The mask cuts off the fraction that falls below
    // the channel, and bits outside the three channels come out as 0.
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
        out |= (((packed & ch[i].mMask) * k + (d & ch[i].mMask) * (256 - k)) >> 8) & ch[i].mMask;
    return out;
}

} // namespace

// Runs draw only once the native data exists and is locked. A return inside the callable leaves
// just the callable, so the unlock and the dropping of software copies still follow it.
template <class Draw> void NativeImage::DrawNativeFrame(Draw draw)
{
    if (!EnsureNativeData() || !Lock())
        return;
    draw();
    Unlock();
    DropSoftwareCopies();
}

void NativeImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    Stamp(src);
    ScanTransparency();
    if (!CanDrawNative()) {
        MemoryImage::Blit(src, x, y, srcRect, color, drawMode);
        return;
    }
    // A mode other than these two returns before any pixel changes, so the software copies are
    // kept.
    if (drawMode == DrawMode_Normal)
        NativeBlt(src, x, y, srcRect, color);
    else if (drawMode == DrawMode_Additive)
        NativeBltAdditive(src, x, y, srcRect, color);
    else
        return;
    DropSoftwareCopies();
}

void NativeImage::BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    ScanTransparency();
    // There is no MemoryImage fallback here, unlike in Blit: the destination is left as it was.
    if (!CanDrawNative())
        return;
    if (drawMode == DrawMode_Normal)
        NativeBltMirror(src, x, y, srcRect, color);
    else if (drawMode == DrawMode_Additive)
        NativeBltMirrorAdditive(src, x, y, srcRect, color);
    else
        return;
    DropSoftwareCopies();
}

void NativeImage::BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clip,
                             const Color& color, int drawMode, const Rect& srcRect, bool bilinear)
{
    Stamp(image);
    if (!CanDrawNative()) {
        MemoryImage::BlitMatrix(image, x, y, matrix, clip, color, drawMode, srcRect, bilinear);
        return;
    }
    auto* src = dynamic_cast<MemoryImage*>(image);
    DrawNativeFrame([&] {
        RasterTarget target;
        // The source size divides the texture coordinates below, so an empty source has to be
        // turned away first.
        if (src == nullptr || srcRect.mWidth <= 0 || srcRect.mHeight <= 0 || src->mWidth <= 0 || src->mHeight <= 0 ||
            !NativeRasterTarget(*this, target))
            return;
        const float w = float(srcRect.mWidth), h = float(srcRect.mHeight);
        // The corners lie around the origin, so the matrix turns and scales the picture about its
        // centre, which then lands on x, y. Bit 0 of the index picks right, bit 1 picks bottom; us
        // and vs are indexed the same way.
        const FPoint corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
        // Texture coordinates are fractions of the logical size: a part at 16, 32 wide, of a
        // source 64 wide runs from 0.25 to 0.75.
        const float us[2] = {float(srcRect.mX) / float(src->mWidth),
                             float(srcRect.mX + srcRect.mWidth) / float(src->mWidth)};
        const float vs[2] = {float(srcRect.mY) / float(src->mHeight),
                             float(srcRect.mY + srcRect.mHeight) / float(src->mHeight)};
        RasterVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            const FPoint p = matrix.TransformPoint(corners[i]);
            // With an identity matrix, x = 10 and a width of 4, the quad spans 7.5 to 11.5. The
            // vertices stay white because the tint is passed to the rasteriser separately.
            quad[i] = RasterVertex{p.mX + (x - 0.5f), p.mY + (y - 0.5f), us[i & 1], vs[i >> 1], 0xFFFFFFFF};
        }
        RasterizePolygon(quad, 4, src, color, drawMode, clip.Intersection(GetBitsRect()), target, bilinear, false);
    });
}

void NativeImage::BlitTriangles(Image* image, const TriVertex (*triangles)[3], int triangleCount, const Rect& clip,
                                const Color& color, int drawMode, float tx, float ty, bool bilinear)
{
    // A null image is allowed here: the cast below keeps it null and the triangles are still
    // rasterised.
    if (image != nullptr)
        Stamp(image);
    if (!CanDrawNative()) {
        MemoryImage::BlitTriangles(image, triangles, triangleCount, clip, color, drawMode, tx, ty, bilinear);
        return;
    }
    auto* src = dynamic_cast<MemoryImage*>(image);
    DrawNativeFrame([&] {
        RasterTarget target;
        if (triangles == nullptr || triangleCount <= 0 || !NativeRasterTarget(*this, target))
            return;
        RasterizeTriangles(triangles, triangleCount, tx, ty, src, color, drawMode, clip.Intersection(GetBitsRect()),
                           target, bilinear);
    });
}

void NativeImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                            const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                            int coverHeight)
{
    if (count <= 0)
        return;
    if (!CanDrawNative()) {
        MemoryImage::FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverX, coverY, coverWidth,
                                               coverHeight);
        return;
    }
    DrawNativeFrame([&] {
        const NativeChannels ch(mFormat);
        uint32_t packed = 0;
        // Scaling by the mask and shifting by 8 lands slightly low: 255 in an 8-bit channel
        // becomes 254.
        for (int i = 0; i < 3; ++i)
            packed |= ((ColorChannel(color, i) * ch[i].mMask) >> 8) & ch[i].mMask;
        const uint32_t a = ColorChannel(color, 3);
        // Only pixels on both the image and the coverage buffer are read or written.
        const Rect area = GetBitsRect().Intersection(Rect(coverX, coverY, coverWidth, coverHeight));
        const NativeRows rows(*this);
        for (int s = 0; s < count; ++s) {
            const Rect r = Rect(spans[s].mX, spans[s].mY, spans[s].mWidth, 1).Intersection(area);
            for (int x = r.mX; x < r.mX + r.mWidth; ++x) {
                // The mask is addressed relative to its own corner: with coverX 100, coverY 50 and
                // coverWidth 32, pixel (105, 52) reads index 2 x 32 + 5 = 69.
                const uint32_t cov = coverage[size_t(r.mY - coverY) * size_t(coverWidth) + size_t(x - coverX)];
                // Coverage 0 gives k = 0 for an alpha of 255 and leaves the pixel's channels
                // alone; 255 with alpha 255 gives 255, so 1/256 of the destination remains.
                const uint32_t k = ((cov + 1) * a) >> 8;
                if (mFormat.mRGBBits == 32) {
                    uint32_t& d = rows.Row<uint32_t>(r.mY)[x];
                    d = CoverageBlend(ch, packed, d, k);
                } else {
                    uint16_t& d = rows.Row<uint16_t>(r.mY)[x];
                    d = uint16_t(CoverageBlend(ch, packed, d, k));
                }
            }
        }
    });
}

void NativeImage::BlitRectToNative(MemoryImage* src, const Color& color, int drawMode, const DRect& srcPart,
                                   const Rect& destRect)
{
    // CanDrawNative is not asked here; BlitStretched has done so and has already clipped both
    // rectangles.
    DrawNativeFrame([&] { DrawNativeRectQuad(*this, *src, srcPart, destRect, color, drawMode); });
}

} // namespace Kova
