#pragma once

// Internal to the rasteriser's blend rows: the vector form over an
// instruction set's operations (see graphics/BlitRowsSimd.h for why only
// templates and declarations live here).

#include <cstdint>

#include "KovaAppFramework/raster/RasterBlendRows.h"

namespace Kova {

namespace RasterBlendRowsScalar {
void ShadedOver(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n);
void ShadeNearest(uint32_t* word, uint32_t* weight, int n, const RasterTexture& texture, RasterTexStep step);
void ShadeBilinear(uint32_t* word, uint32_t* weight, int n, const RasterTexture& texture, RasterTexStep step);
} // namespace RasterBlendRowsScalar

// The tables of the vector sets (RasterBlendRowsSse2.cpp, RasterBlendRowsAvx2.cpp).
extern const RasterBlendKernels kRasterBlendSse2;
extern const RasterBlendKernels kRasterBlendAvx2;

namespace RasterBlendRowsSimd {

// Over an opaque pixel the over-blend's divisor is 256 and the result
// alpha 255, so each channel is min(255, S + (((d x 255) >> 8) x (256 - w)) >> 8).
template <class O> typename O::V OverOpaque16(typename O::V s, typename O::V d, typename O::V w)
{
    const typename O::V kept = O::Shr16(O::Mul16(d, O::Splat16(255)), 8);
    return O::Add16(s, O::Shr16(O::Mul16(kept, O::Sub16(O::Splat16(256), O::Alpha16(w))), 8));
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
        // The weight in each pixel's alpha byte (blended weights are below 256).
        const typename O::V wa = O::Shl32(w, 24);
        const typename O::V blended = O::Pack16(OverOpaque16<O>(O::Low16(s), O::Low16(d), O::Low16(wa)),
                                                OverOpaque16<O>(O::High16(s), O::High16(d), O::High16(wa)));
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

// The first count lanes of a word and weight vector: weight 0 where not
// drawn, 256 where full, else alpha; word 0 where not drawn. A run's last
// vector may hold fewer pixels than lanes; its other lanes sampled texels
// within the texture as well and are dropped here.
template <class O>
void StoreShade(uint32_t* word, uint32_t* weight, int count, typename O::V w, typename O::V alpha, typename O::V drawn,
                typename O::V full)
{
    const typename O::V shadedWord = O::And(drawn, w);
    const typename O::V shadedWeight = O::And(drawn, O::Select(full, O::Splat32(256), alpha));
    if (count == O::kPixels) {
        O::Store(word, shadedWord);
        O::Store(weight, shadedWeight);
        return;
    }
    uint32_t lastWord[O::kPixels], lastWeight[O::kPixels];
    O::Store(lastWord, shadedWord);
    O::Store(lastWeight, shadedWeight);
    for (int k = 0; k < count; ++k) {
        word[k] = lastWord[k];
        weight[k] = lastWeight[k];
    }
}

// Nearest texel with alpha: index width x (v >> 16) + (u >> 16) with no
// bound per row; an index at or past the texel count finds no texel, whose
// 0 reads as alpha 0 and leaves the pixel.
template <class O>
void ShadeNearest(uint32_t* word, uint32_t* weight, int n, const RasterTexture& texture, RasterTexStep step)
{
    using V = typename O::V;
    if (texture.mPixelCount > kMaxGatherTexels)
        return RasterBlendRowsScalar::ShadeNearest(word, weight, n, texture, step);
    const auto* bits = static_cast<const uint32_t*>(texture.mBits);
    const V width = O::Splat32(uint32_t(texture.mWidth)), count = O::Splat32(texture.mPixelCount);
    TexLanes<O> uv(step);
    for (int i = 0; i < n; i += O::kPixels, uv.Next()) {
        const V index = O::Add32(O::Mul32(width, O::Shr32(uv.mV, 16)), O::Shr32(uv.mU, 16));
        V texel;
        if (!FetchNear<O>(bits, index, texture.mPixelCount, texel))
            texel = O::GatherWhere32(bits, index, O::LessU32(index, count));
        const V alpha = O::Shr32(texel, 24);
        const V full = O::Greater32(alpha, O::Splat32(239));
        ChannelSums<O> scaled;
        scaled.Add(texel, alpha);
        const V rgb = O::And(texel, O::Splat32(0x00FFFFFFu));
        StoreShade<O>(word + i, weight + i, n - i < O::kPixels ? n - i : O::kPixels,
                      O::Select(full, rgb, scaled.Word()), alpha, O::Greater32(alpha, O::Splat32(8)), full);
    }
}

// Texel positions clamped into 0 to last.
template <class O> typename O::V Clamp32(typename O::V x, typename O::V last)
{
    return O::Min32(O::Max32(x, O::Zero()), last);
}

// Bilinear: the cell of the sample half a texel up and left, its fractions
// with bit 0 set, the four texels clamped into the texture, area weights
// and alpha weights as 16 x 16-bit products >> 16, channels summed at
// their alpha weights (each sum at most 255 x 254).
template <class O>
void ShadeBilinear(uint32_t* word, uint32_t* weight, int n, const RasterTexture& texture, RasterTexStep step)
{
    using V = typename O::V;
    if (int64_t(texture.mWidth) * texture.mHeight > kMaxGatherTexels)
        return RasterBlendRowsScalar::ShadeBilinear(word, weight, n, texture, step);
    const auto* bits = static_cast<const uint32_t*>(texture.mBits);
    const uint32_t texels = uint32_t(texture.mWidth) * uint32_t(texture.mHeight);
    const V width = O::Splat32(uint32_t(texture.mWidth));
    const V lastX = O::Splat32(uint32_t(texture.mWidth - 1)), lastY = O::Splat32(uint32_t(texture.mHeight - 1));
    const V half = O::Splat32(0x8000), one = O::Splat32(1), whole = O::Splat32(0x10000);
    const V fraction = O::Splat32(0xFFFE);
    TexLanes<O> uv(step);
    for (int i = 0; i < n; i += O::kPixels, uv.Next()) {
        const V su = O::Sub32(uv.mU, half), sv = O::Sub32(uv.mV, half);
        const V x0 = O::Sra32(su, 16), y0 = O::Sra32(sv, 16);
        const V fu = O::Or(O::And(su, fraction), one), fv = O::Or(O::And(sv, fraction), one);
        const V gu = O::Sub32(whole, fu), gv = O::Sub32(whole, fv);
        const V c0 = Clamp32<O>(x0, lastX), c1 = Clamp32<O>(O::Add32(x0, one), lastX);
        const V r0 = O::Mul32(Clamp32<O>(y0, lastY), width);
        const V r1 = O::Mul32(Clamp32<O>(O::Add32(y0, one), lastY), width);
        const V t[4] = {Fetch<O>(bits, O::Add32(r0, c0), texels), Fetch<O>(bits, O::Add32(r0, c1), texels),
                        Fetch<O>(bits, O::Add32(r1, c0), texels), Fetch<O>(bits, O::Add32(r1, c1), texels)};
        const V area[4] = {O::MulHi16(gv, gu), O::MulHi16(gv, fu), O::MulHi16(fv, gu), O::MulHi16(fv, fu)};
        V alpha = O::Zero();
        ChannelSums<O> sums;
        for (int k = 0; k < 4; ++k) {
            const V a = O::MulHi16(O::Shr32(t[k], 24), area[k]);
            sums.Add(t[k], a);
            alpha = O::Add32(alpha, a);
        }
        StoreShade<O>(word + i, weight + i, n - i < O::kPixels ? n - i : O::kPixels, sums.Word(), alpha,
                      O::Greater32(alpha, O::Splat32(8)), O::Greater32(alpha, O::Splat32(239)));
    }
}

// The table of one instruction set.
template <class O> constexpr RasterBlendKernels Table()
{
    return RasterBlendKernels{ShadeNearest<O>, ShadeBilinear<O>, ShadedOver<O>};
}

} // namespace RasterBlendRowsSimd

} // namespace Kova
