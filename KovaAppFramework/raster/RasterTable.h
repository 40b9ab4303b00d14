#pragma once

#include "KovaAppFramework/raster/RasterTypes.h"

namespace Kova {

// The 126 triangle fillers, entry i being the filler of RasterVariantIndex
// i. Empty until InitRasterTable first runs; never changed afterwards.
extern RasterTriangleVariant RasterTriangleTable[kRasterVariantCount];

// Fills RasterTriangleTable once. The application object's constructor
// calls it; DrawRasterTriangle calls it too, so drawing without an
// application object (a tool, a test) still draws. Calling it again changes
// nothing.
void InitRasterTable();

// The table index of a selection: untextured destFormat x 6 + colorMode x 2
// + additive; textured texMode x 54 + destFormat x 18 + colorMode x 6 +
// additive x 3 + texAlpha - 36.
int RasterVariantIndex(int texMode, int destFormat, int colorMode, int additive, int texAlpha);

// Draws one triangle through the filler of the selection. An index outside
// the table (compared unsigned) or an empty entry draws nothing.
void DrawRasterTriangle(int texMode, int destFormat, int colorMode, int additive, int texAlpha,
                        const RasterFixedVertex* vertices, void* destBits, int32_t destPitch,
                        const RasterTexture& texture, const RasterColor& color, const RasterPixelLayout& layout);

namespace RasterDetail {
// Each fills its own part of the table: entries 0-71 and 72-125.
void FillDirectVariants(RasterTriangleVariant* table);
void FillPaletteVariants(RasterTriangleVariant* table);
} // namespace RasterDetail

} // namespace Kova
