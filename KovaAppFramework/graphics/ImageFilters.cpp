#include "KovaAppFramework/graphics/ImageFilters.h"

#include <algorithm>
#include <cstring>

#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

struct Rgb {
    int mR, mG, mB;
};

// Hue (0-256, pure red giving 256) and saturation (0-256) of a colour.
void HueAndSaturation(const Rgb& c, int& hue, int& sat) {
    const int max = std::max({c.mR, c.mG, c.mB}), min = std::min({c.mR, c.mG, c.mB});
    const int sum = max + min, delta = max - min;
    if (delta == 0) {
        hue = sat = 0;
        return;
    }
    sat = delta * 256 / (sum < 258 ? sum : 512 - sum);
    int h6;
    if (c.mR == max)
        h6 = c.mG == min ? (c.mR - c.mB) * 256 / delta + 1280 : 256 - (c.mR - c.mG) * 256 / delta;
    else if (c.mG == max)
        h6 = c.mB == min ? (c.mG - c.mR) * 256 / delta + 256 : 768 - (c.mG - c.mB) * 256 / delta;
    else
        h6 = c.mR == min ? (c.mB - c.mG) * 256 / delta + 768 : 1280 - (c.mB - c.mR) * 256 / delta;
    hue = h6 / 6;
}

// The colour of hue h, with m1 and m2 the low and high channel values.
Rgb FromHue(int h, int m1, int m2) {
    const int sextant = h * 6 / 256;
    const int base = ((h * 6) & ~0xFF) / 6;
    const int f = 6 * (h - base);
    const double d = (m2 - m1) * f / 255.0;
    const int down = std::max(0, int(m2 - d));
    const int up = std::min(255, int(m1 + d));
    switch (sextant) {
    case 1: return {down, m2, m1};
    case 2: return {m1, m2, up};
    case 3: return {m1, down, m2};
    case 4: return {up, m1, m2};
    case 5: return {m2, m1, down};
    default: return {m2, up, m1};
    }
}

uint32_t Pack(uint32_t alphaFrom, const Rgb& c) {
    const auto k = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return (alphaFrom & 0xFF000000u) | k(c.mR) << 16 | k(c.mG) << 8 | k(c.mB);
}

Rgb Unpack(uint32_t argb) { return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)}; }

// The words the filters work on: the palette of a palettised image, else its bits.
uint32_t* FilterWords(MemoryImage& image, size_t& count) {
    if (image.mColorIndices != nullptr && image.mColorTable) {
        count = 256;
        return image.mColorTable.get();
    }
    count = size_t(image.GetBitsWidth()) * size_t(image.GetBitsHeight());
    return image.GetBits();
}

} // namespace

uint32_t ShiftColorHSL(uint32_t argb, int hueOffset, int saturationOffset, int lightnessOffset) {
    const Rgb c = Unpack(argb);
    int hue, sat;
    HueAndSaturation(c, hue, sat);
    const int lightness = (std::max({c.mR, c.mG, c.mB}) + std::min({c.mR, c.mG, c.mB})) / 2;
    int h = hue + (hueOffset < 0 ? hueOffset + 256 : hueOffset);
    if (h > 255)
        h -= 256;
    const int s = std::clamp(sat + saturationOffset, 0, 255);
    const int l = lightness + lightnessOffset < 0 ? 0 : std::min(lightness + lightnessOffset, 255);
    const int m2 = l <= 127 ? (s + 255) * l / 255 : s + l - s * l / 255;
    return Pack(argb, FromHue(h, 2 * l - m2, m2));
}

uint32_t ColorizeColor(uint32_t argb, int hue, int saturation) {
    const Rgb c = Unpack(argb);
    const int sum = std::max({c.mR, c.mG, c.mB}) + std::min({c.mR, c.mG, c.mB});
    const int l = sum / 2;
    const int s = std::clamp(saturation, 0, 255);
    const int m2 = sum > 255 ? s + l - s * l / 255 : (s + 255) * l / 255;
    return Pack(argb, FromHue(std::clamp(hue, 0, 255), 2 * l - m2, m2));
}

std::unique_ptr<MemoryImage> CreateHSLAdjustedImage(MemoryImage& source, int hueOffset, int saturationOffset,
                                                    int lightnessOffset) {
    source.Prepare(false);
    const int w = source.GetBitsWidth(), h = source.GetBitsHeight();
    const size_t count = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    if (source.mColorIndices != nullptr && source.mColorTable) {
        auto indices = std::make_unique<uint8_t[]>(count);
        std::memcpy(indices.get(), source.mColorIndices, count);
        auto table = std::make_unique<uint32_t[]>(256);
        for (int i = 0; i < 256; ++i)
            table[i] = ShiftColorHSL(source.mColorTable[i], hueOffset, saturationOffset, lightnessOffset);
        image->SetIndexedBits(std::move(indices), w, h, std::move(table));
    } else {
        const uint32_t* from = source.GetBits();
        auto bits = std::make_unique<uint32_t[]>(count + 1);
        for (size_t i = 0; i < count; ++i)
            bits[i] = ShiftColorHSL(from[i], hueOffset, saturationOffset, lightnessOffset);
        image->SetBits(std::move(bits), w, h);
    }
    image->SetLogicalSize(source.mWidth, source.mHeight);
    return image;
}

void AdjustImageHSL(MemoryImage& image, int hueOffset, int saturationOffset, int lightnessOffset) {
    size_t count = 0;
    uint32_t* words = FilterWords(image, count);
    for (size_t i = 0; i < count; ++i)
        words[i] = ShiftColorHSL(words[i], hueOffset, saturationOffset, lightnessOffset);
    image.MarkBitsChanged();
}

void ColorizeImage(MemoryImage& image, int hue, int saturation) {
    size_t count = 0;
    uint32_t* words = FilterWords(image, count);
    for (size_t i = 0; i < count; ++i)
        words[i] = ColorizeColor(words[i], hue, saturation);
    image.MarkBitsChanged();
}

} // namespace Kova
