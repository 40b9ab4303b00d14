// The reference blit row kernels and the table of each instruction set.
#include "KovaAppFramework/graphics/BlitRows.h"

#include <algorithm>

#include "KovaAppFramework/graphics/BlitRowsSimd.h"
#include "KovaAppFramework/graphics/PixelBlend.h"

namespace Kova {

namespace BlitRowsScalar {

// The source alpha is passed on even when it is 0; unlike BlendOver below, no pixel is skipped.
void BlendOpaque(uint32_t* out, const uint32_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = Pixel::BlendOpaque(out[i], src[i], src[i] >> 24);
}

void BlendOver(uint32_t* out, const uint32_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        if (src[i] >> 24)
            out[i] = Pixel::BlendOver(out[i], src[i], src[i] >> 24);
}

void BlendTinted(uint32_t* out, const uint32_t* src, int n, const uint32_t tint[4])
{
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        // This product runs from 0 to 65025. With a tint alpha of 128, a source alpha of 1 gives
        // 128 and is skipped, while 2 gives 256 and is blended.
        const uint32_t p = tint[3] * (s >> 24);
        if (p <= 254)
            continue;
        // The shift divides by 256, not 255, so a tint channel of 255 turns 255 into 254; a white
        // tint is therefore not the same as BlendOver.
        const uint32_t tinted = ((((s >> 16) & 0xFF) * tint[0] >> 8) << 16) |
                                ((((s >> 8) & 0xFF) * tint[1] >> 8) << 8) | ((s & 0xFF) * tint[2] >> 8);
        out[i] = Pixel::BlendOver(out[i], tinted, Pixel::Div255(p));
    }
}

void Add(uint32_t* out, const uint32_t* src, int n, const uint32_t factor[3], bool useAlpha)
{
    // A factor of 256 returns the channel unchanged, so the multiplication can be left out when
    // all three have it.
    const bool tinted = factor[0] != 256 || factor[1] != 256 || factor[2] != 256;
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        uint32_t add = s;
        if (tinted)
            add = ((((s >> 16) & 0xFF) * factor[0] >> 8) << 16) | ((((s >> 8) & 0xFF) * factor[1] >> 8) << 8) |
                  ((s & 0xFF) * factor[2] >> 8);
        // Alpha comes from the untouched source pixel s, because the tinted value no longer
        // carries it.
        if (useAlpha)
            add = Pixel::ScaleRGB(add, s >> 24);
        out[i] = Pixel::AddRGB(out[i], add);
    }
}

void Fill(uint32_t* out, int n, uint32_t color)
{
    // A negative n writes nothing, matching the loops of the other kernels.
    std::fill_n(out, std::max(n, 0), color);
}

void FillBlend(uint32_t* out, int n, uint32_t color, uint32_t alpha)
{
    for (int i = 0; i < n; ++i)
        out[i] = Pixel::BlendOver(out[i], color, alpha);
}

} // namespace BlitRowsScalar

namespace {

// The entries are positional and must follow the member order of BlitRowKernels; several share a
// signature, so a swap could still compile.
const BlitRowKernels kBlitRowsScalar{BlitRowsScalar::BlendOpaque, BlitRowsScalar::BlendOver,
                                     BlitRowsScalar::BlendTinted, BlitRowsScalar::Add,
                                     BlitRowsScalar::Fill,        BlitRowsScalar::FillBlend};

} // namespace

const BlitRowKernels& BlitRowKernelsFor(SimdLevel level)
{
    return TableForLevel(level, kBlitRowsScalar, kBlitRowsSse2, kBlitRowsAvx2);
}

} // namespace Kova
