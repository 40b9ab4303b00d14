/*
 * Recolours pixels through an integer HSL model and through filter objects. The HSL functions
 * split a colour into hue, saturation and lightness, alter those and rebuild the channels from a
 * low and a high value. Filter objects work out tables or weights when they are set up, so that
 * FilterPixels does little per pixel; Apply feeds it the image's palette or bits. The in-place
 * edits keep each word's alpha and mark the image changed at the end.
 */
#include "KovaAppFramework/graphics/ImageFilters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

// Channels are ints so that sums and out-of-range values survive until Pack clamps them.
struct Rgb {
    int mR, mG, mB;
};

// Hue (0-256, pure red giving 256) and saturation (0-256) of a colour.
void HueAndSaturation(const Rgb& c, int& hue, int& sat)
{
    const int max = std::max({c.mR, c.mG, c.mB}), min = std::min({c.mR, c.mG, c.mB});
    const int sum = max + min, delta = max - min;
    // Greys have no hue, and leaving here also keeps the divisions by delta and by sum away from
    // zero.
    if (delta == 0) {
        hue = sat = 0;
        return;
    }
    sat = delta * 256 / (sum < 258 ? sum : 512 - sum);
    // The hue is built at six times its scale, 256 steps for each sixth of the colour circle, and
    // divided by 6 at the end. Pure green takes the second branch: 255 x 256 / 255 + 256 = 512, so
    // hue 85. Pure blue gets 1024, so 170.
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
Rgb FromHue(int h, int m1, int m2)
{
    const int sextant = h * 6 / 256;
    // base is the hue at which the sextant starts and f the distance into it, about 0-255. Hue 100
    // is in sextant 2 with base 85 and f = 90, so with m1 = 0 and m2 = 255 the colour is (0, 255,
    // 90).
    const int base = ((h * 6) & ~0xFF) / 6;
    const int f = 6 * (h - base);
    const double d = (m2 - m1) * f / 255.0;
    // The limits are needed because base is rounded down: hue 85 has base 42 and f = 258, which
    // would take a full-range channel to -3.
    const int down = std::max(0, int(m2 - d));
    const int up = std::min(255, int(m1 + d));
    // In each sextant one channel stays high, one stays low and the third moves between them. The
    // default is sextant 0, red to yellow, and it also catches a hue of 256, which gives the same
    // colour as 0.
    switch (sextant) {
    case 1:
        return {down, m2, m1};
    case 2:
        return {m1, m2, up};
    case 3:
        return {m1, down, m2};
    case 4:
        return {up, m1, m2};
    case 5:
        return {m2, m1, down};
    default:
        return {m2, up, m1};
    }
}

uint32_t Pack(uint32_t alphaFrom, const Rgb& c)
{
    const auto k = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return (alphaFrom & 0xFF000000u) | k(c.mR) << 16 | k(c.mG) << 8 | k(c.mB);
}

Rgb Unpack(uint32_t argb)
{
    return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

// The words the filters work on: the palette of a palettised image, else its bits.
uint32_t* FilterWords(MemoryImage& image, size_t& count)
{
    // Both kinds of image yield plain ARGB words, so the callers need only one loop.
    if (image.mColorIndices != nullptr && image.mColorTable) {
        count = 256;
        return image.mColorTable.get();
    }
    count = size_t(image.GetBitsWidth()) * size_t(image.GetBitsHeight());
    return image.GetBits();
}

} // namespace

namespace {

// The colour of hue h, saturation s and lightness l, all 0-255.
Rgb FromHSL(int h, int s, int l)
{
    // m2 is the high channel value, and the low one is its mirror about l, which keeps the
    // lightness. For l = 100 and s = 128, m2 is 383 x 100 / 255 = 150 and the low value is 50.
    const int m2 = l <= 127 ? (s + 255) * l / 255 : s + l - s * l / 255;
    return FromHue(h, 2 * l - m2, m2);
}

} // namespace

uint32_t ShiftColorHSL(uint32_t argb, int hueOffset, int saturationOffset, int lightnessOffset)
{
    const Rgb c = Unpack(argb);
    int hue, sat;
    HueAndSaturation(c, hue, sat);
    const int lightness = (std::max({c.mR, c.mG, c.mB}) + std::min({c.mR, c.mG, c.mB})) / 2;
    // Only one turn is added or taken off, so offsets should lie in -256..255. Hue 85 with offset
    // -100 becomes 85 + 156 = 241.
    int h = hue + (hueOffset < 0 ? hueOffset + 256 : hueOffset);
    if (h > 255)
        h -= 256;
    // Even zero offsets may alter a colour slightly: pure red has its saturation of 256 cut to 255
    // and its lightness rounded to 127, and comes back with red 254.
    const int s = std::clamp(sat + saturationOffset, 0, 255);
    const int l = lightness + lightnessOffset < 0 ? 0 : std::min(lightness + lightnessOffset, 255);
    return Pack(argb, FromHSL(h, s, l));
}

uint32_t ColorizeColor(uint32_t argb, int hue, int saturation)
{
    const Rgb c = Unpack(argb);
    const int sum = std::max({c.mR, c.mG, c.mB}) + std::min({c.mR, c.mG, c.mB});
    const int l = sum / 2;
    const int s = std::clamp(saturation, 0, 255);
    // The test on sum picks the same formula as FromHSL. Grey 100 with hue 85 and saturation 255
    // gets a high value of 200 and a low one of 0, and so becomes (0, 200, 0).
    const int m2 = sum > 255 ? s + l - s * l / 255 : (s + 255) * l / 255;
    return Pack(argb, FromHue(std::clamp(hue, 0, 255), 2 * l - m2, m2));
}

uint32_t HSLToRGB(int hue, int saturation, int lightness)
{
    return Pack(0xFF000000u, FromHSL(hue & 0xFF, std::clamp(saturation, 0, 255), std::clamp(lightness, 0, 255)));
}

uint32_t RGBToHSL(int r, int g, int b)
{
    const Rgb c{std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)};
    int hue, sat;
    HueAndSaturation(c, hue, sat);
    const int lightness = (std::max({c.mR, c.mG, c.mB}) + std::min({c.mR, c.mG, c.mB})) / 2;
    return 0xFF000000u | uint32_t(lightness) << 16 | uint32_t(std::min(sat, 255)) << 8 | uint32_t(hue & 0xFF);
}

void HSLToRGB(const uint32_t* source, uint32_t* dest, int count)
{
    // Each word is read before its place is written, so source and dest may be the same array.
    for (int i = 0; i < count; ++i) {
        const uint32_t v = source[i];
        dest[i] = (v & 0xFF000000u) |
                  (HSLToRGB(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)) & 0xFFFFFFu);
    }
}

void RGBToHSL(const uint32_t* source, uint32_t* dest, int count)
{
    for (int i = 0; i < count; ++i) {
        const Rgb c = Unpack(source[i]);
        dest[i] = (source[i] & 0xFF000000u) | (RGBToHSL(c.mR, c.mG, c.mB) & 0xFFFFFFu);
    }
}

std::unique_ptr<MemoryImage> CreateHSLAdjustedImage(MemoryImage& source, int hueOffset, int saturationOffset,
                                                    int lightnessOffset)
{
    source.Prepare(false);
    const int w = source.GetBitsWidth(), h = source.GetBitsHeight();
    const size_t count = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    if (source.mColorIndices != nullptr && source.mColorTable) {
        // The new image gets copies of the indices and the palette, so later edits to either image
        // leave the other alone.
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
    // The logical size may differ from the stored size, so it is carried over separately.
    image->SetLogicalSize(source.mWidth, source.mHeight);
    return image;
}

void AdjustImageHSL(MemoryImage& image, int hueOffset, int saturationOffset, int lightnessOffset)
{
    size_t count = 0;
    uint32_t* words = FilterWords(image, count);
    for (size_t i = 0; i < count; ++i)
        words[i] = ShiftColorHSL(words[i], hueOffset, saturationOffset, lightnessOffset);
    image.MarkBitsChanged();
}

void ColorizeImage(MemoryImage& image, int hue, int saturation)
{
    size_t count = 0;
    uint32_t* words = FilterWords(image, count);
    for (size_t i = 0; i < count; ++i)
        words[i] = ColorizeColor(words[i], hue, saturation);
    image.MarkBitsChanged();
}

// ---- filter classes ----

namespace {

// A shift of 16 picks red, 8 green and 0 blue.
int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

uint8_t ClampByte(int v)
{
    return uint8_t(std::clamp(v, 0, 255));
}

uint32_t WithChannels(uint32_t alphaFrom, int r, int g, int b)
{
    return (alphaFrom & 0xFF000000u) | uint32_t(ClampByte(r)) << 16 | uint32_t(ClampByte(g)) << 8 | ClampByte(b);
}

} // namespace

int ColorLuminance(uint32_t argb)
{
    // The three weights add up to 65536, so a grey gives back its own value and white gives 255.
    return (19595 * Channel(argb, 16) + 38470 * Channel(argb, 8) + 7471 * Channel(argb, 0)) >> 16;
}

void ImgFilterBase::FilterPixels(const uint32_t* source, uint32_t* dest, int count)
{
    // memmove allows the two ranges to overlap, and a negative count copies nothing.
    if (source != dest)
        std::memmove(dest, source, size_t(std::max(count, 0)) * sizeof(uint32_t));
}

void ImgFilterBase::Apply(MemoryImage& image)
{
    size_t count = 0;
    uint32_t* words = FilterWords(image, count);
    if (words != nullptr)
        FilterPixels(words, words, int(count));
    image.MarkBitsChanged();
}

ImgFilterBrightnessContrast::ImgFilterBrightnessContrast(float brightness, float contrast)
{
    // An infinite or NaN setting counts as no change.
    brightness = std::isfinite(brightness) ? brightness : 0.0f;
    contrast = std::isfinite(contrast) ? contrast : 0.0f;
    for (int c = 0; c < 256; ++c) {
        float v = float(c) / 255.0f;
        // Brightness comes before contrast, and the order matters because contrast stretches about
        // 0.5. With brightness 0.5 alone, channel 0 moves to 0.5 and is stored as 128.
        v = brightness < 0 ? v * (1.0f + brightness) : v + (1.0f - v) * brightness;
        v = (v - 0.5f) * (contrast + 1.0f) + 0.5f;
        // Rounded, so that no change gives back every channel exactly.
        mTable[size_t(c)] = uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        if (!std::isfinite(v)) // an endless stretch of the exact middle
            mTable[size_t(c)] = uint8_t(c);
    }
}

void ImgFilterBrightnessContrast::FilterPixels(const uint32_t* source, uint32_t* dest, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t p = source[i];
        dest[i] = WithChannels(p, mTable[size_t(Channel(p, 16))], mTable[size_t(Channel(p, 8))],
                               mTable[size_t(Channel(p, 0))]);
    }
}

ImgFilterColorBalance::ImgFilterColorBalance(bool preserveLuminosity) : mPreserveLuminosity(preserveLuminosity)
{
    // All shifts are still zero here, so the first tables map each channel to itself.
    BuildTables();
}

void ImgFilterColorBalance::SetAdjustment(Tone tone, Axis axis, int amount)
{
    mAdjust[tone][axis] = std::clamp(amount, -100, 100);
    // FilterPixels reads only the tables, so each new setting has to rebuild them.
    BuildTables();
}

void ImgFilterColorBalance::BuildTables()
{
    for (int axis = 0; axis < 3; ++axis)
        for (int v = 0; v < 256; ++v) {
            const double t = v / 255.0;
            // A shadow shift of 40 moves channel 0 by 40 x 255 / 100 = 102 and leaves 255 alone.
            // The midtone weight peaks at one half, so a midtone shift of 100 moves a channel by
            // 127.5 at most.
            const double shift = mAdjust[Shadows][axis] * (1 - t) * (1 - t) +
                                 mAdjust[Midtones][axis] * 2 * t * (1 - t) + mAdjust[Highlights][axis] * t * t;
            mTables[size_t(axis)][size_t(v)] = ClampByte(int(std::lround(v + shift * 255.0 / 100.0)));
        }
}

void ImgFilterColorBalance::FilterPixels(const uint32_t* source, uint32_t* dest, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t p = source[i];
        uint32_t q = WithChannels(p, mTables[0][size_t(Channel(p, 16))], mTables[1][size_t(Channel(p, 8))],
                                  mTables[2][size_t(Channel(p, 0))]);
        if (mPreserveLuminosity) {
            // An equal lift on all three channels changes the luminance by that amount, unless a
            // channel hits 0 or 255. If (100, 100, 100) became (151, 100, 100), its luminance
            // would be 115, and a lift of -15 would give (136, 85, 85).
            const int lift = ColorLuminance(p) - ColorLuminance(q);
            q = WithChannels(q, Channel(q, 16) + lift, Channel(q, 8) + lift, Channel(q, 0) + lift);
        }
        dest[i] = q;
    }
}

ImgFilterColorBlend::ImgFilterColorBlend(const Color& color)
    : mColor(std::clamp(color.mRed, 0, 255), std::clamp(color.mGreen, 0, 255), std::clamp(color.mBlue, 0, 255),
             std::clamp(color.mAlpha, 0, 255))
{
}

void ImgFilterColorBlend::FilterPixels(const uint32_t* source, uint32_t* dest, int count)
{
    const int a = mColor.mAlpha;
    // The formula below is not neutral at amount 0: a pixel channel of 200 blended with black
    // would drop to 199.
    if (a == 0) {
        ImgFilterBase::FilterPixels(source, dest, count);
        return;
    }
    // At amount 255 the pixel's weight is 0 and the colour's is 256, so the colour comes out
    // exactly. At 127 both weigh 128, and 200 with 100 gives 150.
    const auto mix = [a](int pixel, int color) { return (pixel * (255 - a) + color * (a + 1)) >> 8; };
    for (int i = 0; i < count; ++i) {
        const uint32_t p = source[i];
        dest[i] = WithChannels(p, mix(Channel(p, 16), mColor.mRed), mix(Channel(p, 8), mColor.mGreen),
                               mix(Channel(p, 0), mColor.mBlue));
    }
}

ImgFilterHSL::ImgFilterHSL(float hue, float saturation, float lightness, const Color& colorize)
{
    float s = std::clamp(saturation / 100.0f, -1.0f, 1.0f);
    if (s > 0)
        s *= 3.0f; // more colour needs a stronger push than less
    // Saturation 50 becomes 1.5 after the push and is stored as 640; -100 is stored as 0, which
    // leaves only the grey of the luminance.
    mSaturation256 = int(std::lround((1.0f + s) * 256.0f));
    const float turn = std::isfinite(hue) ? std::fmod(hue, 360.0f) : 0.0f;
    // A turn of 450 degrees is first reduced to 90 and stored as 63. The result stays within
    // -254..254, which ShiftColorHSL can wrap in one step.
    mHueTurn = std::fabs(turn) < 1.0f ? 0 : int(turn * 255.0f / 360.0f);
    const float l = std::isfinite(lightness) ? std::clamp(lightness / 100.0f, -1.0f, 1.0f) : 0.0f;
    const float towards = l > 0 ? 255.0f : 0.0f;
    const float a = float(std::clamp(colorize.mAlpha, 0, 255)) / 255.0f;
    const float wl = std::fabs(l);
    // pixel' = pixel (1 - a)(1 - wl) + colour a (1 - wl) + towards wl
    mKeep256 = int(std::lround((1.0f - a) * (1.0f - wl) * 256.0f));
    const int channels[3] = {colorize.mRed, colorize.mGreen, colorize.mBlue};
    for (int c = 0; c < 3; ++c)
        mBlend[c] = int(
            std::lround((float(std::clamp(channels[c], 0, 255)) * a * (1.0f - wl) + towards * wl) * 256.0f));
}

void ImgFilterHSL::FilterPixels(const uint32_t* source, uint32_t* dest, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t p = source[i];
        // Saturation comes first, then the hue turn, then the blend, each working on the clamped
        // result of the one before. With a factor of 640, a channel of 140 at luminance 100 moves
        // to 200.
        if (mSaturation256 != 256) {
            const int y = ColorLuminance(p);
            const auto sat = [&](int v) { return y + (v - y) * mSaturation256 / 256; };
            p = WithChannels(p, sat(Channel(p, 16)), sat(Channel(p, 8)), sat(Channel(p, 0)));
        }
        // Without a turn the HSL round trip has to be skipped, since its rounding could alter the
        // pixel.
        if (mHueTurn != 0)
            p = ShiftColorHSL(p, mHueTurn, 0, 0);
        const auto blend = [&](int v, int c) { return (v * mKeep256 + mBlend[c]) / 256; };
        dest[i] = WithChannels(p, blend(Channel(p, 16), 0), blend(Channel(p, 8), 1), blend(Channel(p, 0), 2));
    }
}

} // namespace Kova
