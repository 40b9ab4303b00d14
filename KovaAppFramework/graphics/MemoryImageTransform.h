#pragma once

// Internal to the MemoryImage transform blits: the loops that do not go
// through the rasteriser.

#include <cstdint>
#include <functional>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/Rect.h"

namespace Kova {

// The overlap of two double rectangles; all zero when they do not overlap.
DRect IntersectDRect(const DRect& a, const DRect& b);

// One rotated blit: the source rectangle with its top-left at (mX, mY),
// turned by mAngle about (mX + mCenterX, mY + mCenterY).
struct RotatedBlit {
    MemoryImage& mSrc;
    Rect mSrcRect;
    float mX;
    float mY;
    double mAngle;
    float mCenterX;
    float mCenterY;
    Color mColor;
    int mDrawMode;
};

// Draws the rotated blit over the pixels of bounds inside area, sampling
// bilinearly in 16.16 fixed point.
void DrawRotated(MemoryImage& dest, const RotatedBlit& blit, const DRect& bounds, const Rect& area);

// White stretches of a source without a separate bits size into the clipped
// destination rectangle from the matching source rectangle.
void StretchNearest(MemoryImage& dest, MemoryImage& src, const Rect& destRect, const DRect& srcRect);
void StretchSmooth(MemoryImage& dest, MemoryImage& src, const Rect& destRect, const DRect& srcRect);

// The smooth stretch's resampled cells, destination row by row: row(i,
// cells) gets the destW cells of row i, four sums each (blue, green, red,
// alpha) with 16 fraction bits.
void StretchSmoothRows(MemoryImage& src, int destW, int destH, const DRect& srcRect,
                       const std::function<void(int, const uint32_t*)>& row);

// Where the smooth stretch's rows go when the receiver can mix two
// first-pass rows itself: a row read from two source rows (the usual case
// when scaling up) comes as those rows and their weights, which saves
// writing the sums out and reading them back.
class SmoothRowSink {
public:
    // The destW cells of row i, as StretchSmoothRows hands them.
    virtual void Cells(int i, const uint32_t* cells) = 0;
    // Row i's cells are a[k] x weightA + b[k] x weightB (32-bit, wrapping):
    // true when the sink took them so; false to be handed the cells instead.
    virtual bool Mix(int /*i*/, const uint32_t* /*a*/, uint32_t /*weightA*/, const uint32_t* /*b*/,
                     uint32_t /*weightB*/)
    {
        return false;
    }

protected:
    ~SmoothRowSink() = default;
};
void StretchSmoothRows(MemoryImage& src, int destW, int destH, const DRect& srcRect, SmoothRowSink& sink);

// Blends one resampled cell into a destination pixel; the destination's
// alpha does not weight the colours.
void BlendSmoothCell(uint32_t& pixel, const uint32_t* cell);

// BlendSmoothCell onto a transparent black pixel, without its divisions:
// alpha a, each channel (s x a) >> 8.
uint32_t SmoothCellOverClear(const uint32_t* cell);

} // namespace Kova
