// The smooth-stretch row kernels compiled for AVX2.
#include "KovaAppFramework/graphics/StretchRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsAvx2.h"

namespace Kova {

const StretchRowKernels kStretchRowsAvx2 = StretchRowsSimd::Table<Avx2Ops>();

} // namespace Kova
