#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "KovaAppFramework/graphics/Color.h"

namespace Kova {

class MemoryImage;

// One ARGB colour with its hue, saturation and lightness shifted by the
// offsets in the integer HSL model of the image filters (0-255 scales; the
// hue offset wraps, the others clamp). Alpha is kept.
uint32_t ShiftColorHSL(uint32_t argb, int hueOffset, int saturationOffset, int lightnessOffset);

// The colour given a hue and saturation (0-255), keeping its lightness and alpha.
uint32_t ColorizeColor(uint32_t argb, int hue, int saturation);

// The opaque colour of a hue, saturation and lightness (each 0-255) in the
// same model. The hue wraps round (its low 8 bits); the others are clamped.
uint32_t HSLToRGB(int hue, int saturation, int lightness);
// The hue (bits 0-7), saturation (bits 8-15) and lightness (bits 16-23) of
// a colour, with alpha 255. A fully saturated colour's saturation of 256
// and pure red's hue of 256 would spill into the next field: they are
// given as 255 and 0.
uint32_t RGBToHSL(int r, int g, int b);
// count packed values at once, each keeping its alpha: HSL in the layout
// RGBToHSL gives, to ARGB, and back.
void HSLToRGB(const uint32_t* source, uint32_t* dest, int count);
void RGBToHSL(const uint32_t* source, uint32_t* dest, int count);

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

// A per-pixel filter run in place over an image. The base changes nothing;
// each filter overrides FilterPixels. Alpha is always kept.
class ImgFilterBase {
public:
    virtual ~ImgFilterBase() = default;
    // Writes count filtered source words to dest (the two may be the same).
    virtual void FilterPixels(const uint32_t* source, uint32_t* dest, int count);
    // Filters the palette (256 entries) of a palettised image, else its
    // bits, in place; the image is marked changed.
    void Apply(MemoryImage& image);
};

// Brightness and contrast, each -1..1 (0 changes nothing). A negative
// brightness scales a channel towards black, a positive one moves it
// towards white by that fraction; contrast then stretches the channel
// about its middle by (contrast + 1).
class ImgFilterBrightnessContrast : public ImgFilterBase {
public:
    explicit ImgFilterBrightnessContrast(float brightness = 0.0f, float contrast = 0.0f);
    void FilterPixels(const uint32_t* source, uint32_t* dest, int count) override;

private:
    std::array<uint8_t, 256> mTable{}; // the channel mapping, computed once
};

// Colour balance: for shadows, midtones and highlights, a shift of each
// colour axis (cyan-red on red, magenta-green on green, yellow-blue on
// blue), each -100..100 percent of 255. A channel's shift is the three
// tonal shifts weighted by how dark, middle or bright the channel is
// (weights (1-t)^2, 2t(1-t), t^2 of t = v / 255, which add up to 1). With
// preserved luminosity the shifted pixel is moved back to the original's
// luminance.
class ImgFilterColorBalance : public ImgFilterBase {
public:
    enum Tone { Shadows = 0, Midtones = 1, Highlights = 2 };
    enum Axis { CyanRed = 0, MagentaGreen = 1, YellowBlue = 2 };

    explicit ImgFilterColorBalance(bool preserveLuminosity = true);
    // Sets one of the nine shifts (clamped to -100..100).
    void SetAdjustment(Tone tone, Axis axis, int amount);
    void FilterPixels(const uint32_t* source, uint32_t* dest, int count) override;

private:
    void BuildTables();
    bool mPreserveLuminosity;
    int mAdjust[3][3] = {};                            // [tone][axis]
    std::array<std::array<uint8_t, 256>, 3> mTables{}; // per axis: red, green, blue
};

// Blends every pixel towards one colour. The colour's channels are clamped
// to 0..255; its alpha is the amount: 0 leaves pixels unchanged, 255
// replaces red, green and blue, values between weigh the colour by
// alpha + 1 and the pixel by 255 - alpha, over 256.
class ImgFilterColorBlend : public ImgFilterBase {
public:
    explicit ImgFilterColorBlend(const Color& color);
    void FilterPixels(const uint32_t* source, uint32_t* dest, int count) override;

private:
    Color mColor;
};

// Hue, saturation and lightness as an image editor shows them: hue turn in
// degrees, saturation and lightness in percent (-100..100), and a colourise
// colour whose alpha is how strongly pixels take it (0: not at all).
// Saturation scales each channel's distance from the pixel's luminance
// (positive saturation counting three times); a hue turn of at least one
// degree rotates the hue in the integer HSL model (hue x 255 / 360 steps);
// lightness (towards white or black) and the colourise colour are one
// blend, precomputed.
class ImgFilterHSL : public ImgFilterBase {
public:
    ImgFilterHSL(float hue, float saturation, float lightness, const Color& colorize = Color(0, 0, 0, 0));
    void FilterPixels(const uint32_t* source, uint32_t* dest, int count) override;

private:
    int mSaturation256; // the factor of the distance from luminance, x 256
    int mHueTurn;       // 0: no turn
    int mKeep256;       // the pixel's weight in the final blend, x 256
    int mBlend[3];      // the blend's constant part per channel, x 256
};

// The luminance of a colour, 0.299 R + 0.587 G + 0.114 B in 16-bit fixed point.
int ColorLuminance(uint32_t argb);

} // namespace Kova
