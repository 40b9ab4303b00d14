// The smooth-stretch row kernels compiled for AVX2.
#include <immintrin.h>

#include "KovaAppFramework/graphics/StretchRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsAvx2.h"

namespace Kova {

namespace {

// Cells of one pair each (a stretch up) two at a time: each cell's two
// texels interleaved and widened to 16 bits in one 128-bit half, its two
// weights (at most kSmoothMaxWeight, so the signed pack keeps them) in
// every 32-bit lane of that half, and one multiply-add for both cells.
void Across(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell)
{
    int i = 0;
    if (perCell == 1) {
        const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
        const auto texelPair = [texels](const SmoothTapPair& p) {
            return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(texels[p.mFromA])),
                                     _mm_cvtsi32_si128(int(texels[p.mFromB])));
        };
        const auto weights = [](const SmoothTapPair& p) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p.mWeightA));
        };
        for (; i + 2 <= cellCount; i += 2) {
            const SmoothTapPair* p = pairs + i;
            const __m256i ab = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(texelPair(p[0]), texelPair(p[1])));
            const __m128i w = _mm_packs_epi32(_mm_unpacklo_epi64(weights(p[0]), weights(p[1])), _mm_setzero_si128());
            const __m256i w16 = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(w), spread);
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
