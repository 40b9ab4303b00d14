// The rasteriser's blend rows compiled for SSE2.
#include "KovaAppFramework/platform/SimdOpsSse2.h"
#include "KovaAppFramework/raster/RasterBlendRowsSimd.h"

namespace Kova {

const RasterBlendKernels kRasterBlendSse2 = RasterBlendRowsSimd::Table<Sse2Ops>();

} // namespace Kova
