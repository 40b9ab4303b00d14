// The reference native row kernels and the table of each instruction set.
#include "KovaAppFramework/native/NativeBlitRows.h"

#include "KovaAppFramework/native/NativeBlitRowsSimd.h"
#include "KovaAppFramework/native/NativePixels.h"

namespace Kova {

namespace NativeBlitRowsScalar {

void PremulBlend(uint32_t* out, const uint32_t* pre, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = PremulBlend32(out[i], pre[i], pre[i] >> 24);
}

void AddSaturate(uint32_t* out, const uint32_t* pre, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = AddSaturate888(pre[i], out[i]);
}

} // namespace NativeBlitRowsScalar

namespace {

const NativeRowKernels kNativeRowsScalar{NativeBlitRowsScalar::PremulBlend, NativeBlitRowsScalar::AddSaturate};

} // namespace

const NativeRowKernels& NativeRowKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kNativeRowsScalar, kNativeRowsSse2, kNativeRowsAvx2);
}

} // namespace Kova
