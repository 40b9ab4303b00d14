// The reference native row kernels and the table of each instruction set.
#include "KovaAppFramework/native/NativeBlitRows.h"

#include "KovaAppFramework/graphics/MemoryImageTransform.h"

#include "KovaAppFramework/native/NativeBlitRowsSimd.h"
#include "KovaAppFramework/native/NativePixels.h"

namespace Kova {

namespace NativeBlitRowsScalar {

// Writes every pixel, even where the alpha of pre is 0; PremulOver is the form that skips those.
// The vector versions pass the pixels left over from their last whole block here.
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

namespace {

// Red and blue share one multiply: a channel times (a + 1) is at most 255 x 256 = 65280, which
// fits in 16 bits, so blue cannot spill into red. At a = 127 a channel of 200 becomes 200 x 128 >>
// 8 = 100.
void SmoothCell(uint32_t& out, const uint32_t* cell)
{
    const uint32_t pixel = SmoothCellOverClear(cell);
    const uint32_t a = pixel >> 24;
    if (a == 0)
        return;
    const uint32_t rb = (((pixel & 0xFF00FF) * (a + 1)) >> 8) & 0xFF00FF;
    const uint32_t g = (((pixel & 0xFF00) * (a + 1)) >> 8) & 0xFF00;
    out = PremulBlend32(out, (a << 24) | rb | g, a);
}

} // namespace

void SmoothCells(uint32_t* out, const uint32_t* cells, int n)
{
    for (int j = 0; j < n; ++j)
        SmoothCell(out[j], cells + size_t(j) * 4);
}

// The vector form hands the whole row here when either weight is above 0xFFFF, so this loop must
// cope with full 32-bit weights.
void SmoothMix(uint32_t* out, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n)
{
    for (int j = 0; j < n; ++j) {
        uint32_t cell[4];
        for (size_t c = 0; c < 4; ++c)
            cell[c] = a[size_t(j) * 4 + c] * weightA + b[size_t(j) * 4 + c] * weightB;
        SmoothCell(out[j], cell);
    }
}

// With x = 0x8000 and step = 0x18000 the positions are 0x8000, 0x20000 and 0x38000, giving texels
// 0, 2 and 3. The addition wraps, so a step of 0xFFFF0000 moves one texel left.
void Gather(uint32_t* out, const uint32_t* row, uint32_t x, uint32_t step, int n)
{
    for (int k = 0; k < n; ++k, x += step)
        out[k] = row[x >> 16];
}

void PremulOver(uint32_t* out, const uint32_t* pre, int n)
{
    for (int i = 0; i < n; ++i)
        if (pre[i] >> 24 != 0)
            out[i] = PremulBlend32(out[i], pre[i], pre[i] >> 24);
}

// The skip is more than a shortcut: adding 0 would still clear the top byte of the destination.
void AddOver(uint32_t* out, const uint32_t* pre, int n)
{
    for (int i = 0; i < n; ++i)
        if (pre[i] != 0)
            out[i] = AddSaturate888(pre[i], out[i]);
}

} // namespace NativeBlitRowsScalar

namespace {

// The order must follow the members of NativeRowKernels. Several kernels share a signature, so a
// swapped pair would still compile.
const NativeRowKernels kNativeRowsScalar{NativeBlitRowsScalar::PremulBlend, NativeBlitRowsScalar::AddSaturate,
                                         NativeBlitRowsScalar::SmoothCells, NativeBlitRowsScalar::SmoothMix,
                                         NativeBlitRowsScalar::Gather,      NativeBlitRowsScalar::PremulOver,
                                         NativeBlitRowsScalar::AddOver};

} // namespace

const NativeRowKernels& NativeRowKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kNativeRowsScalar, kNativeRowsSse2, kNativeRowsAvx2);
}

} // namespace Kova
