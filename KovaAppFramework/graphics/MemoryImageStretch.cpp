// The white stretched blits of a MemoryImage: nearest-neighbour sampling,
// and the smooth separable resample through two accumulator buffers.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/graphics/PixelBlend.h"

namespace Kova {

namespace {

struct Texels {
    const uint32_t* mBits;
    const uint8_t* mIndices;
    const uint32_t* mTable;
    int mWidth;
    int mHeight;
    // The texel at (x, y) with both clamped into the image.
    uint32_t At(int x, int y) const
    {
        const size_t i = size_t(std::clamp(y, 0, mHeight - 1)) * size_t(mWidth) + size_t(std::clamp(x, 0, mWidth - 1));
        return mIndices != nullptr ? mTable[mIndices[i]] : mBits[i];
    }
};

Texels TexelsOf(MemoryImage& src)
{
    const int w = src.GetBitsWidth(), h = src.GetBitsHeight();
    if (src.mColorIndices != nullptr && src.mColorTable)
        return Texels{nullptr, src.mColorIndices, src.mColorTable.get(), w, h};
    return Texels{src.GetBits(), nullptr, nullptr, w, h};
}

// A double position truncated toward zero, as an int that cannot overflow.
int TruncInt(double v)
{
    if (!(v > -1e9))
        return -1000000000;
    return v < 1e9 ? int(v) : 1000000000;
}

// Four accumulators per cell: blue, green, red, alpha.
using Cells = std::vector<uint32_t>;

void AddPixel(uint32_t* cell, uint32_t pixel, uint32_t weight)
{
    cell[0] += (pixel & 0xFF) * weight;
    cell[1] += ((pixel >> 8) & 0xFF) * weight;
    cell[2] += ((pixel >> 16) & 0xFF) * weight;
    cell[3] += (pixel >> 24) * weight;
}

void AddCells(uint32_t* to, const uint32_t* from, size_t count, uint32_t weight)
{
    for (size_t i = 0; i < count; ++i)
        to[i] += from[i] * weight;
}

// Spreads one source unit starting at cell position p and scale cells long
// over the one or two cells it touches, with weights in 1/unit.
template <class AddFn> void Spread(double p, double scale, double unit, int cellCount, AddFn add)
{
    const double end = p + scale;
    const int cell = int(std::floor(p));
    if (cell < 0 || cell + 1 >= cellCount)
        return;
    if (std::floor(end) == cell) {
        add(cell, uint32_t(scale * unit));
    } else {
        add(cell, uint32_t((std::floor(end) - p) * unit));
        add(cell + 1, uint32_t((end - std::floor(end)) * unit));
    }
}

// One weighted read of a pass: cell mCell gains mWeight times source mFrom
// (a texel column, or a row of the first pass). The weights depend on the
// sizes alone, so each pass works them out once; the cells are sums of
// whole numbers, the same in any order.
struct Tap {
    int mCell;
    int mFrom;
    uint32_t mWeight;
};

// Sample positions of one axis: cells 1..destN, source part [start, start + size),
// sources 0..count-1 (positions outside are clamped to them); weights in 1/unit.
struct AxisPass {
    double mStart;
    double mSize;
    int mDestCount;
    int mSourceCount;
    double mUnit;
};

std::vector<Tap> AxisTaps(const AxisPass& a, double sourceOffset)
{
    std::vector<Tap> taps;
    const auto source = [&](int i) { return std::clamp(i, 0, a.mSourceCount - 1); };
    if (a.mDestCount <= a.mSize) {
        const double scale = a.mDestCount / a.mSize;
        const double first = std::ceil(a.mStart);
        for (int k = 0; first + k < a.mStart + a.mSize && first + k - sourceOffset < a.mSourceCount; ++k) {
            const int from = source(int(first + k - sourceOffset));
            Spread(scale * k + (first - a.mStart) * scale + 1, scale, a.mUnit, a.mDestCount + 4,
                   [&](int cell, uint32_t w) {
                       taps.push_back(Tap{cell, from, w});
                   });
        }
        return taps;
    }
    const double frac = a.mStart - sourceOffset;
    const uint32_t whole = uint32_t(a.mUnit);
    for (int j = 1; j <= a.mDestCount; ++j) {
        const double q = a.mDestCount > 1 ? (j - 1) * (a.mSize - 1) / (a.mDestCount - 1) + frac : frac;
        const double f = std::floor(q);
        const uint32_t w = uint32_t((1.0 - (q - f)) * a.mUnit);
        taps.push_back(Tap{j, source(TruncInt(f)), w});
        taps.push_back(Tap{j, source(TruncInt(f) + 1), whole - w});
    }
    return taps;
}

// One source row resampled into destW + 4 cells (weights in 257ths).
void HorizontalPass(const Texels& t, int y, const std::vector<Tap>& taps, uint32_t* cells)
{
    for (const Tap& tap : taps)
        AddPixel(cells + 4 * tap.mCell, t.At(tap.mFrom, y), tap.mWeight);
}

} // namespace

uint32_t SmoothCellOverClear(const uint32_t* cell)
{
    const uint32_t a = cell[3] > 0xF9FFFF ? 255 : cell[3] >> 16;
    if (a == 0)
        return 0;
    uint32_t out = a << 24;
    for (int c = 0; c < 3; ++c)
        out |= ((std::min<uint32_t>(255, cell[c] >> 16) * a) >> 8) << (8 * c);
    return out;
}

void BlendSmoothCell(uint32_t& pixel, const uint32_t* cell)
{
    const uint32_t a = cell[3] > 0xF9FFFF ? 255 : cell[3] >> 16;
    if (a == 0)
        return;
    const uint32_t d = pixel;
    const uint32_t da = d >> 24;
    uint32_t out = (da + (255 - da) * a / 255) << 24;
    for (int c = 0; c < 3; ++c) {
        const uint32_t s = std::min<uint32_t>(255, cell[c] >> 16);
        const uint32_t dc = (d >> (8 * c)) & 0xFF;
        out |= std::min<uint32_t>(255, ((dc * (256 - a)) >> 8) + ((s * a) >> 8)) << (8 * c);
    }
    pixel = out;
}

void StretchNearest(MemoryImage& dest, MemoryImage& src, const Rect& destRect, const DRect& srcRect)
{
    const Texels t = TexelsOf(src);
    uint32_t* bits = dest.GetBits();
    const size_t pitch = size_t(dest.GetBitsWidth());
    const double stepX = srcRect.mWidth / destRect.mWidth, stepY = srcRect.mHeight / destRect.mHeight;
    double sy = srcRect.mY;
    for (int i = 0; i < destRect.mHeight; ++i) {
        const int row = TruncInt(sy);
        sy += stepY;
        uint32_t* out = bits + size_t(destRect.mY + i) * pitch + size_t(destRect.mX);
        double sx = srcRect.mX;
        for (int j = 0; j < destRect.mWidth; ++j) {
            sx += stepX;
            // The last column samples just past the source rectangle; the
            // read is clamped so it never leaves the image.
            const uint32_t texel = t.At(TruncInt(sx), row);
            const uint32_t a = texel >> 24;
            if (a != 0)
                out[j] = Pixel::BlendOver(out[j], texel, a);
        }
    }
}

void StretchSmoothRows(MemoryImage& src, int destW, int destH, const DRect& srcRect,
                       const std::function<void(int, const uint32_t*)>& row)
{
    const Texels t = TexelsOf(src);
    const int firstRow = std::max(0, TruncInt(std::floor(srcRect.mY)));
    const int endRow = std::min(t.mHeight, TruncInt(std::ceil(srcRect.mY + srcRect.mHeight)));
    const int rowCount = endRow - firstRow;
    if (rowCount <= 0 || t.mWidth <= 0)
        return;
    const size_t rowSize = size_t(destW + 4) * 4;
    const std::vector<Tap> across = AxisTaps(AxisPass{srcRect.mX, srcRect.mWidth, destW, t.mWidth, 257.0}, 0);
    Cells rows(size_t(rowCount) * rowSize, 0);
    for (int r = 0; r < rowCount; ++r)
        HorizontalPass(t, firstRow + r, across, rows.data() + size_t(r) * rowSize);
    // The second pass row by row: each destination row gathers its taps.
    std::vector<Tap> down = AxisTaps(AxisPass{srcRect.mY, srcRect.mHeight, destH, rowCount, 256.0}, firstRow);
    std::stable_sort(down.begin(), down.end(), [](const Tap& a, const Tap& b) { return a.mCell < b.mCell; });
    Cells cells(rowSize);
    auto tap = down.begin();
    for (int i = 0; i < destH; ++i) {
        std::fill(cells.begin(), cells.end(), 0u);
        for (; tap != down.end() && tap->mCell <= i + 1; ++tap)
            if (tap->mCell == i + 1)
                AddCells(cells.data(), rows.data() + size_t(tap->mFrom) * rowSize, rowSize, tap->mWeight);
        row(i, cells.data() + 4);
    }
}

void StretchSmooth(MemoryImage& dest, MemoryImage& src, const Rect& destRect, const DRect& srcRect)
{
    uint32_t* bits = dest.GetBits();
    const size_t pitch = size_t(dest.GetBitsWidth());
    StretchSmoothRows(src, destRect.mWidth, destRect.mHeight, srcRect, [&](int i, const uint32_t* in) {
        uint32_t* out = bits + size_t(destRect.mY + i) * pitch + size_t(destRect.mX);
        for (int j = 0; j < destRect.mWidth; ++j)
            BlendSmoothCell(out[j], in + size_t(j) * 4);
    });
}

} // namespace Kova
