#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {
namespace {

struct HslCase {
    uint32_t mIn;
    int mHue, mSat, mLight;
    uint32_t mOut;
};

TEST(ImageFilters, ShiftsColoursInTheIntegerHslModel)
{
    const HslCase cases[] = {
        {0xFF808080, 0, 0, 0, 0xFF808080},     {0xFF000000, 0, 0, 0, 0xFF000000},
        {0xFFFF0000, 0, 0, 0, 0xFFFE0000},     {0xFF0000FF, 0, 0, 0, 0xFF0002FE},
        {0xFFC08040, 0, 0, 0, 0xFFC07F40},     {0xFF808080, 0, -255, 50, 0xFFB2B2B2},
        {0xFF000000, 0, -255, 50, 0xFF323232}, {0xFF102030, 0, -255, 50, 0xFF525252},
        {0xFFFF0000, 0, -255, 50, 0xFFB2B0B0}, {0x80123456, 0, 0, -300, 0x80000000},
        {0x40123456, -7, 12, 300, 0x40FFFFFF},
    };
    for (const HslCase& c : cases)
        EXPECT_EQ(ShiftColorHSL(c.mIn, c.mHue, c.mSat, c.mLight), c.mOut) << std::hex << c.mIn;
    for (int grey = 0; grey < 256; ++grey) {
        const uint32_t g = 0xFF000000u | uint32_t(grey) * 0x010101u;
        EXPECT_EQ(ShiftColorHSL(g, 0, 0, 0), g);
    }
}

TEST(ImageFilters, HslToRgbIsTheShiftOfAGrey)
{
    EXPECT_EQ(HSLToRGB(0, 255, 128), 0xFFFF0101u);
    EXPECT_EQ(HSLToRGB(77, 0, 128), 0xFF808080u);
    EXPECT_EQ(HSLToRGB(200, 255, 0), 0xFF000000u);
    EXPECT_EQ(HSLToRGB(-5, 300, 999), HSLToRGB(0, 255, 255)); // arguments are kept in 0..255
    // A grey has hue and saturation 0, so shifting it by (h, s) gives the colour of (h, s, its lightness).
    for (int light : {0, 64, 127, 128, 200, 255})
        for (int hue = 0; hue < 256; hue += 5)
            for (int sat = 0; sat < 256; sat += 15) {
                const uint32_t grey = 0xFF000000u | uint32_t(light) * 0x010101u;
                EXPECT_EQ(HSLToRGB(hue, sat, light), ShiftColorHSL(grey, hue, sat, 0)) << hue << " " << sat;
            }
}

TEST(ImageFilters, HueOffsetsWrapAndEveryInputStaysInRange)
{
    for (uint32_t c : {0xFF123456u, 0xFFFEDCBAu, 0x00FF8000u}) {
        for (int hue = -255; hue <= 255; hue += 17)
            for (int sat = -300; sat <= 300; sat += 60)
                for (int light = -300; light <= 300; light += 60)
                    EXPECT_EQ(ShiftColorHSL(c, hue, sat, light) >> 24, c >> 24);
        EXPECT_EQ(ColorizeColor(c, 999, -5) >> 24, c >> 24);
    }
}

TEST(ImageFilters, AdjustedImageKeepsFormAndSizes)
{
    MemoryImage bitsImage;
    auto bits = std::make_unique<uint32_t[]>(7);
    for (int i = 0; i < 6; ++i)
        bits[i] = 0xFF808080;
    bitsImage.SetBits(std::move(bits), 3, 2);
    bitsImage.SetLogicalSize(6, 4);
    auto grey = CreateHSLAdjustedImage(bitsImage, 0, -255, 50);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetBitsWidth(), 3);
    EXPECT_EQ(grey->GetBitsHeight(), 2);
    EXPECT_EQ(grey->mWidth, 6);
    EXPECT_EQ(grey->mHeight, 4);
    EXPECT_EQ(grey->GetBits()[5], 0xFFB2B2B2u);
    EXPECT_EQ(grey->GetBits()[6], kBitsGuardWord);
    EXPECT_EQ(bitsImage.GetBits()[0], 0xFF808080u) << "the source is not changed";

    MemoryImage palettised;
    auto indices = std::make_unique<uint8_t[]>(4);
    for (int i = 0; i < 4; ++i)
        indices[i] = uint8_t(i % 2);
    auto table = std::make_unique<uint32_t[]>(256);
    table[0] = 0xFF000000;
    table[1] = 0x80808080;
    palettised.SetIndexedBits(std::move(indices), 2, 2, std::move(table));
    auto adjusted = CreateHSLAdjustedImage(palettised, 0, -255, 50);
    ASSERT_NE(adjusted->mColorIndices, nullptr);
    ASSERT_TRUE(adjusted->mColorTable);
    EXPECT_EQ(adjusted->mColorIndices[1], 1);
    EXPECT_EQ(adjusted->mColorTable[0], 0xFF323232u);
    EXPECT_EQ(adjusted->mColorTable[1], 0x80B2B2B2u);
}

TEST(ImageFilters, InPlaceOperationsWorkOnPaletteOrBits)
{
    MemoryImage image;
    auto bits = std::make_unique<uint32_t[]>(2);
    bits[0] = 0xFF808080;
    image.SetBits(std::move(bits), 1, 1);
    AdjustImageHSL(image, 0, -255, 50);
    EXPECT_EQ(image.GetBits()[0], 0xFFB2B2B2u);
    ColorizeImage(image, 0, 255);
    const uint32_t red = image.GetBits()[0];
    EXPECT_GT((red >> 16) & 0xFF, (red >> 8) & 0xFF) << "hue 0 is red";
    EXPECT_EQ(red >> 24, 0xFFu);
}

} // namespace
} // namespace Kova
