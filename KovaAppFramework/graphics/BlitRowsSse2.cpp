// The blit row kernels compiled for SSE2.
#include "KovaAppFramework/graphics/BlitRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsSse2.h"

namespace Kova {

const BlitRowKernels kBlitRowsSse2 = BlitRowsSimd::Table<Sse2Ops>();

} // namespace Kova
