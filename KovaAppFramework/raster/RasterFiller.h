#pragma once

// The one pattern behind all 126 triangle fillers. A filler is
// RasterFill<Tex, Dest, ColorMode, Additive, Sampling>: the common edge walk
// with the texel fetch, the colour step and the pixel write chosen at
// compile time, so no mode is tested per pixel. Only the variant table
// (and the reference blend rows, for the over-blend) include this header.

#include <algorithm>
#include <array>
#include <cstddef>

#include "KovaAppFramework/raster/RasterBlendRows.h"
#include "KovaAppFramework/raster/RasterFixed.h"
#include "KovaAppFramework/raster/RasterTypes.h"

namespace Kova::RasterDetail {

using namespace RasterFixed;

// Exact truncating division of n < 2^17 by f in 1-256 through the
// reciprocal floor(2^32 / f) + 1 (exact because n x f stays below 2^32).
struct DivideTable {
    uint64_t mRecip[257];
    constexpr DivideTable() : mRecip()
    {
        for (uint64_t f = 1; f <= 256; ++f)
            mRecip[f] = (uint64_t(1) << 32) / f + 1;
    }
};
inline constexpr DivideTable kDivide{};

inline uint32_t Divide(uint32_t n, uint32_t f)
{
    return uint32_t((n * kDivide.mRecip[f]) >> 32);
}

// An 8-bit channel held in its place of a 0x00RRGGBB word, multiplied per
// channel by r, g and b (each at most 255) and shifted right by 8.
inline uint32_t ModulateWord(uint32_t w, uint32_t r, uint32_t g, uint32_t b)
{
    return ((((w & 0xFF0000u) * r) >> 8) & 0xFF0000u) | ((((w & 0xFF00u) * g) >> 8) & 0xFF00u) |
           (((w & 0xFFu) * b) >> 8);
}

inline uint32_t ScaleWord(uint32_t w, uint32_t a)
{
    return ModulateWord(w, a, a, a);
}

// A 16.16 colour accumulator's integer part, clamped to 0-255: fixed-point
// drift next to a channel of 0 must not read as 65535.
inline uint32_t ColorPart(int32_t q)
{
    if (q < 0)
        return 0;
    const uint32_t c = uint32_t(q) >> 16;
    return c > 255 ? 255 : c;
}

// The over-blend onto a destination with alpha: sa is the source weight and
// S the source channels already multiplied by it.
inline void OverBlend(uint32_t* d, uint32_t sa, uint32_t S)
{
    const uint32_t dst = *d;
    const uint32_t dA = dst >> 24;
    const uint32_t inv = 256 - sa;
    const uint32_t f = 256 - (((256 - dA) * inv) >> 8);
    if (f == 0)
        return;
    const auto channel = [&](int shift) {
        const uint32_t dc = (dst >> shift) & 0xFF;
        const uint32_t n = ((dc * dA) >> 8) * inv + (((S >> shift) & 0xFF) << 8);
        return std::min<uint32_t>(255, Divide(n, f)) << shift;
    };
    *d = ((f - 1) << 24) | channel(16) | channel(8) | channel(0);
}

inline void AddARGB(uint32_t* d, uint32_t amount, const uint8_t* table)
{
    const uint32_t dst = *d;
    const uint32_t r = table[((dst >> 16) & 0xFF) + ((amount >> 16) & 0xFF)];
    const uint32_t g = table[((dst >> 8) & 0xFF) + ((amount >> 8) & 0xFF)];
    const uint32_t b = table[(dst & 0xFF) + (amount & 0xFF)];
    *d = (dst & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

// The display layout for one triangle, with the reduction shifts formed once.
struct DisplayFields {
    uint32_t mMask[3];
    uint32_t mShift[3];
    uint32_t mReduce[3]; // 24 - redBits, 16 - greenBits, 8 - blueBits
    const int32_t* mTable[3];

    explicit DisplayFields(const RasterPixelLayout& layout)
    {
        const RasterChannelLayout* c[3] = {&layout.mRed, &layout.mGreen, &layout.mBlue};
        for (int i = 0; i < 3; ++i) {
            mMask[i] = c[i]->mMask;
            mShift[i] = uint32_t(c[i]->mShift) & 31;
            mReduce[i] = uint32_t(24 - 8 * i - c[i]->mBits) & 31;
            mTable[i] = c[i]->mAddTable;
        }
    }
    // Channel i of a 0x00RRGGBB word reduced to its field width.
    uint32_t Reduce(uint32_t w, int i) const { return (w & (0xFF0000u >> (8 * i))) >> mReduce[i]; }
    uint32_t Pack(uint32_t w) const
    {
        return (Reduce(w, 0) << mShift[0]) | (Reduce(w, 1) << mShift[1]) | (Reduce(w, 2) << mShift[2]);
    }
    // Per-channel mix of a nearest source (placed Q) with weight a.
    uint32_t Mix(uint32_t d, uint32_t Q, uint32_t a) const
    {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= mMask[i] & ((((d & mMask[i]) * (256 - a)) >> 8) + (((Q & mMask[i]) * a) >> 8));
        return out;
    }
    // Blend of a premultiplied source (placed Q) with weight a.
    uint32_t PremulBlend(uint32_t d, uint32_t Q, uint32_t a) const
    {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= mMask[i] & ((((d & mMask[i]) * (256 - a)) >> 8) + (Q & mMask[i]));
        return out;
    }
    // Saturating add of field values r[i] (at field width).
    uint32_t Add(uint32_t d, const uint32_t* r) const
    {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= uint32_t(mTable[i][((d & mMask[i]) >> mShift[i]) + r[i]]) << mShift[i];
        return out;
    }
};

// Texel i of a texture, through the colour table when it is palettised.
template <int Tex> inline uint32_t Texel(const RasterTexture& t, uint32_t i)
{
    if constexpr (Tex == RasterTexPalette)
        return t.mColorTable[static_cast<const uint8_t*>(t.mBits)[i]];
    else
        return static_cast<const uint32_t*>(t.mBits)[i];
}

// The nearest texel at (u, v): false when its index lies at or beyond the
// texture's pixel count. The index, not the coordinates, is bounded: a
// column past the row's end reads the next row, a negative coordinate reads
// as a large one and finds no texel.
template <int Tex> inline bool RasterFetchNearest(const RasterTexture& t, int32_t u, int32_t v, uint32_t& texel)
{
    const uint32_t i = uint32_t(t.mWidth) * (uint32_t(v) >> 16) + (uint32_t(u) >> 16);
    if (i >= t.mPixelCount)
        return false;
    texel = Texel<Tex>(t, i);
    return true;
}

// The bilinear sample at (u, v), taken half a texel up and left so texel
// centres fall on whole coordinates: filtered alpha A and the premultiplied
// channels in place in P. Clamps every texel position into the texture.
template <int Tex>
inline void RasterFetchBilinear(const RasterTexture& t, int32_t u, int32_t v, uint32_t& A, uint32_t& P)
{
    const int32_t su = Sub(u, 0x8000);
    const int32_t sv = Sub(v, 0x8000);
    const int32_t x0 = su >> 16;
    const int32_t y0 = sv >> 16;
    const uint32_t fu = (uint32_t(su) & 0xFFFEu) | 1u;
    const uint32_t fv = (uint32_t(sv) & 0xFFFEu) | 1u;
    uint32_t t00, t01, t10, t11;
    const int32_t w = t.mWidth;
    if (x0 >= 0 && x0 < w - 1 && y0 >= 0 && y0 < t.mHeight - 1) {
        const uint32_t i = uint32_t(y0) * uint32_t(w) + uint32_t(x0);
        t00 = Texel<Tex>(t, i);
        t01 = Texel<Tex>(t, i + 1);
        t10 = Texel<Tex>(t, i + uint32_t(w));
        t11 = Texel<Tex>(t, i + uint32_t(w) + 1);
    } else {
        const uint32_t c0 = uint32_t(std::clamp(x0, 0, w - 1));
        const uint32_t c1 = uint32_t(std::clamp(x0 + 1, 0, w - 1));
        const uint32_t r0 = uint32_t(std::clamp(y0, 0, t.mHeight - 1)) * uint32_t(w);
        const uint32_t r1 = uint32_t(std::clamp(y0 + 1, 0, t.mHeight - 1)) * uint32_t(w);
        t00 = Texel<Tex>(t, r0 + c0);
        t01 = Texel<Tex>(t, r0 + c1);
        t10 = Texel<Tex>(t, r1 + c0);
        t11 = Texel<Tex>(t, r1 + c1);
    }
    const uint32_t a00 = ((t00 >> 24) * (((0x10000u - fv) * (0x10000u - fu)) >> 16)) >> 16;
    const uint32_t a01 = ((t01 >> 24) * (((0x10000u - fv) * fu) >> 16)) >> 16;
    const uint32_t a10 = ((t10 >> 24) * ((fv * (0x10000u - fu)) >> 16)) >> 16;
    const uint32_t a11 = ((t11 >> 24) * ((fv * fu) >> 16)) >> 16;
    A = a00 + a01 + a10 + a11;
    const auto sum = [&](uint32_t mask) {
        return (t00 & mask) * a00 + (t01 & mask) * a01 + (t10 & mask) * a10 + (t11 & mask) * a11;
    };
    P = ((sum(0xFF0000u) >> 8) & 0xFF0000u) | ((sum(0xFF00u) >> 8) & 0xFF00u) | (sum(0xFFu) >> 8);
}

// Compile-time description of one filler.
template <int TexV, int DestV, int ColorV, int AdditiveV, int SamplingV> struct FillerConfig {
    static constexpr int kTex = TexV;
    static constexpr int kDest = DestV;
    static constexpr int kColor = ColorV;
    static constexpr bool kAdditive = AdditiveV != 0;
    static constexpr int kSampling = TexV == RasterTexNone ? SampleOpaque : SamplingV;
    static constexpr bool kTextured = TexV != RasterTexNone;
    static constexpr bool kBilinear = kTextured && SamplingV == SampleBilinear;
    static constexpr bool kPerVertex = ColorV == ColorPerVertex;
    // Interpolants: u and v first when textured, then alpha, red, green, blue.
    static constexpr int kColorSlot = kTextured ? 2 : 0;
    static constexpr int kInterp = kColorSlot + (kPerVertex ? 4 : 0);
    using Pixel = std::conditional_t<DestV == Dest16Bit, uint16_t, uint32_t>;
    // White textured fills that may blend into ARGB pixels shade a run of
    // pixels first and hand it to the blend rows, which take it in vectors.
    static constexpr bool kShadedRows = DestV == DestARGB8888 && ColorV == ColorWhite && AdditiveV == 0 && kTextured &&
                                        kSampling != SampleOpaque;
};

// What one covered pixel becomes before it is written.
struct Shade {
    uint32_t mWord;   // 8-bit channels in place, 0x00RRGGBB
    uint32_t mWeight; // source weight when not full
    bool mFull;       // opaque (normal) or full amount (additive)
};

// Per-triangle state of the pixel step.
template <class Cfg> class PixelStep {
public:
    PixelStep(const RasterTexture& texture, const RasterColor& color, const RasterPixelLayout& layout)
        : mTexture(texture), mLayout(layout),
          mFields(layout), mColor{uint32_t(color.mA), uint32_t(color.mR), uint32_t(color.mG), uint32_t(color.mB)}
    {
    }

    // Shades and writes one pixel; q holds the interpolants at the pixel.
    void operator()(typename Cfg::Pixel* pixel, const int32_t* q) const
    {
        Shade s;
        if (!Sample(q, s))
            return;
        Write(pixel, s);
    }

    // Shades one pixel of a white fill into ARGB for the blend rows: weight
    // 0 leaves the pixel, 256 writes word as opaque, any other weight
    // over-blends word, already scaled by it.
    void ShadeForRow(const int32_t* q, uint32_t& word, uint32_t& weight) const
    {
        Shade s;
        if (!Sample(q, s)) {
            word = 0;
            weight = 0;
        } else if (s.mFull) {
            word = s.mWord;
            weight = 256;
        } else {
            word = Cfg::kBilinear ? s.mWord : ScaleWord(s.mWord, s.mWeight);
            weight = s.mWeight;
        }
    }

    // The texture the pixels are sampled from.
    const RasterTexture& Texture() const { return mTexture; }

private:
    // The colour factors at the pixel: alpha, red, green, blue.
    void Factors(const int32_t* q, uint32_t f[4]) const
    {
        if constexpr (Cfg::kPerVertex) {
            for (int i = 0; i < 4; ++i)
                f[i] = ColorPart(q[Cfg::kColorSlot + i]);
        } else {
            for (int i = 0; i < 4; ++i)
                f[i] = mColor[i];
        }
    }

    bool Sample(const int32_t* q, Shade& s) const
    {
        if constexpr (Cfg::kBilinear) {
            uint32_t A, P;
            RasterFetchBilinear<Cfg::kTex>(mTexture, q[0], q[1], A, P);
            if (A < 9)
                return false;
            ColorBilinear(q, A, P, s);
        } else {
            uint32_t t = 0xFFFFFFFFu;
            if constexpr (Cfg::kTextured) {
                const bool found = RasterFetchNearest<Cfg::kTex>(mTexture, q[0], q[1], t);
                if (!found)
                    t = 0;
                if (Cfg::kSampling == SampleAlpha && (!found || t < 0x09000000u))
                    return false;
            }
            ColorNearest(q, t, s);
        }
        return true;
    }

    void ColorNearest(const int32_t* q, uint32_t t, Shade& s) const
    {
        const uint32_t tA = t >> 24;
        if constexpr (Cfg::kColor == ColorWhite) {
            s.mWord = t & 0xFFFFFFu;
            s.mFull = Cfg::kSampling == SampleOpaque || tA >= 240;
            s.mWeight = tA;
        } else {
            uint32_t f[4];
            Factors(q, f);
            s.mWord = ModulateWord(t, f[1], f[2], f[3]);
            const uint32_t p = (Cfg::kSampling == SampleAlpha ? tA : 255u) * f[0];
            s.mFull = p > 0xEFFF;
            s.mWeight = p >> 8;
        }
    }

    void ColorBilinear(const int32_t* q, uint32_t A, uint32_t P, Shade& s) const
    {
        if constexpr (Cfg::kColor == ColorWhite) {
            s.mWord = P;
            s.mFull = A >= 240;
            s.mWeight = A;
        } else {
            uint32_t f[4];
            Factors(q, f);
            s.mWord = ScaleWord(ModulateWord(P, f[1], f[2], f[3]), f[0]);
            const uint32_t p = A * f[0];
            s.mFull = p > 0xEFFF;
            s.mWeight = p >> 8;
        }
    }

    void Write(typename Cfg::Pixel* pixel, const Shade& s) const
    {
        if constexpr (Cfg::kDest == DestARGB8888)
            WriteARGB(pixel, s);
        else
            WriteDisplay(pixel, s);
    }

    void WriteARGB(uint32_t* pixel, const Shade& s) const
    {
        if constexpr (Cfg::kAdditive) {
            const bool whole = Cfg::kBilinear || s.mFull;
            AddARGB(pixel, whole ? s.mWord : ScaleWord(s.mWord, s.mWeight), mLayout.mAddTable);
        } else if (s.mFull) {
            *pixel = 0xFF000000u | s.mWord;
        } else {
            OverBlend(pixel, s.mWeight, Cfg::kBilinear ? s.mWord : ScaleWord(s.mWord, s.mWeight));
        }
    }

    void WriteDisplay(typename Cfg::Pixel* pixel, const Shade& s) const
    {
        if constexpr (Cfg::kAdditive) {
            uint32_t r[3];
            for (int i = 0; i < 3; ++i) {
                r[i] = mFields.Reduce(s.mWord, i);
                if (!Cfg::kBilinear && !s.mFull)
                    r[i] = (r[i] * s.mWeight) >> 8;
            }
            *pixel = typename Cfg::Pixel(mFields.Add(*pixel, r));
        } else if (s.mFull) {
            *pixel = typename Cfg::Pixel(mFields.Pack(s.mWord));
        } else if constexpr (Cfg::kBilinear) {
            *pixel = typename Cfg::Pixel(mFields.PremulBlend(*pixel, mFields.Pack(s.mWord), s.mWeight));
        } else {
            *pixel = typename Cfg::Pixel(mFields.Mix(*pixel, mFields.Pack(s.mWord), s.mWeight));
        }
    }

    const RasterTexture& mTexture;
    const RasterPixelLayout& mLayout;
    DisplayFields mFields;
    uint32_t mColor[4];
};

// One interpolated value: its step along the long edge, its step across a
// span and its running value on the long edge.
struct Interpolant {
    int32_t mSlope = 0;
    int32_t mGrad = 0;
    int32_t mLong = 0;
};

// The three vertices sorted by y (top A, middle M, bottom Z), ties keeping
// their input order.
struct SortedVertices {
    const RasterFixedVertex* mTop;
    const RasterFixedVertex* mMid;
    const RasterFixedVertex* mBottom;
};

inline SortedVertices SortByY(const RasterFixedVertex* v)
{
    const RasterFixedVertex* a = &v[0];
    const RasterFixedVertex* b = &v[1];
    if (a->mY > b->mY)
        std::swap(a, b);
    const RasterFixedVertex* z = &v[2];
    const RasterFixedVertex* o = b;
    if (b->mY > v[2].mY) {
        z = b;
        o = &v[2];
    }
    if (a->mY > o->mY)
        return {o, a, z};
    return {a, o, z};
}

// The corner values of interpolant slot i: u, v, then the colour scaled by
// the draw colour.
template <class Cfg> inline int32_t Corner(const RasterFixedVertex& p, int i, const RasterColor& color)
{
    if (Cfg::kTextured && i < 2)
        return i == 0 ? p.mU : p.mV;
    const int c = i - Cfg::kColorSlot;
    const int32_t vertex[4] = {p.mA, p.mR, p.mG, p.mB};
    const int32_t draw[4] = {color.mA, color.mR, color.mG, color.mB};
    return int32_t((uint32_t(vertex[c]) * uint32_t(draw[c])) >> 8);
}

// The draw colour with every channel clamped to 0-255, so that no table
// index can leave its table whatever a caller passes.
inline RasterColor ClampColor(const RasterColor& c)
{
    const auto k = [](int32_t v) { return std::clamp<int32_t>(v, 0, 255); };
    return RasterColor{k(c.mA), k(c.mR), k(c.mG), k(c.mB)};
}

// One span of a filler with shaded rows. Spans of ARGB texels go to the
// row kernels of the active vector level whole; the others are shaded a
// block at a time, each block handed to the blend rows.
template <class Cfg, size_t N>
void ShadedSpan(const PixelStep<Cfg>& step, uint32_t* pixel, int32_t count, std::array<int32_t, N>& q,
                const std::array<int32_t, N>& grad)
{
    const RasterBlendKernels& rows = RasterBlendRows();
    if constexpr (Cfg::kTex == RasterTexARGB && N == 2) {
        const RasterTexStep texStep{q[0], q[1], grad[0], grad[1]};
        if constexpr (Cfg::kBilinear)
            rows.mOverBilinear(pixel, count, step.Texture(), texStep);
        else
            rows.mOverNearest(pixel, count, step.Texture(), texStep);
    } else {
        constexpr int32_t kBlock = 256;
        uint32_t word[kBlock], weight[kBlock];
        for (int32_t k = 0; k < count; k += kBlock) {
            const int32_t n = std::min(kBlock, count - k);
            for (int32_t j = 0; j < n; ++j) {
                step.ShadeForRow(q.data(), word[j], weight[j]);
                for (size_t i = 0; i < N; ++i)
                    q[i] = Add(q[i], grad[i]);
            }
            rows.mShadedOver(pixel + k, word, weight, n);
        }
    }
}

// The filler: sorts, sets up the edges and interpolants, walks both halves
// of the triangle and hands every covered pixel to the pixel step. It stays
// one function because it is the edge walk read top to bottom.
template <class Cfg>
void RasterFill(const RasterFixedVertex* v, void* destBits, int32_t destPitch, const RasterTexture& texture,
                const RasterColor& rawColor, const RasterPixelLayout& layout)
{
    using Pixel = typename Cfg::Pixel;
    const RasterColor color = ClampColor(rawColor);
    if (Cfg::kColor != ColorWhite && color.mA == 0)
        return;
    if (Cfg::kTextured && (texture.mBits == nullptr || (Cfg::kTex == RasterTexPalette && !texture.mColorTable)))
        return;
    if (Cfg::kBilinear && (texture.mWidth <= 0 || texture.mHeight <= 0))
        return; // no texel to clamp to: draw nothing

    const SortedVertices s = SortByY(v);
    const int32_t topRow = RasterCeil(s.mTop->mY);
    const int32_t midRow = RasterCeil(s.mMid->mY);
    const int32_t bottomRow = RasterCeil(s.mBottom->mY);
    if (topRow == bottomRow)
        return;
    const int64_t rLong = RasterRecip48(Sub(s.mBottom->mY, s.mTop->mY));
    const int32_t slopeX = RasterMulRecip(Sub(s.mBottom->mX, s.mTop->mX), rLong);
    const int32_t dyMid = Sub(s.mMid->mY, s.mTop->mY);
    const int32_t widthMid = Sub(s.mMid->mX, Add(s.mTop->mX, RasterMul16(slopeX, dyMid)));
    if (widthMid == 0)
        return;
    const bool longIsLeft = widthMid > 0;
    const int64_t rWidth = RasterRecip48(widthMid);
    const int32_t prestepY = Sub(FromInt(topRow), s.mTop->mY);

    std::array<Interpolant, Cfg::kInterp> in{};
    for (int i = 0; i < Cfg::kInterp; ++i) {
        const int32_t qA = Corner<Cfg>(*s.mTop, i, color);
        const int32_t qM = Corner<Cfg>(*s.mMid, i, color);
        const int32_t qZ = Corner<Cfg>(*s.mBottom, i, color);
        in[i].mSlope = RasterMulRecip(Sub(qZ, qA), rLong);
        const int64_t atMid = int64_t(qA) + ((int64_t(in[i].mSlope) * dyMid) >> 16);
        in[i].mGrad = RasterMulRecip(int64_t(qM) - atMid, rWidth);
        in[i].mLong = Add(qA, RasterMul16(in[i].mSlope, prestepY));
    }

    // The per-pixel steps side by side, so the span loop adds them as one
    // vector instead of gathering them from the interpolant records.
    std::array<int32_t, Cfg::kInterp> grad{};
    for (int i = 0; i < Cfg::kInterp; ++i)
        grad[i] = in[i].mGrad;

    const PixelStep<Cfg> step(texture, color, layout);
    const ptrdiff_t pitch = ptrdiff_t(uint32_t(destPitch) / sizeof(Pixel));
    int32_t xLong = Add(s.mTop->mX, RasterMul16(slopeX, prestepY));
    // No covered pixel lies left or right of every vertex. The edge walk's
    // fixed-point steps can overshoot that on a nearly flat triangle with
    // steep edges, so each span is held to the vertices' columns: the
    // caller keeps those inside the destination.
    const int32_t spanMin = RasterCeilFixed(std::min({s.mTop->mX, s.mMid->mX, s.mBottom->mX}));
    const int32_t spanMax = RasterCeilFixed(std::max({s.mTop->mX, s.mMid->mX, s.mBottom->mX}));

    const auto walk = [&](int32_t firstRow, int32_t rows, int32_t xShort, int32_t slopeShort) {
        Pixel* row = static_cast<Pixel*>(destBits) + ptrdiff_t(firstRow) * pitch;
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t first = std::clamp(RasterCeilFixed(longIsLeft ? xLong : xShort), spanMin, spanMax);
            const int32_t end = std::clamp(RasterCeilFixed(longIsLeft ? xShort : xLong), spanMin, spanMax);
            const int32_t count = (end - first) >> 16;
            if (count > 0) {
                const int32_t sub = Sub(first, xLong);
                std::array<int32_t, Cfg::kInterp> q;
                for (int i = 0; i < Cfg::kInterp; ++i)
                    q[i] = Add(in[i].mLong, RasterMul16(sub, in[i].mGrad));
                Pixel* pixel = row + (first >> 16);
                if constexpr (Cfg::kShadedRows) {
                    ShadedSpan(step, pixel, count, q, grad);
                } else {
                    for (int32_t k = 0; k < count; ++k, ++pixel) {
                        step(pixel, q.data());
                        for (int i = 0; i < Cfg::kInterp; ++i)
                            q[i] = Add(q[i], grad[i]);
                    }
                }
            }
            xLong = Add(xLong, slopeX);
            xShort = Add(xShort, slopeShort);
            for (int i = 0; i < Cfg::kInterp; ++i)
                in[i].mLong = Add(in[i].mLong, in[i].mSlope);
            row += pitch;
        }
    };

    if (midRow != topRow) {
        const int32_t slopeA = RasterMulRecip(Sub(s.mMid->mX, s.mTop->mX), RasterRecip48(dyMid));
        walk(topRow, Sub(midRow, topRow), Add(s.mTop->mX, RasterMul16(slopeA, prestepY)), slopeA);
    }
    if (bottomRow != midRow) {
        const int32_t slopeB = RasterMulRecip(Sub(s.mBottom->mX, s.mMid->mX),
                                              RasterRecip48(Sub(s.mBottom->mY, s.mMid->mY)));
        const int32_t prestepM = Sub(FromInt(midRow), s.mMid->mY);
        walk(midRow, Sub(bottomRow, midRow), Add(s.mMid->mX, RasterMul16(slopeB, prestepM)), slopeB);
    }
}

} // namespace Kova::RasterDetail
