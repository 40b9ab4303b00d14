// The native row kernels compiled for SSE2.
#include "KovaAppFramework/native/NativeBlitRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsSse2.h"

namespace Kova {

const NativeRowKernels kNativeRowsSse2 = NativeBlitRowsSimd::Table<Sse2Ops>();

} // namespace Kova
