// The per-pixel filter classes: each filter's arithmetic on single pixels,
// and Apply on palettised and 32-bit images.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {
namespace {

// A filter, one pixel in and the pixel that must come out.
struct FilterCase {
    const char* mName;
    // A factory instead of a filter, because the case is copied as a test parameter and a
    // unique_ptr cannot be copied.
    std::function<std::unique_ptr<ImgFilterBase>()> mMake;
    uint32_t mIn;
    uint32_t mOut;
};

// GoogleTest finds this overload through the namespace of FilterCase and prints the name instead
// of the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.mName;
}

class FilterPixel : public testing::TestWithParam<FilterCase> {};

// Runs each case twice, with a separate output and in place. A filter that read its input again
// after writing its output could pass the first run and fail the second.
TEST_P(FilterPixel, GivesTheDefinedPixel)
{
    const FilterCase& c = GetParam();
    const std::unique_ptr<ImgFilterBase> filter = c.mMake();
    uint32_t out = 0;
    filter->FilterPixels(&c.mIn, &out, 1);
    EXPECT_EQ(out, c.mOut) << std::hex << out << " for " << c.mIn;
    uint32_t inPlace = c.mIn;
    filter->FilterPixels(&inPlace, &inPlace, 1);
    EXPECT_EQ(inPlace, c.mOut) << "in place";
}

// Captures the arguments by value, since the returned function is called long after Make has
// returned. Each call builds a new filter.
template <class F, class... Args> std::function<std::unique_ptr<ImgFilterBase>()> Make(Args... args)
{
    return [=] { return std::unique_ptr<ImgFilterBase>(new F(args...)); };
}

// Needed beside Make because the adjustment is set after construction, which constructor arguments
// alone cannot express.
std::function<std::unique_ptr<ImgFilterBase>()> Balance(bool preserve, ImgFilterColorBalance::Tone tone,
                                                        ImgFilterColorBalance::Axis axis, int amount)
{
    return [=] {
        auto filter = std::make_unique<ImgFilterColorBalance>(preserve);
        filter->SetAdjustment(tone, axis, amount);
        return std::unique_ptr<ImgFilterBase>(std::move(filter));
    };
}

using BC = ImgFilterBrightnessContrast;
using CB = ImgFilterColorBalance;

// Alpha stays as it was in each case. Some results traced: contrast 0.5 takes 100 to 127.5 + (100
// - 127.5) x 1.5 = 86 (0x56). Midtones red at 64 weighs 2 x 0.251 x 0.749 = 0.376, adding 96 to
// give 160 (0xA0). Keeping luminance then takes the gain of 28 off all three channels, leaving
// 132, 36, 36. Full saturation moves a channel four times as far from the grey: with grey 116, 100
// becomes 116 - 16 x 4 = 52 (0x34).
const FilterCase kCases[] = {
    {"BaseChangesNothing", Make<ImgFilterBase>(), 0x80123456, 0x80123456},
    // brightness, contrast: channel / 255, scaled or lifted, stretched about
    // the middle, clamped and scaled back by 255 (rounded).
    {"BrightnessContrastNone", Make<BC>(0.0f, 0.0f), 0x80C0FF40, 0x80C0FF40},
    {"DarkerByHalf", Make<BC>(-0.5f, 0.0f), 0xFFC8FF00, 0xFF648000},
    {"BrighterByHalf", Make<BC>(0.5f, 0.0f), 0x7F010037, 0x7F80809B},
    {"ContrastOneAndAHalf", Make<BC>(0.0f, 0.5f), 0xFF64C814, 0xFF56EC00},
    {"ContrastPastWhite", Make<BC>(0.0f, 0.5f), 0x00FAFAFA, 0x00FFFFFF},
    {"DarkerThenContrast", Make<BC>(-0.5f, 0.5f), 0xFFC80000, 0xFF560000},
    {"NotANumberChangesNothing", Make<BC>(std::nanf(""), std::nanf("")), 0xFF123456, 0xFF123456},
    // colour balance: tonal weights (1-t)^2, 2t(1-t), t^2 of the channel.
    {"BalanceNone", Make<CB>(true), 0xFF123456, 0xFF123456},
    {"MidtonesRed", Balance(false, CB::Midtones, CB::CyanRed, 100), 0xFF404040, 0xFFA04040},
    {"MidtonesRedLeavesEnds", Balance(false, CB::Midtones, CB::CyanRed, 100), 0xFF00FF00, 0xFF00FF00},
    {"MidtonesRedKeepsLuminance", Balance(true, CB::Midtones, CB::CyanRed, 100), 0xFF404040, 0xFF842424},
    {"ShadowsYellow", Balance(false, CB::Shadows, CB::YellowBlue, -100), 0xFF0033C8, 0xFF0033BC},
    {"HighlightsGreenClamped", Balance(false, CB::Highlights, CB::MagentaGreen, 500), 0x80FFF0FF, 0x80FFFFFF},
    // colour blend: alpha 0 nothing, 255 replaces, between weighs a + 1 and 255 - a.
    {"BlendNothing", Make<ImgFilterColorBlend>(Color(10, 20, 30, 0)), 0x80FFFFFF, 0x80FFFFFF},
    {"BlendReplaces", Make<ImgFilterColorBlend>(Color(10, 20, 30, 255)), 0x80FFFFFF, 0x800A141E},
    {"BlendHalf", Make<ImgFilterColorBlend>(Color(255, 0, 0, 127)), 0xFF00FF64, 0xFF7F7F32},
    {"BlendColourClamped", Make<ImgFilterColorBlend>(Color(300, -5, 0, 255)), 0xFF123456, 0xFFFF0000},
    // hue, saturation, lightness and colourise
    {"HslNone", Make<ImgFilterHSL>(0.0f, 0.0f, 0.0f, Color(0, 0, 0, 0)), 0x80123456, 0x80123456},
    {"Desaturated", Make<ImgFilterHSL>(0.0f, -100.0f, 0.0f, Color(0, 0, 0, 0)), 0xFFFF0000, 0xFF4C4C4C},
    {"SaturatedCountsThreeTimes", Make<ImgFilterHSL>(0.0f, 100.0f, 0.0f, Color(0, 0, 0, 0)), 0xFF64788C, 0xFF3484D4},
    {"White", Make<ImgFilterHSL>(0.0f, 0.0f, 100.0f, Color(0, 0, 0, 0)), 0x40123456, 0x40FFFFFF},
    {"Black", Make<ImgFilterHSL>(0.0f, 0.0f, -100.0f, Color(0, 0, 0, 0)), 0x40123456, 0x40000000},
    {"HalfLighter", Make<ImgFilterHSL>(0.0f, 0.0f, 50.0f, Color(0, 0, 0, 0)), 0xFF640000, 0xFFB17F7F},
    {"Colourised", Make<ImgFilterHSL>(0.0f, 0.0f, 0.0f, Color(255, 0, 0, 255)), 0xFF123456, 0xFFFF0000},
    {"HueTurnsAThird", Make<ImgFilterHSL>(120.0f, 0.0f, 0.0f, Color(0, 0, 0, 0)), 0xFFFF0000, 0xFF00FE00},
    {"HueTurnsBack", Make<ImgFilterHSL>(-120.0f, 0.0f, 0.0f, Color(0, 0, 0, 0)), 0xFFFF0000, 0xFF0500FE},
    {"SmallHueIsNoTurn", Make<ImgFilterHSL>(0.5f, 0.0f, 0.0f, Color(0, 0, 0, 0)), 0xFFFF0000, 0xFFFF0000},
    {"FullTurnIsNoTurn", Make<ImgFilterHSL>(360.0f, 0.0f, 0.0f, Color(0, 0, 0, 0)), 0xFFFF0000, 0xFFFF0000},
};

// GoogleTest requires these names to be unique and made of letters, digits or underscores, so
// mName has to follow that rule.
INSTANTIATE_TEST_SUITE_P(Filters, FilterPixel, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FilterCase>& info) { return info.param.mName; });

TEST(ImgFilter, LuminanceUsesSixteenBitWeights)
{
    // The single channels give 76 + 149 + 29 = 254, yet white gives 255: the fraction is dropped
    // after adding the weighted channels, not for each one. The alpha byte plays no part.
    EXPECT_EQ(ColorLuminance(0xFFFFFFFF), 255);
    EXPECT_EQ(ColorLuminance(0x00FF0000), 76);
    EXPECT_EQ(ColorLuminance(0x0000FF00), 149);
    EXPECT_EQ(ColorLuminance(0x000000FF), 29);
}

TEST(ImgFilter, ApplyFiltersThePaletteOfAPalettisedImage)
{
    MemoryImage image;
    auto indices = std::make_unique<uint8_t[]>(4);
    // The pixels use entries 0 and 1 in turn. Entry 255 is used by none of them, which lets the
    // test see whether the whole table is filtered.
    for (int i = 0; i < 4; ++i)
        indices[i] = uint8_t(i % 2);
    auto table = std::make_unique<uint32_t[]>(256);
    table[0] = 0xFF000000;
    table[1] = 0x80FFFFFF;
    table[255] = 0x10203040;
    image.SetIndexedBits(std::move(indices), 2, 2, std::move(table));
    // Taken after SetIndexedBits, so a higher count later can come from Apply alone.
    const int changes = image.mBitsChangedCount;
    ImgFilterColorBlend(Color(10, 20, 30, 255)).Apply(image);
    ASSERT_NE(image.mColorIndices, nullptr);
    // The indices stay as they are and just the table colours change, each entry keeping its own
    // alpha.
    EXPECT_EQ(image.mColorIndices[3], 1);
    EXPECT_EQ(image.mColorTable[0], 0xFF0A141Eu);
    EXPECT_EQ(image.mColorTable[1], 0x800A141Eu);
    EXPECT_EQ(image.mColorTable[255], 0x100A141Eu) << "all 256 entries";
    EXPECT_GT(image.mBitsChangedCount, changes);
}

TEST(ImgFilter, ApplyFiltersTheBitsUpToTheGuardWord)
{
    MemoryImage image;
    // 3 x 2 pixels plus one extra word. SetBits takes over the array, so the guard word is put in
    // place here by the caller.
    auto bits = std::make_unique<uint32_t[]>(7);
    for (int i = 0; i < 6; ++i)
        bits[i] = 0xFF000000u | uint32_t(i);
    bits[6] = kBitsGuardWord;
    image.SetBits(std::move(bits), 3, 2);
    // Lightness 100 turns any colour white, so a pixel that was skipped would still show its old
    // value.
    ImgFilterHSL(0.0f, 0.0f, 100.0f).Apply(image);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.GetBits()[i], 0xFFFFFFFFu) << i;
    // Entry 6 lies just past the last pixel and must keep its value, which shows that the filter
    // counts pixels and not array entries.
    EXPECT_EQ(image.GetBits()[6], kBitsGuardWord);
}

} // namespace
} // namespace Kova
