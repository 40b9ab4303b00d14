#pragma once

// Internal to the native blitters: drawing into a locked native copy
// through the software rasteriser.

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/raster/RasterPolygon.h"

namespace Kova {

class NativeImage;

// The rasteriser's target for the locked native copy, its format code and
// pixel layout; false when the rasteriser cannot write the format.
[[nodiscard]] bool NativeRasterTarget(const NativeImage& image, RasterTarget& target);

// The source rect at (x, y), one texel per pixel of the logical size, as a
// textured quad with white vertices, clipped to the native copy.
void DrawNativeQuad(NativeImage& dest, MemoryImage& src, float x, float y, const Rect& srcRect, const Color& color,
                    int drawMode);

// The source part srcPart stretched into destRect as one smoothed quad,
// clipped to the whole native copy.
void DrawNativeRectQuad(NativeImage& dest, MemoryImage& src, const DRect& srcPart, const Rect& destRect,
                        const Color& color, int drawMode);

} // namespace Kova
