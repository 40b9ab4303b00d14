#pragma once

// Row kernels of the software blits and fills, one table per instruction
// set. Every table gives exactly the per-pixel results of PixelBlend.h: the
// scalar table is the reference, the vector ones take whole blocks of
// pixels and hand the rest (and blocks over destination pixels that are not
// opaque) to it.

#include <cstdint>

#include "KovaAppFramework/platform/SimdLevel.h"

namespace Kova {

struct BlitRowKernels {
    // Over an opaque destination: (s x a + d x (256 - a)) >> 8, alpha 255.
    void (*mBlendOpaque)(uint32_t* out, const uint32_t* src, int n);
    // White source over any destination: Pixel::BlendOver at the source's
    // alpha, pixels of alpha 0 left alone.
    void (*mBlendOver)(uint32_t* out, const uint32_t* src, int n);
    // Tinted source over any destination; tint holds red, green, blue and
    // alpha (0-255). Each channel times its tint channel >> 8, blended at
    // Div255(tint alpha x source alpha); a product of 254 or less is skipped.
    void (*mBlendTinted)(uint32_t* out, const uint32_t* src, int n, const uint32_t tint[4]);
    // Additive: each colour channel s, times its factor (0-256, 256 = as
    // is) and, with useAlpha, times the source alpha, each shifted down 8
    // bits, then added with saturation; the destination alpha is kept.
    void (*mAdd)(uint32_t* out, const uint32_t* src, int n, const uint32_t factor[3], bool useAlpha);
    // n pixels of one colour.
    void (*mFill)(uint32_t* out, int n, uint32_t color);
    // A colour at alpha 1-254 over each pixel: Pixel::BlendOver(d, color, alpha).
    void (*mFillBlend)(uint32_t* out, int n, uint32_t color, uint32_t alpha);
};

// The kernels of one level (a level the processor lacks must not be run).
const BlitRowKernels& BlitRowKernelsFor(SimdLevel level);

// The kernels of the active level.
inline const BlitRowKernels& BlitRows()
{
    return BlitRowKernelsFor(ActiveSimdLevel());
}

} // namespace Kova
