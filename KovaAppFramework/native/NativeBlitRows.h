#pragma once

// Row kernels of the native blitters over 32-bit pixels, one table per
// instruction set. The scalar table is the reference; the vector ones give
// exactly its pixels.

#include <cstdint>

#include "KovaAppFramework/platform/SimdLevel.h"

namespace Kova {

struct NativeRowKernels {
    // Premultiplied blend: each pixel p + (d x (256 - alpha of p)) >> 8 per
    // channel, as one 32-bit sum (the alpha of p kept in the top byte).
    void (*mPremulBlend)(uint32_t* out, const uint32_t* pre, int n);
    // Additive white onto 8-8-8 pixels: each channel sum clamped to 255,
    // top byte 0.
    void (*mAddSaturate)(uint32_t* out, const uint32_t* pre, int n);
    // The smooth stretch's resampled cells (four sums per pixel: blue,
    // green, red, alpha, 16 fraction bits) drawn as the filtered image
    // would be blitted: each cell as it blends over transparent black,
    // premultiplied by (a + 1) >> 8, then the premultiplied blend; alpha 0
    // leaves the pixel.
    void (*mSmoothCells)(uint32_t* out, const uint32_t* cells, int n);
    // mSmoothCells of the cells a x weightA + b x weightB (32-bit sums,
    // wrapping): a destination row read from two first-pass rows, mixed
    // and drawn in one pass.
    void (*mSmoothMix)(uint32_t* out, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n);
    // The texels a stretched row samples: out[k] = row[(x + k x step) >> 16]
    // (unsigned 16.16 positions, every one inside the row).
    void (*mGather)(uint32_t* out, const uint32_t* row, uint32_t x, uint32_t step, int n);
    // The premultiplied blend of mPremulBlend, leaving the pixel alone where
    // p has alpha 0.
    void (*mPremulOver)(uint32_t* out, const uint32_t* pre, int n);
    // The additive sum of mAddSaturate, leaving the pixel alone where p is 0.
    void (*mAddOver)(uint32_t* out, const uint32_t* pre, int n);
};

// The kernels of one level (a level the processor lacks must not be run).
const NativeRowKernels& NativeRowKernelsFor(SimdLevel level);

// The kernels of the active level.
inline const NativeRowKernels& NativeBlitRows()
{
    return NativeRowKernelsFor(ActiveSimdLevel());
}

} // namespace Kova
