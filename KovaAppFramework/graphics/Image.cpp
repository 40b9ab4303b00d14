/*
 * Serves as the base for drawable images: it keeps size, cell grid and animation, and works out
 * the source rectangles of cells and frames. Its drawing operations are defaults that do nothing
 * or reduce to FillRect, so a derived image that implements FillRect gets outlines and plain scan
 * lines with it. Graphics draws into such an image and does the polygon work itself when
 * FillPolygon returns false.
 */
#include "KovaAppFramework/graphics/Image.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"

namespace Kova {

Image::Image() : mLastUsedFrame(gFrameNumber.load(std::memory_order_relaxed)) {}

// The animation is copied in depth, so the two images do not share it, and the copy is stamped
// with the current frame, not the other's last use.
Image::Image(const Image& other)
    : mLastUsedFrame(gFrameNumber.load(std::memory_order_relaxed)), mWidth(other.mWidth), mHeight(other.mHeight),
      mNumRows(other.mNumRows), mNumCols(other.mNumCols),
      mAnim(other.mAnim ? std::make_unique<ImageAnim>(*other.mAnim) : nullptr)
{
}

Image::~Image() = default;

Rect Image::GetCellRect(int n) const
{
    // Zero columns count as one, which avoids dividing by zero. With 3 columns, cell 7 is column
    // 1, row 2.
    int cols = mNumCols != 0 ? mNumCols : 1;
    return GetCellRect(n % cols, n / cols);
}

Rect Image::GetCellRect(int col, int row) const
{
    int cw = GetCellWidth(), ch = GetCellHeight();
    return Rect(cw * col, ch * row, cw, ch);
}

int Image::GetAnimFrame(int time) const
{
    return mAnim ? mAnim->GetFrame(time) : 0;
}

Rect Image::GetAnimFrameRect(int time) const
{
    int f = GetAnimFrame(time);
    // With fewer than two columns the frames are stacked downwards, otherwise they lie side by
    // side and take the full height. For 32 x 32 cells, frame 3 starts at y = 96 in the first case
    // and at x = 96 in the second.
    if (mNumCols < 2)
        return Rect(0, f * GetCellHeight(), mWidth, GetCellHeight());
    return Rect(f * GetCellWidth(), 0, GetCellWidth(), mHeight);
}

// Width and height are not taken over. The new animation is built before the old one is released,
// so copying an image onto itself works.
void Image::CopyAttributes(const Image& other)
{
    mNumRows = other.mNumRows;
    mNumCols = other.mNumCols;
    mAnim = other.mAnim ? std::make_unique<ImageAnim>(*other.mAnim) : nullptr;
}

std::unique_ptr<Graphics> Image::GetGraphics()
{
    return std::make_unique<Graphics>(this);
}

bool Image::FillPolygon(const Point*, int, const Rect&, const Color&, int, int, int, bool)
{
    return false;
}
void Image::FillRect(const Rect&, const Color&, int) {}

// The outline is one pixel larger than the given size: 10 x 5 at the origin covers columns 0 to 10
// and rows 0 to 5. The sides run over rows 1 to 4 only, so no corner is painted twice, which would
// show with a translucent colour.
void Image::DrawRect(const Rect& r, const Color& color, int drawMode)
{
    FillRect(Rect(r.mX, r.mY, r.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(r.mX, r.mY + r.mHeight, r.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(r.mX, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
    FillRect(Rect(r.mX + r.mWidth, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}
void Image::DrawLine(double, double, double, double, const Color&, int) {}
void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(const Span* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::FillScanLinesWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int, int) {}
void Image::Blit(Image*, int, int, const Rect&, const Color&, int) {}
void Image::BlitFloat(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}
void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}
void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void Image::BlitMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) {}
void Image::BlitTriangles(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int, float, float, bool) {}
void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, int) {}
void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void Image::Prepare(bool) {}
void Image::Purge() {}
bool Image::IsHardwareImage() const
{
    return false;
}

// Created on first use and shared, so a change made through one reference is seen by all callers.
Image& Image::Dummy()
{
    static Image dummy;
    return dummy;
}

} // namespace Kova
