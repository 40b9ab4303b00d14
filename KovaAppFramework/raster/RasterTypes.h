#pragma once

#include <cstdint>

namespace Kova {

// One input vertex of the software rasteriser, in destination pixels. The
// pixel in column c and row r is covered when the point (c, r) lies inside
// the triangle, so callers that think of pixel centres at c + 0.5 subtract
// 0.5 first.
struct RasterVertex {
    float mX = 0.0f;
    float mY = 0.0f;
    float mU = 0.0f; // 0 to 1 across the texture's stored pixels
    float mV = 0.0f;
    uint32_t mColor = 0; // 0xAARRGGBB, read only in per-vertex colour mode
};

// A vertex in 16.16 fixed point as the triangle fillers read it. The colour
// channels hold 0-255 shifted left by 16; mU and mV are in texel units.
struct RasterFixedVertex {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mA = 0;
    int32_t mR = 0;
    int32_t mG = 0;
    int32_t mB = 0;
    int32_t mU = 0;
    int32_t mV = 0;
};

// The texture handed to the textured fillers. For a palettised texture
// mBits holds one 8-bit index per texel into mColorTable (256 ARGB words);
// otherwise mBits holds 0xAARRGGBB texels and mColorTable is unused.
struct RasterTexture {
    const void* mBits = nullptr;
    const uint32_t* mColorTable = nullptr;
    int32_t mWidth = 0;       // texels per row, no gap between rows
    uint32_t mPixelCount = 0; // mWidth x mHeight
    int32_t mHeight = 0;
};

// The drawing colour, alpha first, each channel 0-255.
struct RasterColor {
    int32_t mA = 0;
    int32_t mR = 0;
    int32_t mG = 0;
    int32_t mB = 0;
};

// One colour field of a display-format pixel: its mask, width in bits
// (0-8), position of its lowest bit and saturation table of
// 2^(bits+1) - 1 entries whose entry i is min(i, 2^bits - 1).
struct RasterChannelLayout {
    uint32_t mMask = 0;
    int32_t mBits = 0;
    int32_t mShift = 0;
    const int32_t* mAddTable = nullptr;
};

// What the fillers read besides their triangle: the 512-byte saturation
// table of 32-bit ARGB destinations (entry i = min(i, 255)) and the
// display's pixel layout for display-format destinations. Passing it in
// keeps the rasteriser free of the application and display objects.
struct RasterPixelLayout {
    const uint8_t* mAddTable = nullptr;
    RasterChannelLayout mRed;
    RasterChannelLayout mGreen;
    RasterChannelLayout mBlue;
};

// One of the 126 triangle fillers. It reads three consecutive vertices in
// any order and writes only the destination pixels the triangle covers.
using RasterTriangleVariant = void (*)(const RasterFixedVertex* vertices, void* destBits, int32_t destPitch,
                                       const RasterTexture& texture, const RasterColor& color,
                                       const RasterPixelLayout& layout);

// Selection values of a filler (the texture-alpha mode is also called sampling).
enum RasterTexMode : int { RasterTexNone = 0, RasterTexARGB = 1, RasterTexPalette = 2 };
enum RasterDestFormat : int { DestARGB8888 = 0, DestRGB888 = 1, Dest16Bit = 2 };
enum RasterColorMode : int { ColorWhite = 0, ColorModulate = 1, ColorPerVertex = 2 };
enum RasterSampling : int { SampleOpaque = 0, SampleAlpha = 1, SampleBilinear = 2 };

// Number of fillers in the table.
inline constexpr int kRasterVariantCount = 126;

} // namespace Kova
