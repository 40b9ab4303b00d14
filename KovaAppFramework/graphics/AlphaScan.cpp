/*
 * Finds out whether a run of pixels contains fully transparent and partly transparent alphas.
 * ScanAlphaKinds feeds blocks to ScanBlock, which uses SSE2 where available and otherwise
 * ScanScalar, and each call ors its findings into the same AlphaKinds.
 */
#include "KovaAppFramework/graphics/AlphaScan.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Kova {

namespace {

/// Pixels read between checks whether both kinds were found already.
constexpr size_t kBlock = 1024;

void ScanScalar(const uint32_t* pixels, size_t count, AlphaKinds& kinds)
{
    uint32_t transparent = 0;
    uint32_t partial = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t alpha = pixels[i] >> 24;
        transparent |= alpha == 0;
        // One unsigned comparison covers 1 to 254: alpha 0 wraps to the largest value, and 255
        // gives 254, which is not below the limit.
        partial |= alpha - 1u < 254u;
    }
    kinds.mTransparent |= transparent != 0;
    kinds.mPartial |= partial != 0;
}

#ifdef __SSE2__
/// Four pixels at a time; the lanes that saw each kind are or-ed together.
void ScanBlock(const uint32_t* pixels, size_t count, AlphaKinds& kinds)
{
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    __m128i transparent = zero;
    __m128i partial = zero;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i alpha = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i)), alphaMask);
        const __m128i isZero = _mm_cmpeq_epi32(alpha, zero);
        const __m128i isFull = _mm_cmpeq_epi32(alpha, alphaMask);
        transparent = _mm_or_si128(transparent, isZero);
        // Comparing zero with itself sets every bit, so the andnot leaves the lanes that are
        // neither 0 nor 255.
        partial = _mm_or_si128(partial, _mm_andnot_si128(_mm_or_si128(isZero, isFull), _mm_cmpeq_epi32(zero, zero)));
    }
    kinds.mTransparent |= _mm_movemask_epi8(transparent) != 0;
    kinds.mPartial |= _mm_movemask_epi8(partial) != 0;
    // The last 0 to 3 pixels; this adds to the flags and never clears them.
    ScanScalar(pixels + i, count - i, kinds);
}
#else
void ScanBlock(const uint32_t* pixels, size_t count, AlphaKinds& kinds)
{
    ScanScalar(pixels, count, kinds);
}
#endif

} // namespace

AlphaKinds ScanAlphaKinds(const uint32_t* pixels, size_t count)
{
    AlphaKinds kinds;
    // Stops early once both kinds are found, since further pixels cannot change the result.
    for (size_t start = 0; start < count && !(kinds.mTransparent && kinds.mPartial); start += kBlock)
        ScanBlock(pixels + start, std::min(kBlock, count - start), kinds);
    return kinds;
}

} // namespace Kova
