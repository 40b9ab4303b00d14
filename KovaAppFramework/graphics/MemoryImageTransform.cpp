// MemoryImage drawing that does not map source pixels one to one: the
// rasteriser quads, matrix and triangle blits, the rotated and stretched
// blits' dispatch and their clipping geometry. The fixed-point rotation and
// the stretch loops are in MemoryImageRotate.cpp and MemoryImageStretch.cpp.

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/graphics/RasterizePolygon.h"

namespace Kova {

namespace {

// Gives the image as a MemoryImage and stamps it with the current frame number. Null or another
// kind of image gives null, which the callers take as no source to draw.
MemoryImage* SourceOf(Image* image)
{
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (src != nullptr)
        src->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    return src;
}

// Texture coordinates of a source rectangle over the source's logical size.
void QuadTexCoords(const MemoryImage& src, double x, double y, double w, double h, RasterVertex (&quad)[4])
{
    const double texW = src.mWidth;
    const double texH = src.mHeight;
    // The rectangle becomes fractions of the logical size, so the result does not depend on how
    // many pixels are stored. With a width of 64, x = 16 and w = 32 give u from 0.25 to 0.75.
    const float u0 = float(x / texW), u1 = float((x + w) / texW);
    const float v0 = float(y / texH), v1 = float((y + h) / texH);
    // Corner order is top left, top right, bottom left, bottom right, as a triangle strip needs.
    // Callers fill in mX and mY afterwards and must keep the same order, or the texture is
    // twisted.
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        quad[i].mU = us[i];
        quad[i].mV = vs[i];
        quad[i].mColor = 0xFFFFFFFF;
    }
}

// A matrix of doubles for building the rotation's transform exactly.
Matrix3 MakeMatrix(double a, double b, double c, double d, double e, double f)
{
    // The caller's sums are done in double and rounded to float only here. The bottom row stays as
    // the constructor sets it.
    Matrix3 m(true);
    m.m[0][0] = float(a);
    m.m[0][1] = float(b);
    m.m[0][2] = float(c);
    m.m[1][0] = float(d);
    m.m[1][1] = float(e);
    m.m[1][2] = float(f);
    return m;
}

} // namespace

DRect IntersectDRect(const DRect& a, const DRect& b)
{
    const double left = std::max(a.mX, b.mX);
    const double top = std::max(a.mY, b.mY);
    const double width = std::min(a.mX + a.mWidth, b.mX + b.mWidth) - left;
    const double height = std::min(a.mY + a.mHeight, b.mY + b.mHeight) - top;
    // Rectangles that merely touch pass this test and give a zero size: {0, 0, 10, 10} with {10,
    // 0, 5, 5} returns {10, 0, 0, 5}. Callers therefore have to test for sizes <= 0.
    if (width < 0 || height < 0)
        return DRect{};
    return DRect{left, top, width, height};
}

void MemoryImage::BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                            int drawMode)
{
    // At angle 0 the cosine is 1 and the sine 0, so the centre cancels out and only the fractional
    // offset is left.
    BlitRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BlitRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                              int drawMode, double angle, float centerX, float centerY)
{
    MemoryImage* src = SourceOf(image);
    if (src == nullptr)
        return;
    // A source whose stored pixels differ in size from its logical size goes through the
    // rasteriser, because its texture coordinates are fractions and map one size to the other.
    if (src->HasSeparateBitsSize()) {
        // T(x + cx, y + cy) x R(angle) x T(-(cx - w / 2), -(cy - h / 2)).
        const double c = std::cos(angle), s = std::sin(angle);
        // BlitMatrix centres the source on the origin, so this shift puts the pivot there instead.
        // With a width of 40 and centerX = 10, tx is 10 and the left edge moves from -20 to -10,
        // ten pixels left of the pivot.
        const double tx = -(double(centerX) - srcRect.mWidth / 2.0);
        const double ty = -(double(centerY) - srcRect.mHeight / 2.0);
        const Matrix3 m = MakeMatrix(c, s, c * tx + s * ty + x + centerX, -s, c, -s * tx + c * ty + y + centerY);
        // The position is already in the matrix, so x and y are passed as 0. BlitMatrix also marks
        // the bits changed, so this path can return directly.
        BlitMatrix(src, 0.0f, 0.0f, m, clip, color, drawMode, srcRect, true);
        return;
    }
    src->ScanTransparency();
    const Rect area = clip.Intersection(GetBitsRect());
    // Limits the drawing loop to the pixels the turned rectangle can reach. An empty result leaves
    // before drawing and without marking the bits changed.
    const DRect bounds = GetRotatedBounds(x, y, srcRect, area, angle, centerX, centerY);
    if (bounds.mWidth <= 0 || bounds.mHeight <= 0)
        return;
    RotatedBlit blit{*src, srcRect, x, y, angle, centerX, centerY, color, drawMode};
    DrawRotated(*this, blit, bounds, area);
    MarkBitsChanged();
}

void MemoryImage::BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, int drawMode, bool nearest)
{
    MemoryImage* src = SourceOf(image);
    if (src == nullptr)
        return;
    // The direct stretch loops take no colour, so any tint or alpha other than full white has to
    // go through the rasteriser.
    const bool white = color.mRed == 255 && color.mGreen == 255 && color.mBlue == 255 && color.mAlpha == 255;
    if (!white) {
        // The source size is a divisor below, so it is checked first.
        if (srcRect.mWidth < 1 || srcRect.mHeight < 1 || destRect.mWidth == 0 || destRect.mHeight == 0)
            return;
        Matrix3 scale(true);
        scale.m[0][0] = float(destRect.mWidth) / float(srcRect.mWidth);
        scale.m[1][1] = float(destRect.mHeight) / float(srcRect.mHeight);
        // BlitMatrix places the source's centre at the given point, hence the middle of the
        // destination. A source 200 wide drawn to x = 100, width 50 is scaled by 0.25 to 25 either
        // side of 125, which spans 100 to 150.
        BlitMatrix(src, float(destRect.mX) + float(destRect.mWidth) * 0.5f,
                   float(destRect.mY) + float(destRect.mHeight) * 0.5f, scale, clip, color, drawMode, srcRect,
                   !nearest);
        return;
    }
    Rect clippedDest;
    DRect clippedSrc;
    // The caller's clip must be applied here, since the functions below receive only the two
    // clipped rectangles.
    if (!GetStretchClip(destRect, srcRect, clip.Intersection(GetBitsRect()), clippedDest, clippedSrc))
        return;
    if (!nearest) {
        BlitStretchedFiltered(this, src, clippedDest, clippedSrc, color, drawMode);
        return;
    }
    if (src->HasSeparateBitsSize())
        BlitStretchedQuad(src, clippedDest, clippedSrc, color, drawMode, true);
    else
        StretchNearest(*this, *src, clippedDest, clippedSrc);
    MarkBitsChanged();
}

// Takes rectangles already cut by GetStretchClip, as it has no clip parameter of its own. It marks
// dest changed itself, so BlitStretched returns straight after calling it.
void MemoryImage::BlitStretchedFiltered(MemoryImage* dest, Image* image, const Rect& destRect, const DRect& srcRect,
                                        const Color& color, int drawMode)
{
    MemoryImage* src = SourceOf(image);
    if (src == nullptr)
        return;
    // The filter reads pixel data by its own size, so a source with another
    // logical size goes through the rasteriser, which maps the two.
    if (src->HasSeparateBitsSize())
        dest->BlitStretchedQuad(src, destRect, srcRect, color, drawMode, true);
    else
        StretchSmooth(*dest, *src, destRect, srcRect);
    dest->MarkBitsChanged();
}

void MemoryImage::BlitMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clip,
                             const Color& color, int drawMode, const Rect& srcRect, bool bilinear)
{
    MemoryImage* src = SourceOf(image);
    if (src != nullptr && srcRect.mWidth > 0 && srcRect.mHeight > 0) {
        const float w = float(srcRect.mWidth), h = float(srcRect.mHeight);
        // Corners lie around the origin, so the matrix turns and scales the source about its own
        // centre before x and y move it.
        const FPoint corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
        RasterVertex quad[4];
        QuadTexCoords(*src, srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight, quad);
        for (int i = 0; i < 4; ++i) {
            const FPoint p = matrix.TransformPoint(corners[i]);
            // The half-pixel shift matches the rasteriser's sampling at pixel centres. An unscaled
            // source 10 wide at x = 5 gets edges at -0.5 and 9.5.
            quad[i].mX = p.mX + (x - 0.5f);
            quad[i].mY = p.mY + (y - 0.5f);
        }
        RasterizePolygon(quad, 4, src, color, drawMode, clip.Intersection(GetBitsRect()), RasterTargetForImage(*this),
                         bilinear, false);
    }
    MarkBitsChanged();
}

void MemoryImage::BlitTriangles(Image* image, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                const Color& color, int drawMode, float tx, float ty, bool bilinear)
{
    MemoryImage* src = image != nullptr ? SourceOf(image) : nullptr;
    // A null image is valid and means untextured triangles filled with color. An image that is not
    // a MemoryImage draws nothing.
    if ((image == nullptr || src != nullptr) && triangles != nullptr) {
        const Rect area = clip.Intersection(GetBitsRect());
        RasterizeTriangles(triangles, count, tx, ty, src, color, drawMode, area, RasterTargetForImage(*this), bilinear);
    }
    MarkBitsChanged();
}

// Draws an unscaled quad clipped only to the image itself. The corners are passed on without the
// half-pixel shift of BlitMatrix, and the bits are not marked changed here.
void MemoryImage::BlitQuadAt(MemoryImage* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                             bool blend)
{
    if (src == nullptr || srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    RasterVertex quad[4];
    QuadTexCoords(*src, srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight, quad);
    const float w = float(srcRect.mWidth), h = float(srcRect.mHeight);
    const float xs[4] = {x, x + w, x, x + w};
    const float ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
        quad[i].mX = xs[i];
        quad[i].mY = ys[i];
    }
    RasterizePolygon(quad, 4, src, color, drawMode, GetBitsRect(), RasterTargetForImage(*this), blend, false);
}

// The source rectangle is in doubles because clipping the destination to whole pixels can leave
// fractional source edges. Marking the bits changed is left to the caller.
void MemoryImage::BlitStretchedQuad(MemoryImage* src, const Rect& destRect, const DRect& srcRect, const Color& color,
                                    int drawMode, bool blend)
{
    if (src == nullptr)
        return;
    RasterVertex quad[4];
    QuadTexCoords(*src, srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight, quad);
    const float x0 = float(destRect.mX), x1 = float(destRect.mX + destRect.mWidth);
    const float y0 = float(destRect.mY), y1 = float(destRect.mY + destRect.mHeight);
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        quad[i].mX = xs[i];
        quad[i].mY = ys[i];
    }
    RasterizePolygon(quad, 4, src, color, drawMode, GetBitsRect(), RasterTargetForImage(*this), blend, false);
}

// Turns the four corners about the centre, takes their bounding box and cuts it to the clip. A 40
// x 20 source at (100, 50) with centre (20, 10), turned by 90 degrees, has its pivot at (120, 60)
// and covers x 110 to 130 and y 40 to 80.
DRect MemoryImage::GetRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                                    float centerX, float centerY)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double us[4] = {0, double(srcRect.mWidth), 0, double(srcRect.mWidth)};
    const double vs[4] = {0, 0, double(srcRect.mHeight), double(srcRect.mHeight)};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        // With y pointing down, these signs make a positive angle turn counterclockwise on screen.
        // The matrix in BlitRotated uses the same signs, and the two must agree.
        const double px = c * (us[i] - centerX) + s * (vs[i] - centerY) + x + centerX;
        const double py = -s * (us[i] - centerX) + c * (vs[i] - centerY) + y + centerY;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    // A NaN angle makes every comparison above fail, so the limits keep their starting infinities
    // and are caught here along with infinite positions.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return DRect{};
    return IntersectDRect(DRect{minX, minY, maxX - minX, maxY - minY},
                          DRect{double(clip.mX), double(clip.mY), double(clip.mWidth), double(clip.mHeight)});
}

bool MemoryImage::GetStretchClip(const Rect& destRect, const Rect& srcRect, const Rect& clip, Rect& clippedDest,
                                 DRect& clippedSrc)
{
    const Rect d = destRect.Intersection(clip);
    // Rejects non-positive destination sizes before they are used as divisors; the outputs are
    // then left untouched.
    if (d.IsEmpty() || destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return false;
    const double sx = double(srcRect.mWidth) / destRect.mWidth;
    const double sy = double(srcRect.mHeight) / destRect.mHeight;
    // Moves the source edges in proportion to what was cut. Destination {0, 0, 200, 100}, source
    // {0, 0, 100, 50} and clip {50, 0, 100, 100} give sx = 0.5 and the source part {25, 0, 50,
    // 50}.
    clippedSrc = DRect{srcRect.mX + (d.mX - destRect.mX) * sx, srcRect.mY + (d.mY - destRect.mY) * sy,
                       srcRect.mWidth + (d.mWidth - destRect.mWidth) * sx,
                       srcRect.mHeight + (d.mHeight - destRect.mHeight) * sy};
    clippedDest = d;
    return clippedSrc.mWidth > 0 && clippedSrc.mHeight > 0;
}

bool MemoryImage::GetStretchClipMirrored(const Rect& destRect, const Rect& srcRect, const Rect& clip, Rect& clippedDest,
                                         DRect& clippedSrc)
{
    if (!GetStretchClip(destRect, srcRect, clip, clippedDest, clippedSrc))
        return false;
    const double sx = double(srcRect.mWidth) / destRect.mWidth;
    // When mirrored, the amount cut from the destination's right decides the source's left edge;
    // the size and vertical part stay the same. If the left 50 of 200 pixels remain and the source
    // is 100 wide, mX is (200 - 50) x 0.5 = 75, so source columns 75 to 100 are used.
    clippedSrc.mX = srcRect.mX + (destRect.mX + destRect.mWidth - clippedDest.mX - clippedDest.mWidth) * sx;
    return true;
}

} // namespace Kova
