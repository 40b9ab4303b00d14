#pragma once

// Row kernel of the rasteriser's white textured fills into ARGB pixels:
// the shaded words of a run of pixels written or blended over the
// destination, one table per vector level. The scalar table is the
// reference; the vector ones give exactly its pixels.

#include <cstdint>

#include "KovaAppFramework/platform/SimdLevel.h"

namespace Kova {

struct RasterBlendKernels {
    // For each pixel: weight 0 leaves it, 256 writes word as opaque, any
    // other weight blends word (channels already at that weight) over it as
    // the over-blend onto a destination with alpha does.
    void (*mShadedOver)(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n);
};

// The kernels of one level (a level the processor lacks must not be run).
const RasterBlendKernels& RasterBlendKernelsFor(SimdLevel level);

// The kernels of the active level.
inline const RasterBlendKernels& RasterBlendRows()
{
    return RasterBlendKernelsFor(ActiveSimdLevel());
}

} // namespace Kova
