// The white stretched blits of a MemoryImage: nearest-neighbour sampling,
// and the smooth separable resample through two accumulator buffers.

#include <algorithm>
#include <cmath>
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

// One source row resampled into destW + 4 cells (weights in 257ths).
void HorizontalPass(const Texels& t, int y, const DRect& s, int destW, uint32_t* cells)
{
    const int cellCount = destW + 4;
    if (destW <= s.mWidth) {
        const double scale = destW / s.mWidth;
        const double first = std::ceil(s.mX);
        for (int k = 0; first + k < s.mX + s.mWidth && first + k < t.mWidth; ++k) {
            const uint32_t pixel = t.At(int(first) + k, y);
            Spread(scale * k + (first - s.mX) * scale + 1, scale, 257.0, cellCount,
                   [&](int cell, uint32_t w) { AddPixel(cells + 4 * cell, pixel, w); });
        }
        return;
    }
    for (int j = 1; j <= destW; ++j) {
        const double q = destW > 1 ? (j - 1) * (s.mWidth - 1) / (destW - 1) + s.mX : s.mX;
        const double f = std::floor(q);
        const uint32_t w = uint32_t((1.0 - (q - f)) * 257.0);
        AddPixel(cells + 4 * j, t.At(TruncInt(f), y), w);
        AddPixel(cells + 4 * j, t.At(TruncInt(f) + 1, y), 257 - w);
    }
}

// The rows of the first buffer resampled into destH + 4 rows (weights in 256ths).
void VerticalPass(const Cells& rows, int rowCount, double firstRow, const DRect& s, int destH, size_t rowSize,
                  Cells& out)
{
    const auto row = [&](int i) { return rows.data() + size_t(std::clamp(i, 0, rowCount - 1)) * rowSize; };
    if (destH <= s.mHeight) {
        const double scale = destH / s.mHeight;
        const double first = std::ceil(s.mY);
        for (int k = 0; first + k < s.mY + s.mHeight && first + k - firstRow < rowCount; ++k) {
            const uint32_t* from = row(int(first + k - firstRow));
            Spread(scale * k + (first - s.mY) * scale + 1, scale, 256.0, destH + 4,
                   [&](int cell, uint32_t w) { AddCells(out.data() + size_t(cell) * rowSize, from, rowSize, w); });
        }
        return;
    }
    const double frac = s.mY - firstRow;
    for (int j = 1; j <= destH; ++j) {
        const double q = destH > 1 ? (j - 1) * (s.mHeight - 1) / (destH - 1) + frac : frac;
        const int f = TruncInt(std::floor(q));
        const uint32_t w = uint32_t((1.0 - (q - std::floor(q))) * 256.0);
        uint32_t* to = out.data() + size_t(j) * rowSize;
        AddCells(to, row(f), rowSize, w);
        AddCells(to, row(f + 1 < rowCount ? f + 1 : f), rowSize, 256 - w);
    }
}

// Blends one resampled cell into a destination pixel; the destination's
// alpha does not weight the colours.
void BlendCell(uint32_t& pixel, const uint32_t* cell)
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

} // namespace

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

void StretchSmooth(MemoryImage& dest, MemoryImage& src, const Rect& destRect, const DRect& srcRect)
{
    const Texels t = TexelsOf(src);
    const int firstRow = std::max(0, TruncInt(std::floor(srcRect.mY)));
    const int endRow = std::min(t.mHeight, TruncInt(std::ceil(srcRect.mY + srcRect.mHeight)));
    const int rowCount = endRow - firstRow;
    if (rowCount <= 0 || t.mWidth <= 0)
        return;
    const size_t rowSize = size_t(destRect.mWidth + 4) * 4;
    Cells rows(size_t(rowCount) * rowSize, 0);
    for (int r = 0; r < rowCount; ++r)
        HorizontalPass(t, firstRow + r, srcRect, destRect.mWidth, rows.data() + size_t(r) * rowSize);
    Cells cells(size_t(destRect.mHeight + 4) * rowSize, 0);
    VerticalPass(rows, rowCount, firstRow, srcRect, destRect.mHeight, rowSize, cells);
    uint32_t* bits = dest.GetBits();
    const size_t pitch = size_t(dest.GetBitsWidth());
    for (int i = 0; i < destRect.mHeight; ++i) {
        uint32_t* out = bits + size_t(destRect.mY + i) * pitch + size_t(destRect.mX);
        const uint32_t* in = cells.data() + size_t(i + 1) * rowSize;
        for (int j = 0; j < destRect.mWidth; ++j)
            BlendCell(out[j], in + size_t(j + 1) * 4);
    }
}

} // namespace Kova
