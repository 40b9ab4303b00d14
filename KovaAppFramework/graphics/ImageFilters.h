#pragma once

#include <cstdint>
#include <memory>

namespace Kova {

class MemoryImage;

// One ARGB colour with its hue, saturation and lightness shifted by the
// offsets in the integer HSL model of the image filters (0-255 scales; the
// hue offset wraps, the others clamp). Alpha is kept.
uint32_t ShiftColorHSL(uint32_t argb, int hueOffset, int saturationOffset, int lightnessOffset);

// The colour given a hue and saturation (0-255), keeping its lightness and alpha.
uint32_t ColorizeColor(uint32_t argb, int hue, int saturation);

// A new image of the source's stored size whose every pixel (or palette
// entry, for a palettised source, which stays palettised with the same
// indices) is shifted in hue, saturation and lightness. It keeps the
// source's logical size; the source is not changed.
std::unique_ptr<MemoryImage> CreateHSLAdjustedImage(MemoryImage& source, int hueOffset, int saturationOffset,
                                                    int lightnessOffset);

// The same shift in place, on the palette of a palettised image, else on
// its bits; the image is marked changed.
void AdjustImageHSL(MemoryImage& image, int hueOffset, int saturationOffset, int lightnessOffset);

// Gives every colour of the image the hue and saturation, keeping each
// colour's lightness; palette or bits as above.
void ColorizeImage(MemoryImage& image, int hue, int saturation);

} // namespace Kova
