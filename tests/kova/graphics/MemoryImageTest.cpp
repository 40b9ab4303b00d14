/*
 * Checks that an in-memory image gives the same pixels whichever form it holds: plain 32-bit
 * words, a palette with indices, or a premultiplied copy. It also covers what is derived from
 * them, such as transparency flags, run tables and memory use. The tests build small images, have
 * one form made, then often drop another and read the pixels back through what remains. They
 * inspect fields such as mBits directly, because a null there shows which forms are held. GetBits
 * rebuilds missing bits and drops a palette, so a check for a null mBits has to come before any
 * pixel is read.
 */
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

using namespace Kova;
using KovaTest::MakeImage;
using KovaTest::MakePaletteImage;
using KovaTest::PixelAt;

namespace {

TEST(MemoryImageTest, CreateGivesZeroBitsAndBothFlags)
{
    MemoryImage image;
    image.Create(3, 2);
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
    const uint32_t* bits = image.GetBits();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bits[i], 0u);
    // The buffer has one word more than its 3 x 2 = 6 pixels. Index 6 is that guard, which a write
    // one pixel too far would change.
    EXPECT_EQ(bits[6], kBitsGuardWord);
}

TEST(MemoryImageTest, ScanTransparencyClassifiesAlphas)
{
    struct Case {
        std::vector<uint32_t> pixels;
        bool trans, alpha;
    };
    // Alpha 0 sets only mHasTrans, 255 sets nothing, and a value between, even 1, sets mHasAlpha.
    // The flags are independent, so the last image has both.
    const Case cases[] = {
        {{0xFF000000, 0xFFFFFFFF}, false, false},
        {{0x00000000, 0xFFFFFFFF}, true, false},
        {{0x80000000, 0xFFFFFFFF}, false, true},
        {{0x00000000, 0x01FFFFFF}, true, true},
    };
    for (const auto& c : cases) {
        auto image = MakeImage(2, 1, c.pixels);
        EXPECT_EQ(image->mHasTrans, c.trans);
        EXPECT_EQ(image->mHasAlpha, c.alpha);
    }
}

// The scan reads pixels four at a time in blocks: one odd alpha is found in
// the vector part, in the tail of a block and past the first block alike.
TEST(MemoryImageTest, ScanFindsOneOddAlphaAnywhere)
{
    struct Case {
        uint32_t odd;
        bool trans, alpha;
    };
    // Alphas 0, 1 and 254 lie at the borders between the classes, where a compare that is off by
    // one would show.
    const Case cases[] = {{0x00000000, true, false}, {0x01FFFFFF, false, true}, {0xFE000000, false, true}};
    // The lengths lie on either side of 4 and of 1024. 2051 is 2 x 1024 + 3, so its last pixel
    // falls in a tail too short for a group of four.
    for (const int count : {1, 3, 4, 5, 9, 1023, 1024, 1025, 2051}) {
        for (const int at : {0, count / 2, count - 1}) {
            for (const auto& c : cases) {
                std::vector<uint32_t> pixels(size_t(count), 0xFF336699u);
                pixels[size_t(at)] = c.odd;
                auto image = MakeImage(count, 1, pixels);
                EXPECT_EQ(image->mHasTrans, c.trans) << count << " pixels, odd one at " << at;
                EXPECT_EQ(image->mHasAlpha, c.alpha) << count << " pixels, odd one at " << at;
            }
        }
    }
}

// Both kinds found in the first block, the scan still reports both.
TEST(MemoryImageTest, ScanReportsBothKindsFoundEarly)
{
    std::vector<uint32_t> pixels(5000, 0xFF000000u);
    pixels[0] = 0;
    pixels[1] = 0x80000000u;
    auto image = MakeImage(5000, 1, pixels);
    EXPECT_TRUE(image->mHasTrans);
    EXPECT_TRUE(image->mHasAlpha);
}

TEST(MemoryImageTest, ExplicitTransparencyFlagsSurviveDrawing)
{
    auto image = MakeImage(2, 2, 0xFF000000u);
    // Each pixel is opaque, so a real scan would clear both flags. They stay true only if flags
    // set by hand outlast both the drawing and the scan request.
    image->SetTransparencyFlags(true, true);
    image->FillRect(Rect(0, 0, 2, 2), Color(1, 2, 3), DrawMode_Normal);
    image->ScanTransparency();
    EXPECT_TRUE(image->mHasTrans);
    EXPECT_TRUE(image->mHasAlpha);
}

// Every entry of the palette counts, used or not.
TEST(MemoryImageTest, PaletteScanCountsUnusedEntries)
{
    // Both pixels use entry 0, which is opaque; mHasTrans comes from the remaining entries, which
    // have alpha 0.
    auto image = MakePaletteImage(2, 1, {0, 0}, {0xFF112233});
    image->ScanTransparency();
    EXPECT_TRUE(image->mHasTrans);
    EXPECT_FALSE(image->mHasAlpha);
}

TEST(MemoryImageTest, CopyBitsOfItsOwnBufferChangesNothing)
{
    auto image = MakeImage(2, 2, 0xFF010203u);
    // Read before GetBits is called, so the later compare also shows that fetching existing bits
    // is not counted as a change.
    int changes = image->mBitsChangedCount;
    image->CopyBits(image->GetBits(), 2, 2, true);
    EXPECT_EQ(image->mBitsChangedCount, changes);
    EXPECT_EQ(PixelAt(*image, 1, 1), 0xFF010203u);
}

TEST(MemoryImageTest, GetBitsExpandsAPaletteAndDropsIt)
{
    auto image = MakePaletteImage(2, 1, {1, 0}, {0xFF0000FF, 0x80FF0000});
    // The indices are {1, 0}, so pixel 0 takes entry 1, 0x80FF0000, and pixel 1 takes entry 0.
    const uint32_t* bits = image->GetBits();
    EXPECT_EQ(bits[0], 0x80FF0000u);
    EXPECT_EQ(bits[1], 0xFF0000FFu);
    EXPECT_EQ(image->mColorTable, nullptr);
    EXPECT_EQ(image->mColorIndices, nullptr);
}

TEST(MemoryImageTest, CopyOfAPremultipliedOnlyImageGetsBits)
{
    auto image = MakeImage(2, 1, {0xFF102030, 0x00000000});
    image->GetPremultiplied(DisplayPixelFormat{});
    // Leaves the premultiplied copy as the only form, so the copy constructor has to work its bits
    // out from that.
    image->mBits.reset();
    MemoryImage copy(*image);
    ASSERT_NE(copy.mBits, nullptr);
    EXPECT_EQ(copy.mBits[0], 0xFF102030u);
    // Copying must not alter its source: the bits are rebuilt in the new image only.
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_NE(image->mPremultiplied, nullptr);
}

TEST(MemoryImageTest, ConvertToPaletteLimitsTo256Colours)
{
    for (int colours : {256, 257}) {
        std::vector<uint32_t> pixels;
        for (int i = 0; i < colours; ++i)
            pixels.push_back(0xFF000000u | uint32_t(i * 7919));
        auto image = MakeImage(colours, 1, pixels);
        bool ok = image->ConvertToPalette();
        EXPECT_EQ(ok, colours == 256);
        // Has to be checked before the GetBits calls below, which would expand the palette and
        // fill mBits again. With 257 colours the conversion fails and the bits stay in place.
        EXPECT_EQ(image->mBits == nullptr, colours == 256);
        EXPECT_EQ(image->mWantPalette, colours == 256);
        // Either way the pixels read back unchanged.
        for (int i = 0; i < colours; ++i)
            ASSERT_EQ(image->GetBits()[i], pixels[size_t(i)]);
    }
}

TEST(MemoryImageTest, PaletteEntriesInTheOrderFirstMet)
{
    auto image = MakeImage(4, 1, {0xFF000009, 0xFF000001, 0xFF000009, 0xFF000005});
    ASSERT_TRUE(image->ConvertToPalette());
    // Colours get entries as they first appear: 9, 1, 5 become entries 0, 1, 2. The third pixel
    // repeats 9 and so reuses index 0.
    EXPECT_EQ(image->mColorTable[0], 0xFF000009u);
    EXPECT_EQ(image->mColorTable[1], 0xFF000001u);
    EXPECT_EQ(image->mColorTable[2], 0xFF000005u);
    EXPECT_EQ(image->mColorIndices[2], 0);
    EXPECT_EQ(image->mColorIndices[3], 2);
}

TEST(MemoryImageTest, AlphaRunTable)
{
    auto image = MakeImage(5, 2,
                           {0x00000000, 0x00FFFFFF, 0xFF000000, 0x80000000, 0x80FFFFFF, 0xFF000000, 0xFF000000,
                            0xFF000000, 0xFF000000, 0xFF000000});
    // Each byte counts the pixels from its own to the end of a run of one kind: alpha 0, alpha 255
    // or between. Colour plays no part, so 0x00000000 and 0x00FFFFFF form one run, giving 2, 1.
    // The opaque second row gives 5 down to 1.
    const uint8_t* runs = image->GetAlphaRuns();
    const uint8_t expected[10] = {2, 1, 1, 2, 1, 5, 4, 3, 2, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(runs[i], expected[i]) << i;
}

TEST(MemoryImageTest, RunsCapAt255AndWidthOneGivesOnes)
{
    // A run length is one byte, so pixel 0 reports 255 of its 300 pixels; whoever walks the table
    // has to look again for the other 45.
    auto wide = MakeImage(300, 1, 0xFF000000u);
    EXPECT_EQ(wide->GetAlphaRuns()[0], 255);
    EXPECT_EQ(wide->GetAlphaRuns()[299], 1);
    auto narrow = MakeImage(1, 3, std::vector<uint32_t>{0, 0xFF000000, 0});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(narrow->GetAlphaRuns()[i], 1);
}

TEST(MemoryImageTest, AdditiveRunsSeparateBlackFromColour)
{
    auto image = MakeImage(4, 1, {0xFF000000, 0x00FFFFFF, 0xFF010000, 0xFF000100});
    // Only black against not black matters here: 0x010000 and 0x000100 differ in colour but still
    // form one run, giving 2, 1.
    const uint8_t* runs = image->GetAdditiveRuns(DisplayPixelFormat{});
    // Premultiplied: alpha 0 makes the white pixel black too.
    const uint8_t expected[4] = {2, 1, 2, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(runs[i], expected[i]) << i;
}

TEST(MemoryImageTest, MemoryUsageOfAPalettisedImage)
{
    std::vector<uint8_t> indices(100, 0);
    auto image = MakePaletteImage(10, 10, indices, {0xFF000000});
    // 100 index bytes plus a full table of 256 x 4 = 1024 bytes, although only one colour is
    // given.
    EXPECT_EQ(image->GetMemoryUsage(), 1124);
    auto bits = MakeImage(10, 10, 0xFF000000u);
    bits->GetAlphaRuns();
    // 10 x 10 pixels of four bytes, plus one run byte for each pixel. The guard word is not
    // counted.
    EXPECT_EQ(bits->GetMemoryUsage(), 400 + 100);
}

TEST(MemoryImageTest, PurgePolicyDecidesWhetherPixelsGo)
{
    auto drawn = MakeImage(2, 2, 0xFF123456u);
    drawn->Purge();
    EXPECT_EQ(PixelAt(*drawn, 0, 0), 0xFF123456u);

    auto always = MakeImage(2, 2, 0xFF123456u);
    // With policy 1 the purge discards the pixels although they came from no file, and later reads
    // give 0.
    always->mPurgePolicy = 1;
    always->Purge();
    EXPECT_FALSE(always->HasData());
    EXPECT_EQ(PixelAt(*always, 0, 0), 0u);
}

TEST(MemoryImageTest, PurgeBitsRespectsPurgeable)
{
    auto image = MakeImage(2, 2, 0xFF123456u);
    image->mBitsPurgeable = false;
    image->PurgeBits();
    // A refused purge must leave no mark behind, so that the Restore below keeps the bits too.
    EXPECT_FALSE(image->mPurgeBits);
    image->Restore();
    EXPECT_NE(image->mBits, nullptr);

    image->mBitsPurgeable = true;
    image->PurgeBits();
    EXPECT_EQ(image->mBits, nullptr);
    // The premultiplied copy has to exist once the bits are gone, as it is then the only source
    // for reading the pixels back.
    ASSERT_NE(image->mPremultiplied, nullptr);
    EXPECT_EQ(PixelAt(*image, 1, 1), 0xFF123456u);
}

// Reports a 5-6-5 display format. Masks, bit counts and shifts describe one layout and must agree:
// red is five bits shifted by 11, which gives 0xF800.
class SixteenBitHost : public GraphicsHost {
public:
    DisplayPixelFormat GetPixelFormat() const override
    {
        DisplayPixelFormat f;
        f.mBitsPerPixel = 16;
        f.mRedMask = 0xF800;
        f.mGreenMask = 0x07E0;
        f.mBlueMask = 0x001F;
        f.mRedBits = 5;
        f.mGreenBits = 6;
        f.mBlueBits = 5;
        f.mRedShift = 11;
        f.mGreenShift = 5;
        f.mBlueShift = 0;
        return f;
    }
};

TEST(MemoryImageTest, PremultipliedCopyInA16BitFormat)
{
    SixteenBitHost host;
    auto image = MakeImage(3, 1, {0x7FFFFFFF, 0x80FFFFFF, 0xFFFFFFFF});
    // Alphas below this become fully clear in 16-bit formats. The first pixel has 127, one too
    // low, and turns to 0; the second has exactly 128 and is kept.
    image->mMinAlpha16 = 128;
    const uint32_t* pre = image->GetPremultiplied(host.GetPixelFormat());
    EXPECT_EQ(pre[0], 0u);
    // 255 x 129 >> 8 = 128 -> 5 bits 16, 6 bits 32.
    EXPECT_EQ(pre[1], 0x80000000u | (16u << 11) | (32u << 5) | 16u);
    // Alpha stays in the top byte and the 5-6-5 colour fills the low 16 bits: 31 << 11 | 63 << 5 |
    // 31 = 0xFFFF.
    EXPECT_EQ(pre[2], 0xFF00FFFFu);
}

TEST(MemoryImageTest, PremultipliedRoundTripIn32Bits)
{
    auto image = MakeImage(2, 1, {0xFF804020, 0x00000000});
    const uint32_t* pre = image->GetPremultiplied(DisplayPixelFormat{});
    EXPECT_EQ(pre[0], 0xFF804020u);
    EXPECT_EQ(pre[1], 0u);
    // Makes PixelAt rebuild the pixel from the premultiplied copy. At alpha 255 premultiplying
    // changes no channel, so the result is exact.
    image->mBits.reset();
    EXPECT_EQ(PixelAt(*image, 0, 0), 0xFF804020u);
}

} // namespace
