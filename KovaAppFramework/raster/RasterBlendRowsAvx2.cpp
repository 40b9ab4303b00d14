// The rasteriser's blend rows compiled for AVX2.
#include "KovaAppFramework/platform/SimdOpsAvx2.h"
#include "KovaAppFramework/raster/RasterBlendRowsSimd.h"

namespace Kova {

const RasterBlendKernels kRasterBlendAvx2 = RasterBlendRowsSimd::Table<Avx2Ops>();

} // namespace Kova
