// The white stretched blits of a MemoryImage: nearest-neighbour sampling,
// and the smooth separable resample through two accumulator buffers.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/graphics/PixelBlend.h"
#include "KovaAppFramework/graphics/StretchRows.h"

namespace Kova {

namespace {

struct ClampedTexels {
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

ClampedTexels ClampedTexelsOf(MemoryImage& src)
{
    const int w = src.GetBitsWidth(), h = src.GetBitsHeight();
    if (src.mColorIndices != nullptr && src.mColorTable)
        return ClampedTexels{nullptr, src.mColorIndices, src.mColorTable.get(), w, h};
    return ClampedTexels{src.GetBits(), nullptr, nullptr, w, h};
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

// The taps of cells 1..destW (the cells a row hands out) as pairs, the same
// number for every cell: a cell with fewer taps is padded with weight 0.
struct CellPairs {
    std::vector<SmoothTapPair> mPairs;
    int mPerCell = 1;
};

CellPairs PairsByCell(const std::vector<Tap>& taps, int destW)
{
    std::vector<std::vector<const Tap*>> byCell(static_cast<size_t>(destW));
    for (const Tap& tap : taps)
        if (tap.mCell >= 1 && tap.mCell <= destW)
            byCell[size_t(tap.mCell - 1)].push_back(&tap);
    CellPairs out;
    for (const auto& cell : byCell)
        out.mPerCell = std::max(out.mPerCell, int(cell.size() + 1) / 2);
    out.mPairs.reserve(size_t(destW) * size_t(out.mPerCell));
    for (const auto& cell : byCell)
        for (int k = 0; k < out.mPerCell; ++k) {
            const size_t a = size_t(k) * 2, b = a + 1;
            SmoothTapPair pair{0, 0, 0, 0};
            if (a < cell.size())
                pair = SmoothTapPair{uint32_t(cell[a]->mFrom), uint32_t(cell[a]->mFrom), cell[a]->mWeight, 0};
            if (b < cell.size()) {
                pair.mFromB = uint32_t(cell[b]->mFrom);
                pair.mWeightB = cell[b]->mWeight;
            }
            out.mPairs.push_back(pair);
        }
    return out;
}

bool WeightsFit(const std::vector<Tap>& taps)
{
    return std::all_of(taps.begin(), taps.end(), [](const Tap& t) { return t.mWeight <= kSmoothMaxWeight; });
}

// The first pass's rows, worked out when a destination row first needs them
// and kept in a ring of slots: the ring is as long as the widest span of
// source rows one destination row reads, so the rows of one destination
// row never share a slot. Rows read again later are worked out again.
class AcrossRows {
public:
    AcrossRows(const ClampedTexels& t, int firstRow, int destW, const std::vector<Tap>& across, int slots,
               const StretchRowKernels& kernels)
        : mTexels(t), mFirstRow(firstRow), mDestW(destW), mPairs(PairsByCell(across, destW)), mKernels(kernels),
          mRowOf(size_t(slots), -1), mCells(size_t(slots) * size_t(destW) * 4)
    {
        if (t.mIndices != nullptr)
            mExpanded.resize(size_t(t.mWidth));
    }
    // The cells of source row r (counted from the first row read).
    const uint32_t* Row(int r)
    {
        const size_t slot = size_t(r) % mRowOf.size();
        uint32_t* cells = mCells.data() + slot * size_t(mDestW) * 4;
        if (mRowOf[slot] != r) {
            mKernels.mAcross(cells, TexelRow(mFirstRow + r), mPairs.mPairs.data(), mDestW, mPairs.mPerCell);
            mRowOf[slot] = r;
        }
        return cells;
    }

private:
    const uint32_t* TexelRow(int y)
    {
        const size_t start = size_t(y) * size_t(mTexels.mWidth);
        if (mTexels.mIndices == nullptr)
            return mTexels.mBits + start;
        for (size_t x = 0; x < mExpanded.size(); ++x)
            mExpanded[x] = mTexels.mTable[mTexels.mIndices[start + x]];
        return mExpanded.data();
    }

    const ClampedTexels& mTexels;
    int mFirstRow;
    int mDestW;
    CellPairs mPairs;
    const StretchRowKernels& mKernels;
    std::vector<int> mRowOf;
    Cells mCells;
    std::vector<uint32_t> mExpanded;
};

// The ring length: the widest span of source rows among the destination
// rows' taps (taps sorted by cell).
int RingSlots(const std::vector<Tap>& down)
{
    int slots = 1;
    for (auto first = down.begin(); first != down.end();) {
        auto last = first;
        int lo = first->mFrom, hi = first->mFrom;
        for (; last != down.end() && last->mCell == first->mCell; ++last) {
            lo = std::min(lo, last->mFrom);
            hi = std::max(hi, last->mFrom);
        }
        slots = std::max(slots, hi - lo + 1);
        first = last;
    }
    return slots;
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
    const ClampedTexels t = ClampedTexelsOf(src);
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
    const ClampedTexels t = ClampedTexelsOf(src);
    const int firstRow = std::max(0, TruncInt(std::floor(srcRect.mY)));
    const int endRow = std::min(t.mHeight, TruncInt(std::ceil(srcRect.mY + srcRect.mHeight)));
    const int rowCount = endRow - firstRow;
    if (rowCount <= 0 || t.mWidth <= 0 || destW <= 0)
        return;
    const std::vector<Tap> across = AxisTaps(AxisPass{srcRect.mX, srcRect.mWidth, destW, t.mWidth, 257.0}, 0);
    // The second pass row by row: each destination row gathers its taps.
    std::vector<Tap> down = AxisTaps(AxisPass{srcRect.mY, srcRect.mHeight, destH, rowCount, 256.0}, firstRow);
    std::stable_sort(down.begin(), down.end(), [](const Tap& a, const Tap& b) { return a.mCell < b.mCell; });
    // The vector kernels take the filter's small weights; any other weight
    // is summed by the reference.
    const StretchRowKernels& kernels = WeightsFit(across) && WeightsFit(down) ? StretchRows()
                                                                              : StretchRowKernelsFor(SimdLevel::Scalar);
    AcrossRows rows(t, firstRow, destW, across, RingSlots(down), kernels);
    const int n = destW * 4;
    Cells cells(static_cast<size_t>(n));
    auto tap = down.begin();
    for (int i = 0; i < destH; ++i) {
        bool first = true;
        for (; tap != down.end() && tap->mCell <= i + 1; ++tap) {
            if (tap->mCell != i + 1)
                continue;
            (first ? kernels.mScaleRow : kernels.mAddRow)(cells.data(), rows.Row(tap->mFrom), n, tap->mWeight);
            first = false;
        }
        if (first)
            std::fill(cells.begin(), cells.end(), 0u);
        row(i, cells.data());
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
