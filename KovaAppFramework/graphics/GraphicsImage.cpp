// Image drawing of Graphics: each member either clips in integers and makes
// one call on the destination, or (under a transform) builds a matrix for
// the common matrix path.
#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

Rect WholeImage(const Image* image)
{
    return Rect(0, 0, image->mWidth, image->mHeight);
}

// Guards the whole-pixel paths: a source rectangle reaching past the right or bottom edge makes
// the caller draw nothing at all instead of a cut-down part. A rectangle ending exactly on the
// edge passes, as 10 + 54 does in an image 64 wide.
bool FitsInImage(const Image* image, const Rect& src)
{
    return src.mX + src.mWidth <= image->mWidth && src.mY + src.mHeight <= image->mHeight;
}

// The matrix path treats the source as centred on the origin, so a top-left position has to become
// a centre position. A 10 x 20 source at (5, 5) without offset gives a translation of (10, 15).
// Halving in float keeps the half pixel of odd sizes.
Matrix3 CentreTranslate(float x, float y, const Rect& src, float ox, float oy)
{
    return Matrix3::MakeTranslate(x + float(src.mWidth) * 0.5f + ox, y + float(src.mHeight) * 0.5f + oy);
}

// One axis of a reference-screen rectangle on the real screen: both edges
// scaled and truncated, so neighbouring pieces meet without a gap.
void ScaleSpan(int pos, int length, int screen, int reference, int& outPos, int& outLength)
{
    const double scale = double(screen) / double(reference);
    // Flooring sends negative positions down as well, so the rounding has one direction across
    // zero. At a scale of 1.25, position 3 with length 5 covers 3 to 10, and a neighbour starting
    // at 8 begins at exactly 10.
    outPos = int(std::floor(pos * scale));
    // The length is the distance between the two rounded edges, not a rounded length of its own.
    // It can become 0 when scaling down: position 2, length 1 at scale 0.5 starts and ends at 1.
    outLength = int(std::floor((double(pos) + length) * scale)) - outPos;
}

// An image rectangle in the image's bits, which may have another size.
Rect LogicalToBitsRect(const MemoryImage& image, const Rect& r)
{
    // With no separate bits size the rectangle already is in bits. The size tests also keep the
    // divisions below from dividing by zero.
    if (!image.HasSeparateBitsSize() || image.mWidth <= 0 || image.mHeight <= 0)
        return r;
    const int bw = image.GetBitsWidth(), bh = image.GetBitsHeight();
    // Converts edges rather than sizes, so adjoining rectangles still adjoin after the integer
    // division. With an image 100 wide and bits 200 wide, x 10 and width 5 become left 20 and
    // width 10.
    const int left = r.mX * bw / image.mWidth, top = r.mY * bh / image.mHeight;
    return Rect(left, top, (r.mX + r.mWidth) * bw / image.mWidth - left, (r.mY + r.mHeight) * bh / image.mHeight - top);
}

} // namespace

// White leaves the image's colours as they are. The opacity is carried in the alpha of mDrawColor,
// so it affects images only while mTintImages is on.
Color Graphics::ImageColor() const
{
    return mTintImages ? mDrawColor : Color::White;
}

// The source rect, centred on the origin, transformed by (last transform x matrix).
void Graphics::DrawImageThroughMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect)
{
    // Needs a non-empty transform stack, since CurrentTransform reads its last entry; callers test
    // HasTransform first. The matrix passed in acts on points before the current transform and
    // already holds the position and offset, which is why the blit position is 0, 0.
    mDestImage->BlitMatrix(image, 0, 0, CurrentTransform() * matrix, mClip, ImageColor(), mDrawMode, srcRect,
                           mBilinear);
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    // The overload with a source rectangle owns the matrix path, so a transformed draw is handed
    // to it with the whole image as source.
    if (HasTransform()) {
        DrawImage(image, x, y, WholeImage(image));
        return;
    }
    Rect dest = OffsetRect(x, y, image->mWidth, image->mHeight);
    Rect clipped = dest.Intersection(mClip);
    if (clipped.IsEmpty())
        return;
    // Whatever the clip removed on the left or top is skipped in the source too. An image 50 wide
    // at destination x 10, with a clip starting at 30, is drawn at 30 from source column 20 with
    // width 30.
    Rect src(clipped.mX - dest.mX, clipped.mY - dest.mY, clipped.mWidth, clipped.mHeight);
    mDestImage->Blit(image, clipped.mX, clipped.mY, src, ImageColor(), mDrawMode);
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& srcRect)
{
    // Tested before the transform branch, so an oversized source rectangle draws nothing with or
    // without a transform.
    if (!FitsInImage(image, srcRect))
        return;
    if (HasTransform()) {
        DrawImageThroughMatrix(image, CentreTranslate(float(x), float(y), srcRect, mOffsetX, mOffsetY), srcRect);
        return;
    }
    Rect dest = OffsetRect(x, y, srcRect.mWidth, srcRect.mHeight);
    Rect clipped = dest.Intersection(mClip);
    if (clipped.IsEmpty())
        return;
    // Same shift as for a whole image, but counted from the source rectangle's own corner, so the
    // clipped part stays within that rectangle.
    Rect src(srcRect.mX + clipped.mX - dest.mX, srcRect.mY + clipped.mY - dest.mY, clipped.mWidth, clipped.mHeight);
    mDestImage->Blit(image, clipped.mX, clipped.mY, src, ImageColor(), mDrawMode);
}

void Graphics::DrawImageFloat(Image* image, float x, float y)
{
    DrawImageFloat(image, x, y, WholeImage(image));
}

// A fractional position cannot be cut to whole source pixels here, so the full source rectangle
// and the clip both go to the destination. Under a transform the fraction is kept in the matrix
// translation.
void Graphics::DrawImageFloat(Image* image, float x, float y, const Rect& srcRect)
{
    if (HasTransform())
        DrawImageThroughMatrix(image, CentreTranslate(x, y, srcRect, mOffsetX, mOffsetY), srcRect);
    else
        mDestImage->BlitFloat(image, x + mOffsetX, y + mOffsetY, srcRect, mClip, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirrored(Image* image, int x, int y, bool mirror)
{
    DrawImageMirrored(image, x, y, WholeImage(image), mirror);
}

// The part cut on the right of the destination is taken from the left of the source.
void Graphics::DrawImageMirrored(Image* image, int x, int y, const Rect& srcRect, bool mirror)
{
    if (!mirror) {
        DrawImage(image, x, y, srcRect);
        return;
    }
    if (!FitsInImage(image, srcRect))
        return;
    if (HasTransform()) {
        // The scale stands rightmost and so acts first, while the source is still centred on the
        // origin. The image flips about its own middle and keeps the place it would have
        // unmirrored.
        Matrix3 m = CentreTranslate(float(x), float(y), srcRect, mOffsetX, mOffsetY) * Matrix3::MakeScale(-1, 1);
        DrawImageThroughMatrix(image, m, srcRect);
        return;
    }
    Rect dest = OffsetRect(x, y, srcRect.mWidth, srcRect.mHeight);
    Rect clipped = dest.Intersection(mClip);
    if (clipped.IsEmpty())
        return;
    // For a source starting at 0 and 50 wide, drawn at destination x 10 with the clip ending at
    // 40, this gives 0 + 60 - 40 = 20. Columns 20 to 49 remain: column 49 lands at x 10 and column
    // 20 at x 39.
    int srcX = srcRect.mX + (dest.mX + srcRect.mWidth) - (clipped.mX + clipped.mWidth);
    Rect src(srcX, srcRect.mY + clipped.mY - dest.mY, clipped.mWidth, clipped.mHeight);
    mDestImage->BlitMirrored(image, clipped.mX, clipped.mY, src, ImageColor(), mDrawMode);
}

void Graphics::DrawImageStretched(Image* image, int x, int y, int w, int h)
{
    DrawImageStretched(image, Rect(x, y, w, h), WholeImage(image));
}

void Graphics::DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect)
{
    DrawImageStretchedMirrored(image, destRect, srcRect, false);
}

// Common end of the stretched draws. Without a transform the uncut rectangles go to the
// destination together with the clip, because cutting one of them here would change the scale
// between the two.
void Graphics::DrawImageStretchedMirrored(Image* image, const Rect& d, const Rect& srcRect, bool mirror)
{
    if (HasTransform()) {
        // Keeps the divisions below from having a zero divisor and drops empty destinations.
        if (d.mWidth < 1 || d.mHeight < 1 || srcRect.mWidth < 1 || srcRect.mHeight < 1)
            return;
        float sx = float(d.mWidth) / float(srcRect.mWidth), sy = float(d.mHeight) / float(srcRect.mHeight);
        // Scales about the source centre, then moves that centre to the middle of the destination
        // rectangle. A 20 x 10 source in a 60 x 5 destination gets scales 3 and 0.5; mirroring
        // negates the horizontal one.
        Matrix3 m = Matrix3::MakeTranslate(float(d.mX) + float(d.mWidth) * 0.5f + mOffsetX,
                                           float(d.mY) + float(d.mHeight) * 0.5f + mOffsetY) *
                    Matrix3::MakeScale(mirror ? -sx : sx, sy);
        DrawImageThroughMatrix(image, m, srcRect);
        return;
    }
    Rect dest = OffsetRect(d.mX, d.mY, d.mWidth, d.mHeight);
    if (mirror)
        mDestImage->BlitStretchedMirrored(image, dest, srcRect, mClip, ImageColor(), mDrawMode, mNearestStretch);
    else
        mDestImage->BlitStretched(image, dest, srcRect, mClip, ImageColor(), mDrawMode, mNearestStretch);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle)
{
    DrawImageRotated(image, x, y, angle, WholeImage(image));
}

// The pivot is the source centre in whole pixels: a source 5 wide turns about 2, where the F form
// turns about 2.5. For odd sizes the two forms therefore give slightly different results.
void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect& srcRect)
{
    DrawImageRotated(image, float(x), float(y), angle, float(srcRect.mWidth / 2), float(srcRect.mHeight / 2), srcRect);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle)
{
    DrawImageRotatedF(image, x, y, angle, WholeImage(image));
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, const Rect& srcRect)
{
    DrawImageRotated(image, x, y, angle, float(srcRect.mWidth) * 0.5f, float(srcRect.mHeight) * 0.5f, srcRect);
}

void Graphics::DrawImageRotated(Image* image, float x, float y, double angle, float centerX, float centerY)
{
    DrawImageRotated(image, x, y, angle, centerX, centerY, WholeImage(image));
}

void Graphics::DrawImageRotated(Image* image, float x, float y, double angle, float centerX, float centerY,
                                const Rect& srcRect)
{
    if (!HasTransform()) {
        mDestImage->BlitRotated(image, x + mOffsetX, y + mOffsetY, srcRect, mClip, ImageColor(), mDrawMode, angle,
                                centerX, centerY);
        return;
    }
    float halfW = float(srcRect.mWidth) * 0.5f, halfH = float(srcRect.mHeight) * 0.5f;
    // Read from right to left: the centred source is shifted so the pivot sits on the origin,
    // turned, then moved so the pivot lands at its destination. For a 10 x 10 source and pivot (0,
    // 0) the first shift is (5, 5), which brings the top-left corner from (-5, -5) to the origin.
    Matrix3 m = Matrix3::MakeTranslate(x + mOffsetX + centerX, y + mOffsetY + centerY) *
                Matrix3::MakeRotate(float(angle)) * Matrix3::MakeTranslate(-(centerX - halfW), -(centerY - halfH));
    DrawImageThroughMatrix(image, m, srcRect);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, float x, float y)
{
    DrawImageMatrix(image, matrix, x, y, WholeImage(image));
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, float x, float y, const Rect& srcRect)
{
    // Here (x, y) is where the matrix's origin, the source centre, ends up, so no half size is
    // added. With a transform in force the position must be folded into the matrix, ahead of the
    // stack's own transform.
    if (HasTransform())
        DrawImageThroughMatrix(image, Matrix3::MakeTranslate(x + mOffsetX, y + mOffsetY) * matrix, srcRect);
    else
        mDestImage->BlitMatrix(image, x + mOffsetX, y + mOffsetY, matrix, mClip, ImageColor(), mDrawMode, srcRect,
                               mBilinear);
}

void Graphics::DrawImageTransform(Image* image, Transform2D& t, float x, float y)
{
    DrawImageTransformImpl(image, t, x, y, WholeImage(image), true);
}

void Graphics::DrawImageTransform(Image* image, Transform2D& t, float x, float y, const Rect& srcRect)
{
    DrawImageTransformImpl(image, t, x, y, srcRect, true);
}

void Graphics::DrawImageTransformFloat(Image* image, Transform2D& t, float x, float y)
{
    DrawImageTransformImpl(image, t, x, y, WholeImage(image), false);
}

void Graphics::DrawImageTransformFloat(Image* image, Transform2D& t, float x, float y, const Rect& srcRect)
{
    DrawImageTransformImpl(image, t, x, y, srcRect, false);
}

// Picks the cheapest drawing for the transform's simple components.
void Graphics::DrawImageTransformImpl(Image* image, Transform2D& t, float x, float y, const Rect& src, bool snap)
{
    float cx = float(src.mWidth) * 0.5f, cy = float(src.mHeight) * 0.5f;
    // The order of the tests matters: a full matrix has to be caught before the simple components
    // are read. The float form on a hardware destination takes the matrix path too, whatever the
    // components are.
    if (t.mFullMatrix || (mHardware && !snap)) {
        DrawImageMatrix(image, t.GetMatrix(), x, y, src);
    } else if (t.mHasRotation) {
        // A shift made before the rotation is the same as moving the pivot the other way within
        // the image. A source 20 wide with a pre-translation of 4 turns about column 6, and that
        // pivot is placed at x plus the post-translation.
        cx -= t.mPreTransX;
        cy -= t.mPreTransY;
        float px = x + t.mPostTransX - cx + 0.5f, py = y + t.mPostTransY - cy + 0.5f;
        if (snap) {
            // Adding 0.5 and truncating rounds non-negative positions to the nearest pixel. For x
            // 100 and a source 15 wide, 100 - 7.5 + 0.5 gives 93, and the pivot drops from 7.5 to
            // 7.
            px = float(int(px));
            py = float(int(py));
            cx = float(int(cx));
            cy = float(int(cy));
        }
        DrawImageRotated(image, px, py, double(t.mRot), cx, cy, src);
    } else if (!t.mHasScale) {
        // Without rotation or scale the two translations simply add up, and subtracting the half
        // size turns the centre position into the top-left corner that DrawImage expects.
        float px = x + t.mPreTransX + t.mPostTransX - cx + 0.5f, py = y + t.mPreTransY + t.mPostTransY - cy + 0.5f;
        if (snap)
            DrawImage(image, int(px), int(py), src);
        else
            DrawImageFloat(image, px, py, src);
    } else if (t.mScaleX == -1 && t.mScaleY == 1) {
        DrawImageMirrored(image, int(x + t.mPreTransX + t.mPostTransX - cx + 0.5f),
                          int(y + t.mPreTransY + t.mPostTransY - cy + 0.5f), src, true);
    } else {
        // Half sizes are cut to whole pixels first, so the destination has an even size and
        // extends equally to both sides of its centre. A source 21 wide at scale 1.5 gives
        // int(15.75) = 15, hence a width of 30.
        float hw = std::fabs(float(int(cx * t.mScaleX))), hh = std::fabs(float(int(cy * t.mScaleY)));
        Rect dest(int(x + t.mPostTransX - hw), int(y + t.mPostTransY - hh), int(2 * hw), int(2 * hh));
        DrawImageStretchedMirrored(image, dest, src, t.mScaleX == -1);
    }
}

void Graphics::DrawTexturedTriangle(Image* texture, const TriVertex& v1, const TriVertex& v2, const TriVertex& v3)
{
    // A local copy, so the transform below can overwrite the positions without touching the
    // caller's vertices.
    TriVertex tri[1][3] = {{v1, v2, v3}};
    if (!HasTransform()) {
        mDestImage->BlitTriangles(texture, tri, 1, mClip, ImageColor(), mDrawMode, mOffsetX, mOffsetY, mBilinear);
        return;
    }
    for (TriVertex& v : tri[0]) {
        FPoint p = CurrentTransform().TransformPoint(FPoint(v.x + mOffsetX, v.y + mOffsetY));
        v.x = p.mX;
        v.y = p.mY;
    }
    // The offset went into the points before they were transformed; passing it again would shift
    // the triangle twice.
    mDestImage->BlitTriangles(texture, tri, 1, mClip, ImageColor(), mDrawMode, 0, 0, mBilinear);
}

void Graphics::DrawTexturedTriangles(Image* texture, const TriVertex (*triangles)[3], int count)
{
    if (count < 1)
        return;
    if (!HasTransform()) {
        mDestImage->BlitTriangles(texture, triangles, count, mClip, ImageColor(), mDrawMode, mOffsetX, mOffsetY,
                                  mBilinear);
        return;
    }
    // Under a transform each triangle goes out separately, because the single-triangle form makes
    // the transformed copy. Without one, the whole array goes out in a single call.
    for (int i = 0; i < count; ++i)
        DrawTexturedTriangle(texture, triangles[i][0], triangles[i][1], triangles[i][2]);
}

// Triangles (0, 1, 2), (1, 2, 3), ... in batches of at most 100. The count
// is of triangles: the strip reads triangleCount + 2 vertices.
void Graphics::DrawTexturedTriangleStrip(Image* texture, const TriVertex* vertices, int triangleCount)
{
    if (vertices == nullptr || triangleCount < 1)
        return;
    constexpr int kBatch = 100;
    TriVertex batch[kBatch][3];
    for (int first = 0; first < triangleCount; first += kBatch) {
        // The last batch takes the remainder: 250 triangles go out as 100, 100 and 50.
        int n = std::min(kBatch, triangleCount - first);
        for (int t = 0; t < n; ++t) {
            for (int k = 0; k < 3; ++k) {
                // Neighbouring triangles share two vertices, and a new batch picks up at vertex
                // first, so the strip continues across the batch border. The highest index read is
                // triangleCount + 1.
                const TriVertex& from = vertices[first + t + k];
                // Position and texture coordinates are copied; the last two values are set to the
                // same constants for each vertex instead of being taken from the strip.
                batch[t][k] = TriVertex{from.x, from.y, from.u, from.v, 1.0f, 0};
            }
        }
        DrawTexturedTriangles(texture, batch, n);
    }
}

void Graphics::DrawImageQuad(Image* image, float x1, float y1, float x2, float y2)
{
    DrawImageQuad(image, x1, y1, x2, y2, WholeImage(image));
}

// (x1, y1) and (x2, y2) are opposite corners, not a position and a size. The quad is split along
// the diagonal from (x1, y2) to (x2, y1), which both triangles share.
void Graphics::DrawImageQuad(Image* image, float x1, float y1, float x2, float y2, const Rect& src)
{
    if (image->mWidth == 0 || image->mHeight == 0)
        return;
    float w = float(image->mWidth), h = float(image->mHeight);
    // Texture coordinates are fractions of the whole image, hence the test for a zero size above.
    // A source at x 16 and 32 wide in an image 64 wide runs from 0.25 to 0.75.
    float left = float(src.mX) / w, top = float(src.mY) / h;
    float right = float(src.mX + src.mWidth) / w, bottom = float(src.mY + src.mHeight) / h;
    TriVertex tris[2][3] = {
        {{x1, y1, left, top, 1.0f, 0}, {x1, y2, left, bottom, 1.0f, 0}, {x2, y1, right, top, 1.0f, 0}},
        {{x1, y2, left, bottom, 1.0f, 0}, {x2, y1, right, top, 1.0f, 0}, {x2, y2, right, bottom, 1.0f, 0}}};
    DrawTexturedTriangles(image, tris, 2);
}

void Graphics::DrawImageCell(Image* image, int x, int y, int cell)
{
    // Cells are numbered row by row: with 4 columns, cell 6 is column 2, row 1. The minimum of 1
    // avoids dividing by zero; an image with no columns is then rejected by the column test of the
    // other overload.
    int cols = std::max(image->mNumCols, 1);
    DrawImageCell(image, x, y, cell % cols, cell / cols);
}

void Graphics::DrawImageCell(Image* image, int x, int y, int col, int row)
{
    // Also catches negative cell numbers, whose remainder or quotient is negative: with 4 columns,
    // cell -1 gives column -1 and cell -4 gives row -1.
    if (col < 0 || row < 0 || col >= image->mNumCols || row >= image->mNumRows)
        return;
    DrawImage(image, x, y, image->GetCellRect(col, row));
}

void Graphics::DrawImageCellStretched(Image* image, const Rect& destRect, int cell)
{
    int cols = std::max(image->mNumCols, 1);
    DrawImageCellStretched(image, destRect, cell % cols, cell / cols);
}

void Graphics::DrawImageCellStretched(Image* image, const Rect& destRect, int col, int row)
{
    if (col < 0 || row < 0 || col >= image->mNumCols || row >= image->mNumRows)
        return;
    DrawImageStretched(image, destRect, image->GetCellRect(col, row));
}

// The frame found for the time is used as a cell number, so one outside the image's grid draws
// nothing.
void Graphics::DrawImageAnimFrame(Image* image, int x, int y, int time)
{
    DrawImageCell(image, x, y, image->GetAnimFrame(time));
}

// Repeats a source block over an area, the last column and row cut to fit.
// A block or area of no size draws nothing (it would never advance).
void Graphics::DrawTiles(Image* image, const Rect& src, int destX, int destY, int destW, int destH)
{
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return;
    // A block 10 wide over an area 25 wide is drawn with widths 10, 10 and 5. Each piece is an
    // ordinary DrawImage, which applies offset, clip and transform.
    for (int y = 0; y < destH; y += src.mHeight) {
        int h = std::min(src.mHeight, destH - y);
        for (int x = 0; x < destW; x += src.mWidth) {
            int w = std::min(src.mWidth, destW - x);
            DrawImage(image, destX + x, destY + y, Rect(src.mX, src.mY, w, h));
        }
    }
}

// Corners, tiled edges and a tiled centre for slice widths leftW and
// rightW and heights topH and bottomH.
void Graphics::DrawImageTiledBoxLayout(Image* image, const Rect& s, const Rect& d, int leftW, int topH, int rightW,
                                       int bottomH)
{
    // Slices keep their source size and only the middle repeats. A 30 x 30 source with slices of
    // 10 in a 100 x 50 box has a 10 x 10 middle and an inner area of 80 x 30, filled by 8 x 3
    // tiles.
    int midW = s.mWidth - leftW - rightW, midH = s.mHeight - topH - bottomH;
    int srcRight = s.mX + s.mWidth - rightW, srcBottom = s.mY + s.mHeight - bottomH;
    int destRight = d.mX + d.mWidth - rightW, destBottom = d.mY + d.mHeight - bottomH;
    int innerW = destRight - (d.mX + leftW), innerH = destBottom - (d.mY + topH);
    DrawImage(image, d.mX, d.mY, Rect(s.mX, s.mY, leftW, topH));
    DrawImage(image, destRight, d.mY, Rect(srcRight, s.mY, rightW, topH));
    DrawImage(image, d.mX, destBottom, Rect(s.mX, srcBottom, leftW, bottomH));
    DrawImage(image, destRight, destBottom, Rect(srcRight, srcBottom, rightW, bottomH));
    DrawTiles(image, Rect(s.mX + leftW, s.mY, midW, topH), d.mX + leftW, d.mY, innerW, topH);
    DrawTiles(image, Rect(s.mX + leftW, srcBottom, midW, bottomH), d.mX + leftW, destBottom, innerW, bottomH);
    DrawTiles(image, Rect(s.mX, s.mY + topH, leftW, midH), d.mX, d.mY + topH, leftW, innerH);
    DrawTiles(image, Rect(srcRight, s.mY + topH, rightW, midH), destRight, d.mY + topH, rightW, innerH);
    DrawTiles(image, Rect(s.mX + leftW, s.mY + topH, midW, midH), d.mX + leftW, d.mY + topH, innerW, innerH);
}

void Graphics::DrawImageTiledBox(const Rect& destRect, Image* image)
{
    DrawImageTiledBox(WholeImage(image), destRect, image);
}

void Graphics::DrawImageTiledBox(const Rect& s, const Rect& d, Image* image)
{
    if (s.mWidth <= 0 || s.mHeight <= 0)
        return;
    // At equal size the slices would just reassemble the source, so one draw is enough.
    if (d.mWidth == s.mWidth && d.mHeight == s.mHeight) {
        DrawImage(image, d.mX, d.mY, s);
        return;
    }
    // The slices are thirds rounded down and the middle takes the remainder: a width of 32 splits
    // into 10, 12 and 10. A box too narrow for two slices shrinks them, so 15 wide gives 7 on each
    // side and one column of middle.
    int cw = s.mWidth / 3, ch = s.mHeight / 3;
    if (d.mWidth < 2 * cw)
        cw = d.mWidth / 2;
    if (d.mHeight < 2 * ch)
        ch = d.mHeight / 2;
    DrawImageTiledBoxLayout(image, s, d, cw, ch, cw, ch);
}

void Graphics::DrawImageTiledBoxInsets(const Rect& destRect, Image* image, int left, int right, int top, int bottom)
{
    DrawImageTiledBoxInsets(destRect, image, left, right, top, bottom, WholeImage(image));
}

void Graphics::DrawImageTiledBoxInsets(const Rect& d, Image* image, int left, int right, int top, int bottom,
                                       const Rect& s)
{
    if (s.mWidth <= 0 || s.mHeight <= 0)
        return;
    // right and bottom are positions of slice lines measured from the source rectangle's left and
    // top, not thicknesses. For a source 30 wide, left 8 and right 20 give slices of 8 and 10
    // around a middle of 12.
    DrawImageTiledBoxLayout(image, s, d, left, top, s.mWidth - right, s.mHeight - bottom);
}

void Graphics::DrawImageScaledToView(Image* image, const Rect& srcRect, int x, int y, int referenceWidth,
                                     int referenceHeight)
{
    GraphicsHost& host = ImageRegistry::Get().GetHost();
    const int screenW = host.GetScreenWidth(), screenH = host.GetScreenHeight();
    // Covers an unknown screen size and also protects the divisions by the reference size further
    // down.
    if (referenceWidth <= 0 || referenceHeight <= 0 || screenW <= 0 || screenH <= 0 ||
        (screenW == referenceWidth && screenH == referenceHeight)) {
        DrawImage(image, x, y, srcRect);
        return;
    }
    // A hardware destination takes the exact scaled rectangle, without rounding.
    auto* memory = dynamic_cast<MemoryImage*>(image);
    if (mHardware && !HasTransform() && memory) {
        const double sx = double(screenW) / referenceWidth, sy = double(screenH) / referenceHeight;
        // The offset is added here, unscaled, because this path bypasses DrawImageStretched, which
        // otherwise applies it. Fractions survive: at scale 1.25, x 3 starts at 3.75 where
        // ScaleSpan gives 3.
        const DRect dest{x * sx + mOffsetX, y * sy + mOffsetY, srcRect.mWidth * sx, srcRect.mHeight * sy};
        // A false result means nothing was drawn this way, and control falls through to the
        // whole-pixel version below.
        if (host.StretchBltF(*memory, dest, LogicalToBitsRect(*memory, srcRect), ImageColor(), mDrawMode,
                             !mNearestStretch))
            return;
    }
    Rect dest;
    ScaleSpan(x, srcRect.mWidth, screenW, referenceWidth, dest.mX, dest.mWidth);
    ScaleSpan(y, srcRect.mHeight, screenH, referenceHeight, dest.mY, dest.mHeight);
    // Scaling down can leave a piece without width or height, and such a piece is skipped.
    if (dest.mWidth > 0 && dest.mHeight > 0)
        DrawImageStretched(image, dest, srcRect);
}

} // namespace Kova
