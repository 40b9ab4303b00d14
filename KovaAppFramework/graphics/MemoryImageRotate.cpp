// The rotated blit of a MemoryImage: each destination row is mapped back
// into the source once and stepped in 16.16 fixed point, sampling four
// neighbours bilinearly. Only pixels whose 2 x 2 neighbourhood lies inside
// the source rectangle are drawn; their span is found per row, so the inner
// loop has no bounds tests.

#include <algorithm>
#include <cmath>

#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/graphics/PixelBlend.h"
#include "KovaAppFramework/graphics/RotateRows.h"

namespace Kova {

namespace {

// Texels of a 32-bit or palettised source.
struct Texels {
    const uint32_t* mBits;
    const uint8_t* mIndices;
    const uint32_t* mTable;
    size_t mPitch;
};

Texels TexelsOf(MemoryImage& src)
{
    if (src.mColorIndices != nullptr && src.mColorTable)
        return Texels{nullptr, src.mColorIndices, src.mColorTable.get(), size_t(src.GetBitsWidth())};
    return Texels{src.GetBits(), nullptr, nullptr, size_t(src.GetBitsWidth())};
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// Narrows [kMin, kMax] to the k with lo <= p0 + k x dp <= hi.
void StepRange(int64_t p0, int64_t dp, int64_t lo, int64_t hi, int64_t& kMin, int64_t& kMax)
{
    if (dp == 0) {
        if (p0 < lo || p0 > hi)
            kMax = kMin - 1;
    } else if (dp > 0) {
        kMin = std::max(kMin, CeilDiv(lo - p0, dp));
        kMax = std::min(kMax, FloorDiv(hi - p0, dp));
    } else {
        kMin = std::max(kMin, CeilDiv(hi - p0, dp));
        kMax = std::min(kMax, FloorDiv(lo - p0, dp));
    }
}

uint32_t Clamp255(int v)
{
    return uint32_t(std::clamp(v, 0, 255));
}

// The colour's channels (alpha, red, green, blue) and whether it is white.
struct Tint {
    uint32_t mA, mR, mG, mB;
    bool mWhite;
    explicit Tint(const Color& c)
        : mA(Clamp255(c.mAlpha)), mR(Clamp255(c.mRed)), mG(Clamp255(c.mGreen)), mB(Clamp255(c.mBlue)),
          mWhite(mA == 255 && mR == 255 && mG == 255 && mB == 255)
    {
    }
};

// A bilinear sample: S, the sum of the alpha weights, and per channel the
// alpha-weighted sum of the neighbours' channels (red, green, blue).
struct Sample {
    uint32_t mAlpha;
    uint32_t mSum[3];
};

// The four neighbours (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1): the
// source's kind is fixed for a whole blit, so it is a template argument
// rather than a test per texel.
template <bool kPalette> void Neighbours(const Texels& t, int x, int y, uint32_t texel[4])
{
    const size_t i = size_t(y) * t.mPitch + size_t(x);
    if constexpr (kPalette) {
        const uint8_t* top = t.mIndices + i;
        texel[0] = t.mTable[top[0]];
        texel[1] = t.mTable[top[1]];
        texel[2] = t.mTable[top[t.mPitch]];
        texel[3] = t.mTable[top[t.mPitch + 1]];
    } else {
        const uint32_t* top = t.mBits + i;
        texel[0] = top[0];
        texel[1] = top[1];
        texel[2] = top[t.mPitch];
        texel[3] = top[t.mPitch + 1];
    }
}

template <bool kPalette, bool kTintAlpha>
Sample Bilinear(const Texels& t, int x, int y, uint32_t fu, uint32_t fv, const Tint& tint)
{
    uint32_t texel[4];
    Neighbours<kPalette>(t, x, y, texel);
    const uint32_t weight[4] = {((65536 - fu) * (65536 - fv)) >> 16, (fu * (65536 - fv)) >> 16,
                                ((65536 - fu) * fv) >> 16, (fu * fv) >> 16};
    Sample s{0, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        uint32_t a = (weight[i] * (texel[i] >> 24)) >> 16;
        if constexpr (kTintAlpha)
            a = (a * tint.mA) >> 8;
        s.mAlpha += a;
        s.mSum[0] += ((texel[i] >> 16) & 0xFF) * a;
        s.mSum[1] += ((texel[i] >> 8) & 0xFF) * a;
        s.mSum[2] += (texel[i] & 0xFF) * a;
    }
    return s;
}

void WriteNormal(uint32_t& pixel, Sample s, const Tint& tint)
{
    if (!tint.mWhite) {
        const uint32_t channel[3] = {tint.mR, tint.mG, tint.mB};
        for (int c = 0; c < 3; ++c)
            s.mSum[c] = (s.mSum[c] * (channel[c] + 1)) >> 8;
    }
    uint32_t out = 0;
    if (s.mAlpha >= 251) {
        for (int c = 0; c < 3; ++c)
            out |= std::min<uint32_t>(255, s.mSum[c] >> 8) << (16 - 8 * c);
        pixel = 0xFF000000u | out;
        return;
    }
    const uint32_t d = pixel;
    const uint32_t da = d >> 24;
    if (da == 255) {
        // Over an opaque pixel n below is 256: the division is a shift.
        for (int c = 0; c < 3; ++c) {
            const uint32_t dc = (d >> (16 - 8 * c)) & 0xFF;
            out |= std::min<uint32_t>(255, (s.mSum[c] + ((dc * 255) >> 8) * (256 - s.mAlpha)) >> 8) << (16 - 8 * c);
        }
        pixel = 0xFF000000u | out;
        return;
    }
    const uint32_t n = 256 - ((256 - da) * (256 - s.mAlpha)) / 256;
    for (int c = 0; c < 3; ++c) {
        const uint32_t dc = (d >> (16 - 8 * c)) & 0xFF;
        out |= std::min<uint32_t>(255, (s.mSum[c] + ((dc * da) >> 8) * (256 - s.mAlpha)) / n) << (16 - 8 * c);
    }
    pixel = ((n - 1) << 24) | out;
}

void WriteAdditive(uint32_t& pixel, const Sample& s, const Tint& tint)
{
    const uint32_t channel[3] = {tint.mR, tint.mG, tint.mB};
    uint32_t out = pixel & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        uint32_t amount = std::min<uint32_t>(255, s.mSum[c] >> 8);
        if (!tint.mWhite)
            amount = (amount * (tint.mA * channel[c] / 255)) >> 8;
        out |= uint32_t(Pixel::AddChannel((pixel >> (16 - 8 * c)) & 0xFF, amount)) << (16 - 8 * c);
    }
    pixel = out;
}

// One row's pixels k = kMin..kMax, at source positions (u0 + k du, v0 + k dv)
// in 16.16 fixed point relative to the source rectangle's corner (rx, ry).
struct RotatedSpan {
    uint32_t* mRow;
    int64_t mU0, mV0, mDu, mDv, mMin, mMax;
    int mRx, mRy;
};

template <bool kPalette, bool kTintAlpha, bool kAdditive>
void DrawRotatedSpan(const Texels& texels, const RotatedSpan& span, const Tint& tint)
{
    for (int64_t k = span.mMin; k <= span.mMax; ++k) {
        const int64_t pu = span.mU0 + k * span.mDu, pv = span.mV0 + k * span.mDv;
        const Sample sample = Bilinear<kPalette, kTintAlpha>(texels, span.mRx + int(pu >> 16), span.mRy + int(pv >> 16),
                                                             (uint32_t(pu) & 0xFFFF) | 1, (uint32_t(pv) & 0xFFFF) | 1,
                                                             tint);
        if (sample.mAlpha == 0)
            continue;
        if constexpr (kAdditive)
            WriteAdditive(span.mRow[k], sample, tint);
        else
            WriteNormal(span.mRow[k], sample, tint);
    }
}

using SpanFn = void (*)(const Texels&, const RotatedSpan&, const Tint&);

// The span drawer for the source's kind and the blit's mode.
SpanFn SpanDrawer(bool palette, bool tintAlpha, bool additive)
{
    static constexpr SpanFn kDrawers[2][2][2] = {
        {{DrawRotatedSpan<false, false, false>, DrawRotatedSpan<false, false, true>},
         {DrawRotatedSpan<false, true, false>, DrawRotatedSpan<false, true, true>}},
        {{DrawRotatedSpan<true, false, false>, DrawRotatedSpan<true, false, true>},
         {DrawRotatedSpan<true, true, false>, DrawRotatedSpan<true, true, true>}},
    };
    return kDrawers[palette][tintAlpha][additive];
}

const RotateRowKernels kRotateRowsScalar{RotateRowsScalar::WhiteOver};

} // namespace

void RotateRowsScalar::WhiteOver(const RotatedRow& row)
{
    const Texels texels{row.mTexels, nullptr, nullptr, row.mPitch};
    DrawRotatedSpan<false, false, false>(
        texels, RotatedSpan{row.mOut, row.mU, row.mV, row.mDu, row.mDv, 0, row.mCount - 1, row.mRx, row.mRy},
        Tint(Color(255, 255, 255)));
}

const RotateRowKernels& RotateRowKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kRotateRowsScalar, kRotateRowsSse2, kRotateRowsSse2);
}

void DrawRotated(MemoryImage& dest, const RotatedBlit& b, const DRect& bounds, const Rect& area)
{
    const Texels texels = TexelsOf(b.mSrc);
    const Tint tint(b.mColor);
    const bool additive = b.mDrawMode == 1;
    if (b.mDrawMode != 0 && !additive)
        return;
    const double c = std::cos(b.mAngle), s = std::sin(b.mAngle);
    const int64_t du = int64_t(c * 65536.0), dv = int64_t(s * 65536.0);
    // Positions whose 2 x 2 neighbourhood lies inside both the source
    // rectangle and the source image.
    const Rect& r = b.mSrcRect;
    const int64_t uLo = int64_t(std::max(0, -r.mX)) << 16;
    const int64_t uHi = (int64_t(std::min(r.mWidth - 1, b.mSrc.GetBitsWidth() - 1 - r.mX)) << 16) - 1;
    const int64_t vLo = int64_t(std::max(0, -r.mY)) << 16;
    const int64_t vHi = (int64_t(std::min(r.mHeight - 1, b.mSrc.GetBitsHeight() - 1 - r.mY)) << 16) - 1;
    if (uHi < uLo || vHi < vLo)
        return;
    const int x0 = std::max(area.mX, int(std::floor(bounds.mX)));
    const int x1 = std::min(area.mX + area.mWidth, int(std::ceil(bounds.mX + bounds.mWidth)));
    const int y0 = std::max(area.mY, int(std::floor(bounds.mY)));
    const int y1 = std::min(area.mY + area.mHeight, int(std::ceil(bounds.mY + bounds.mHeight)));
    uint32_t* bits = dest.GetBits();
    const size_t pitch = size_t(dest.GetBitsWidth());
    const SpanFn drawSpan = SpanDrawer(texels.mIndices != nullptr, !tint.mWhite && !additive, additive);
    // A white 32-bit source drawn normally goes through the row kernels.
    const bool whiteOver = texels.mIndices == nullptr && tint.mWhite && !additive;
    const RotateRowKernels& kernels = RotateRows();
    for (int y = y0; y < y1; ++y) {
        const double X = x0 - double(b.mX) - b.mCenterX, Y = y - double(b.mY) - b.mCenterY;
        const double u = (c * X - s * Y + b.mCenterX) * 65536.0, v = (s * X + c * Y + b.mCenterY) * 65536.0;
        if (!(std::fabs(u) < 0x1p60) || !(std::fabs(v) < 0x1p60))
            continue;
        const int64_t u0 = int64_t(u), v0 = int64_t(v);
        int64_t kMin = 0, kMax = x1 - x0 - 1;
        StepRange(u0, du, uLo, uHi, kMin, kMax);
        StepRange(v0, dv, vLo, vHi, kMin, kMax);
        uint32_t* row = bits + size_t(y) * pitch + size_t(x0);
        if (whiteOver && kMin <= kMax)
            kernels.mWhiteOver(RotatedRow{row + kMin, texels.mBits, texels.mPitch, r.mX, r.mY, u0 + kMin * du,
                                          v0 + kMin * dv, du, dv, int(kMax - kMin + 1)});
        else
            drawSpan(texels, RotatedSpan{row, u0, v0, du, dv, kMin, kMax, r.mX, r.mY}, tint);
    }
}

} // namespace Kova
