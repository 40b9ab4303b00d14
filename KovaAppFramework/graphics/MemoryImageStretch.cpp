// The white stretched blits of a MemoryImage: nearest-neighbour sampling,
// and the smooth separable resample through two accumulator buffers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "KovaAppFramework/graphics/BlitRows.h"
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

// The taps of one axis into taps (emptied first), in cell order.
void AxisTaps(const AxisPass& a, double sourceOffset, std::vector<Tap>& taps)
{
    taps.clear();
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
        return;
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
}

// The buffers of one smooth stretch, kept from call to call on each thread
// so that a stretch allocates nothing once they have grown.
struct SmoothScratch {
    std::vector<Tap> mAcross;
    std::vector<Tap> mDown;
    std::vector<int> mCount;
    std::vector<SmoothTapPair> mPairs;
    std::vector<int> mRowOf;
    std::vector<uint32_t> mRing;
    std::vector<uint32_t> mCells;
    std::vector<uint32_t> mExpanded;
};

// The thread's scratch buffers, or buffers of its own for a stretch made
// while another one on the thread is still handing out rows.
class ScratchLease {
public:
    ScratchLease() : mScratch(sBusy ? &mOwn : &sScratch), mHolds(!sBusy) { sBusy = true; }
    ~ScratchLease()
    {
        if (mHolds)
            sBusy = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    SmoothScratch& operator*() { return *mScratch; }

private:
    static thread_local SmoothScratch sScratch;
    static thread_local bool sBusy;
    SmoothScratch mOwn;
    SmoothScratch* mScratch;
    bool mHolds;
};

thread_local SmoothScratch ScratchLease::sScratch;
thread_local bool ScratchLease::sBusy = false;

// The taps of cells 1..destW (the cells a row hands out) as pairs, the same
// number for every cell, in the order the taps come: a cell with fewer taps
// is padded with weight 0. Returns the pairs per cell.
int PairsByCell(const std::vector<Tap>& taps, int destW, SmoothScratch& scratch)
{
    std::vector<int>& count = scratch.mCount;
    count.assign(size_t(destW), 0);
    for (const Tap& tap : taps)
        if (tap.mCell >= 1 && tap.mCell <= destW)
            ++count[size_t(tap.mCell - 1)];
    int perCell = 1;
    for (const int n : count)
        perCell = std::max(perCell, (n + 1) / 2);
    scratch.mPairs.assign(size_t(destW) * size_t(perCell), SmoothTapPair{0, 0, 0, 0});
    std::fill(count.begin(), count.end(), 0);
    for (const Tap& tap : taps) {
        if (tap.mCell < 1 || tap.mCell > destW)
            continue;
        const int k = count[size_t(tap.mCell - 1)]++;
        SmoothTapPair& pair = scratch.mPairs[size_t(tap.mCell - 1) * size_t(perCell) + size_t(k / 2)];
        if (k % 2 == 0) {
            pair = SmoothTapPair{uint32_t(tap.mFrom), uint32_t(tap.mFrom), tap.mWeight, 0};
        } else {
            pair.mFromB = uint32_t(tap.mFrom);
            pair.mWeightB = tap.mWeight;
        }
    }
    return perCell;
}

// Makes every pair of one-pair cells read two neighbouring texels of a row
// of width texels, where it can without changing a sum: a pair reading one
// texel twice reads it once at both weights and its neighbour at weight 0.
// True when every pair now reads neighbours.
bool NeighbourPairs(std::vector<SmoothTapPair>& pairs, int width)
{
    for (SmoothTapPair& p : pairs) {
        if (p.mFromB == p.mFromA + 1)
            continue;
        if (p.mFromA != p.mFromB || p.mWeightA + p.mWeightB > kSmoothMaxWeight || width < 2)
            return false;
        const uint32_t weight = p.mWeightA + p.mWeightB;
        p = int(p.mFromA) + 1 < width ? SmoothTapPair{p.mFromA, p.mFromA + 1, weight, 0}
                                      : SmoothTapPair{p.mFromA - 1, p.mFromA, 0, weight};
    }
    return true;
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
    AcrossRows(const ClampedTexels& t, int firstRow, int destW, int slots, const StretchRowKernels& kernels,
               SmoothScratch& scratch)
        : mTexels(t), mFirstRow(firstRow), mDestW(destW), mPerCell(PairsByCell(scratch.mAcross, destW, scratch)),
          mNeighbours(mPerCell == 1 && NeighbourPairs(scratch.mPairs, t.mWidth)), mKernels(kernels), mScratch(scratch)
    {
        scratch.mRowOf.assign(size_t(slots), -1);
        scratch.mRing.resize(size_t(slots) * size_t(destW) * 4);
        if (t.mIndices != nullptr)
            scratch.mExpanded.resize(size_t(t.mWidth));
    }
    // The cells of source row r (counted from the first row read).
    const uint32_t* Row(int r)
    {
        const size_t slot = size_t(r) % mScratch.mRowOf.size();
        uint32_t* cells = mScratch.mRing.data() + slot * size_t(mDestW) * 4;
        if (mScratch.mRowOf[slot] != r) {
            if (mNeighbours)
                mKernels.mAcrossNeighbours(cells, TexelRow(mFirstRow + r), mScratch.mPairs.data(), mDestW);
            else
                mKernels.mAcross(cells, TexelRow(mFirstRow + r), mScratch.mPairs.data(), mDestW, mPerCell);
            mScratch.mRowOf[slot] = r;
        }
        return cells;
    }

private:
    const uint32_t* TexelRow(int y)
    {
        const size_t start = size_t(y) * size_t(mTexels.mWidth);
        if (mTexels.mIndices == nullptr)
            return mTexels.mBits + start;
        for (size_t x = 0; x < size_t(mTexels.mWidth); ++x)
            mScratch.mExpanded[x] = mTexels.mTable[mTexels.mIndices[start + x]];
        return mScratch.mExpanded.data();
    }

    const ClampedTexels& mTexels;
    int mFirstRow;
    int mDestW;
    int mPerCell;
    bool mNeighbours; // one pair of neighbouring texels per cell
    const StretchRowKernels& mKernels;
    SmoothScratch& mScratch;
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

// Row i of the destination: its taps' first-pass rows summed at their
// weights into cells and handed to the sink (zeros without taps), or the
// two rows of a two-tap row handed over to be mixed.
template <class TapIt>
void SumRow(int i, TapIt first, TapIt last, AcrossRows& rows, uint32_t* cells, int n, const StretchRowKernels& kernels,
            SmoothRowSink& sink)
{
    if (first == last) {
        std::fill(cells, cells + n, 0u);
    } else if (last - first == 1) {
        kernels.mScaleRow(cells, rows.Row(first->mFrom), n, first->mWeight);
    } else {
        // Both rows stay in the ring while they are read: a row's taps never share a slot.
        const uint32_t* a = rows.Row(first->mFrom);
        const uint32_t* b = rows.Row((first + 1)->mFrom);
        if (last - first == 2 && sink.Mix(i, a, first->mWeight, b, (first + 1)->mWeight))
            return;
        kernels.mMixRows(cells, a, first->mWeight, b, (first + 1)->mWeight, n);
        for (auto tap = first + 2; tap != last; ++tap)
            kernels.mAddRow(cells, rows.Row(tap->mFrom), n, tap->mWeight);
    }
    sink.Cells(i, cells);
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
    // (255 - da) x a is at most 255 x 255: Div255 gives the division's floor.
    uint32_t out = (da + Pixel::Div255((255 - da) * a)) << 24;
    for (int c = 0; c < 3; ++c) {
        const uint32_t s = std::min<uint32_t>(255, cell[c] >> 16);
        const uint32_t dc = (d >> (8 * c)) & 0xFF;
        out |= std::min<uint32_t>(255, ((dc * (256 - a)) >> 8) + ((s * a) >> 8)) << (8 * c);
    }
    pixel = out;
}

namespace {

// The texels of the source row starting at texel row, at the given columns.
void GatherRow(const ClampedTexels& t, size_t row, const uint32_t* column, uint32_t* texelRow, int n)
{
    if (t.mIndices != nullptr) {
        const uint8_t* indices = t.mIndices + row;
        for (int j = 0; j < n; ++j)
            texelRow[j] = t.mTable[indices[column[j]]];
    } else {
        const uint32_t* texels = t.mBits + row;
        for (int j = 0; j < n; ++j)
            texelRow[j] = texels[column[j]];
    }
}

} // namespace

void StretchNearest(MemoryImage& dest, MemoryImage& src, const Rect& destRect, const DRect& srcRect)
{
    const ClampedTexels t = ClampedTexelsOf(src);
    uint32_t* bits = dest.GetBits();
    const size_t pitch = size_t(dest.GetBitsWidth());
    const double stepX = srcRect.mWidth / destRect.mWidth, stepY = srcRect.mHeight / destRect.mHeight;
    // The columns are the same on every row: stepped once, as the rows
    // step (the last column samples just past the source rectangle, so the
    // reads are clamped into the image).
    static thread_local std::vector<uint32_t> columns;
    columns.resize(size_t(destRect.mWidth));
    double sx = srcRect.mX;
    for (int j = 0; j < destRect.mWidth; ++j) {
        sx += stepX;
        columns[size_t(j)] = uint32_t(std::clamp(TruncInt(sx), 0, t.mWidth - 1));
    }
    const uint32_t* column = columns.data();
    // Each row's texels are gathered into a row of their own, then blended
    // by the blit's row kernel (the same BlendOver, in vectors).
    static thread_local std::vector<uint32_t> gathered;
    gathered.resize(size_t(destRect.mWidth));
    uint32_t* texelRow = gathered.data();
    const BlitRowKernels& kernels = BlitRows();
    double sy = srcRect.mY;
    // A stretch up reads each source row for several rows in a row: it is
    // gathered once for them.
    size_t gatheredFrom = SIZE_MAX;
    for (int i = 0; i < destRect.mHeight; ++i) {
        const size_t row = size_t(std::clamp(TruncInt(sy), 0, t.mHeight - 1)) * size_t(t.mWidth);
        sy += stepY;
        if (row != gatheredFrom)
            GatherRow(t, row, column, texelRow, destRect.mWidth);
        gatheredFrom = row;
        kernels.mBlendOver(bits + size_t(destRect.mY + i) * pitch + size_t(destRect.mX), texelRow, destRect.mWidth);
    }
}

namespace {

// The rows of StretchSmoothRows' callback, as cells.
class CellRows final : public SmoothRowSink {
public:
    explicit CellRows(const std::function<void(int, const uint32_t*)>& row) : mRow(row) {}
    void Cells(int i, const uint32_t* cells) override { mRow(i, cells); }

private:
    const std::function<void(int, const uint32_t*)>& mRow;
};

// The cells of a smooth stretch blended into the destination's rows, a row
// of two first-pass rows mixed on the way.
class BlendedRows final : public SmoothRowSink {
public:
    BlendedRows(MemoryImage& dest, const Rect& destRect)
        : mBits(dest.GetBits()), mPitch(size_t(dest.GetBitsWidth())), mRect(destRect), mKernels(StretchRows())
    {
    }
    void Cells(int i, const uint32_t* cells) override { mKernels.mBlendCells(Row(i), cells, mRect.mWidth); }
    bool Mix(int i, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB) override
    {
        mKernels.mBlendMix(Row(i), a, weightA, b, weightB, mRect.mWidth);
        return true;
    }

private:
    uint32_t* Row(int i) const { return mBits + size_t(mRect.mY + i) * mPitch + size_t(mRect.mX); }

    uint32_t* mBits;
    size_t mPitch;
    Rect mRect;
    const StretchRowKernels& mKernels;
};

} // namespace

void StretchSmoothRows(MemoryImage& src, int destW, int destH, const DRect& srcRect, SmoothRowSink& sink)
{
    const ClampedTexels t = ClampedTexelsOf(src);
    const int firstRow = std::max(0, TruncInt(std::floor(srcRect.mY)));
    const int endRow = std::min(t.mHeight, TruncInt(std::ceil(srcRect.mY + srcRect.mHeight)));
    const int rowCount = endRow - firstRow;
    if (rowCount <= 0 || t.mWidth <= 0 || destW <= 0)
        return;
    ScratchLease lease;
    SmoothScratch& scratch = *lease;
    AxisTaps(AxisPass{srcRect.mX, srcRect.mWidth, destW, t.mWidth, 257.0}, 0, scratch.mAcross);
    // The second pass row by row: each destination row gathers its taps.
    std::vector<Tap>& down = scratch.mDown;
    AxisTaps(AxisPass{srcRect.mY, srcRect.mHeight, destH, rowCount, 256.0}, firstRow, down);
    const auto byCell = [](const Tap& a, const Tap& b) { return a.mCell < b.mCell; };
    if (!std::is_sorted(down.begin(), down.end(), byCell))
        std::stable_sort(down.begin(), down.end(), byCell);
    // The vector kernels take the filter's small weights; any other weight
    // is summed by the reference.
    const StretchRowKernels& kernels = WeightsFit(scratch.mAcross) && WeightsFit(down)
                                           ? StretchRows()
                                           : StretchRowKernelsFor(SimdLevel::Scalar);
    AcrossRows rows(t, firstRow, destW, RingSlots(down), kernels, scratch);
    const int n = destW * 4;
    scratch.mCells.resize(size_t(n));
    uint32_t* cells = scratch.mCells.data();
    auto tap = down.begin();
    for (int i = 0; i < destH; ++i) {
        while (tap != down.end() && tap->mCell < i + 1)
            ++tap;
        const auto first = tap;
        while (tap != down.end() && tap->mCell == i + 1)
            ++tap;
        SumRow(i, first, tap, rows, cells, n, kernels, sink);
    }
}

void StretchSmoothRows(MemoryImage& src, int destW, int destH, const DRect& srcRect,
                       const std::function<void(int, const uint32_t*)>& row)
{
    CellRows sink(row);
    StretchSmoothRows(src, destW, destH, srcRect, sink);
}

void StretchSmooth(MemoryImage& dest, MemoryImage& src, const Rect& destRect, const DRect& srcRect)
{
    BlendedRows sink(dest, destRect);
    StretchSmoothRows(src, destRect.mWidth, destRect.mHeight, srcRect, sink);
}

} // namespace Kova
