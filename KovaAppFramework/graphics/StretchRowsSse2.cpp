// The smooth-stretch row kernels compiled for SSE2.
#include "KovaAppFramework/graphics/StretchRowsSimd.h"
#include "KovaAppFramework/platform/SimdOpsSse2.h"

namespace Kova {

const StretchRowKernels kStretchRowsSse2 = StretchRowsSimd::Table<Sse2Ops>();

} // namespace Kova
