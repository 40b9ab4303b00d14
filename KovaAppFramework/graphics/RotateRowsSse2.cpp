// The rotated blit's row kernel in SSE2, four pixels a step, one pixel in
// each 32-bit lane. Every weight and alpha weight is a 16 x 16-bit product
// >> 16 (mulhi), every channel sum at most 255 x 255, and the blend onto an
// opaque pixel at most 255 x a + 254 x (256 - a) < 2^16, so all the
// reference's sums fit 16-bit lanes exactly.
#include <emmintrin.h>

#include "KovaAppFramework/graphics/RotateRows.h"

namespace Kova {

namespace {

// The four pixels' neighbour k (0 top left, 1 top right, 2 bottom left,
// 3 bottom right) in lane order: each pixel's two top and two bottom
// texels are read as pairs, then the pairs are dealt out.
struct Quad {
    __m128i mTexel[4];
};

// The shuffle's lane choice must be a constant for every compiler.
template <int kLanes> __m128i Deal(__m128i first, __m128i second)
{
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), kLanes));
}

Quad Neighbours(const uint32_t* const at[4], size_t pitch)
{
    const auto pair = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const __m128i top01 = _mm_unpacklo_epi64(pair(at[0]), pair(at[1]));
    const __m128i top23 = _mm_unpacklo_epi64(pair(at[2]), pair(at[3]));
    const __m128i bottom01 = _mm_unpacklo_epi64(pair(at[0] + pitch), pair(at[1] + pitch));
    const __m128i bottom23 = _mm_unpacklo_epi64(pair(at[2] + pitch), pair(at[3] + pitch));
    return Quad{{Deal<0x88>(top01, top23), Deal<0xDD>(top01, top23), Deal<0x88>(bottom01, bottom23),
                 Deal<0xDD>(bottom01, bottom23)}};
}

// Sums of texel channels at alpha weights: red and blue in the two 16-bit
// halves of a lane, green in the low half.
struct Sums {
    __m128i mRedBlue = _mm_setzero_si128();
    __m128i mGreen = _mm_setzero_si128();
    __m128i mAlpha = _mm_setzero_si128();

    void Add(__m128i texel, __m128i area)
    {
        const __m128i a = _mm_mulhi_epu16(_mm_srli_epi32(texel, 24), area);
        mAlpha = _mm_add_epi32(mAlpha, a);
        const __m128i both = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        mRedBlue = _mm_add_epi16(mRedBlue, _mm_mullo_epi16(_mm_and_si128(texel, _mm_set1_epi32(0x00FF00FF)), both));
        mGreen = _mm_add_epi16(mGreen,
                               _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(texel, 8), _mm_set1_epi32(0xFF)), a));
    }
};

// Each 16-bit sum >> 8 back in its channel's byte: red and blue from the
// pair lanes, green from the low lane.
__m128i Channels(__m128i redBlue, __m128i green)
{
    return _mm_or_si128(_mm_srli_epi16(redBlue, 8), _mm_and_si128(green, _mm_set1_epi32(0xFF00)));
}

// The sample over opaque pixels d: each channel (S + ((d x 255) >> 8) x (256 - alpha)) >> 8.
__m128i OverOpaque(const Sums& s, __m128i d)
{
    const __m128i left = _mm_sub_epi32(_mm_set1_epi32(256), s.mAlpha);
    const __m128i leftBoth = _mm_or_si128(left, _mm_slli_epi32(left, 16));
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i dRedBlue = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(d, _mm_set1_epi32(0x00FF00FF)), k255), 8);
    const __m128i dGreen = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(d, 8), _mm_set1_epi32(0xFF)), k255), 8);
    return Channels(_mm_add_epi16(s.mRedBlue, _mm_mullo_epi16(dRedBlue, leftBoth)),
                    _mm_add_epi16(s.mGreen, _mm_mullo_epi16(dGreen, left)));
}

__m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Four pixels from out on, the first at (u, v). Lanes the vector blend
// does not cover (a sample between alpha 1 and 250 over a pixel that is not
// opaque) are left for the reference; returns their mask.
int WhiteOverFour(uint32_t* out, const RotatedRow& row, int64_t u, int64_t v)
{
    const uint32_t* at[4];
    alignas(16) uint32_t us[4], vs[4];
    for (int k = 0; k < 4; ++k, u += row.mDu, v += row.mDv) {
        us[k] = uint32_t(u);
        vs[k] = uint32_t(v);
        at[k] = row.mTexels + size_t(row.mRy + int(v >> 16)) * row.mPitch + size_t(row.mRx + int(u >> 16));
    }
    const Quad q = Neighbours(at, row.mPitch);
    const __m128i one = _mm_set1_epi32(1), low = _mm_set1_epi32(0xFFFF), whole = _mm_set1_epi32(0x10000);
    const __m128i fu = _mm_or_si128(_mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(us)), low), one);
    const __m128i fv = _mm_or_si128(_mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(vs)), low), one);
    const __m128i gu = _mm_sub_epi32(whole, fu), gv = _mm_sub_epi32(whole, fv);
    Sums s;
    s.Add(q.mTexel[0], _mm_mulhi_epu16(gu, gv));
    s.Add(q.mTexel[1], _mm_mulhi_epu16(fu, gv));
    s.Add(q.mTexel[2], _mm_mulhi_epu16(gu, fv));
    s.Add(q.mTexel[3], _mm_mulhi_epu16(fu, fv));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    const __m128i none = _mm_cmpeq_epi32(s.mAlpha, _mm_setzero_si128());
    const __m128i full = _mm_cmpgt_epi32(s.mAlpha, _mm_set1_epi32(250));
    const __m128i overOpaque = _mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque);
    const __m128i drawn = Select(full, Channels(s.mRedBlue, s.mGreen),
                                 Select(overOpaque, OverOpaque(s, d), _mm_setzero_si128()));
    const __m128i vector = _mm_or_si128(none, _mm_or_si128(full, overOpaque));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     Select(_mm_andnot_si128(none, vector), _mm_or_si128(drawn, opaque), d));
    return ~_mm_movemask_ps(_mm_castsi128_ps(vector)) & 0xF;
}

void WhiteOver(const RotatedRow& row)
{
    int k = 0;
    for (; k + 4 <= row.mCount; k += 4) {
        const int64_t u = row.mU + k * row.mDu, v = row.mV + k * row.mDv;
        const int left = WhiteOverFour(row.mOut + k, row, u, v);
        for (int lane = 0; lane < 4; ++lane)
            if ((left >> lane) & 1)
                RotateRowsScalar::WhiteOver(RotatedRow{row.mOut + k + lane, row.mTexels, row.mPitch, row.mRx, row.mRy,
                                                       u + lane * row.mDu, v + lane * row.mDv, row.mDu, row.mDv, 1});
    }
    RotateRowsScalar::WhiteOver(RotatedRow{row.mOut + k, row.mTexels, row.mPitch, row.mRx, row.mRy,
                                           row.mU + k * row.mDu, row.mV + k * row.mDv, row.mDu, row.mDv,
                                           row.mCount - k});
}

} // namespace

const RotateRowKernels kRotateRowsSse2{WhiteOver};

} // namespace Kova
