#pragma once

// Row kernels of the rasteriser's white textured fills into ARGB pixels:
// shaded words written or blended over the destination, or a run of pixels
// sampled from an ARGB texture and blended in one pass, one table per
// vector level. The scalar table is the reference; the vector ones give
// exactly its pixels.

#include <cstdint>

#include "KovaAppFramework/platform/SimdLevel.h"
#include "KovaAppFramework/raster/RasterTypes.h"

namespace Kova {

// Texture coordinates (16.16 texels) of a run's first pixel and their step
// from one pixel to the next; every step wraps modulo 2^32.
struct RasterTexStep {
    int32_t mU = 0;
    int32_t mV = 0;
    int32_t mDu = 0;
    int32_t mDv = 0;
};

struct RasterBlendKernels {
    // For each pixel: weight 0 leaves it, 256 writes word as opaque, any
    // other weight blends word (channels already at that weight) over it as
    // the over-blend onto a destination with alpha does.
    void (*mShadedOver)(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n);
    // Shades n pixels from ARGB texels, nearest texel with its alpha, and
    // blends them onto out as mShadedOver does: weight 0 where there is no
    // texel or its alpha is below 9, 256 from alpha 240, else the alpha,
    // with word scaled by it.
    void (*mOverNearest)(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step);
    // Shades n pixels from ARGB texels filtered bilinearly and blends them
    // onto out as mShadedOver does: word is the premultiplied sample,
    // weight 0 below a filtered alpha of 9, 256 from 240, else the alpha.
    // The texture holds at least one texel.
    void (*mOverBilinear)(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step);
};

// The kernels of one level (a level the processor lacks must not be run).
const RasterBlendKernels& RasterBlendKernelsFor(SimdLevel level);

// The kernels of the active level.
inline const RasterBlendKernels& RasterBlendRows()
{
    return RasterBlendKernelsFor(ActiveSimdLevel());
}

} // namespace Kova
