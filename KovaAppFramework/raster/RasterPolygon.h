#pragma once

#include "KovaAppFramework/raster/RasterTypes.h"

namespace Kova {

// What the rasteriser needs of a texture image: its stored pixels, as
// 32-bit ARGB texels or as 8-bit indices into a 256-colour table.
struct RasterSourceImage {
    const uint32_t* mBits = nullptr;        // ARGB texels, used when not palettised
    const uint8_t* mColorIndices = nullptr; // palettised: one index per texel
    const uint32_t* mColorTable = nullptr;  // palettised: 256 ARGB colours
    int32_t mWidth = 0;                     // stored size in texels
    int32_t mHeight = 0;
    bool mHasTransparency = false; // some texel has an alpha below 255
};

// A destination of the rasteriser: pixel (0, 0), bytes per row, the format
// code (0x8888 32-bit ARGB; 0x888 32-bit display layout; anything else
// 16-bit display layout), its size in pixels and the tables and layout the
// fillers read.
struct RasterTarget {
    void* mBits = nullptr;
    int32_t mPitch = 0;
    int32_t mFormat = 0x8888;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    RasterPixelLayout mLayout;
};

// An integer rectangle of destination pixels.
struct RasterRect {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// Largest destination side the 16.16 positions can address.
inline constexpr int32_t kRasterMaxSide = 32767;

// Draws a triangle strip (triangles (0,1,2), (1,3,2), (2,3,4), ...) into the
// target: each triangle is clipped to clip, converted to 16.16 and filled as
// a fan through DrawRasterTriangle. texture may be null (untextured); color
// is the draw colour (ARGB, 0-255 each; white draws the texture unchanged);
// drawMode 1 is additive, anything else normal. The callers pass a clip
// inside the target; it is intersected with the target all the same.
// Triangles with a non-finite coordinate draw nothing. The working storage
// lives on the stack, so calls on different threads do not interfere.
void RasterizeStrip(const RasterVertex* vertices, int count, const RasterSourceImage* texture, const RasterColor& color,
                    int drawMode, const RasterRect& clip, const RasterTarget& target, bool bilinear,
                    bool perVertexColors);

} // namespace Kova
