#pragma once
// Whole-image edits of software images: tinting, mirroring, hue turns and
// blends. A palettised image is edited through its palette (tint, hue) or
// its indices (mirroring); any other through its 32-bit bits.

#include <cstdint>

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/graphics/Rect.h"

namespace Kova {

class MemoryImage;

// Each channel of argb multiplied by the colour's: the product shifted right
// by 8 when all four of the colour's channels are below 256, else divided by
// 255 and capped at 255 (a colour with channels above 255 brightens).
uint32_t TintColor(uint32_t argb, const Color& color);
// TintColor on every colour of the image, in place.
void TintImage(MemoryImage& image, const Color& color);
// Reverses the image left to right (Mirror) or top to bottom (Flip), in place.
void MirrorImage(MemoryImage& image);
void FlipImage(MemoryImage& image);
// Turns every colour's hue by offset (modulo 256) in the integer HSL model of
// the image filters, keeping saturation, lightness and alpha.
void RotateImageHue(MemoryImage& image, int offset);
// Per channel (a x (256 - w) + b x w) >> 8, alpha included; w is 0..256.
uint32_t BlendColors(uint32_t a, uint32_t b, int w);
// Makes dest the blend of two equal-sized rectangles (in bits coordinates) of
// a and b by weight (0: all a, 1: all b; w = weight x 256). False, dest
// untouched, when the rectangles differ in size, are empty or leave their image.
[[nodiscard]] bool BlendImageRects(MemoryImage& dest, MemoryImage& a, const Rect& rectA, MemoryImage& b,
                                   const Rect& rectB, double weight);

} // namespace Kova
