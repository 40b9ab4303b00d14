// The blit row kernels compiled for AVX2.
#include "KovaAppFramework/graphics/BlitRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsAvx2.h"

namespace Kova {

const BlitRowKernels kBlitRowsAvx2 = BlitRowsSimd::Table<Avx2Ops>();

} // namespace Kova
