// The native row kernels compiled for AVX2.
#include "KovaAppFramework/native/NativeBlitRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsAvx2.h"

namespace Kova {

const NativeRowKernels kNativeRowsAvx2 = NativeBlitRowsSimd::Table<Avx2Ops>();

} // namespace Kova
