/*
 * Draws one 16.16 fixed-point triangle into a Surface in the mode given by a RefMode. Fill sorts
 * the vertices, gets slopes and gradients from Corners, then walks rows and columns and hands each
 * pixel's interpolated values to Pixel. Pixel reduces them to a source colour, a weight and an
 * opaque flag, which WriteARGB or WriteDisplay combines with the stored pixel. Mode, colour,
 * texture and layout are set at construction, so one filler can draw many triangles.
 */
#pragma once

// A deliberately plain second reading of the triangle fillers: the edge
// walk step by step in 64-bit integers wrapped to 32 bits, and every pixel
// worked out channel by channel with runtime tests of the modes. The
// optimised fillers must agree with it bit for bit.

#include <algorithm>

#include "tests/kova/raster/RasterTestUtil.h"

namespace Kova::RasterTest {

struct RefMode {
    // mTex is 0 for none, 1 for direct texels, 2 for palette indices. mDest 0 is ARGB; other
    // values go through the channel layout. mColor is 0 for none, 1 for the draw colour, 2 for
    // vertex colours scaled by it. mSampling 0 is nearest ignoring texture alpha, 1 nearest with
    // an alpha test, 2 bilinear.
    int mTex, mDest, mColor, mAdditive, mSampling;

    static RefMode FromIndex(int index)
    {
        if (index < 18)
            return {0, index / 6, (index / 2) % 3, index % 2, 0};
        // Both textured runs of 54 share one sub-index. Index 100 gives k = 28, so mTex 2, mDest
        // 1, and mColor, mAdditive and mSampling all 1.
        const int k = (index - 18) % 54;
        return {index < 72 ? 1 : 2, k / 18, (k / 6) % 3, (k / 3) % 2, k % 3};
    }
};

inline int32_t W32(int64_t v)
{
    return int32_t(uint32_t(uint64_t(v)));
}
inline int32_t Ceil16(int32_t x)
{
    // Rounds up: 0x18000 gives 2, 0x10000 gives 1. The sum wraps before the signed shift, so
    // values just under the int32_t maximum come out negative.
    return W32((int64_t(x) + 0xFFFF) & 0xFFFFFFFF) >> 16;
}
inline int64_t Recip(int32_t d)
{
    // d must not be zero; Fill's early returns and row ranges ensure that.
    return (int64_t(1) << 48) / d;
}
inline int32_t MulRecip(int64_t a, int64_t r)
{
    // A 16.16 numerator times 2^48 / d, shifted by 32, is the 16.16 quotient: 0x30000 over 0x20000
    // multiplies by 2^31 and yields 0x18000, or 1.5. The unsigned product may wrap without
    // undefined behaviour.
    return W32(int64_t((uint64_t(a) * uint64_t(r)) >> 32));
}
inline int32_t Mul16(int32_t a, int32_t b)
{
    return W32((int64_t(a) * int64_t(b)) >> 16);
}

class ReferenceFiller {
public:
    ReferenceFiller(RefMode mode, const TestTexture& texture, RasterColor color, const RasterPixelLayout& layout)
        : mMode(mode), mTexture(texture), mLayout(layout)
    {
        const int32_t in[4] = {color.mA, color.mR, color.mG, color.mB};
        for (int i = 0; i < 4; ++i)
            mColor[i] = std::clamp(in[i], 0, 255);
    }

    void Fill(const RasterFixedVertex* v, Surface& dest) const
    {
        if (mMode.mColor != 0 && mColor[0] == 0)
            return;
        // The bilinear clamp to w - 1 and h - 1 needs at least one texel each way.
        if (mMode.mTex != 0 && mMode.mSampling == 2 && (mTexture.mWidth == 0 || mTexture.mHeight == 0))
            return;
        // Sort by y, ties keeping input order.
        int order[3] = {0, 1, 2};
        std::stable_sort(order, order + 3, [&](int a, int b) { return v[a].mY < v[b].mY; });
        const RasterFixedVertex& A = v[order[0]];
        const RasterFixedVertex& M = v[order[1]];
        const RasterFixedVertex& Z = v[order[2]];
        const int32_t yA = Ceil16(A.mY), yM = Ceil16(M.mY), yZ = Ceil16(Z.mY);
        if (yA == yZ)
            return;
        const int64_t rAZ = Recip(W32(int64_t(Z.mY) - A.mY));
        const int32_t sAZ = MulRecip(W32(int64_t(Z.mX) - A.mX), rAZ);
        const int32_t dyM = W32(int64_t(M.mY) - A.mY);
        const int32_t xAtM = W32(int64_t(A.mX) + Mul16(sAZ, dyM));
        // M lies on the long edge, so there is no width to fill and rX would divide by zero.
        if (xAtM == M.mX)
            return;
        const bool longLeft = W32(int64_t(M.mX) - xAtM) > 0;
        const int64_t rX = Recip(W32(int64_t(M.mX) - xAtM));
        // Distance from A to the first sampled row: y = 0x18000 gives row 2 and a prestep of
        // 0x8000.
        const int32_t prestep = W32((int64_t(yA) << 16) - A.mY);
        int32_t qSlope[6], qGrad[6], qLong[6];
        const int n = Corners(A, M, Z, rAZ, rX, dyM, prestep, qSlope, qGrad, qLong);
        int32_t xLong = W32(int64_t(A.mX) + Mul16(sAZ, prestep));
        // Rows and columns are not clipped against dest, so the triangle must lie within the
        // surface.
        for (int32_t row = yA; row < yZ; ++row) {
            int32_t xShort;
            // A row before yM implies that M and A differ in y, and a later row before yZ implies
            // the same for Z and M, so neither Recip sees zero.
            if (row < yM) {
                const int32_t s = MulRecip(W32(int64_t(M.mX) - A.mX), Recip(dyM));
                xShort = W32(int64_t(A.mX) + Mul16(s, prestep) + int64_t(s) * (row - yA));
            } else {
                const int32_t s = MulRecip(W32(int64_t(Z.mX) - M.mX), Recip(W32(int64_t(Z.mY) - M.mY)));
                xShort = W32(int64_t(M.mX) + Mul16(s, W32((int64_t(yM) << 16) - M.mY)) + int64_t(s) * (row - yM));
            }
            const int32_t xl = longLeft ? xLong : xShort;
            const int32_t xr = longLeft ? xShort : xLong;
            const int32_t c0 = Ceil16(xl), c1 = Ceil16(xr);
            for (int32_t c = c0; c < c1; ++c) {
                int32_t q[6];
                // Values are carried from the long edge even when it is the right one; the offset
                // from xLong to c0 is then negative.
                for (int i = 0; i < n; ++i)
                    q[i] = W32(int64_t(qLong[i]) + Mul16(W32((int64_t(c0) << 16) - xLong), qGrad[i]) +
                               int64_t(qGrad[i]) * (c - c0));
                Pixel(q, dest, c, row);
            }
            // xLong and qLong must advance together, since the next row's pixels are extrapolated
            // from the pair.
            xLong = W32(int64_t(xLong) + sAZ);
            for (int i = 0; i < n; ++i)
                qLong[i] = W32(int64_t(qLong[i]) + qSlope[i]);
        }
    }

private:
    int Corners(const RasterFixedVertex& A, const RasterFixedVertex& M, const RasterFixedVertex& Z, int64_t rAZ,
                int64_t rX, int32_t dyM, int32_t prestep, int32_t* slope, int32_t* grad, int32_t* lng) const
    {
        int n = 0;
        // slope is the change per row along the long edge. grad is the change per column, found at
        // M's height from the difference between M and the long edge; its sign works out whichever
        // side M is on.
        const auto add = [&](int32_t a, int32_t m, int32_t z) {
            slope[n] = MulRecip(W32(int64_t(z) - a), rAZ);
            grad[n] = MulRecip(int64_t(m) - (int64_t(a) + ((int64_t(slope[n]) * dyM) >> 16)), rX);
            lng[n] = W32(int64_t(a) + Mul16(slope[n], prestep));
            ++n;
        };
        // Texture coordinates go first because Pixel expects the colours at slot 2 when textured.
        // Six entries is the most, matching Fill's arrays.
        if (mMode.mTex != 0) {
            add(A.mU, M.mU, Z.mU);
            add(A.mV, M.mV, Z.mV);
        }
        if (mMode.mColor == 2) {
            // 0xFF0000 times 255 is 0xFE010000, which fits only unsigned; full times full thus
            // gives 254, not 255.
            const auto scale = [](int32_t vertex, int32_t draw) { return int32_t((uint32_t(vertex) * draw) >> 8); };
            add(scale(A.mA, mColor[0]), scale(M.mA, mColor[0]), scale(Z.mA, mColor[0]));
            add(scale(A.mR, mColor[1]), scale(M.mR, mColor[1]), scale(Z.mR, mColor[1]));
            add(scale(A.mG, mColor[2]), scale(M.mG, mColor[2]), scale(Z.mG, mColor[2]));
            add(scale(A.mB, mColor[3]), scale(M.mB, mColor[3]), scale(Z.mB, mColor[3]));
        }
        return n;
    }

    uint32_t TexelAt(uint32_t i) const
    {
        return mMode.mTex == 2 ? mTexture.mTable[mTexture.mIndices[i]] : mTexture.mTexels[i];
    }
    static int Ch(uint32_t word, int c) { return int((word >> (24 - 8 * c)) & 0xFF); } // 0 A, 1 R, 2 G, 3 B

    // Bilinear: filtered alpha and the 8-bit premultiplied channels.
    void Bilinear(int32_t u, int32_t v, int& A, int P[3]) const
    {
        // Half a texel is subtracted so the weights run between texel centres: u = 0x10000 gives
        // x0 = 0 and fu = 0x8001. The forced low bit keeps both weights above zero.
        const int32_t su = W32(int64_t(u) - 0x8000), sv = W32(int64_t(v) - 0x8000);
        const int x0 = su >> 16, y0 = sv >> 16;
        const int64_t fu = (su & 0xFFFE) | 1, fv = (sv & 0xFFFE) | 1;
        const int w = mTexture.mWidth, h = mTexture.mHeight;
        const int xs[2] = {std::clamp(x0, 0, w - 1), std::clamp(x0 + 1, 0, w - 1)};
        const int ys[2] = {std::clamp(y0, 0, h - 1), std::clamp(y0 + 1, 0, h - 1)};
        const int64_t wx[2] = {0x10000 - fu, fu}, wy[2] = {0x10000 - fv, fv};
        A = 0;
        int64_t sum[3] = {0, 0, 0};
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                const uint32_t t = TexelAt(uint32_t(ys[j] * w + xs[i]));
                // Each share is truncated: four opaque texels at that midpoint give 63 each, so A
                // is 252. Colours are weighted by this alpha share, so transparent texels add
                // none.
                const int a = int((Ch(t, 0) * ((wy[j] * wx[i]) >> 16)) >> 16);
                A += a;
                for (int c = 0; c < 3; ++c)
                    sum[c] += int64_t(Ch(t, c + 1)) * a;
            }
        }
        for (int c = 0; c < 3; ++c)
            P[c] = int(sum[c] >> 8);
    }

    void Pixel(const int32_t* q, Surface& dest, int x, int y) const
    {
        int f[4]; // colour factors alpha, red, green, blue
        const int slot = mMode.mTex != 0 ? 2 : 0;
        for (int i = 0; i < 4; ++i)
            f[i] = mMode.mColor == 2 ? std::clamp(q[slot + i] >> 16, 0, 255) : mColor[i];
        int src[3];
        bool full;
        int weight;
        const bool premul = mMode.mTex != 0 && mMode.mSampling == 2;
        if (premul) {
            int A, P[3];
            Bilinear(q[0], q[1], A, P);
            if (A < 9)
                return;
            if (mMode.mColor == 0) {
                for (int c = 0; c < 3; ++c)
                    src[c] = P[c];
                full = A >= 240;
                weight = A;
            } else {
                for (int c = 0; c < 3; ++c)
                    src[c] = (((P[c] * f[c + 1]) >> 8) * f[0]) >> 8;
                // The cut at 240, on a scale of 256: A = 252 with f[0] = 243 gives 61236 and
                // blends with weight 239, while 244 gives 61488 and counts as opaque.
                full = A * f[0] > 0xEFFF;
                weight = (A * f[0]) >> 8;
            }
        } else {
            uint32_t t = 0xFFFFFFFF;
            bool found = true;
            if (mMode.mTex != 0) {
                // Only the flat index is range-checked: with width 4, u = 5.0 and v = 0 read index
                // 5, in the next row. An index out of range is black in mSampling 0 and skipped in
                // 1.
                const uint32_t i = uint32_t(mTexture.mWidth) * (uint32_t(q[1]) >> 16) + (uint32_t(q[0]) >> 16);
                found = i < uint32_t(mTexture.mWidth * mTexture.mHeight);
                t = found ? TexelAt(i) : 0;
                if (mMode.mSampling == 1 && (!found || Ch(t, 0) < 9))
                    return;
            }
            const int tA = mMode.mTex != 0 && mMode.mSampling == 1 ? Ch(t, 0) : 255;
            if (mMode.mColor == 0) {
                for (int c = 0; c < 3; ++c)
                    src[c] = Ch(t, c + 1);
                full = tA >= 240;
                weight = tA;
            } else {
                for (int c = 0; c < 3; ++c)
                    src[c] = (Ch(t, c + 1) * f[c + 1]) >> 8;
                full = tA * f[0] > 0xEFFF;
                weight = (tA * f[0]) >> 8;
            }
        }
        if (mMode.mDest == 0)
            WriteARGB(dest, x, y, src, full, weight, premul);
        else
            WriteDisplay(dest, x, y, src, full, weight, premul);
    }

    void WriteARGB(Surface& dest, int x, int y, const int* src, bool full, int a, bool premul) const
    {
        const uint32_t d = dest.At(x, y);
        int out[4];
        if (mMode.mAdditive) {
            out[0] = Ch(d, 0);
            for (int c = 0; c < 3; ++c)
                out[c + 1] = std::min(255, Ch(d, c + 1) + (premul || full ? src[c] : (src[c] * a) >> 8));
        } else if (full) {
            out[0] = 255;
            for (int c = 0; c < 3; ++c)
                out[c + 1] = src[c];
        } else {
            const int dA = Ch(d, 0);
            const int fOut = 256 - (((256 - dA) * (256 - a)) >> 8);
            // Happens when both alphas are 0, and avoids dividing by zero below.
            if (fOut <= 0)
                return;
            out[0] = fOut - 1;
            for (int c = 0; c < 3; ++c) {
                const int S = premul ? src[c] : (src[c] * a) >> 8;
                // Dividing by fOut returns to unpremultiplied colour: dA = 0, a = 128 and a source
                // of 200 give S = 100, fOut = 128 and 200 again.
                out[c + 1] = std::min(255, (((Ch(d, c + 1) * dA) >> 8) * (256 - a) + S * 256) / fOut);
            }
        }
        dest.Set(x, y, uint32_t(out[0]) << 24 | uint32_t(out[1]) << 16 | uint32_t(out[2]) << 8 | uint32_t(out[3]));
    }

    void WriteDisplay(Surface& dest, int x, int y, const int* src, bool full, int a, bool premul) const
    {
        const RasterChannelLayout* chans[3] = {&mLayout.mRed, &mLayout.mGreen, &mLayout.mBlue};
        const uint32_t d = dest.At(x, y);
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const RasterChannelLayout& ch = *chans[c];
            // Keeps the top mBits of the channel, so mBits must not exceed 8.
            const uint32_t r = uint32_t(src[c]) >> (8 - ch.mBits);
            const uint32_t placed = r << ch.mShift;
            const uint32_t dField = d & ch.mMask;
            if (mMode.mAdditive) {
                const uint32_t amount = premul || full ? r : (r * uint32_t(a)) >> 8;
                const uint32_t top = (1u << ch.mBits) - 1;
                out |= std::min(top, (dField >> ch.mShift) + amount) << ch.mShift;
            } else if (full) {
                out |= placed;
            } else if (premul) {
                // The mask drops fraction bits that slid below the field: with mask 0xF800, a full
                // field at a = 128 becomes 0x7C00, then 0x7800.
                out |= ch.mMask & (((dField * (256 - a)) >> 8) + placed);
            } else {
                out |= ch.mMask & (((dField * (256 - a)) >> 8) + ((placed * a) >> 8));
            }
        }
        dest.Set(x, y, out);
    }

    RefMode mMode;
    // Held by reference, like the layout, so both must outlive the filler.
    const TestTexture& mTexture;
    const RasterPixelLayout& mLayout;
    int mColor[4];
};

} // namespace Kova::RasterTest
