/*
 * Turns drawing calls in local coordinates into calls on a destination image. A shape is moved by
 * the offset, then mapped by the top of the transform stack, then cut to mClip, which is held in
 * destination pixels, and drawn with mDrawColor, the set colour with opacity worked in. State can
 * be saved and restored as a whole, and rendering into a texture builds on that: the state saved
 * at its start is brought back for each further piece.
 */
#include "KovaAppFramework/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {
/// The smallest and largest corner coordinates of a rectangle under a matrix.
struct FloatBox {
    float mMinX, mMinY, mMaxX, mMaxY;
};

FloatBox TransformedBox(float x, float y, float w, float h, const Matrix3& m)
{
    const FPoint corners[4] = {FPoint(x, y), FPoint(x + w, y), FPoint(x + w, y + h), FPoint(x, y + h)};
    FPoint first = m.TransformPoint(corners[0]);
    FloatBox box{first.mX, first.mY, first.mX, first.mY};
    for (const FPoint& corner : corners) {
        FPoint p = m.TransformPoint(corner);
        box.mMinX = std::min(box.mMinX, p.mX);
        box.mMinY = std::min(box.mMinY, p.mY);
        box.mMaxX = std::max(box.mMaxX, p.mX);
        box.mMaxY = std::max(box.mMaxY, p.mY);
    }
    return box;
}
} // namespace

Graphics::Graphics(Image* destImage)
{
    // The dummy image stands in for null, so the drawing methods can use mDestImage without a
    // check.
    mDestImage = destImage ? destImage : &Image::Dummy();
    mHardware = destImage ? destImage->IsHardwareImage() : false;
    // Comes after mDestImage is set, because GetDestRect reads it.
    mClip = destImage ? GetDestRect() : Rect();
}

// Only the GraphicsState part and mRenderTarget are taken over; other members of the copy start
// from their defaults.
Graphics::Graphics(const Graphics& other) : GraphicsState(other), mRenderTarget(other.mRenderTarget) {}

Graphics::~Graphics() = default;

std::unique_ptr<Graphics> Graphics::Create(const Graphics& other)
{
    return std::make_unique<Graphics>(other);
}

void Graphics::SetColor(const Color& color)
{
    // mColor keeps the alpha as given, so SetOpacity can always start from it; only mDrawColor is
    // scaled. Alpha 255 at opacity 0.5 draws with int(127.5) = 127.
    mColor = mDrawColor = color;
    if (mOpacity < 1)
        mDrawColor.mAlpha = int(mOpacity * float(color.mAlpha));
}

void Graphics::SetOpacity(float opacity, bool multiply)
{
    // With multiply, opacities nest: 0.5 inside 0.5 gives 0.25, and alpha 255 becomes int(63.75) =
    // 63, worked out from mColor and not from the already reduced draw colour.
    mOpacity = multiply ? opacity * mOpacity : opacity;
    mDrawColor = mColor;
    if (mOpacity < 1)
        mDrawColor.mAlpha = int(mOpacity * float(mColor.mAlpha));
}

void Graphics::PushState()
{
    mStateStack.push_back(*this);
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // The cast assigns only the GraphicsState part, so mRenderTarget is left as it is.
    static_cast<GraphicsState&>(*this) = mStateStack.back();
    mStateStack.pop_back();
}

void Graphics::Translate(int dx, int dy)
{
    mOffsetX += float(dx);
    mOffsetY += float(dy);
}

void Graphics::Translate(float dx, float dy)
{
    mOffsetX += dx;
    mOffsetY += dy;
}

void Graphics::PushTransform(const Matrix3& matrix)
{
    // Each entry is the full product of the enclosing transforms, with the new matrix applied
    // first. The top is therefore all that drawing needs, and popping needs no inverse.
    mTransforms.push_back(mTransforms.empty() ? matrix : mTransforms.back() * matrix);
}

void Graphics::PopTransform()
{
    if (!mTransforms.empty())
        mTransforms.pop_back();
}

void Graphics::PushScaleAbout(float sx, float sy, float cx, float cy)
{
    // Transforms act after the offset, so the pivot must include it. With cx 10, offset 100 and
    // scale 2, x 110 stays put and 120 goes to 130. A later Translate does not move this pivot.
    float px = cx + mOffsetX, py = cy + mOffsetY;
    PushTransform(Matrix3::MakeTranslate(px, py) * Matrix3::MakeScale(sx, sy) * Matrix3::MakeTranslate(-px, -py));
}

void Graphics::PushBitsScale()
{
    // Returns without pushing anything when the destination is not a MemoryImage or a size it
    // needs is 0.
    auto* image = dynamic_cast<MemoryImage*>(mDestImage);
    if (!image || image->mBitsWidth == 0 || image->mWidth == 0 || image->mHeight == 0)
        return;
    // Maps the image's nominal size onto its stored one: mWidth 100 with mBitsWidth 200 scales x
    // by 2.
    PushTransform(Matrix3::MakeScale(float(image->mBitsWidth) / float(image->mWidth),
                                     float(image->mBitsHeight) / float(image->mHeight)));
    mBilinear = true;
}

Rect Graphics::GetDestRect() const
{
    auto* image = dynamic_cast<MemoryImage*>(mDestImage);
    if (image && image->mBitsWidth != 0)
        return Rect(0, 0, image->mBitsWidth, image->mBitsHeight);
    return Rect(0, 0, mDestImage->mWidth, mDestImage->mHeight);
}

void Graphics::ResetClip()
{
    // A hardware destination gets a very large clip in place of its own size, but mClipLimit still
    // applies to both kinds.
    mClip = (mHardware ? Rect(-100000, -100000, 200000, 200000) : GetDestRect()).Intersection(mClipLimit);
}

void Graphics::SetClip(int x, int y, int w, int h)
{
    // Starts again from the destination and the limit, so the new clip may be larger than the old
    // one; IntersectClip alone can only narrow it.
    mClip = GetDestRect().Intersection(mClipLimit);
    IntersectClip(x, y, w, h);
}

void Graphics::LimitClip(const Rect& rect)
{
    // The rectangle is taken in destination pixels, without offset or transform. The limit only
    // narrows, and mClip is cut as well so that it takes effect at once.
    mClipLimit = mClipLimit.Intersection(rect);
    mClip = mClip.Intersection(rect);
}

Rect Graphics::OffsetRect(int x, int y, int w, int h) const
{
    return Rect(int(float(x) + mOffsetX), int(float(y) + mOffsetY), w, h);
}

// Whole pixels inside the transformed box of a rectangle.
Rect Graphics::TransformedBounds(float x, float y, float w, float h, const Matrix3& m) const
{
    const FloatBox box = TransformedBox(x, y, w, h, m);
    // Rounds inwards: a box from 1.2 to 5.8 gives left 2, right 5 and width 3.
    int left = int(std::ceil(box.mMinX)), top = int(std::ceil(box.mMinY));
    return Rect(left, top, int(std::floor(box.mMaxX)) - left, int(std::floor(box.mMaxY)) - top);
}

void Graphics::IntersectClip(int x, int y, int w, int h)
{
    Rect r = OffsetRect(x, y, w, h);
    if (HasTransform())
        r = TransformedBounds(float(r.mX), float(r.mY), float(w), float(h), CurrentTransform());
    mClip = mClip.Intersection(r);
}

bool Graphics::IsRectVisible(int x, int y, int w, int h) const
{
    Rect r = OffsetRect(x, y, w, h);
    if (HasTransform())
        r = TransformedBounds(float(r.mX), float(r.mY), float(w), float(h), CurrentTransform());
    // The comparisons are strict, so a rectangle that only touches an edge is not visible: with a
    // clip from 0 to 100, one starting at x 100 fails.
    return r.mX < mClip.mX + mClip.mWidth && r.mX + r.mWidth > mClip.mX && r.mY < mClip.mY + mClip.mHeight &&
           r.mY + r.mHeight > mClip.mY;
}

void Graphics::TransformRect(Rect& rect) const
{
    if (HasTransform())
        rect = TransformedBounds(float(rect.mX), float(rect.mY), float(rect.mWidth), float(rect.mHeight),
                                 CurrentTransform());
}

bool Graphics::BeginRenderToImage(bool flag)
{
    auto* image = dynamic_cast<MemoryImage*>(mDestImage);
    GraphicsHost& host = ImageRegistry::Get().GetHost();
    // Each false return comes before any member is changed, so the Graphics still draws to its old
    // destination.
    if (!image || !host.Is3D())
        return false;
    Image* target = host.BeginRenderToTexture(*image, flag);
    if (!target)
        return false;
    mDestImage = target;
    mClip = Rect(0, 0, target->mWidth, target->mHeight);
    mRenderTarget = true;
    // Pushed after the destination and clip have been switched, so the state NextRenderPiece goes
    // back to is already that of the target.
    PushState();
    mHardware = true;
    return true;
}

// Called after a piece is drawn: true means draw the same content again for the next piece, false
// that there is none. The saved state is copied back but not popped, so it serves every piece;
// pushes made while drawing must be popped by then, or the wrong entry is used.
bool Graphics::NextRenderPiece()
{
    GraphicsHost& host = ImageRegistry::Get().GetHost();
    if (!mRenderTarget || !host.Is3D() || !mDestImage->IsHardwareImage())
        return false;
    if (!host.NextRenderTarget()) {
        EndRenderToImage();
        return false;
    }
    if (!mStateStack.empty())
        static_cast<GraphicsState&>(*this) = mStateStack.back();
    return true;
}

void Graphics::EndRenderToImage()
{
    GraphicsHost& host = ImageRegistry::Get().GetHost();
    // Does nothing once NextRenderPiece has ended the rendering, because mRenderTarget is then
    // false.
    if (!mRenderTarget || !host.Is3D() || !mDestImage->IsHardwareImage())
        return;
    host.EndRenderToTexture(mDestImage);
    mRenderTarget = false;
    if (!mStateStack.empty())
        mStateStack.pop_back();
    mHardware = mDestImage->IsHardwareImage();
}

void Graphics::FillRect(int x, int y, int w, int h)
{
    if (mDrawColor.mAlpha == 0)
        return;
    if (HasTransform()) {
        FillRectTransformed(x, y, w, h);
        return;
    }
    Rect r = OffsetRect(x, y, w, h).Intersection(mClip);
    mDestImage->FillRect(r, mDrawColor, mDrawMode);
}

// A rotating, shearing or translating matrix fills the rectangle as a
// polygon; a pure scale maps its corners and fills their box.
void Graphics::FillRectTransformed(int x, int y, int w, int h)
{
    const Matrix3& m = CurrentTransform();
    // A scale about a pivot usually carries a translation too: factor 2 about x 110 gives 110 -
    // 220 = -110, which takes the polygon path.
    if (m.m[0][1] != 0 || m.m[1][0] != 0 || m.m[0][2] != 0 || m.m[1][2] != 0) {
        const Point corners[4] = {Point(x, y), Point(x + w, y), Point(x + w, y + h), Point(x, y + h)};
        FillPolygon(corners, 4, true);
        return;
    }
    const FloatBox box = TransformedBox(float(x) + float(int(mOffsetX)), float(y) + float(int(mOffsetY)), float(w),
                                        float(h), m);
    // The position is rounded and the size truncated: x 3 and width 5 at scale 1.5 give int(5.0) =
    // 5 and int(7.5) = 7.
    Rect r(int(box.mMinX + 0.5f), int(box.mMinY + 0.5f), int(box.mMaxX - box.mMinX), int(box.mMaxY - box.mMinY));
    mDestImage->FillRect(r.Intersection(mClip), mDrawColor, mDrawMode);
}

void Graphics::DrawRect(int x, int y, int w, int h)
{
    if (mDrawColor.mAlpha == 0)
        return;
    // The right and bottom edges lie at x + w and y + h, so the outline covers one pixel more each
    // way. The image's DrawRect is given no clip, hence the direct path only when all of it is
    // inside.
    Rect outline = OffsetRect(x, y, w + 1, h + 1);
    if (!HasTransform() && outline.Intersection(mClip) == outline) {
        mDestImage->DrawRect(OffsetRect(x, y, w, h), mDrawColor, mDrawMode);
        return;
    }
    FillRect(x, y, w + 1, 1);
    FillRect(x, y + h, w + 1, 1);
    // The sides leave out the top and bottom rows, so a translucent colour does not blend twice at
    // the corners: with h 10 they fill the 9 rows between.
    FillRect(x, y + 1, 1, h - 1);
    FillRect(x + w, y + 1, 1, h - 1);
}

void Graphics::ClearRect(int x, int y, int w, int h)
{
    mDestImage->ClearRect(OffsetRect(x, y, w, h).Intersection(mClip));
}

namespace {
// Clips a segment along one axis to [lo, hi) (a is that axis, b the other);
// false when nothing is left. Orders the endpoints by a first.
bool ClipLineAxis(double& a1, double& b1, double& a2, double& b2, double lo, double hi)
{
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    if (a1 < lo) {
        if (a2 < lo)
            return false;
        // Here a1 < lo <= a2, so the divisor is not zero. b1 must move before a1 is overwritten: a
        // from -10 to 10 and b from 0 to 20, cut at lo 0, give b1 = 10 x 20 / 20 = 10.
        b1 += (lo - a1) * (b2 - b1) / (a2 - a1);
        a1 = lo;
    }
    if (a2 >= hi) {
        if (a1 >= hi)
            return false;
        // Stops at hi - 1, the last pixel inside: a from 50 to 150 and b from 0 to 100, with hi
        // 100, give b2 = 100 - 51 = 49.
        b2 += ((hi - 1) - a2) * (b2 - b1) / (a2 - a1);
        a2 = hi - 1;
    }
    return true;
}
} // namespace

// Clips a segment to the clip rectangle (the far edges exclusive); false
// when nothing is left. The endpoints may come back swapped.
bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    double left = mClip.mX, top = mClip.mY;
    // The second call takes y as the main axis and works on the segment already cut in x; it is
    // skipped when the first leaves nothing.
    return ClipLineAxis(x1, y1, x2, y2, left, left + mClip.mWidth) &&
           ClipLineAxis(y1, x1, y2, x2, top, top + mClip.mHeight);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    FPoint a(float(x1) + mOffsetX, float(y1) + mOffsetY), b(float(x2) + mOffsetX, float(y2) + mOffsetY);
    if (HasTransform()) {
        a = CurrentTransform().TransformPoint(a);
        b = CurrentTransform().TransformPoint(b);
    }
    // Clipping comes after the transform because mClip is in destination pixels.
    double ax = a.mX, ay = a.mY, bx = b.mX, by = b.mY;
    if (ClipLine(ax, ay, bx, by))
        mDestImage->DrawLine(ax, ay, bx, by, mDrawColor, mDrawMode);
}

void Graphics::DrawLineAA(int x1, int y1, int x2, int y2)
{
    double ax = double(float(x1) + mOffsetX), ay = double(float(y1) + mOffsetY);
    double bx = double(float(x2) + mOffsetX), by = double(float(y2) + mOffsetY);
    if (ClipLine(ax, ay, bx, by))
        mDestImage->DrawLineAA(ax, ay, bx, by, mDrawColor, mDrawMode);
}

} // namespace Kova
