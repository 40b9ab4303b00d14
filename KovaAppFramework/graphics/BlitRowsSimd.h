#pragma once

// Internal to the blit row kernels: their vector forms, written once over
// the operations of an instruction set (Sse2Ops, Avx2Ops) and compiled in
// BlitRowsSse2.cpp and BlitRowsAvx2.cpp. Only templates and declarations
// here: a file built for AVX2 must not emit shared inline code that a
// processor without it could end up running.

#include <cstdint>

#include "KovaAppFramework/graphics/BlitRows.h"

namespace Kova {

// The reference kernels (BlitRows.cpp), which also finish each row.
namespace BlitRowsScalar {
void BlendOpaque(uint32_t* out, const uint32_t* src, int n);
void BlendOver(uint32_t* out, const uint32_t* src, int n);
void BlendTinted(uint32_t* out, const uint32_t* src, int n, const uint32_t tint[4]);
void Add(uint32_t* out, const uint32_t* src, int n, const uint32_t factor[3], bool useAlpha);
void Fill(uint32_t* out, int n, uint32_t color);
void FillBlend(uint32_t* out, int n, uint32_t color, uint32_t alpha);
} // namespace BlitRowsScalar

// The tables of the vector sets (BlitRowsSse2.cpp, BlitRowsAvx2.cpp).
extern const BlitRowKernels kBlitRowsSse2;
extern const BlitRowKernels kBlitRowsAvx2;

namespace BlitRowsSimd {

// (s x k + d x (256 - k)) >> 8 in every 16-bit lane.
template <class O> typename O::V Mix16(typename O::V s, typename O::V d, typename O::V k)
{
    return O::Shr16(O::Add16(O::Mul16(s, k), O::Mul16(d, O::Sub16(O::Splat16(256), k))), 8);
}

// Rows narrower than a vector, and the ends of longer ones, are common
// (glyphs are a few pixels wide): from kMinPadded pixels on they go through
// the vector body on a padded copy rather than pixel by pixel. The padding
// lanes are opaque black under a transparent source, and only the real
// pixels are copied back.
inline constexpr int kMinPadded = 3;

template <class O, class Body> void PaddedTail(uint32_t* out, const uint32_t* src, int n, Body body)
{
    uint32_t d[O::kPixels], s[O::kPixels];
    for (int k = 0; k < O::kPixels; ++k) {
        d[k] = k < n ? out[k] : 0xFF000000u;
        s[k] = k < n ? src[k] : 0u;
    }
    body(d, s);
    for (int k = 0; k < n; ++k)
        out[k] = d[k];
}

// One row through a vector kernel: body(out, src) on each whole vector,
// then the last pixels on a padded copy, or through tail(out, src, n) (the
// scalar kernel) when they are fewer than kMinPadded.
template <class O, class Body, class Tail>
void EachVector(uint32_t* out, const uint32_t* src, int n, Body body, Tail tail)
{
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels)
        body(out + i, src + i);
    if (n - i >= kMinPadded)
        PaddedTail<O>(out + i, src + i, n - i, body);
    else
        tail(out + i, src + i, n - i);
}

// The mix of source s at its own alpha over opaque d, alpha set to 255.
template <class O> typename O::V MixOpaque(typename O::V s, typename O::V d)
{
    const typename O::V lo = O::Low16(s), hi = O::High16(s);
    const typename O::V mixed = O::Pack16(Mix16<O>(lo, O::Low16(d), O::Alpha16(lo)),
                                          Mix16<O>(hi, O::High16(d), O::Alpha16(hi)));
    return O::Or(mixed, O::Splat32(0xFF000000u));
}

template <class O> void BlendOpaque(uint32_t* out, const uint32_t* src, int n)
{
    EachVector<O>(
        out, src, n, [](uint32_t* o, const uint32_t* s) { O::Store(o, MixOpaque<O>(O::Load(s), O::Load(o))); },
        BlitRowsScalar::BlendOpaque);
}

// Over an opaque pixel BlendOver is the opaque mix (alpha 0 mixes to d
// itself); blocks with other destination pixels take the reference.
template <class O> void BlendOver(uint32_t* out, const uint32_t* src, int n)
{
    const auto body = [](uint32_t* o, const uint32_t* s) {
        const typename O::V d = O::Load(o);
        if (O::AllOpaque(d))
            O::Store(o, MixOpaque<O>(O::Load(s), d));
        else
            BlitRowsScalar::BlendOver(o, s, O::kPixels);
    };
    EachVector<O>(out, src, n, body, BlitRowsScalar::BlendOver);
}

// Tinted channels and the blend weight Div255(p) of 16-bit source lanes;
// p <= 254 gives weight 0, which mixes an opaque pixel to itself.
template <class O> typename O::V TintMix(typename O::V s, typename O::V d, typename O::V tint, typename O::V alpha)
{
    const typename O::V p = O::Mul16(O::Alpha16(s), alpha);
    const typename O::V k = O::Shr16(O::Add16(O::Add16(p, O::Splat16(1)), O::Shr16(p, 8)), 8);
    return Mix16<O>(O::Shr16(O::Mul16(s, tint), 8), d, k);
}

template <class O> void BlendTinted(uint32_t* out, const uint32_t* src, int n, const uint32_t tint[4])
{
    const typename O::V channels = O::Channels16(tint[2], tint[1], tint[0], 0);
    const typename O::V alpha = O::Splat16(tint[3]);
    const auto body = [&](uint32_t* o, const uint32_t* src8) {
        const typename O::V d = O::Load(o);
        if (!O::AllOpaque(d)) {
            BlitRowsScalar::BlendTinted(o, src8, O::kPixels, tint);
            return;
        }
        const typename O::V s = O::Load(src8);
        const typename O::V mixed = O::Pack16(TintMix<O>(O::Low16(s), O::Low16(d), channels, alpha),
                                              TintMix<O>(O::High16(s), O::High16(d), channels, alpha));
        O::Store(o, O::Or(mixed, O::Splat32(0xFF000000u)));
    };
    EachVector<O>(out, src, n, body, [tint](uint32_t* o, const uint32_t* s, int count) {
        BlitRowsScalar::BlendTinted(o, s, count, tint);
    });
}

// What an additive pixel adds, without unpacking the pixels. Red and blue
// are worked on in the 16-bit lanes of the word, green in the low lane of
// s >> 8 (alpha in its high lane is dropped by the final mask). Each
// product is below 2^16, so every lane gives the scalar (c x k) >> 8: for
// red and blue as the high half of (c << 8) x k, for green as the high byte
// of its lane, which is already the green byte of the word.
template <class O, bool kTinted, bool kUseAlpha>
typename O::V AddAmount(typename O::V s, typename O::V rbFactor, typename O::V gFactor)
{
    const typename O::V greenByte = O::Splat32(0x0000FF00u);
    const typename O::V rb = O::And(s, O::Splat32(0x00FF00FFu));
    const typename O::V g = O::Shr16(s, 8);
    if constexpr (!kUseAlpha)
        return O::Or(O::Shr16(O::Mul16(rb, rbFactor), 8), O::And(O::Mul16(g, gFactor), greenByte));
    const typename O::V a = O::AlphaPairs16(s);
    if constexpr (kTinted) {
        const typename O::V rbHigh = O::And(O::Mul16(rb, rbFactor), O::Splat32(0xFF00FF00u));
        const typename O::V gTinted = O::Shr16(O::Mul16(g, gFactor), 8);
        return O::Or(O::MulHi16(rbHigh, a), O::And(O::Mul16(gTinted, a), greenByte));
    }
    return O::Or(O::MulHi16(O::Shl16(s, 8), a), O::And(O::Mul16(g, a), greenByte));
}

// One vector of additive pixels; the lanes outside keep add nothing (their
// pixels are stored back as they were).
template <class O, bool kTinted, bool kUseAlpha>
void AddVector(uint32_t* out, const uint32_t* src, typename O::V rbFactor, typename O::V gFactor, typename O::V keep)
{
    const typename O::V s = O::Load(src);
    typename O::V add;
    if constexpr (kTinted || kUseAlpha)
        add = AddAmount<O, kTinted, kUseAlpha>(s, rbFactor, gFactor);
    else
        add = O::And(s, O::Splat32(0x00FFFFFFu));
    O::Store(out, O::AddSat8(O::Load(out), O::And(add, keep)));
}

// The lanes below k.
template <class O> typename O::V LanesBelow(int k)
{
    return O::Greater32(O::Splat32(uint32_t(k)), O::Ramp32(0, 1));
}

// Rows of a vector or more are stored a whole vector at a time: a first
// vector adds only the pixels before the destination's vector boundary, so
// the main loop's stores never straddle two cache lines, and a last vector
// ending at the row's end adds only the pixels not done yet.
template <class O, bool kTinted, bool kUseAlpha>
void AddRow(uint32_t* out, const uint32_t* src, int n, const uint32_t factor[3])
{
    if (n < O::kPixels) {
        BlitRowsScalar::Add(out, src, n, factor, kUseAlpha);
        return;
    }
    const typename O::V rbFactor = O::Splat32(factor[0] << 16 | factor[2]);
    const typename O::V gFactor = O::Splat32(factor[1]);
    const typename O::V all = O::Splat32(0xFFFFFFFFu);
    const int head = int((0u - reinterpret_cast<uintptr_t>(out) / sizeof(uint32_t)) % O::kPixels);
    if (head > 0)
        AddVector<O, kTinted, kUseAlpha>(out, src, rbFactor, gFactor, LanesBelow<O>(head));
    int i = head;
    for (; i + 2 * O::kPixels <= n; i += 2 * O::kPixels) {
        AddVector<O, kTinted, kUseAlpha>(out + i, src + i, rbFactor, gFactor, all);
        AddVector<O, kTinted, kUseAlpha>(out + i + O::kPixels, src + i + O::kPixels, rbFactor, gFactor, all);
    }
    for (; i + O::kPixels <= n; i += O::kPixels)
        AddVector<O, kTinted, kUseAlpha>(out + i, src + i, rbFactor, gFactor, all);
    if (i < n) {
        const int last = n - O::kPixels;
        const typename O::V notDone = O::Greater32(O::Ramp32(uint32_t(last), 1), O::Splat32(uint32_t(i - 1)));
        AddVector<O, kTinted, kUseAlpha>(out + last, src + last, rbFactor, gFactor, notDone);
    }
}

template <class O> void Add(uint32_t* out, const uint32_t* src, int n, const uint32_t factor[3], bool useAlpha)
{
    const bool tinted = factor[0] != 256 || factor[1] != 256 || factor[2] != 256;
    if (tinted && useAlpha)
        AddRow<O, true, true>(out, src, n, factor);
    else if (tinted)
        AddRow<O, true, false>(out, src, n, factor);
    else if (useAlpha)
        AddRow<O, false, true>(out, src, n, factor);
    else
        AddRow<O, false, false>(out, src, n, factor);
}

template <class O> void Fill(uint32_t* out, int n, uint32_t color)
{
    const typename O::V v = O::Splat32(color);
    int i = 0;
    for (; i + 4 * O::kPixels <= n; i += 4 * O::kPixels) {
        O::Store(out + i, v);
        O::Store(out + i + O::kPixels, v);
        O::Store(out + i + 2 * O::kPixels, v);
        O::Store(out + i + 3 * O::kPixels, v);
    }
    for (; i + O::kPixels <= n; i += O::kPixels)
        O::Store(out + i, v);
    BlitRowsScalar::Fill(out + i, n - i, color);
}

template <class O> void FillBlend(uint32_t* out, int n, uint32_t color, uint32_t alpha)
{
    const typename O::V s = O::Low16(O::Splat32(color));
    const typename O::V k = O::Splat16(alpha);
    const auto body = [&](uint32_t* o, const uint32_t*) {
        const typename O::V d = O::Load(o);
        if (!O::AllOpaque(d)) {
            BlitRowsScalar::FillBlend(o, O::kPixels, color, alpha);
            return;
        }
        const typename O::V mixed = O::Pack16(Mix16<O>(s, O::Low16(d), k), Mix16<O>(s, O::High16(d), k));
        O::Store(o, O::Or(mixed, O::Splat32(0xFF000000u)));
    };
    // No source: the row itself stands in for it, unread by the body.
    EachVector<O>(out, out, n, body,
                  [&](uint32_t* o, const uint32_t*, int count) { BlitRowsScalar::FillBlend(o, count, color, alpha); });
}

// The table of one instruction set.
template <class O> constexpr BlitRowKernels Table()
{
    return BlitRowKernels{BlendOpaque<O>, BlendOver<O>, BlendTinted<O>, Add<O>, Fill<O>, FillBlend<O>};
}

} // namespace BlitRowsSimd

} // namespace Kova
