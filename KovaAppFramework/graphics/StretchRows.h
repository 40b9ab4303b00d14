#pragma once

// Row kernels of the smooth stretch's area filter, one table per
// instruction set. The filter's cells are whole-number sums, so the vector
// tables add the same products in another order and give exactly the
// scalar table's cells.

#include <cstdint>

#include "KovaAppFramework/platform/SimdLevel.h"

namespace Kova {

// Two weighted texel reads of one destination cell across a source row.
struct SmoothTapPair {
    uint32_t mFromA;
    uint32_t mFromB;
    uint32_t mWeightA;
    uint32_t mWeightB;
};

// The largest weight the kernels take (the filter's weights are at most 257).
inline constexpr uint32_t kSmoothMaxWeight = 32767;

struct StretchRowKernels {
    // One source row across: cell i (four sums: blue, green, red, alpha) is
    // the sum over pairs i x perCell .. (i + 1) x perCell - 1 of
    // texel A x weight A + texel B x weight B, channel by channel.
    void (*mAcross)(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount, int perCell);
    // mAcross of one pair per cell where every pair reads two neighbours
    // (mFromB = mFromA + 1), as a stretch up does.
    void (*mAcrossNeighbours)(uint32_t* cells, const uint32_t* texels, const SmoothTapPair* pairs, int cellCount);
    // to[i] = from[i] x weight (32-bit, wrapping).
    void (*mScaleRow)(uint32_t* to, const uint32_t* from, int n, uint32_t weight);
    // to[i] += from[i] x weight (32-bit, wrapping).
    void (*mAddRow)(uint32_t* to, const uint32_t* from, int n, uint32_t weight);
    // to[i] = a[i] x weightA + b[i] x weightB (32-bit, wrapping): the
    // two-row ScaleRow and AddRow in one pass.
    void (*mMixRows)(uint32_t* to, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n);
    // BlendSmoothCell of cells 4i..4i+3 into pixels[i], for i < n.
    void (*mBlendCells)(uint32_t* pixels, const uint32_t* cells, int n);
    // mBlendCells of the cells a x weightA + b x weightB (MixRows of n
    // pixels' cells), mixed and blended in one pass.
    void (*mBlendMix)(uint32_t* pixels, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB,
                      int n);
};

// The kernels of one level (a level the processor lacks must not be run).
const StretchRowKernels& StretchRowKernelsFor(SimdLevel level);

// The kernels of the active level.
inline const StretchRowKernels& StretchRows()
{
    return StretchRowKernelsFor(ActiveSimdLevel());
}

} // namespace Kova
