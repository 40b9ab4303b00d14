// Runs every row kernel of every vector level this processor has against
// its scalar reference on the same random row: any width (narrower than a
// vector too), any start alignment, any pixels and parameters. The rows
// sit between guard words that no kernel may change, in buffers of exactly
// their size so that AddressSanitizer also sees a read past either end.
// The sampling kernels read their texture through gathers, which
// AddressSanitizer does not check: the texture sits against an inaccessible
// page, before or after it, so a read outside it faults.

#include "FuzzTarget.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "KovaAppFramework/graphics/BlitRows.h"
#include "KovaAppFramework/graphics/RotateRows.h"
#include "KovaAppFramework/graphics/StretchRows.h"
#include "KovaAppFramework/native/NativeBlitRows.h"
#include "KovaAppFramework/raster/RasterBlendRows.h"
#include "tests/fuzz/FuzzReader.h"

namespace {

using Kova::Fuzz::Reader;

constexpr uint32_t kGuard = 0xA5C3E1F7u;
constexpr int kGuardWords = 3;

// A row of n pixels at word offset shift inside a heap block of exactly
// guard + shift + n + guard words.
class GuardedRow {
public:
    GuardedRow(const std::vector<uint32_t>& pixels, int shift) : mShift(shift), mCount(int(pixels.size()))
    {
        mBlock = std::make_unique<uint32_t[]>(size_t(kGuardWords * 2 + shift + mCount));
        for (int i = 0; i < kGuardWords * 2 + shift + mCount; ++i)
            mBlock[size_t(i)] = kGuard;
        std::copy(pixels.begin(), pixels.end(), Row());
    }
    uint32_t* Row() { return mBlock.get() + kGuardWords + mShift; }
    bool GuardsIntact() const
    {
        for (int i = 0; i < kGuardWords + mShift; ++i)
            if (mBlock[size_t(i)] != kGuard)
                return false;
        for (int i = 0; i < kGuardWords; ++i)
            if (mBlock[size_t(kGuardWords + mShift + mCount + i)] != kGuard)
                return false;
        return true;
    }
    bool Same(const GuardedRow& other) const
    {
        const uint32_t* mine = mBlock.get() + kGuardWords + mShift;
        return std::equal(mine, mine + mCount, other.mBlock.get() + kGuardWords + other.mShift);
    }

private:
    int mShift;
    int mCount;
    std::unique_ptr<uint32_t[]> mBlock;
};

// Pixels with a bias towards the values the kernels treat apart: alpha 0
// and 255, and whole rows of one alpha class.
std::vector<uint32_t> Pixels(Reader& in, int n)
{
    const uint8_t mode = in.Byte();
    std::vector<uint32_t> pixels(static_cast<size_t>(n));
    for (auto& p : pixels) {
        p = in.U32();
        if (mode & 1)
            p |= 0xFF000000u;
        if ((mode & 6) == 2)
            p &= 0x00FFFFFFu;
    }
    return pixels;
}

// Runs one kernel call on a copy of dest at each level and compares.
template <class Call> void Compare(const std::vector<uint32_t>& dest, int shift, const Call& call)
{
    GuardedRow reference(dest, shift);
    call(Kova::SimdLevel::Scalar, reference.Row());
    if (!reference.GuardsIntact())
        std::abort();
    for (int level = 1; level <= int(Kova::DetectedSimdLevel()); ++level) {
        GuardedRow row(dest, shift);
        call(Kova::SimdLevel(level), row.Row());
        if (!row.GuardsIntact() || !row.Same(reference))
            std::abort();
    }
}

// One page of texels between two inaccessible pages.
class GuardedTexels {
public:
    GuardedTexels()
    {
        mPage = size_t(sysconf(_SC_PAGESIZE));
        void* block = mmap(nullptr, mPage * 3, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            std::abort();
        mBlock = static_cast<uint8_t*>(block);
        if (mprotect(mBlock, mPage, PROT_NONE) != 0 || mprotect(mBlock + 2 * mPage, mPage, PROT_NONE) != 0)
            std::abort();
    }
    size_t MaxTexels() const { return mPage / sizeof(uint32_t); }
    // The texels placed against the page before (atStart) or after them.
    const uint32_t* Place(const std::vector<uint32_t>& texels, bool atStart) const
    {
        auto* first = reinterpret_cast<uint32_t*>(mBlock + mPage);
        if (!atStart)
            first += MaxTexels() - texels.size();
        std::copy(texels.begin(), texels.end(), first);
        return first;
    }

private:
    size_t mPage = 0;
    uint8_t* mBlock = nullptr;
};

// A texture coordinate: anywhere, or near the texture (size texels).
int32_t Coordinate(Reader& in, int size)
{
    const uint32_t raw = in.U32();
    if (in.Byte() & 1)
        return int32_t(raw);
    return int32_t(raw % (uint32_t(size + 4) << 16)) - 0x20000;
}

// A step per pixel: anywhere, or up to four texels either way.
int32_t Step(Reader& in)
{
    const uint32_t raw = in.U32();
    if (in.Byte() & 1)
        return int32_t(raw);
    return int32_t(raw % 0x80000) - 0x40000;
}

// The sampling kernels of every level against the scalar ones on a random
// texture and walk, shaded and blended over a random row in one pass.
void CompareSampling(Reader& in, bool bilinear, int n)
{
    using namespace Kova;
    static const GuardedTexels guarded;
    const int width = 1 + in.Byte() % 24, height = 1 + in.Byte() % 24;
    const bool atStart = in.Byte() & 1;
    std::vector<uint32_t> texels = Pixels(in, width * height);
    for (auto& t : texels)
        if (in.Byte() & 1)
            t = (t & 0x00FFFFFFu) | (uint32_t(in.Byte() % 12) << 24); // alpha near the cut-off of 9
    const RasterTexture texture{guarded.Place(texels, atStart), nullptr, width, uint32_t(texels.size()), height};
    RasterTexStep step;
    step.mU = Coordinate(in, width);
    step.mV = Coordinate(in, height);
    step.mDu = Step(in);
    // Half the walks keep to one row, as a scaled image's do.
    step.mDv = in.Byte() & 1 ? 0 : Step(in);
    const auto over = bilinear ? &RasterBlendKernels::mOverBilinear : &RasterBlendKernels::mOverNearest;
    Compare(Pixels(in, n), in.Byte() % 8,
            [&](SimdLevel level, uint32_t* out) { (RasterBlendKernelsFor(level).*over)(out, n, texture, step); });
}

// The rotated row of every level against the scalar one: a walk from a
// random point of a random texture, as long as every pixel's 2 x 2
// neighbourhood stays inside it (up to n pixels), over a random row.
void CompareRotated(Reader& in, int n)
{
    using namespace Kova;
    static const GuardedTexels guarded;
    const int width = 2 + in.Byte() % 23, height = 2 + in.Byte() % 23;
    const bool atStart = in.Byte() & 1;
    const std::vector<uint32_t> texels = Pixels(in, width * height);
    const uint32_t* bits = guarded.Place(texels, atStart);
    const int64_t uHi = (int64_t(width - 1) << 16) - 1, vHi = (int64_t(height - 1) << 16) - 1;
    const int64_t u = in.U32() % uint64_t(uHi + 1), v = in.U32() % uint64_t(vHi + 1);
    const int64_t du = Step(in) % 0x40000, dv = Step(in) % 0x40000;
    int count = 0;
    while (count < n && u + count * du >= 0 && u + count * du <= uHi && v + count * dv >= 0 && v + count * dv <= vHi)
        ++count;
    const std::vector<uint32_t> dest = Pixels(in, count);
    Compare(dest, in.Byte() % 8, [&](SimdLevel level, uint32_t* out) {
        RotateRowKernelsFor(level).mWhiteOver(RotatedRow{out, bits, size_t(width), 0, 0, u, v, du, dv, count});
    });
}

} // namespace

KOVA_FUZZ_TARGET(rowkernels)
{
    using namespace Kova;
    Reader in(data, size);
    const int kernel = in.Byte() % 21;
    const int n = in.Byte() % 70;
    if (kernel == 10 || kernel == 11) {
        CompareSampling(in, kernel == 11, n);
        return 0;
    }
    if (kernel == 20) {
        CompareRotated(in, n);
        return 0;
    }
    const int destShift = in.Byte() % 8, srcShift = in.Byte() % 8;
    const std::vector<uint32_t> dest = Pixels(in, n);
    const std::vector<uint32_t> srcPixels = Pixels(in, n);
    GuardedRow src(srcPixels, srcShift);
    const uint32_t tint[4] = {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
    uint32_t factor[3];
    for (auto& f : factor)
        f = in.Byte() & 1 ? 256 : in.Byte();
    const bool useAlpha = in.Byte() & 1;
    const uint32_t color = in.U32(), alpha = 1 + in.Byte() % 254;
    const uint32_t* s = src.Row();
    // Shaded words and weights as the rasteriser hands them over: weight 0
    // (left), 256 (opaque) or 1-255, words without an alpha byte.
    std::vector<uint32_t> words(static_cast<size_t>(n)), weights(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        words[size_t(i)] = s[i] & 0xFFFFFFu;
        const uint32_t w = s[i] >> 24;
        weights[size_t(i)] = w == 0 ? 0 : w == 255 ? 256 : w;
    }
    // Resampled cells: four sums per pixel, any 32-bit values.
    std::vector<uint32_t> cells(static_cast<size_t>(n) * 4);
    for (auto& c : cells)
        c = in.U32();
    // A stretched row's 16.16 positions, up, down or backwards, over a
    // texel row of exactly their reach, against an inaccessible page.
    const int32_t step = int32_t(in.U32() % 0x60000u) - 0x30000;
    const uint32_t reach = uint32_t(std::abs(step)) * uint32_t(std::max(n - 1, 0));
    const uint32_t gatherX = (step < 0 ? reach : 0u) + (in.U32() & 0xFFFFu);
    std::vector<uint32_t> gatherPixels(size_t((gatherX + (step < 0 ? 0u : reach)) >> 16) + 1);
    const uint32_t salt = in.U32();
    for (size_t i = 0; i < gatherPixels.size(); ++i)
        gatherPixels[i] = uint32_t(i) * 2654435761u ^ salt;
    static const GuardedTexels guardedRow;
    const uint32_t* gatherRow = guardedRow.Place(gatherPixels, in.Byte() & 1);
    // Filter taps over the source row, any weight the kernels take.
    const int perCell = 1 + in.Byte() % 3;
    std::vector<SmoothTapPair> pairs(static_cast<size_t>(n * perCell));
    for (auto& p : pairs) {
        const uint32_t count = uint32_t(std::max(n, 1));
        p = SmoothTapPair{in.Byte() % count, in.Byte() % count, in.U32() % (kSmoothMaxWeight + 1),
                          in.U32() % (kSmoothMaxWeight + 1)};
    }
    const uint32_t weight = in.Byte() & 1 ? in.U32() : in.U32() & 0x1FF;
    // The second row of the two-row mix: the same sums in reverse.
    const std::vector<uint32_t> otherCells(cells.rbegin(), cells.rend());
    const bool cellKernel = kernel >= 15 && kernel != 19;
    Compare(cellKernel ? cells : dest, destShift, [&](SimdLevel level, uint32_t* out) {
        const BlitRowKernels& rows = BlitRowKernelsFor(level);
        const NativeRowKernels& native = NativeRowKernelsFor(level);
        switch (kernel) {
        case 0:
            return rows.mBlendOpaque(out, s, n);
        case 1:
            return rows.mBlendOver(out, s, n);
        case 2:
            return rows.mBlendTinted(out, s, n, tint);
        case 3:
            return rows.mAdd(out, s, n, factor, useAlpha);
        case 4:
            return rows.mFill(out, n, color);
        case 5:
            return rows.mFillBlend(out, n, color, alpha);
        case 6:
            return native.mPremulBlend(out, s, n);
        case 7:
            return native.mAddSaturate(out, s, n);
        case 8:
            return native.mSmoothCells(out, cells.data(), n);
        case 9:
            return RasterBlendKernelsFor(level).mShadedOver(out, words.data(), weights.data(), n);
        case 12:
            return native.mGather(out, gatherRow, gatherX, uint32_t(step), n);
        case 13:
            return native.mPremulOver(out, s, n);
        case 14:
            return native.mAddOver(out, s, n);
        case 15:
            return StretchRowKernelsFor(level).mAcross(out, s, pairs.data(), n, perCell);
        case 16:
            return StretchRowKernelsFor(level).mScaleRow(out, cells.data(), n * 4, weight);
        case 17:
            return StretchRowKernelsFor(level).mAddRow(out, cells.data(), n * 4, weight);
        case 18:
            return StretchRowKernelsFor(level).mMixRows(out, cells.data(), weight, otherCells.data(), weight ^ 0x1FF,
                                                        n * 4);
        default:
            return StretchRowKernelsFor(level).mBlendCells(out, cells.data(), n);
        }
    });
    if (!src.GuardsIntact())
        std::abort();
    return 0;
}
