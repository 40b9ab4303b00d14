// The smooth-stretch row kernels compiled for AVX2.
#include <immintrin.h>

#include <cstddef>

#include "KovaAppFramework/graphics/StretchRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsAvx2.h"

namespace Kova {

namespace {

// The weights are read from a pair in place, at these byte offsets.
static_assert(offsetof(SmoothTapPair, mWeightA) == 8 && offsetof(SmoothTapPair, mWeightB) == 12);

// Cells of one pair each (a stretch up) two at a time: each cell's two
// texels interleaved and widened to 16 bits in one 128-bit half, its two
// weights (at most kSmoothMaxWeight, so their low 16 bits are the whole
// weight) in every 32-bit lane of that half, and one multiply-add for both cells.
void Across(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell)
{
    int i = 0;
    if (perCell == 1) {
        // Neighbouring texels (every pair but the clamped ones at an edge) come in one load.
        const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
        const auto texelPair = [texels](const SmoothTapPair& p) {
            return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(texels[p.mFromA])),
                                     _mm_cvtsi32_si128(int(texels[p.mFromB])));
        };
        const auto next = [](const SmoothTapPair& p) { return p.mFromB == p.mFromA + 1; };
        const auto texelsAt = [texels](const SmoothTapPair& p) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + p.mFromA));
        };
        // Each pair's low weight bytes (the weights are below 32768) into every 32-bit lane of its half.
        const __m256i weightBytes = _mm256_setr_epi8(8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12,
                                                     13, 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13);
        for (; i + 2 <= cellCount; i += 2) {
            const SmoothTapPair* p = pairs + i;
            const __m128i both = next(p[0]) && next(p[1])
                                     ? _mm_shuffle_epi8(_mm_unpacklo_epi64(texelsAt(p[0]), texelsAt(p[1])), interleave)
                                     : _mm_unpacklo_epi64(texelPair(p[0]), texelPair(p[1]));
            const __m256i ab = _mm256_cvtepu8_epi16(both);
            const __m256i w16 = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                                    weightBytes);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + size_t(i) * 4), _mm256_madd_epi16(ab, w16));
        }
    }
    StretchRowsSimd::Across<Avx2Ops>(cells + size_t(i) * 4, texels, pairs + size_t(i) * size_t(perCell), cellCount - i,
                                     perCell);
}

constexpr StretchRowKernels Avx2Table()
{
    StretchRowKernels table = StretchRowsSimd::Table<Avx2Ops>();
    table.mAcross = Across;
    return table;
}

} // namespace

const StretchRowKernels kStretchRowsAvx2 = Avx2Table();

} // namespace Kova
