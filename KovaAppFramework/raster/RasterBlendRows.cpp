// The reference rows of the rasteriser (sampling and blend) and the table of each vector level.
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

namespace {

// The white fill's own pixel step, run along the texture coordinates.
template <int Sampling>
void Sample(uint32_t* word, uint32_t* weight, int n, const RasterTexture& texture, RasterTexStep step)
{
    using Cfg = RasterDetail::FillerConfig<RasterTexARGB, DestARGB8888, ColorWhite, 0, Sampling>;
    const RasterPixelLayout layout;
    const RasterDetail::PixelStep<Cfg> shade(texture, RasterColor{}, layout);
    int32_t q[2] = {step.mU, step.mV};
    for (int i = 0; i < n; ++i) {
        shade.ShadeForRow(q, word[i], weight[i]);
        q[0] = RasterFixed::Add(q[0], step.mDu);
        q[1] = RasterFixed::Add(q[1], step.mDv);
    }
}

} // namespace

void ShadeNearest(uint32_t* word, uint32_t* weight, int n, const RasterTexture& texture, RasterTexStep step)
{
    Sample<Kova::SampleAlpha>(word, weight, n, texture, step);
}

void ShadeBilinear(uint32_t* word, uint32_t* weight, int n, const RasterTexture& texture, RasterTexStep step)
{
    Sample<Kova::SampleBilinear>(word, weight, n, texture, step);
}

} // namespace RasterBlendRowsScalar

namespace {

const RasterBlendKernels kRasterBlendScalar{RasterBlendRowsScalar::ShadeNearest, RasterBlendRowsScalar::ShadeBilinear,
                                            RasterBlendRowsScalar::ShadedOver};

} // namespace

const RasterBlendKernels& RasterBlendKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kRasterBlendScalar, kRasterBlendSse2, kRasterBlendAvx2);
}

} // namespace Kova
