/*
 * Adapts the Image drawing calls to an X3DInterface, which does the real drawing. Fills and lines
 * go straight through, while blits first narrow the source to a MemoryImage, the type the
 * interface draws from, and quietly do nothing for other sources. Coverage fills take a detour:
 * the caller's bytes become the indices of a temporary palettised image, which is blitted in the
 * fill colour and then removed from the interface. The shared palette behind that is filled once
 * and outlives the temporary images.
 */
#include "KovaAppFramework/render/X3DImage.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

namespace Kova {

namespace {

// White of alpha i at entry i: a coverage byte used as a colour index
// becomes the alpha that modulates the fill colour. Filled on first use.
std::array<uint32_t, 256> gCoverageColorTable;
// call_once on this flag lets several threads ask for the table at the same time: one fills it and
// the others wait until it is complete.
std::once_flag gCoverageColorTableFilled;

const uint32_t* CoverageColorTable()
{
    std::call_once(gCoverageColorTableFilled, [] {
        // i << 24 leaves the low 24 bits clear, so the addition cannot carry: entry 0x80 becomes
        // 0x80FFFFFF and entry 255 becomes 0xFFFFFFFF.
        for (uint32_t i = 0; i < 256; ++i)
            gCoverageColorTable[i] = (i << 24) + 0xFFFFFF;
    });
    return gCoverageColorTable.data();
}

// A temporary palettised image over borrowed coverage bytes and table;
// neither is freed with it.
class CoverageImage : public MemoryImage {
public:
    // The coverage bytes must stay alive as long as this object. The casts drop const merely to
    // fit the base class members.
    CoverageImage(const uint8_t* coverage, int width, int height)
    {
        mWidth = width;
        mHeight = height;
        mColorTable.reset(const_cast<uint32_t*>(CoverageColorTable()));
        mColorIndices = const_cast<uint8_t*>(coverage);
        mOwnsColorIndices = false;
        SetTransparencyFlags(true, true);
    }
    // Runs before the base class destructor, so mColorTable has already let go of the static table
    // and does not try to delete it.
    ~CoverageImage() override
    {
        (void)mColorTable.release();
        mColorIndices = nullptr;
    }
};

// Gives null for a null image as well as for one of another type, so the one test in each blit
// covers both cases.
MemoryImage* AsMemoryImage(Image* image)
{
    return dynamic_cast<MemoryImage*>(image);
}

} // namespace

X3DImage::X3DImage(X3DInterface* iface, int width, int height) : mInterface(iface)
{
    mWidth = width;
    mHeight = height;
}

// The result is constant and does not tell whether the interface drew anything. The interface adds
// tx and ty to the points.
bool X3DImage::FillPolygon(const Point* points, int count, const Rect& clip, const Color& color, int drawMode, int tx,
                           int ty, bool)
{
    mInterface->FillPoly(points, count, &clip, color, drawMode, tx, ty);
    return true;
}

void X3DImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    mInterface->FillRect(rect, color, drawMode);
}

void X3DImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    mInterface->DrawLine(x1, y1, x2, y2, color, drawMode);
}

void X3DImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    mInterface->DrawLineAA(x1, y1, x2, y2, color, drawMode);
}

// Draws one blit over the spans' bounding box instead of span by span, so the coverage bytes
// decide what shows: a box pixel outside the spans must have coverage 0 to stay untouched.
void X3DImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                         const uint8_t* coverage, int coverX, int coverY, int coverWidth,
                                         int coverHeight)
{
    if (color.mAlpha <= 0 || count <= 0)
        return;
    // The limits start inverted so that the first span replaces all four. The early return on
    // count guarantees there is one.
    int left = std::numeric_limits<int>::max(), top = left;
    int right = std::numeric_limits<int>::min(), bottom = right;
    for (int i = 0; i < count; ++i) {
        left = std::min(left, spans[i].mX);
        top = std::min(top, spans[i].mY);
        right = std::max(right, spans[i].mX + spans[i].mWidth);
        bottom = std::max(bottom, spans[i].mY);
    }
    right += 1;
    // Rows were gathered inclusively, so one more makes bottom exclusive: spans on rows 5 to 7
    // give a height of 3.
    bottom += 1;
    CoverageImage image(coverage, coverWidth, coverHeight);
    // The source rectangle counts from the corner of the coverage buffer: left 12 with coverX 10
    // starts at column 2.
    Rect src(left - coverX, top - coverY, right - left, bottom - top);
    mInterface->Blt(&image, float(left), float(top), src, color, drawMode, false);
    // The temporary's texture must go before the image does.
    mInterface->RemoveImage(&image);
}

void X3DImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (MemoryImage* image = AsMemoryImage(src))
        mInterface->Blt(image, float(x), float(y), srcRect, color, drawMode, false);
}

void X3DImage::BlitFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                         int drawMode)
{
    MemoryImage* image = AsMemoryImage(src);
    if (!image)
        return;
    // Under a transform the final position is not known here, so the clip test below would compare
    // unlike coordinates; the interface clips after transforming.
    if (mInterface->HasTransform()) {
        mInterface->BltClipF(image, x, y, srcRect, &clip, color, drawMode);
        return;
    }
    DRect dest{x, y, double(srcRect.mWidth), double(srcRect.mHeight)};
    double l = std::max(dest.mX, double(clip.mX)), t = std::max(dest.mY, double(clip.mY));
    double r = std::min(dest.mX + dest.mWidth, double(clip.mX + clip.mWidth));
    double b = std::min(dest.mY + dest.mHeight, double(clip.mY + clip.mHeight));
    if (r - l <= 0 || b - t <= 0)
        return;
    // An intersection as large as the destination means the clip cuts nothing, so the plain Blt
    // will do. A 50 wide image at x 10 fits a clip of 0 to 100, but a clip of 0 to 40 leaves 30
    // and takes the clipping call.
    if (r - l == dest.mWidth && b - t == dest.mHeight)
        mInterface->Blt(image, x, y, srcRect, color, drawMode, true);
    else
        mInterface->BltClipF(image, x, y, srcRect, &clip, color, drawMode);
}

void X3DImage::BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                           int drawMode, double angle, float centerX, float centerY)
{
    if (MemoryImage* image = AsMemoryImage(src))
        mInterface->BltRotated(image, x, y, &clip, color, drawMode, angle, centerX, centerY, srcRect);
}

// nearest arrives in StretchBlt as its fast flag, which is inverted there into the filter setting.
// The last argument is the mirror flag.
void X3DImage::BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode, bool nearest)
{
    if (MemoryImage* image = AsMemoryImage(src))
        mInterface->StretchBlt(image, destRect, srcRect, &clip, color, drawMode, nearest, false);
}

void X3DImage::BlitMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                          int drawMode, const Rect& srcRect, bool bilinear)
{
    if (MemoryImage* image = AsMemoryImage(src))
        mInterface->BltTransformed(image, &clip, color, drawMode, srcRect, matrix, bilinear, x, y, true);
}

void X3DImage::BlitTriangles(Image* src, const TriVertex (*triangles)[3], int count, const Rect& clip,
                             const Color& color, int drawMode, float tx, float ty, bool bilinear)
{
    if (MemoryImage* image = AsMemoryImage(src))
        mInterface->DrawTrianglesTex(triangles, count, &clip, color, drawMode, image, tx, ty, bilinear);
}

void X3DImage::BlitMirrored(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    if (MemoryImage* image = AsMemoryImage(src))
        mInterface->BltMirror(image, float(x), float(y), srcRect, color, drawMode, false);
}

void X3DImage::BlitStretchedMirrored(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                     const Color& color, int drawMode, bool nearest)
{
    if (MemoryImage* image = AsMemoryImage(src))
        mInterface->StretchBlt(image, destRect, srcRect, &clip, color, drawMode, nearest, true);
}

} // namespace Kova
