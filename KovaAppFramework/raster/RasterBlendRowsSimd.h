#pragma once

// Internal to the rasteriser's blend rows: the vector form over an
// instruction set's operations (see graphics/BlitRowsSimd.h for why only
// templates and declarations live here).

#include <algorithm>
#include <climits>
#include <cstdint>

#include "KovaAppFramework/raster/RasterBlendRows.h"

namespace Kova {

namespace RasterBlendRowsScalar {
void ShadedOver(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n);
void OverNearest(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step);
void OverBilinear(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step);
} // namespace RasterBlendRowsScalar

// The tables of the vector sets (RasterBlendRowsSse2.cpp, RasterBlendRowsAvx2.cpp).
extern const RasterBlendKernels kRasterBlendSse2;
extern const RasterBlendKernels kRasterBlendAvx2;

namespace RasterBlendRowsSimd {

// Over an opaque pixel the over-blend's divisor is 256 and the result
// alpha 255, so each channel is min(255, S + (((d x 255) >> 8) x (256 - w)) >> 8).
// (d x 255) >> 8 is d - 1 for d from 1 to 255 and 0 for 0: the kept
// channels, worked out on the bytes before they are widened.
template <class O> [[gnu::always_inline]] inline typename O::V Kept(typename O::V d)
{
    return O::SubSat8(d, O::Splat32(0x01010101u));
}

// One 16-bit half: s the source channels, kept those of Kept, w the weight
// in every channel of its pixel.
template <class O>
[[gnu::always_inline]] inline typename O::V OverOpaque16(typename O::V s, typename O::V kept, typename O::V w)
{
    return O::Add16(s, O::Shr16(O::Mul16(kept, O::Sub16(O::Splat16(256), w)), 8));
}

// The over-blend of words s at weights w (below 256, each in its pixel's
// alpha byte) onto opaque pixels d.
template <class O>
[[gnu::always_inline]] inline typename O::V OverOpaqueWeighted(typename O::V s, typename O::V d, typename O::V wa)
{
    const typename O::V kept = Kept<O>(d);
    return O::Pack16(OverOpaque16<O>(O::Low16(s), O::Low16(kept), O::AlphaLow16(wa)),
                     OverOpaque16<O>(O::High16(s), O::High16(kept), O::AlphaHigh16(wa)));
}

template <class O> void ShadedOver(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n)
{
    const typename O::V opaque = O::Splat32(0xFF000000u);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels) {
        const typename O::V d = O::Load(out + i);
        if (!O::AllOpaque(d)) {
            RasterBlendRowsScalar::ShadedOver(out + i, word + i, weight + i, O::kPixels);
            continue;
        }
        const typename O::V s = O::Load(word + i), w = O::Load(weight + i);
        const typename O::V blended = OverOpaqueWeighted<O>(s, d, O::Shl32(w, 24));
        const typename O::V full = O::Greater32(w, O::Splat32(255));
        const typename O::V drawn = O::Or(O::Select(full, s, blended), opaque);
        O::Store(out + i, O::Select(O::Equal32(w, O::Zero()), d, drawn));
    }
    RasterBlendRowsScalar::ShadedOver(out + i, word + i, weight + i, n - i);
}

// The texture coordinates of a run's pixels, one lane each, and their
// step from one vector of pixels to the next.
template <class O> struct TexLanes {
    typename O::V mU, mV, mDu, mDv;

    explicit TexLanes(RasterTexStep s)
        : mU(O::Ramp32(uint32_t(s.mU), uint32_t(s.mDu))), mV(O::Ramp32(uint32_t(s.mV), uint32_t(s.mDv))),
          mDu(O::Splat32(uint32_t(s.mDu) * O::kPixels)), mDv(O::Splat32(uint32_t(s.mDv) * O::kPixels))
    {
    }
    void Next()
    {
        mU = O::Add32(mU, mDu);
        mV = O::Add32(mV, mDv);
    }
};

// The gathers take signed 32-bit indices: a texture with more texels than
// that goes to the scalar rows.
inline constexpr int64_t kMaxGatherTexels = 0x7FFFFFFF;

// bits[index] for every lane through one load and a permute, when the
// lanes' indices lie within the kPixels texels from the first lane's one
// and all before count (a scaled-up walk along a row); false otherwise.
template <class O>
[[gnu::always_inline]] inline bool FetchNear(const uint32_t* bits, typename O::V index, uint32_t count,
                                             typename O::V& texel)
{
    const uint32_t first = O::First32(index);
    const typename O::V offset = O::Sub32(index, O::Splat32(first));
    if (count < uint32_t(O::kPixels) || first > count - uint32_t(O::kPixels) ||
        !O::All(O::LessU32(offset, O::Splat32(uint32_t(O::kPixels)))))
        return false;
    texel = O::Permute32(O::Load(bits + first), offset);
    return true;
}

// bits[index] for every lane (each index below count). Kept inline: as a
// call it passes its vectors through memory and costs a quarter of the
// bilinear row.
template <class O>
[[gnu::always_inline]] inline typename O::V Fetch(const uint32_t* bits, typename O::V index, uint32_t count)
{
    typename O::V texel;
    return FetchNear<O>(bits, index, count, texel) ? texel : O::Gather32(bits, index);
}

// Texel channels summed at a weight of 0-255 per pixel, each sum below
// 2^16: red and blue side by side in the two 16-bit halves of a lane,
// green alone in the low half.
template <class O> class ChannelSums {
public:
    using V = typename O::V;
    void Add(V texel, V weight)
    {
        const V both = O::Or(weight, O::Shl32(weight, 16));
        mRedBlue = O::Add16(mRedBlue, O::Mul16(O::And(texel, O::Splat32(0x00FF00FFu)), both));
        mGreen = O::Add16(mGreen, O::Mul16(O::And(O::Shr32(texel, 8), O::Splat32(0xFFu)), weight));
    }
    // Each sum >> 8, as a 0x00RRGGBB word.
    V Word() const { return O::Or(O::Shr16(mRedBlue, 8), O::And(mGreen, O::Splat32(0xFF00u))); }

private:
    V mRedBlue = O::Zero();
    V mGreen = O::Zero();
};

// A word and weight vector as mShadedOver takes them: weight 0 where not
// drawn, 256 where full, else alpha; word 0 where not drawn.
template <class O>
void StoreShade(uint32_t* word, uint32_t* weight, typename O::V w, typename O::V alpha, typename O::V drawn,
                typename O::V full)
{
    O::Store(word, O::And(drawn, w));
    O::Store(weight, O::And(drawn, O::Select(full, O::Splat32(256), alpha)));
}

// True when the coordinates start + k x step of every lane a run of n
// pixels computes (n rounded up to whole vectors of lanes) neither wrap
// nor pass hi, with a step of at most one texel: then the texels of each
// vector lie within lanes texels of its first lane's.
inline bool SteadyWalk(int64_t start, int32_t step, int n, int lanes, int64_t hi)
{
    return step >= 0 && step <= 0x10000 && start + int64_t(step) * (int64_t(n) + lanes) <= hi;
}

// One vector of nearest texels shaded: drawn from alpha 9, full from 240,
// else the channels scaled by the alpha.
template <class O> class NearestShade {
public:
    using V = typename O::V;
    [[gnu::always_inline]] explicit NearestShade(V texel)
        : mTexel(texel), mAlpha(O::Shr32(texel, 24)), mDrawn(O::Greater32(mAlpha, O::Splat32(8))),
          mFull(O::Greater32(mAlpha, O::Splat32(239)))
    {
    }
    // Every lane's word and weight, for the reference blend.
    void Store(uint32_t* word, uint32_t* weight) const
    {
        ChannelSums<O> scaled;
        scaled.Add(mTexel, mAlpha);
        const V rgb = O::And(mTexel, O::Splat32(0x00FFFFFFu));
        StoreShade<O>(word, weight, O::Select(mFull, rgb, scaled.Word()), mAlpha, mDrawn, mFull);
    }
    // Blended over the opaque pixels d, as mShadedOver blends the stored lanes.
    [[gnu::always_inline]] V Over(V d) const
    {
        const V low = O::Low16(mTexel), high = O::High16(mTexel);
        const V lowAlpha = O::AlphaLow16(mTexel), highAlpha = O::AlphaHigh16(mTexel);
        // Channel x alpha stays below 2^16, so the 16-bit products are exact.
        const V kept = Kept<O>(d);
        const V blended = O::Pack16(
            OverOpaque16<O>(O::Shr16(O::Mul16(low, lowAlpha), 8), O::Low16(kept), lowAlpha),
            OverOpaque16<O>(O::Shr16(O::Mul16(high, highAlpha), 8), O::High16(kept), highAlpha));
        const V drawn = O::Or(O::Select(mFull, mTexel, blended), O::Splat32(0xFF000000u));
        return O::Select(mDrawn, drawn, d);
    }

private:
    V mTexel, mAlpha, mDrawn, mFull;
};

// The nearest texels of a run, a vector at a time: index width x (v >> 16)
// + (u >> 16) with no bound per row; an index at or past the texel count
// finds no texel, whose 0 reads as alpha 0 and leaves the pixel. On a run
// of one v (kOneRow: a scale without a turn) the row's first index is
// worked out once, and on a steady walk a vector is one load and a permute.
template <class O, bool kOneRow> class NearestRow {
public:
    using V = typename O::V;
    NearestRow(const RasterTexture& texture, RasterTexStep step, int n)
        : mBits(static_cast<const uint32_t*>(texture.mBits)), mCount(texture.mPixelCount),
          mWidth(O::Splat32(uint32_t(texture.mWidth))), mUv(step),
          mRowBase(uint32_t(texture.mWidth) * (uint32_t(step.mV) >> 16)),
          mSteady(kOneRow && mCount >= uint32_t(O::kPixels) &&
                  SteadyWalk(int64_t(uint32_t(step.mU)), step.mDu, n, O::kPixels, 0xFFFFFFFFll))
    {
    }
    [[gnu::always_inline]] NearestShade<O> Next()
    {
        V texel;
        if (!mSteady || !Steady(texel)) {
            const V column = O::Shr32(mUv.mU, 16);
            const V index = kOneRow ? O::Add32(O::Splat32(mRowBase), column)
                                    : O::Add32(O::Mul32(mWidth, O::Shr32(mUv.mV, 16)), column);
            if (!FetchNear<O>(mBits, index, mCount, texel))
                texel = O::GatherWhere32(mBits, index, O::LessU32(index, O::Splat32(mCount)));
        }
        mUv.Next();
        return NearestShade<O>(texel);
    }

private:
    // The steady walk keeps the lanes' columns within kPixels - 1 of the
    // first's, in order, so they are the first's index plus 0 to kPixels - 1.
    [[gnu::always_inline]] bool Steady(V& texel) const
    {
        const uint32_t column = O::First32(mUv.mU) >> 16;
        const uint32_t first = mRowBase + column;
        if (first > mCount - uint32_t(O::kPixels))
            return false;
        texel = O::Permute32(O::Load(mBits + first), O::Sub32(O::Shr32(mUv.mU, 16), O::Splat32(column)));
        return true;
    }

    const uint32_t* mBits;
    uint32_t mCount;
    V mWidth;
    TexLanes<O> mUv;
    uint32_t mRowBase;
    bool mSteady;
};

// Texel positions clamped into 0 to last.
template <class O> typename O::V Clamp32(typename O::V x, typename O::V last)
{
    return O::Min32(O::Max32(x, O::Zero()), last);
}

// One vector of bilinear samples shaded: the premultiplied word and the
// filtered alpha, drawn from 9, full from 240.
template <class O> class BilinearShade {
public:
    using V = typename O::V;
    [[gnu::always_inline]] BilinearShade(V word, V alpha)
        : mWord(word), mAlpha(alpha), mDrawn(O::Greater32(alpha, O::Splat32(8))),
          mFull(O::Greater32(alpha, O::Splat32(239)))
    {
    }
    // Every lane's word and weight, for the reference blend.
    void Store(uint32_t* word, uint32_t* weight) const { StoreShade<O>(word, weight, mWord, mAlpha, mDrawn, mFull); }
    // Blended over the opaque pixels d, as mShadedOver blends the stored
    // lanes (a blended alpha is below 240, so it fits the alpha byte).
    [[gnu::always_inline]] V Over(V d) const
    {
        const V blended = OverOpaqueWeighted<O>(mWord, d, O::Shl32(mAlpha, 24));
        const V drawn = O::Or(O::Select(mFull, mWord, blended), O::Splat32(0xFF000000u));
        return O::Select(mDrawn, drawn, d);
    }

private:
    V mWord, mAlpha, mDrawn, mFull;
};

// The bilinear samples of a run, a vector at a time: the cell of the
// sample half a texel up and left, its fractions with bit 0 set, the four
// texels clamped into the texture, area weights and alpha weights as
// 16 x 16-bit products >> 16, channels summed at their alpha weights (each
// sum at most 255 x 254). On a run of one v (kOneRow) the two texel rows
// and the row fraction are the same for every pixel, and on a steady walk
// away from the texture's sides a vector's texels are four loads and
// permutes with no clamp.
template <class O, bool kOneRow> class BilinearRow {
public:
    using V = typename O::V;
    BilinearRow(const RasterTexture& texture, RasterTexStep step, int n)
        : mBits(static_cast<const uint32_t*>(texture.mBits)), mWidth(texture.mWidth),
          mTexels(uint32_t(texture.mWidth) * uint32_t(texture.mHeight)), mWidthV(O::Splat32(uint32_t(mWidth))),
          mLastX(O::Splat32(uint32_t(mWidth - 1))), mLastY(O::Splat32(uint32_t(texture.mHeight - 1))), mUv(step),
          mSteady(kOneRow && SteadyWalk(int32_t(uint32_t(step.mU) - 0x8000u), step.mDu, n, O::kPixels, INT32_MAX))
    {
        const int32_t sv = int32_t(uint32_t(step.mV) - 0x8000u);
        const int32_t y0 = sv >> 16, lastY = texture.mHeight - 1;
        mFv = O::Splat32((uint32_t(sv) & 0xFFFEu) | 1u);
        mRow0 = mBits + size_t(std::clamp(y0, 0, lastY)) * size_t(mWidth);
        mRow1 = mBits + size_t(std::clamp(y0 + 1, 0, lastY)) * size_t(mWidth);
    }
    [[gnu::always_inline]] BilinearShade<O> Next()
    {
        const V one = O::Splat32(1), whole = O::Splat32(0x10000);
        const V su = O::Sub32(mUv.mU, O::Splat32(0x8000));
        const V fu = O::Or(O::And(su, O::Splat32(0xFFFE)), one);
        V t[4];
        V fv = mFv;
        if constexpr (kOneRow) {
            if (!mSteady || !Steady(su, t))
                ClampedColumns(su, t);
        } else {
            Clamped(su, t, fv);
        }
        const V gu = O::Sub32(whole, fu), gv = O::Sub32(whole, fv);
        V alpha = O::Zero();
        ChannelSums<O> sums;
        // Written out texel by texel: as a loop the texels and areas went
        // through memory.
        const auto add = [&](V texel, V area) {
            const V a = O::MulHi16(O::Shr32(texel, 24), area);
            sums.Add(texel, a);
            alpha = O::Add32(alpha, a);
        };
        add(t[0], O::MulHi16(gv, gu));
        add(t[1], O::MulHi16(gv, fu));
        add(t[2], O::MulHi16(fv, gu));
        add(t[3], O::MulHi16(fv, fu));
        mUv.Next();
        return BilinearShade<O>(sums.Word(), alpha);
    }

private:
    // The steady walk keeps the lanes' left columns within kPixels - 1 of
    // the first's, in order; from a first column in 0 to width - 9 every
    // lane's two columns lie inside the row, and so does each load.
    [[gnu::always_inline]] bool Steady(V su, V (&t)[4]) const
    {
        const V x0 = O::Sra32(su, 16);
        const int32_t first = int32_t(O::First32(x0));
        if (first < 0 || first > mWidth - O::kPixels - 1)
            return false;
        const V offset = O::Sub32(x0, O::Splat32(uint32_t(first)));
        t[0] = O::Permute32(O::Load(mRow0 + first), offset);
        t[1] = O::Permute32(O::Load(mRow0 + first + 1), offset);
        t[2] = O::Permute32(O::Load(mRow1 + first), offset);
        t[3] = O::Permute32(O::Load(mRow1 + first + 1), offset);
        return true;
    }

    // The run's two rows, each lane's columns clamped.
    [[gnu::always_inline]] void ClampedColumns(V su, V (&t)[4]) const
    {
        const V x0 = O::Sra32(su, 16);
        const V c0 = Clamp32<O>(x0, mLastX), c1 = Clamp32<O>(O::Add32(x0, O::Splat32(1)), mLastX);
        const uint32_t width = uint32_t(mWidth);
        t[0] = Fetch<O>(mRow0, c0, width);
        t[1] = Fetch<O>(mRow0, c1, width);
        t[2] = Fetch<O>(mRow1, c0, width);
        t[3] = Fetch<O>(mRow1, c1, width);
    }

    // Any walk: each lane's cell from its own u and v, clamped.
    [[gnu::always_inline]] void Clamped(V su, V (&t)[4], V& fv) const
    {
        const V one = O::Splat32(1);
        const V sv = O::Sub32(mUv.mV, O::Splat32(0x8000));
        const V x0 = O::Sra32(su, 16), y0 = O::Sra32(sv, 16);
        fv = O::Or(O::And(sv, O::Splat32(0xFFFE)), one);
        const V c0 = Clamp32<O>(x0, mLastX), c1 = Clamp32<O>(O::Add32(x0, one), mLastX);
        const V r0 = O::Mul32(Clamp32<O>(y0, mLastY), mWidthV);
        const V r1 = O::Mul32(Clamp32<O>(O::Add32(y0, one), mLastY), mWidthV);
        t[0] = Fetch<O>(mBits, O::Add32(r0, c0), mTexels);
        t[1] = Fetch<O>(mBits, O::Add32(r0, c1), mTexels);
        t[2] = Fetch<O>(mBits, O::Add32(r1, c0), mTexels);
        t[3] = Fetch<O>(mBits, O::Add32(r1, c1), mTexels);
    }

    const uint32_t* mBits;
    int32_t mWidth;
    uint32_t mTexels;
    V mWidthV, mLastX, mLastY;
    TexLanes<O> mUv;
    bool mSteady;
    V mFv;
    const uint32_t* mRow0;
    const uint32_t* mRow1;
};

// One vector shaded and blended over pixels that are not all opaque,
// through the reference blend (the first count lanes).
template <class O, class Shade> void OverMixed(uint32_t* out, const Shade& shade, int count)
{
    uint32_t word[O::kPixels], weight[O::kPixels];
    shade.Store(word, weight);
    RasterBlendRowsScalar::ShadedOver(out, word, weight, count);
}

// A run a vector at a time, each shaded and blended at once over opaque
// pixels. The inner loop makes no call, so its constants stay in
// registers. The last pixels are blended in a vector of copies, whose
// lanes past the run are opaque.
template <class O, class Row> void OverRow(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step)
{
    Row row(texture, step, n);
    int i = 0;
    while (i + O::kPixels <= n) {
        for (; i + O::kPixels <= n; i += O::kPixels) {
            const typename O::V d = O::Load(out + i);
            if (!O::AllOpaque(d))
                break;
            O::Store(out + i, row.Next().Over(d));
        }
        if (i + O::kPixels <= n) {
            OverMixed<O>(out + i, row.Next(), O::kPixels);
            i += O::kPixels;
        }
    }
    const int count = n - i;
    if (count == 0)
        return;
    uint32_t last[O::kPixels];
    for (int k = 0; k < O::kPixels; ++k)
        last[k] = k < count ? out[i + k] : 0xFF000000u;
    const auto shade = row.Next();
    const typename O::V d = O::Load(last);
    if (O::AllOpaque(d))
        O::Store(last, shade.Over(d));
    else
        OverMixed<O>(last, shade, count);
    std::copy(last, last + count, out + i);
}

// The gathers take signed 32-bit indices: a texture with more texels than
// that goes to the scalar rows.
inline bool GathersReach(const RasterTexture& texture)
{
    return texture.mPixelCount <= kMaxGatherTexels && int64_t(texture.mWidth) * texture.mHeight <= kMaxGatherTexels;
}

// The kernels run the rows of one v, which scaled images walk, apart.
template <class O> void OverNearest(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step)
{
    if (!GathersReach(texture))
        return RasterBlendRowsScalar::OverNearest(out, n, texture, step);
    if (step.mDv == 0)
        return OverRow<O, NearestRow<O, true>>(out, n, texture, step);
    OverRow<O, NearestRow<O, false>>(out, n, texture, step);
}

template <class O> void OverBilinear(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step)
{
    if (!GathersReach(texture))
        return RasterBlendRowsScalar::OverBilinear(out, n, texture, step);
    if (step.mDv == 0)
        return OverRow<O, BilinearRow<O, true>>(out, n, texture, step);
    OverRow<O, BilinearRow<O, false>>(out, n, texture, step);
}

// The table of one instruction set.
template <class O> constexpr RasterBlendKernels Table()
{
    return RasterBlendKernels{ShadedOver<O>, OverNearest<O>, OverBilinear<O>};
}

} // namespace RasterBlendRowsSimd

} // namespace Kova
