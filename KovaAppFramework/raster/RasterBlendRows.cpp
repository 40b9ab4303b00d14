// The reference rows of the rasteriser (sampling and blend) and the table of each vector level.
#include "KovaAppFramework/raster/RasterBlendRows.h"

#include <algorithm>

#include "KovaAppFramework/raster/RasterBlendRowsSimd.h"
#include "KovaAppFramework/raster/RasterFiller.h"

namespace Kova {

namespace RasterBlendRowsScalar {

// Blends rows of textured pixels over a destination row in plain C++. Sample gives each pixel a
// colour word and a weight, and ShadedOver mixes them in: weight 0 leaves the pixel alone, 256 or
// more replaces it with the opaque colour, and anything between goes through OverBlend.
// OverNearest and OverBilinear run both steps through Over and differ only in the sampling.
// RasterBlendKernelsFor offers these rows as the scalar table beside the two vector ones.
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

// Shades the row a block at a time and blends each block over out.
template <int Sampling> void Over(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step)
{
    // The fixed block keeps the two buffers on the stack whatever the row length: 600 pixels run
    // as 256, 256 and 88.
    constexpr int kBlock = 256;
    uint32_t word[kBlock], weight[kBlock];
    for (int k = 0; k < n; k += kBlock) {
        const int count = std::min(kBlock, n - k);
        Sample<Sampling>(word, weight, count, texture, step);
        ShadedOver(out + k, word, weight, count);
        // Sample moved only its own copy of the step, so the start is advanced here for the next
        // block. The product is taken unsigned because signed overflow is undefined; a step of -3
        // over 256 pixels still comes out as -768.
        step.mU = RasterFixed::Add(step.mU, int32_t(uint32_t(step.mDu) * uint32_t(count)));
        step.mV = RasterFixed::Add(step.mV, int32_t(uint32_t(step.mDv) * uint32_t(count)));
    }
}

} // namespace

void OverNearest(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step)
{
    Over<Kova::SampleAlpha>(out, n, texture, step);
}

void OverBilinear(uint32_t* out, int n, const RasterTexture& texture, RasterTexStep step)
{
    Over<Kova::SampleBilinear>(out, n, texture, step);
}

} // namespace RasterBlendRowsScalar

namespace {

// The entries are matched to the table's members by position, so their order matters.
const RasterBlendKernels kRasterBlendScalar{RasterBlendRowsScalar::ShadedOver, RasterBlendRowsScalar::OverNearest,
                                            RasterBlendRowsScalar::OverBilinear};

} // namespace

const RasterBlendKernels& RasterBlendKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kRasterBlendScalar, kRasterBlendSse2, kRasterBlendAvx2);
}

} // namespace Kova
