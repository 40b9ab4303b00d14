/*
 * Pins the integer colour arithmetic and the whole-image filters to exact pixel values, so a
 * change in rounding shows up as a failure. Expected values are either worked literals or results
 * of the single-colour functions, which have tests of their own and then serve as the reference
 * for the image operations. Colours are 32-bit words with alpha in the top byte and blue in the
 * lowest. Images are built afresh inside each test because several filters change their argument
 * in place.
 */
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/ImageEdits.h"
#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"

namespace Kova {
namespace {

// The three middle numbers are offsets added to the colour's own hue, saturation and lightness,
// not target values.
struct HslCase {
    uint32_t mIn;
    int mHue, mSat, mLight;
    uint32_t mOut;
};

TEST(ImageFilters, ShiftsColoursInTheIntegerHslModel)
{
    // A zero shift is not an identity for colours: pure red comes back as 0xFE0000. With the
    // saturation taken away, 0x102030 has lightness (0x10 + 0x30) / 2 = 32, and 32 + 50 = 82 =
    // 0x52 in each channel. Lightness offsets of -300 and 300 stop at black and white, with the
    // alpha byte kept.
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
    // Greys, unlike red above, must survive a zero shift exactly, so all 256 are tried.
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
    // Only alpha is compared, because the offsets run past the range of a channel and no exact
    // colour is claimed for them. The third colour has alpha 0, which must be kept too.
    for (uint32_t c : {0xFF123456u, 0xFFFEDCBAu, 0x00FF8000u}) {
        for (int hue = -255; hue <= 255; hue += 17)
            for (int sat = -300; sat <= 300; sat += 60)
                for (int light = -300; light <= 300; light += 60)
                    EXPECT_EQ(ShiftColorHSL(c, hue, sat, light) >> 24, c >> 24);
        EXPECT_EQ(ColorizeColor(c, 999, -5) >> 24, c >> 24);
    }
}

TEST(ImageFilters, ConvertsBetweenRgbAndPackedHsl)
{
    struct Case {
        int mHue, mSat, mLight;
        uint32_t mRgb;
    };
    // The hue circle has 256 steps: green sits at 85, a third of the way round, and 256 gives the
    // same red as 0. Lightness -5 acts as 0, hence black.
    const Case toRgb[] = {
        {0, 0, 128, 0xFF808080},    {77, 0, 0, 0xFF000000},      {0, 255, 128, 0xFFFF0101},
        {85, 255, 128, 0xFF00FF01}, {256, 255, 128, 0xFFFF0101}, {0, 999, -5, 0xFF000000},
    };
    for (const Case& c : toRgb)
        EXPECT_EQ(HSLToRGB(c.mHue, c.mSat, c.mLight), c.mRgb) << c.mHue << " " << c.mSat << " " << c.mLight;
    // Pure red's hue of 256 and a full saturation of 256 stay inside their fields.
    const uint32_t toHsl[][2] = {
        {0xFF808080, 0xFF800000}, {0xFFFF0000, 0xFF7FFF00}, {0xFF0000FF, 0xFF7FFFAA}, {0xFF000000, 0xFF000000}};
    // The packed word holds alpha, lightness, saturation and hue from the top byte down. Blue's
    // 0xFF7FFFAA reads as lightness 127, saturation 255 and hue 170, two thirds of 256.
    for (const auto& c : toHsl)
        EXPECT_EQ(RGBToHSL(int(c[0] >> 16 & 0xFF), int(c[0] >> 8 & 0xFF), int(c[0] & 0xFF)), c[1]) << std::hex << c[0];
    const uint32_t colours[] = {0x40808080, 0x00FF0000, 0xC0102030};
    uint32_t hsl[3], back[3];
    // The array forms carry each word's alpha across, where the three-channel form above yields
    // 0xFF. A pixel with alpha 0 still has its colour converted.
    RGBToHSL(colours, hsl, 3);
    HSLToRGB(hsl, back, 3);
    EXPECT_EQ(hsl[0], 0x40800000u);
    EXPECT_EQ(hsl[1], 0x007FFF00u);
    EXPECT_EQ(back[0], 0x40808080u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back[i] >> 24, colours[i] >> 24);
}

TEST(ImageFilters, TintsAndBlendsChannelByChannel)
{
    // In the first row red is 255 * 128 >> 8 = 127 and alpha 128 * 255 >> 8 = 127. The factor 300
    // in the second row switches every channel to the division, so alpha stays 0x80. A white tint
    // therefore darkens by a step, as the third row shows.
    const struct {
        uint32_t mIn;
        Color mColor;
        uint32_t mOut;
    } tints[] = {
        {0x80FF8040, Color(128, 128, 128, 255), 0x7F7F4020}, // all factors below 256: shifted by 8
        {0x80FF8040, Color(300, 255, 0, 255), 0x80FF8000},   // one above: divided by 255, capped
        {0xFFFFFFFF, Color(255, 255, 255, 255), 0xFEFEFEFE},
    };
    for (const auto& t : tints)
        EXPECT_EQ(TintColor(t.mIn, t.mColor), t.mOut) << std::hex << t.mIn;
    // The weight counts in 256ths of the second colour: 255 * 128 >> 8 = 127. Only 256, not 255,
    // gives the second colour in full.
    EXPECT_EQ(BlendColors(0xFF000000, 0xFFFFFFFF, 128), 0xFF7F7F7Fu);
    EXPECT_EQ(BlendColors(0x12345678, 0x9ABCDEF0, 0), 0x12345678u);
    EXPECT_EQ(BlendColors(0x12345678, 0x9ABCDEF0, 256), 0x9ABCDEF0u);
}

// A 3 x 2 image with the pixel values 1..6 row by row.
std::unique_ptr<MemoryImage> CountingImage()
{
    return KovaTest::MakeImage(3, 2, std::vector<uint32_t>{1, 2, 3, 4, 5, 6});
}

TEST(ImageFilters, MirrorsAndFlipsInPlace)
{
    auto mirrored = CountingImage();
    MirrorImage(*mirrored);
    EXPECT_EQ(std::vector<uint32_t>(mirrored->GetBits(), mirrored->GetBits() + 6),
              (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
    auto flipped = CountingImage();
    FlipImage(*flipped);
    EXPECT_EQ(std::vector<uint32_t>(flipped->GetBits(), flipped->GetBits() + 6),
              (std::vector<uint32_t>{4, 5, 6, 1, 2, 3}));
    // The word after the last pixel holds the guard, which a row swap running too far would
    // overwrite.
    EXPECT_EQ(flipped->GetBits()[6], kBitsGuardWord);

    MemoryImage palettised;
    auto indices = std::make_unique<uint8_t[]>(6);
    for (uint8_t i = 0; i < 6; ++i)
        indices[i] = i;
    palettised.SetIndexedBits(std::move(indices), 3, 2, std::make_unique<uint32_t[]>(256));
    // Both images now use one index array, so mirroring has to give this one its own indices
    // before reversing them.
    std::unique_ptr<MemoryImage> sharing = palettised.CloneSharingIndices();
    ASSERT_NE(sharing, nullptr);
    MirrorImage(*sharing);
    EXPECT_EQ(sharing->mColorIndices[0], 2);
    EXPECT_EQ(palettised.mColorIndices[0], 0) << "the image it shared with is not reversed";
}

TEST(ImageFilters, HueTurnsWrapAndKeepGreys)
{
    for (int offset : {0, 256, -256, 512}) {
        auto image = CountingImage();
        image->GetBits()[0] = 0xFF808080;
        image->GetBits()[1] = 0x40C08040;
        RotateImageHue(*image, offset);
        EXPECT_EQ(image->GetBits()[0], 0xFF808080u) << offset;
        // A full turn still converts the colour to HSL and back, so the reference is the zero
        // shift and not the original word.
        EXPECT_EQ(image->GetBits()[1], ShiftColorHSL(0x40C08040, 0, 0, 0)) << offset;
    }
    auto image = CountingImage();
    image->GetBits()[0] = 0xFFFF0000;
    // A turn of -43 is the same as 256 - 43 = 213.
    RotateImageHue(*image, -43);
    EXPECT_EQ(image->GetBits()[0], ShiftColorHSL(0xFFFF0000, 213, 0, 0));
}

TEST(ImageFilters, BlendsOnlyEqualRectanglesInsideTheirImages)
{
    auto a = CountingImage();
    auto b = CountingImage();
    for (int i = 0; i < 6; ++i)
        b->GetBits()[i] = 0xFFFFFFFF;
    MemoryImage dest;
    // The refused calls have, in order, unequal heights, a rectangle reaching column 4 of a 3 wide
    // image, and zero width.
    EXPECT_FALSE(BlendImageRects(dest, *a, Rect(0, 0, 2, 2), *b, Rect(0, 0, 2, 1), 0.5));
    EXPECT_FALSE(BlendImageRects(dest, *a, Rect(2, 0, 2, 2), *b, Rect(0, 0, 2, 2), 0.5));
    EXPECT_FALSE(BlendImageRects(dest, *a, Rect(0, 0, 0, 2), *b, Rect(0, 0, 0, 2), 0.5));
    ASSERT_TRUE(BlendImageRects(dest, *a, Rect(1, 0, 2, 2), *b, Rect(0, 0, 2, 2), 0.5));
    EXPECT_EQ(dest.mWidth, 2);
    EXPECT_EQ(dest.mHeight, 2);
    // The destination takes the rectangle's size, and 0.5 becomes the weight 128. Its first pixel
    // comes from column 1 of row 0, value 2, and its last from column 2 of row 1, value 6.
    EXPECT_EQ(dest.GetBits()[0], BlendColors(2, 0xFFFFFFFF, 128));
    EXPECT_EQ(dest.GetBits()[3], BlendColors(6, 0xFFFFFFFF, 128));
}

TEST(ImageFilters, AdjustedImageKeepsFormAndSizes)
{
    MemoryImage bitsImage;
    auto bits = std::make_unique<uint32_t[]>(7);
    for (int i = 0; i < 6; ++i)
        bits[i] = 0xFF808080;
    bitsImage.SetBits(std::move(bits), 3, 2);
    // The logical size now differs from the 3 x 2 pixel data, so the checks below can tell whether
    // both sizes are carried over.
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
    // For a palettised image the adjustment goes into the colour table and the indices stay as
    // they were. Entry 1 keeps its alpha of 0x80.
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
    // Works on the 0xB2 grey left by the adjustment, so the order of these two calls matters. Only
    // the order of the channels is checked, not their exact values.
    ColorizeImage(image, 0, 255);
    const uint32_t red = image.GetBits()[0];
    EXPECT_GT((red >> 16) & 0xFF, (red >> 8) & 0xFF) << "hue 0 is red";
    EXPECT_EQ(red >> 24, 0xFFu);
}

} // namespace
} // namespace Kova
