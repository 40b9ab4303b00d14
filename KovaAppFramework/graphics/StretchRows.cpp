// The reference smooth-stretch row kernels and the table of each
// instruction set.
#include "KovaAppFramework/graphics/StretchRows.h"

#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/graphics/StretchRowsSimd.h"

namespace Kova {

namespace StretchRowsScalar {

// Pairs are consumed in order, perCell for each cell. Sums keep the weights' scale: channel values
// 200 and 100 at weights 192 and 64 give 38400 + 6400 = 44800.
void Across(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell)
{
    for (int i = 0; i < cellCount; ++i, cells += 4) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < perCell; ++k, ++pairs) {
            const uint32_t a = texels[pairs->mFromA], b = texels[pairs->mFromB];
            for (int c = 0; c < 4; ++c)
                sum[c] += ((a >> (8 * c)) & 0xFF) * pairs->mWeightA + ((b >> (8 * c)) & 0xFF) * pairs->mWeightB;
        }
        for (int c = 0; c < 4; ++c)
            cells[c] = sum[c];
    }
}

void AcrossNeighbours(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount)
{
    Across(cells, texels, pairs, cellCount, 1);
}

// Here n counts single sums, four to a pixel, unlike the blend kernels, where it counts pixels.
// This overwrites the row, so it must come before any AddRow onto it.
void ScaleRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight)
{
    for (int i = 0; i < n; ++i)
        to[i] = from[i] * weight;
}

void AddRow(uint32_t* to, const uint32_t* from, int n, uint32_t weight)
{
    for (int i = 0; i < n; ++i)
        to[i] += from[i] * weight;
}

void MixRows(uint32_t* to, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n)
{
    for (int i = 0; i < n; ++i)
        to[i] = a[i] * weightA + b[i] * weightB;
}

void BlendCells(uint32_t* pixels, const uint32_t* cells, int n)
{
    for (int i = 0; i < n; ++i)
        BlendSmoothCell(pixels[i], cells + size_t(i) * 4);
}

// Mixing into a local cell leaves rows a and b unchanged for reuse. Sums 44800 and 25600 at
// weights 128 and 128 give 9011200, whose whole part above the 16 fraction bits is 137.
void BlendMix(uint32_t* pixels, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n)
{
    for (int i = 0; i < n; ++i) {
        uint32_t cell[4];
        for (size_t c = 0; c < 4; ++c)
            cell[c] = a[size_t(i) * 4 + c] * weightA + b[size_t(i) * 4 + c] * weightB;
        BlendSmoothCell(pixels[i], cell);
    }
}

} // namespace StretchRowsScalar

namespace {

// The order must follow the fields of StretchRowKernels: ScaleRow and AddRow share a signature, so
// swapping them would still compile.
const StretchRowKernels kStretchRowsScalar{StretchRowsScalar::Across,   StretchRowsScalar::AcrossNeighbours,
                                           StretchRowsScalar::ScaleRow, StretchRowsScalar::AddRow,
                                           StretchRowsScalar::MixRows,  StretchRowsScalar::BlendCells,
                                           StretchRowsScalar::BlendMix};

} // namespace

// The three tables have one type, so their argument order alone ties each to its level.
const StretchRowKernels& StretchRowKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kStretchRowsScalar, kStretchRowsSse2, kStretchRowsAvx2);
}

} // namespace Kova
