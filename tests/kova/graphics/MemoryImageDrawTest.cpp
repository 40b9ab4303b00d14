/*
 * Checks the software drawing of MemoryImage pixel by pixel: fills, lines, coverage spans and
 * blits. Each test builds a small image of one colour, draws on it and compares single pixels with
 * values worked out from the integer blend arithmetic. That arithmetic cuts off fractions, so
 * blending full white often gives 254 where a plain copy gives 255, and the expected values tell
 * the two paths apart. Other tests look at the guard word behind the last pixel to catch writes
 * outside the image, and at the change count and frame stamp.
 */
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

using namespace Kova;
using KovaTest::MakeImage;
using KovaTest::MakePaletteImage;
using KovaTest::PixelAt;

namespace {

struct FillCase {
    const char* name;
    uint32_t dest;
    Color color;
    uint32_t expected;
};

TEST(MemoryImageDrawTest, FillRectBlends)
{
    // Opaque colours must arrive exactly, 10 as 10 and 255 as 255, so they are stored and not
    // blended. Half black over white leaves 255 x 128 >> 8 = 127 (0x7F).
    const FillCase cases[] = {
        {"opaque white stays white", 0xFF000000, Color(255, 255, 255), 0xFFFFFFFF},
        {"opaque colour unchanged", 0x00000000, Color(1, 2, 3), 0xFF010203},
        // k = 255 over transparent black: channels (255 x 255 + 0) >> 8.
        {"half white over transparent", 0x00000000, Color(255, 255, 255, 128), 0x80FEFEFE},
        {"half black over opaque white", 0xFFFFFFFF, Color(0, 0, 0, 128), 0xFF7F7F7F},
        {"additive mode ignored", 0xFF000000, Color(10, 20, 30, 255), 0xFF0A141E},
    };
    for (const auto& c : cases) {
        auto image = MakeImage(3, 3, c.dest);
        image->FillRect(Rect(1, 1, 1, 1), c.color, DrawMode_Additive);
        EXPECT_EQ(PixelAt(*image, 1, 1), c.expected) << c.name;
        // The filled rectangle is the centre pixel alone, so the corner must keep its old value.
        EXPECT_EQ(PixelAt(*image, 0, 0), c.dest) << c.name;
    }
}

// The caller's rectangle may reach outside the image: only the image's own
// pixels are written (the guard word stays).
TEST(MemoryImageDrawTest, FillAndClearClipToTheImage)
{
    auto image = MakeImage(4, 4, 0xFF000000u);
    // Clipped to the image, this covers columns 0 to 3 of rows 2 and 3.
    image->FillRect(Rect(-10, 2, 100, 100), Color(255, 0, 0), DrawMode_Normal);
    EXPECT_EQ(PixelAt(*image, 0, 3), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*image, 0, 1), 0xFF000000u);
    // A 4 x 4 image has entries 0 to 15, so entry 16 is the guard word.
    EXPECT_EQ(image->GetBits()[16], kBitsGuardWord);
    // The rectangle spans rows -5 to 1, so in column 3 just rows 0 and 1 are cleared and row 2
    // stays red.
    image->ClearRect(Rect(3, -5, 10, 7));
    EXPECT_EQ(PixelAt(*image, 3, 1), 0u);
    EXPECT_EQ(PixelAt(*image, 3, 2), 0xFFFF0000u);
    EXPECT_EQ(image->GetBits()[16], kBitsGuardWord);
}

TEST(MemoryImageDrawTest, DiagonalLineWrites254)
{
    auto image = MakeImage(4, 4, 0xFF000000u);
    // A sloping line goes through the blend even when opaque, hence 254; lines along an axis reach
    // 255.
    image->DrawLine(0, 0, 3, 3, Color(255, 255, 255), DrawMode_Normal);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PixelAt(*image, i, i), 0xFFFEFEFEu) << i;
    EXPECT_EQ(PixelAt(*image, 1, 0), 0xFF000000u);
}

TEST(MemoryImageDrawTest, AxisLinesAreFills)
{
    auto image = MakeImage(4, 4, 0xFF000000u);
    // Drawn from right to left and, below, from bottom to top: the ends may come in either order,
    // and both end pixels are drawn.
    image->DrawLine(3, 1, 0, 1, Color(255, 255, 255), DrawMode_Normal);
    // A sloping DrawLineAA draws nothing in additive mode, so red pixels here mean that the axis
    // case is handled before the mode matters.
    image->DrawLineAA(2, 3, 2, 0, Color(255, 0, 0), DrawMode_Additive);
    EXPECT_EQ(PixelAt(*image, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*image, 3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*image, 2, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*image, 2, 3), 0xFFFF0000u);
}

TEST(MemoryImageDrawTest, TranslucentAndAdditiveLines)
{
    auto image = MakeImage(3, 3, 0xFF646464u);
    // c' = (200 x 128 + 128) >> 8 = 100, c'' = (100 x 255 + 127) >> 8 = 100,
    // d = (100 x 128 + 127) >> 8 = 50: 150.
    image->DrawLine(0, 0, 2, 2, Color(200, 200, 200, 128), DrawMode_Normal);
    EXPECT_EQ(PixelAt(*image, 1, 1), 0xFF969696u);
    // Additive: 100 + 200 x 255 / 255 saturates; blue 100 + 0.
    image->DrawLine(2, 0, 0, 2, Color(200, 200, 0, 255), DrawMode_Additive);
    EXPECT_EQ(PixelAt(*image, 2, 0), 0xFFFFFF64u);
}

TEST(MemoryImageDrawTest, AntiAliasedLineOnlyInNormalMode)
{
    // In additive mode the sloping line must leave all 16 pixels alone.
    auto additive = MakeImage(4, 4, 0xFF000000u);
    additive->DrawLineAA(0, 0, 3, 2, Color(255, 255, 255), DrawMode_Additive);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(additive->GetBits()[i], 0xFF000000u);

    auto normal = MakeImage(4, 4, 0xFF000000u);
    normal->DrawLineAA(0, 0, 3, 3, Color(255, 255, 255), DrawMode_Normal);
    // A 45-degree line from a whole pixel: full coverage on the diagonal;
    // the neighbours get the accumulator's wrapped fraction (0).
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PixelAt(*normal, i, i), 0xFFFEFEFEu) << i;
}

TEST(MemoryImageDrawTest, CoverageAlphaRules)
{
    struct Case {
        int colorAlpha;
        uint8_t coverage;
        uint32_t expected;
    };
    // The alpha is colour alpha x (coverage + 2) >> 8. If it comes out as 0 the pixel is skipped,
    // as with 100 x 2 >> 8; otherwise the white lands as 254 over transparent black.
    const Case cases[] = {
        {255, 0, 0x01FEFEFE},   // 255 x 2 >> 8 = alpha 1 even for coverage 0
        {100, 0, 0x00000000},   // 100 x 2 < 256: untouched
        {255, 255, 0xFFFEFEFE}, // 255 x 257 >> 8 = 255
        {128, 126, 0x40FEFEFE}, // 128 x 128 >> 8 = 64
    };
    for (const auto& c : cases) {
        auto image = MakeImage(2, 1, 0x00000000u);
        const uint8_t coverage[2] = {c.coverage, c.coverage};
        const Span span{0, 0, 2};
        image->FillScanLinesWithCoverage(&span, 1, Color(255, 255, 255, c.colorAlpha), DrawMode_Normal, coverage, 0, 0,
                                         2, 1);
        EXPECT_EQ(PixelAt(*image, 1, 0), c.expected) << c.colorAlpha << "/" << int(c.coverage);
    }
}

struct BlitCase {
    const char* name;
    uint32_t dest;
    uint32_t src;
    Color color;
    int mode;
    uint32_t expected;
};

class BlitTest : public testing::TestWithParam<BlitCase> {};

TEST_P(BlitTest, OnePixel)
{
    const BlitCase& c = GetParam();
    // Each case runs with a 32-bit and a palettised source, and both must give the same pixel.
    for (bool palette : {false, true}) {
        // The destination is one pixel wider than the source, which is drawn at x = 1. Pixel 0
        // must therefore stay unchanged.
        auto dest = MakeImage(3, 1, c.dest);
        // Both pixels use entry 1. Entry 0 is opaque black, so reading the wrong entry would
        // change the result in most cases.
        std::unique_ptr<MemoryImage> src = palette ? MakePaletteImage(2, 1, {1, 1}, {0xFF000000, c.src})
                                                   : MakeImage(2, 1, c.src);
        dest->Blit(src.get(), 1, 0, Rect(0, 0, 2, 1), c.color, c.mode);
        EXPECT_EQ(PixelAt(*dest, 1, 0), c.expected)
            << (palette ? "palette " : "bits ") << std::hex << PixelAt(*dest, 1, 0);
        EXPECT_EQ(PixelAt(*dest, 0, 0), c.dest);
    }
}

// Each multiplication drops its fraction, which explains the odd values. Grey tint: 255 x 128 >> 8
// = 127, then 127 x 255 >> 8 = 126 (0x7E). Red tint: 254, then 253 (0xFD). With tint alpha 1, a
// source alpha of 254 gives 254 / 255 = 0 and draws nothing, while 255 gives 1. Additive half
// alpha: 16 + (255 x 128 >> 8) = 143 (0x8F).
INSTANTIATE_TEST_SUITE_P(
    Cases, BlitTest,
    testing::Values(
        // Opaque destination, white: opaque runs copied, partial ones blended as over opaque.
        BlitCase{"opaque copy", 0xFF000000, 0xFF123456, Color::White, DrawMode_Normal, 0xFF123456},
        BlitCase{"transparent skipped", 0xFF101010, 0x00FFFFFF, Color::White, DrawMode_Normal, 0xFF101010},
        BlitCase{"half over opaque", 0xFF000000, 0x80FFFFFF, Color::White, DrawMode_Normal, 0xFF7F7F7F},
        // Destination with transparency: the alpha-correct blend (opaque gives 254).
        BlitCase{"opaque over transparent", 0x00000000, 0xFFFFFFFF, Color::White, DrawMode_Normal, 0xFFFEFEFE},
        BlitCase{"half over transparent", 0x00000000, 0x80FFFFFF, Color::White, DrawMode_Normal, 0x80FEFEFE},
        // Tinted: s x c >> 8 first, then the alpha-correct blend at alpha p / 255.
        BlitCase{"grey tint", 0xFF000000, 0xFFFFFFFF, Color(128, 128, 128), DrawMode_Normal, 0xFF7E7E7E},
        BlitCase{"red tint", 0xFF000000, 0xFFFFFFFF, Color(255, 0, 0), DrawMode_Normal, 0xFFFD0000},
        BlitCase{"alpha 1 skips partial", 0xFF000000, 0xFEFFFFFF, Color(255, 255, 255, 1), DrawMode_Normal, 0xFF000000},
        BlitCase{"alpha 1 draws opaque", 0x00000000, 0xFFFFFFFF, Color(255, 255, 255, 1), DrawMode_Normal, 0x01FDFDFD},
        // Additive: saturating, destination alpha kept.
        BlitCase{"additive saturates", 0x80C8C8C8, 0xFFFFFFFF, Color::White, DrawMode_Additive, 0x80FFFFFF},
        BlitCase{"additive half alpha", 0xFF101010, 0x80FF0000, Color::White, DrawMode_Additive, 0xFF8F1010},
        BlitCase{"additive tinted", 0xFF000000, 0xFFFFFFFF, Color(255, 128, 0, 128), DrawMode_Additive, 0xFF7F3F00},
        BlitCase{"other mode draws nothing", 0xFF000000, 0xFFFFFFFF, Color::White, 2, 0xFF000000}),
    [](const testing::TestParamInfo<BlitCase>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts letters, digits and underscores in names, so the spaces are replaced;
        // names must still differ afterwards. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A source of only transparent pixels without partial alpha adds its colour.
TEST(MemoryImageDrawTest, AdditiveWithoutAlphaIgnoresAlpha)
{
    auto dest = MakeImage(1, 1, 0xFF000000u);
    // The alpha is 0, so weighting by alpha would leave the destination black; the full colour
    // must be added instead.
    auto src = MakeImage(1, 1, 0x00204060u);
    dest->Blit(src.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, DrawMode_Additive);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF204060u);
}

TEST(MemoryImageDrawTest, TransparentBlitStillMarksChanged)
{
    auto dest = MakeImage(2, 2, 0xFF000000u);
    auto src = MakeImage(2, 2, 0x00000000u);
    int before = dest->mBitsChangedCount;
    dest->Blit(src.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, DrawMode_Normal);
    // The change count rises even though no pixel changes, so a higher count does not prove that
    // the image looks different.
    EXPECT_GT(dest->mBitsChangedCount, before);
    EXPECT_EQ(PixelAt(*dest, 1, 1), 0xFF000000u);
}

// Blits clip to both images, whatever position and source rect they get.
TEST(MemoryImageDrawTest, BlitClipsToDestinationAndSource)
{
    struct Case {
        int x, y;
        Rect src;
    };
    // In turn: over the top left corner, over the bottom right corner, a source rectangle larger
    // than the source, and two positions entirely outside.
    const Case cases[] = {{-2, -2, Rect(0, 0, 4, 4)},
                          {3, 3, Rect(0, 0, 4, 4)},
                          {0, 0, Rect(-3, -3, 10, 10)},
                          {100, 0, Rect(0, 0, 4, 4)},
                          {-100, -100, Rect(0, 0, 4, 4)}};
    for (const auto& c : cases) {
        auto dest = MakeImage(4, 4, 0xFF000000u);
        auto src = MakeImage(4, 4, 0xFFFFFFFFu);
        dest->Blit(src.get(), c.x, c.y, c.src, Color::White, DrawMode_Normal);
        // A tinted additive blit is drawn too, so that clipping is also checked with a tint and
        // the other mode.
        dest->Blit(src.get(), c.x, c.y, c.src, Color(1, 2, 3), DrawMode_Additive);
        EXPECT_EQ(dest->GetBits()[16], kBitsGuardWord);
    }
    auto dest = MakeImage(4, 4, 0xFF000000u);
    auto src = MakeImage(4, 4, 0xFFFFFFFFu);
    // Moved left by 2, source columns 2 and 3 land on columns 0 and 1, and just the first source
    // row fits into row 3.
    dest->Blit(src.get(), -2, 3, Rect(0, 0, 4, 4), Color::White, DrawMode_Normal);
    EXPECT_EQ(PixelAt(*dest, 1, 3), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*dest, 2, 3), 0xFF000000u);
}

TEST(MemoryImageDrawTest, BlitStampsTheSourceFrame)
{
    auto dest = MakeImage(2, 2, 0xFF000000u);
    auto src = MakeImage(2, 2, 0xFFFFFFFFu);
    // Set after both images are made, so a stamp of 41 must come from the blit and not from
    // creation.
    gFrameNumber = 41;
    dest->Blit(src.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, DrawMode_Normal);
    EXPECT_EQ(src->mLastUsedFrame, 41);
    EXPECT_EQ(dest->mLastUsedFrame, 41);
    // The frame number is global, so it is set back to 0 for the tests that follow.
    gFrameNumber = 0;
}

} // namespace
