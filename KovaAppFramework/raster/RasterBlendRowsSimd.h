#pragma once

// Internal to the rasteriser's blend rows: the vector form over an
// instruction set's operations (see graphics/BlitRowsSimd.h for why only
// templates and declarations live here).

#include <cstdint>

#include "KovaAppFramework/raster/RasterBlendRows.h"

namespace Kova {

namespace RasterBlendRowsScalar {
void ShadedOver(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n);
} // namespace RasterBlendRowsScalar

// The tables of the vector sets (RasterBlendRowsSse2.cpp, RasterBlendRowsAvx2.cpp).
extern const RasterBlendKernels kRasterBlendSse2;
extern const RasterBlendKernels kRasterBlendAvx2;

namespace RasterBlendRowsSimd {

// Over an opaque pixel the over-blend's divisor is 256 and the result
// alpha 255, so each channel is min(255, S + (((d x 255) >> 8) x (256 - w)) >> 8).
template <class O> typename O::V OverOpaque16(typename O::V s, typename O::V d, typename O::V w)
{
    const typename O::V kept = O::Shr16(O::Mul16(d, O::Splat16(255)), 8);
    return O::Add16(s, O::Shr16(O::Mul16(kept, O::Sub16(O::Splat16(256), O::Alpha16(w))), 8));
}

template <class O> void ShadedOver(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n)
{
    const typename O::V opaque = O::Splat32(0xFF000000u);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels) {
        const typename O::V d = O::Load(out + i);
        if (!O::AllOpaque(d)) {
            RasterBlendRowsScalar::ShadedOver(out + i, word + i, weight + i, O::kPixels);
            continue;
        }
        const typename O::V s = O::Load(word + i), w = O::Load(weight + i);
        // The weight in each pixel's alpha byte (blended weights are below 256).
        const typename O::V wa = O::Shl32(w, 24);
        const typename O::V blended = O::Pack16(OverOpaque16<O>(O::Low16(s), O::Low16(d), O::Low16(wa)),
                                                OverOpaque16<O>(O::High16(s), O::High16(d), O::High16(wa)));
        const typename O::V full = O::Greater32(w, O::Splat32(255));
        const typename O::V drawn = O::Or(O::Select(full, s, blended), opaque);
        O::Store(out + i, O::Select(O::Equal32(w, O::Zero()), d, drawn));
    }
    RasterBlendRowsScalar::ShadedOver(out + i, word + i, weight + i, n - i);
}

// The table of one instruction set.
template <class O> constexpr RasterBlendKernels Table()
{
    return RasterBlendKernels{ShadedOver<O>};
}

} // namespace RasterBlendRowsSimd

} // namespace Kova
