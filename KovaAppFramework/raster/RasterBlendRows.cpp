// The reference blend row of the rasteriser and the table of each vector level.
#include "KovaAppFramework/raster/RasterBlendRows.h"

#include "KovaAppFramework/raster/RasterBlendRowsSimd.h"
#include "KovaAppFramework/raster/RasterFiller.h"

namespace Kova {

namespace RasterBlendRowsScalar {

void ShadedOver(uint32_t* out, const uint32_t* word, const uint32_t* weight, int n)
{
    for (int i = 0; i < n; ++i) {
        if (weight[i] == 0)
            continue;
        if (weight[i] >= 256)
            out[i] = 0xFF000000u | word[i];
        else
            RasterDetail::OverBlend(out + i, weight[i], word[i]);
    }
}

} // namespace RasterBlendRowsScalar

namespace {

const RasterBlendKernels kRasterBlendScalar{RasterBlendRowsScalar::ShadedOver};

} // namespace

const RasterBlendKernels& RasterBlendKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kRasterBlendScalar, kRasterBlendSse2, kRasterBlendAvx2);
}

} // namespace Kova
