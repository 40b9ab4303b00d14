#pragma once

// Internal to the native row kernels: their vector forms over an
// instruction set's operations (see BlitRowsSimd.h for why only templates
// and declarations live here).

#include <cstdint>

#include "KovaAppFramework/graphics/StretchRowsSimd.h"
#include "KovaAppFramework/native/NativeBlitRows.h"
#include "KovaAppFramework/raster/RasterBlendRowsSimd.h"

namespace Kova {

namespace NativeBlitRowsScalar {
void PremulBlend(uint32_t* out, const uint32_t* pre, int n);
void AddSaturate(uint32_t* out, const uint32_t* pre, int n);
void SmoothCells(uint32_t* out, const uint32_t* cells, int n);
void SmoothMix(uint32_t* out, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n);
void Gather(uint32_t* out, const uint32_t* row, uint32_t x, uint32_t step, int n);
void PremulOver(uint32_t* out, const uint32_t* pre, int n);
void AddOver(uint32_t* out, const uint32_t* pre, int n);
} // namespace NativeBlitRowsScalar

// The tables of the vector sets (NativeBlitRowsSse2.cpp, NativeBlitRowsAvx2.cpp).
extern const NativeRowKernels kNativeRowsSse2;
extern const NativeRowKernels kNativeRowsAvx2;

namespace NativeBlitRowsSimd {

// (d x (256 - alpha of p)) >> 8 in every 16-bit lane.
template <class O> typename O::V Fade16(typename O::V p, typename O::V d)
{
    return O::Shr16(O::Mul16(d, O::Sub16(O::Splat16(256), O::Alpha16(p))), 8);
}

// The faded destination has at most 255 in each channel, so the pack is
// exact; the 32-bit add then carries between channels as the reference does.
template <class O> typename O::V PremulBlendBlock(typename O::V p, typename O::V d)
{
    const typename O::V faded = O::Pack16(Fade16<O>(O::Low16(p), O::Low16(d)), Fade16<O>(O::High16(p), O::High16(d)));
    return O::Add32(p, O::And(faded, O::Splat32(0x00FFFFFFu)));
}

template <class O> void PremulBlend(uint32_t* out, const uint32_t* pre, int n)
{
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(out + i, PremulBlendBlock<O>(O::Load(pre + i), O::Load(out + i)));
    NativeBlitRowsScalar::PremulBlend(out + i, pre + i, n - i);
}

// Positions stay below 2^31 inside a row, so the logical shift is the
// reference's. Every position visited lies inside the row, so the texels up
// to the farthest one may be read (a step above 2^31 walks backwards).
template <class O> void Gather(uint32_t* out, const uint32_t* row, uint32_t x, uint32_t step, int n)
{
    if (n <= 0)
        return;
    const uint32_t reach = (step < 0x80000000u ? x + uint32_t(n - 1) * step : x) >> 16;
    typename O::V pos = O::Ramp32(x, step);
    const typename O::V advance = O::Splat32(step * uint32_t(O::kPixels));
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels, pos = O::Add32(pos, advance))
        O::Store(out + i, RasterBlendRowsSimd::Fetch<O>(row, O::Shr32(pos, 16), reach + 1));
    NativeBlitRowsScalar::Gather(out + i, row, x + uint32_t(i) * step, step, n - i);
}

// An opaque p blends to itself (inv = 1 leaves nothing of 8-bit channels).
template <class O> void PremulOver(uint32_t* out, const uint32_t* pre, int n)
{
    const typename O::V alphaByte = O::Splat32(0xFF000000u);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels) {
        const typename O::V p = O::Load(pre + i);
        if (O::AllOpaque(p)) {
            O::Store(out + i, p);
            continue;
        }
        const typename O::V d = O::Load(out + i);
        O::Store(out + i, O::Select(O::Equal32(O::And(p, alphaByte), O::Zero()), d, PremulBlendBlock<O>(p, d)));
    }
    NativeBlitRowsScalar::PremulOver(out + i, pre + i, n - i);
}

template <class O> typename O::V AddSaturateBlock(typename O::V p, typename O::V d)
{
    return O::And(O::AddSat8(p, d), O::Splat32(0x00FFFFFFu));
}

template <class O> void AddSaturate(uint32_t* out, const uint32_t* pre, int n)
{
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(out + i, AddSaturateBlock<O>(O::Load(pre + i), O::Load(out + i)));
    NativeBlitRowsScalar::AddSaturate(out + i, pre + i, n - i);
}

template <class O> void AddOver(uint32_t* out, const uint32_t* pre, int n)
{
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels) {
        const typename O::V p = O::Load(pre + i), d = O::Load(out + i);
        O::Store(out + i, O::Select(O::Equal32(p, O::Zero()), d, AddSaturateBlock<O>(p, d)));
    }
    NativeBlitRowsScalar::AddOver(out + i, pre + i, n - i);
}

// Premultiplied colour channels of 16-bit lanes holding s and alpha a:
// ((s x a) >> 8) x (a + 1) >> 8.
template <class O> typename O::V Premultiply16(typename O::V t)
{
    const typename O::V a = O::Alpha16(t);
    const typename O::V over = O::Shr16(O::Mul16(t, a), 8);
    return O::Shr16(O::Mul16(over, O::Add16(a, O::Splat16(1))), 8);
}

// One block of resampled pixels t (each sum's whole part held to 255) drawn
// over out.
template <class O> [[gnu::always_inline]] inline void SmoothBlock(uint32_t* out, typename O::V t)
{
    const typename O::V colour = O::Splat32(0x00FFFFFFu), alphaByte = O::Splat32(0xFF000000u);
    // An alpha sum of 0xFA0000 or more counts as fully opaque.
    t = O::Or(t, O::And(O::Greater32(O::Shr32(t, 24), O::Splat32(249)), alphaByte));
    // At alpha 255 each channel s becomes (s x 255) >> 8 = s - 1 (0
    // stays 0), premultiplying by 256 keeps it and the blend keeps
    // nothing of the destination.
    if (O::AllOpaque(t)) {
        O::Store(out, O::Or(O::SubSat8(t, O::Splat32(0x00010101u)), alphaByte));
        return;
    }
    const typename O::V p = O::Or(
        O::And(O::Pack16(Premultiply16<O>(O::Low16(t)), Premultiply16<O>(O::High16(t))), colour), O::And(t, alphaByte));
    const typename O::V d = O::Load(out);
    O::Store(out, O::Select(O::Equal32(O::And(t, alphaByte), O::Zero()), d, PremulBlendBlock<O>(p, d)));
}

template <class O> void SmoothCells(uint32_t* out, const uint32_t* cells, int n)
{
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        SmoothBlock<O>(out + i, O::SumsToBytes(cells + 4 * i));
    NativeBlitRowsScalar::SmoothCells(out + i, cells + 4 * i, n - i);
}

// The cells are mixed in registers and drawn at once: no row of sums is
// written and read back.
template <class O>
void SmoothMix(uint32_t* out, const uint32_t* a, uint32_t weightA, const uint32_t* b, uint32_t weightB, int n)
{
    if (weightA > 0xFFFF || weightB > 0xFFFF)
        return NativeBlitRowsScalar::SmoothMix(out, a, weightA, b, weightB, n);
    const StretchRowsSimd::WeightMul<O> wa(weightA), wb(weightB);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels) {
        const uint32_t *pa = a + 4 * i, *pb = b + 4 * i;
        const auto mix = [&](int k) {
            return O::Add32(wa(O::Load(pa + k * O::kPixels)), wb(O::Load(pb + k * O::kPixels)));
        };
        SmoothBlock<O>(out + i, O::SumsToBytes(mix(0), mix(1), mix(2), mix(3)));
    }
    NativeBlitRowsScalar::SmoothMix(out + i, a + 4 * i, weightA, b + 4 * i, weightB, n - i);
}

// The table of one instruction set.
template <class O> constexpr NativeRowKernels Table()
{
    return NativeRowKernels{PremulBlend<O>, AddSaturate<O>, SmoothCells<O>, SmoothMix<O>,
                            Gather<O>,      PremulOver<O>,  AddOver<O>};
}

} // namespace NativeBlitRowsSimd

} // namespace Kova
