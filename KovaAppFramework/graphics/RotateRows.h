#pragma once

// Row kernels of the rotated blit's commonest case: a white 32-bit source
// drawn normally. The scalar table is the reference; the vector one gives
// exactly its pixels.

#include <cstddef>
#include <cstdint>

#include "KovaAppFramework/platform/SimdLevel.h"

namespace Kova {

// One row of a rotated blit: mCount pixels from mOut on, pixel k sampling
// at (mU + k mDu, mV + k mDv), 16.16 fixed point relative to the source
// rectangle's corner (mRx, mRy) in mTexels (mPitch texels a row). Every
// pixel's 2 x 2 neighbourhood lies inside the source, so each position is
// at least 0 and below 2^31.
struct RotatedRow {
    uint32_t* mOut;
    const uint32_t* mTexels;
    size_t mPitch;
    int mRx, mRy;
    int64_t mU, mV, mDu, mDv;
    int mCount;
};

struct RotateRowKernels {
    // Samples each pixel's four neighbours bilinearly (weights in 16 bits,
    // alpha-weighted channel sums) and writes the sample over the pixel.
    void (*mWhiteOver)(const RotatedRow& row);
};

// The reference (MemoryImageRotate.cpp), which vector kernels also use for
// the pixels they leave.
namespace RotateRowsScalar {
void WhiteOver(const RotatedRow& row);
} // namespace RotateRowsScalar

// The vector table (RotateRowsSse2.cpp): four pixels a step, which serves
// the AVX2 level too.
extern const RotateRowKernels kRotateRowsSse2;

// The kernels of one level (a level the processor lacks must not be run).
const RotateRowKernels& RotateRowKernelsFor(SimdLevel level);

// The kernels of the active level.
inline const RotateRowKernels& RotateRows()
{
    return RotateRowKernelsFor(ActiveSimdLevel());
}

} // namespace Kova
