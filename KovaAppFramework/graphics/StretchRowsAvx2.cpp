// The smooth-stretch row kernels compiled for AVX2.
#include <immintrin.h>

#include <cstddef>

#include "KovaAppFramework/graphics/StretchRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsAvx2.h"

namespace Kova {

namespace {

// The weights are read from a pair in place, at these byte offsets.
static_assert(offsetof(SmoothTapPair, mWeightA) == 8 && offsetof(SmoothTapPair, mWeightB) == 12);

// The weights of two one-pair cells, each cell's two (at most
// kSmoothMaxWeight, so their low 16 bits are the whole weight) in every
// 32-bit lane of its 128-bit half.
__m256i PairWeights(const SmoothTapPair* p)
{
    const __m256i weightBytes = _mm256_setr_epi8(8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13,
                                                 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), weightBytes);
}

// Cells of one pair each (a stretch up) two at a time: each cell's two
// texels interleaved and widened to 16 bits in one 128-bit half, and one
// multiply-add for both cells.
void Across(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell)
{
    int i = 0;
    if (perCell == 1) {
        const auto texelPair = [texels](const SmoothTapPair& p) {
            return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(texels[p.mFromA])),
                                     _mm_cvtsi32_si128(int(texels[p.mFromB])));
        };
        for (; i + 2 <= cellCount; i += 2) {
            const SmoothTapPair* p = pairs + i;
            const __m256i ab = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(texelPair(p[0]), texelPair(p[1])));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + size_t(i) * 4),
                                _mm256_madd_epi16(ab, PairWeights(p)));
        }
    }
    StretchRowsSimd::Across<Avx2Ops>(cells + size_t(i) * 4, texels, pairs + size_t(i) * size_t(perCell), cellCount - i,
                                     perCell);
}

// As Across, each cell's two neighbouring texels in one 8-byte load, their
// bytes interleaved by one shuffle.
void AcrossNeighbours(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount)
{
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const auto texelsAt = [texels](const SmoothTapPair& p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + p.mFromA));
    };
    int i = 0;
    for (; i + 2 <= cellCount; i += 2) {
        const SmoothTapPair* p = pairs + i;
        const __m128i both = _mm_shuffle_epi8(_mm_unpacklo_epi64(texelsAt(p[0]), texelsAt(p[1])), interleave);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + size_t(i) * 4),
                            _mm256_madd_epi16(_mm256_cvtepu8_epi16(both), PairWeights(p)));
    }
    StretchRowsSimd::Across<Avx2Ops>(cells + size_t(i) * 4, texels, pairs + i, cellCount - i, 1);
}

constexpr StretchRowKernels Avx2Table()
{
    StretchRowKernels table = StretchRowsSimd::Table<Avx2Ops>();
    table.mAcross = Across;
    table.mAcrossNeighbours = AcrossNeighbours;
    return table;
}

} // namespace

const StretchRowKernels kStretchRowsAvx2 = Avx2Table();

} // namespace Kova
