#pragma once

// Internal to the smooth-stretch row kernels: their vector forms (see
// BlitRowsSimd.h for why only templates and declarations live here).

#include <emmintrin.h>

#include <cstdint>

#include "KovaAppFramework/graphics/StretchRows.h"

namespace Kova {

namespace StretchRowsScalar {
void Across(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell);
void ScaleRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight);
void AddRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight);
void BlendCells(uint32_t* pixels, const uint32_t* cells, int n);
} // namespace StretchRowsScalar

// The tables of the vector sets (StretchRowsSse2.cpp, StretchRowsAvx2.cpp).
extern const StretchRowKernels kStretchRowsSse2;
extern const StretchRowKernels kStretchRowsAvx2;

namespace StretchRowsSimd {

// One cell per 128-bit vector, at every level (a template over the level's
// operations only so that each level compiles its own copy): the two texels' bytes interleaved and
// widened to 16 bits, so one multiply-add gives A x wA + B x wB for all
// four channels (at most 2 x 255 x 32767, inside a signed 32-bit lane).
template <class O> __m128i AcrossPair(const uint32_t* texels, const SmoothTapPair& pair)
{
    const __m128i a = _mm_cvtsi32_si128(int(texels[pair.mFromA]));
    const __m128i b = _mm_cvtsi32_si128(int(texels[pair.mFromB]));
    const __m128i ab = _mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), _mm_setzero_si128());
    return _mm_madd_epi16(ab, _mm_set1_epi32(int(pair.mWeightA | (pair.mWeightB << 16))));
}

template <class O>
void Across(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell)
{
    for (int i = 0; i < cellCount; ++i, cells += 4) {
        __m128i sum = AcrossPair<O>(texels, *pairs++);
        for (int k = 1; k < perCell; ++k)
            sum = _mm_add_epi32(sum, AcrossPair<O>(texels, *pairs++));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), sum);
    }
}

// x x weight in every 32-bit lane, wrapping, for a weight below 65536:
// the low half's full product plus the high half's low product moved up.
template <class O> typename O::V MulWeight(typename O::V x, typename O::V weight16)
{
    return O::Add32(O::Mul16(x, weight16), O::Shl32(O::MulHi16(x, weight16), 16));
}

template <class O> void ScaleRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight)
{
    if (weight > 0xFFFF)
        return StretchRowsScalar::ScaleRow(to, from, n, weight);
    const typename O::V w = O::Splat16(weight);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(to + i, MulWeight<O>(O::Load(from + i), w));
    StretchRowsScalar::ScaleRow(to + i, from + i, n - i, weight);
}

template <class O> void AddRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight)
{
    if (weight > 0xFFFF)
        return StretchRowsScalar::AddRow(to, from, n, weight);
    const typename O::V w = O::Splat16(weight);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(to + i, O::Add32(O::Load(to + i), MulWeight<O>(O::Load(from + i), w)));
    StretchRowsScalar::AddRow(to + i, from + i, n - i, weight);
}

// Two cells' channels (blue, green, red, alpha each) as 16-bit lanes: the
// sums' whole parts (>> 16), at most 255.
inline __m128i CellChannels(const uint32_t* cells)
{
    const __m128i lo = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells)), 16);
    const __m128i hi = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4)), 16);
    return _mm_min_epi16(_mm_packs_epi32(lo, hi), _mm_set1_epi16(255));
}

// BlendSmoothCell for two pixels in 16-bit lanes. Every product is of two
// numbers up to 256 and 255, below 65536, so the low 16 bits are exact.
inline __m128i BlendTwoCells(__m128i d, __m128i s)
{
    // a: the alpha sum's whole part, 255 from 250 up (sums above 0xF9FFFF).
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    a = _mm_or_si128(a, _mm_and_si128(_mm_cmpgt_epi16(a, _mm_set1_epi16(249)), _mm_set1_epi16(255)));
    // Colours: min(255, ((d x (256 - a)) >> 8) + ((s x a) >> 8)).
    const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a)), 8);
    const __m128i added = _mm_srli_epi16(_mm_mullo_epi16(s, a), 8);
    const __m128i colour = _mm_min_epi16(_mm_add_epi16(kept, added), _mm_set1_epi16(255));
    // Alpha: da + Div255((255 - da) x a), Div255(x) = (x + 1 + (x >> 8)) >> 8.
    const __m128i x = _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), d), a);
    const __m128i alpha = _mm_add_epi16(
        d, _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8));
    // A cell of alpha 0 gives d back from both formulas.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, colour));
}

template <class O> void BlendCells(uint32_t* pixels, const uint32_t* cells, int n)
{
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i lo = BlendTwoCells(_mm_unpacklo_epi8(d, zero), CellChannels(cells + size_t(i) * 4));
        const __m128i hi = BlendTwoCells(_mm_unpackhi_epi8(d, zero), CellChannels(cells + size_t(i) * 4 + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(lo, hi));
    }
    StretchRowsScalar::BlendCells(pixels + i, cells + size_t(i) * 4, n - i);
}

// The table of one instruction set.
template <class O> constexpr StretchRowKernels Table()
{
    return StretchRowKernels{Across<O>, ScaleRow<O>, AddRow<O>, BlendCells<O>};
}

} // namespace StretchRowsSimd

} // namespace Kova
