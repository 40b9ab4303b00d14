#include "KovaAppFramework/raster/RasterTable.h"

namespace Kova {

RasterTriangleVariant RasterTriangleTable[kRasterVariantCount] = {};

void InitRasterTable()
{
    // Filled once, on the first call from any thread.
    static const bool filled = [] {
        RasterDetail::FillDirectVariants(RasterTriangleTable);
        RasterDetail::FillPaletteVariants(RasterTriangleTable);
        return true;
    }();
    (void)filled;
}

int RasterVariantIndex(int texMode, int destFormat, int colorMode, int additive, int texAlpha)
{
    // Unsigned arithmetic: out-of-range selections must give a large index,
    // never overflow.
    if (texMode == RasterTexNone)
        return int(uint32_t(destFormat) * 6u + uint32_t(colorMode) * 2u + uint32_t(additive));
    return int(uint32_t(texMode) * 54u + uint32_t(destFormat) * 18u + uint32_t(colorMode) * 6u +
               uint32_t(additive) * 3u + uint32_t(texAlpha) - 36u);
}

void DrawRasterTriangle(int texMode, int destFormat, int colorMode, int additive, int texAlpha,
                        const RasterFixedVertex* vertices, void* destBits, int32_t destPitch,
                        const RasterTexture& texture, const RasterColor& color, const RasterPixelLayout& layout)
{
    // Whatever draws first (a test, a tool, the loading thread) finds the
    // table filled: an empty entry would draw nothing without a word.
    InitRasterTable();
    const uint32_t index = uint32_t(RasterVariantIndex(texMode, destFormat, colorMode, additive, texAlpha));
    if (index >= uint32_t(kRasterVariantCount) || RasterTriangleTable[index] == nullptr)
        return;
    RasterTriangleTable[index](vertices, destBits, destPitch, texture, color, layout);
}

} // namespace Kova
