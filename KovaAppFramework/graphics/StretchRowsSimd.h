#pragma once

// Internal to the smooth-stretch row kernels: their vector forms (see
// BlitRowsSimd.h for why only templates and declarations live here).

#include <emmintrin.h>

#include <cstdint>

#include "KovaAppFramework/graphics/StretchRows.h"

namespace Kova {

namespace StretchRowsScalar {
void Across(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell);
void AcrossNeighbours(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount);
void ScaleRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight);
void AddRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight);
void MixRows(uint32_t* to, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n);
void BlendCells(uint32_t* pixels, const uint32_t* cells, int n);
void BlendMix(uint32_t* pixels, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n);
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

template <class O>
void AcrossNeighbours(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount)
{
    Across<O>(cells, texels, pairs, cellCount, 1);
}

// x x weight in every 32-bit lane, wrapping, for a weight below 65536.
// The 256-bit set multiplies 32-bit lanes in one instruction; SSE2 has no
// such multiply, so there it is the low half's full product plus the high
// half's low product moved up.
template <class O> class WeightMul {
public:
    explicit WeightMul(uint32_t weight) : mWeight(kOneMultiply ? O::Splat32(weight) : O::Splat16(weight)) {}
    typename O::V operator()(typename O::V x) const
    {
        if constexpr (kOneMultiply)
            return O::Mul32(x, mWeight);
        else
            return O::Add32(O::Mul16(x, mWeight), O::Shl32(O::MulHi16(x, mWeight), 16));
    }

private:
    static constexpr bool kOneMultiply = O::kPixels == 8;
    typename O::V mWeight;
};

template <class O> void ScaleRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight)
{
    if (weight > 0xFFFF)
        return StretchRowsScalar::ScaleRow(to, from, n, weight);
    const WeightMul<O> w(weight);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(to + i, w(O::Load(from + i)));
    StretchRowsScalar::ScaleRow(to + i, from + i, n - i, weight);
}

template <class O> void AddRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight)
{
    if (weight > 0xFFFF)
        return StretchRowsScalar::AddRow(to, from, n, weight);
    const WeightMul<O> w(weight);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(to + i, O::Add32(O::Load(to + i), w(O::Load(from + i))));
    StretchRowsScalar::AddRow(to + i, from + i, n - i, weight);
}

template <class O>
void MixRows(uint32_t* to, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n)
{
    if (weightA > 0xFFFF || weightB > 0xFFFF)
        return StretchRowsScalar::MixRows(to, a, weightA, b, weightB, n);
    const WeightMul<O> wa(weightA), wb(weightB);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(to + i, O::Add32(wa(O::Load(a + i)), wb(O::Load(b + i))));
    StretchRowsScalar::MixRows(to + i, a + i, weightA, b + i, weightB, n - i);
}

// BlendSmoothCell in 16-bit lanes, s the cells' channels (alpha already
// raised to 255 from 250 up) and d the pixels. Every product is of two
// numbers up to 256 and 255, below 65536, so the low 16 bits are exact; a
// colour sum of up to 509 is held to 255 by the final pack, and an alpha of
// 0 gives d back from both formulas.
template <class O> typename O::V BlendCellLanes(typename O::V s, typename O::V d, typename O::V alphaLanes)
{
    const typename O::V a = O::Alpha16(s);
    // Colours: min(255, ((d x (256 - a)) >> 8) + ((s x a) >> 8)).
    const typename O::V colour = O::Add16(O::Shr16(O::Mul16(d, O::Sub16(O::Splat16(256), a)), 8),
                                          O::Shr16(O::Mul16(s, a), 8));
    // Alpha: da + Div255((255 - da) x a), Div255(x) = (x + 1 + (x >> 8)) >> 8.
    const typename O::V x = O::Mul16(O::Sub16(O::Splat16(255), d), a);
    const typename O::V alpha = O::Add16(d, O::Shr16(O::Add16(O::Add16(x, O::Splat16(1)), O::Shr16(x, 8)), 8));
    return O::Select(alphaLanes, alpha, colour);
}

// One block of pixels blended with the bytes s of their cells' sums.
template <class O> [[gnu::always_inline]] inline void BlendBlock(uint32_t* pixels, typename O::V s)
{
    const typename O::V alphaByte = O::Splat32(0xFF000000u), alphaLanes = O::Channels16(0, 0, 0, 0xFFFF);
    // An alpha sum above 0xF9FFFF counts as 255.
    s = O::Or(s, O::And(O::Greater32(O::Shr32(s, 24), O::Splat32(249)), alphaByte));
    const typename O::V d = O::Load(pixels);
    O::Store(pixels, O::Pack16(BlendCellLanes<O>(O::Low16(s), O::Low16(d), alphaLanes),
                               BlendCellLanes<O>(O::High16(s), O::High16(d), alphaLanes)));
}

template <class O> void BlendCells(uint32_t* pixels, const uint32_t* cells, int n)
{
    int i = 0;
    // The sums' whole parts held to 255.
    for (; i + O::kPixels <= n; i += O::kPixels)
        BlendBlock<O>(pixels + i, O::SumsToBytes(cells + size_t(i) * 4));
    StretchRowsScalar::BlendCells(pixels + i, cells + size_t(i) * 4, n - i);
}

// The cells are mixed in registers and blended at once: no row of sums is
// written and read back.
template <class O>
void BlendMix(uint32_t* pixels, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n)
{
    if (weightA > 0xFFFF || weightB > 0xFFFF)
        return StretchRowsScalar::BlendMix(pixels, a, weightA, b, weightB, n);
    const WeightMul<O> wa(weightA), wb(weightB);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels) {
        const uint32_t *pa = a + size_t(i) * 4, *pb = b + size_t(i) * 4;
        const auto mix = [&](int k) {
            return O::Add32(wa(O::Load(pa + k * O::kPixels)), wb(O::Load(pb + k * O::kPixels)));
        };
        BlendBlock<O>(pixels + i, O::SumsToBytes(mix(0), mix(1), mix(2), mix(3)));
    }
    StretchRowsScalar::BlendMix(pixels + i, a + size_t(i) * 4, weightA, b + size_t(i) * 4, weightB, n - i);
}

// The table of one instruction set.
template <class O> constexpr StretchRowKernels Table()
{
    return StretchRowKernels{Across<O>,  AcrossNeighbours<O>, ScaleRow<O>, AddRow<O>,
                             MixRows<O>, BlendCells<O>,       BlendMix<O>};
}

} // namespace StretchRowsSimd

} // namespace Kova
