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

// The table of one instruction set.
template <class O> constexpr StretchRowKernels Table()
{
    return StretchRowKernels{Across<O>, ScaleRow<O>, AddRow<O>};
}

} // namespace StretchRowsSimd

} // namespace Kova
