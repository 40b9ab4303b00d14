/*
 * Builds small BMP files in memory, decodes them with ReadBmpImage through the ReadBmpBytes
 * overloads and compares the result with the pixels that went in. Palette files are checked
 * through mColorIndices and mColorTable, 24-bit ones through mBits. The later tests cover palettes
 * shorter and longer than 256 entries, and damaged headers or data, which must give a null image
 * and an error text in the request.
 */
#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/imagelib/BmpImage.h"
#include "OruLib/MemFile.h"
#include "tests/kova/imagelib/ImageTestFiles.h"

namespace Kova {
namespace {

std::unique_ptr<ImageLib::Image> ReadBmpBytes(const std::string& bytes, ImageRequest& request)
{
    MemFile file(bytes.data(), int(bytes.size()));
    return ReadBmpImage(file, "test.bmp", request);
}

std::unique_ptr<ImageLib::Image> ReadBmpBytes(const std::string& bytes)
{
    // For tests that look only at the image: the request, and any error text in it, is gone on
    // return.
    ImageRequest request("test.bmp");
    return ReadBmpBytes(bytes, request);
}

// Neighbouring values differ, so swapped or shifted pixels show up: modulo 16 gives 1, 8, 15, 6,
// 13 and so on.
std::vector<uint32_t> Ramp(int count, uint32_t modulo)
{
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(uint32_t(i * 7 + 1) % modulo);
    return values;
}

// Widths 5 and 6 need padding for every bit count; both row orders.
struct BmpCase {
    int mBits;
    int mWidth;
    // Negative for rows stored top to bottom; the image's height is the absolute value.
    int mHeight;
};

class BmpLayouts : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpLayouts, DecodeToTheGivenPixels)
{
    const BmpCase c = GetParam();
    const int rows = std::abs(c.mHeight);
    const bool indexed = c.mBits <= 8;
    const std::vector<uint32_t> palette = indexed ? Ramp(1 << c.mBits, 0x1000000) : std::vector<uint32_t>{};
    std::vector<uint32_t> pixels = Ramp(c.mWidth * rows, indexed ? (1u << c.mBits) : 0x1000000);
    // Spreads the small ramp values over all three colour bytes, so that a swapped channel is
    // noticed: 1 becomes 0x9E3779 and 8 becomes 0xF1BBC8.
    for (uint32_t& p : pixels)
        p = indexed ? p : p * 0x9E3779u % 0x1000000;
    const auto image = ReadBmpBytes(ImageTest::MakeBmp(c.mWidth, c.mHeight, c.mBits, palette, pixels));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->mWidth, c.mWidth);
    ASSERT_EQ(image->mHeight, rows);
    // The expected order is the same for both signs of the height, so the reader has to undo the
    // file's row order.
    for (int i = 0; i < c.mWidth * rows; ++i) {
        if (indexed) {
            ASSERT_EQ(image->mColorIndices[i], pixels[i]) << "pixel " << i;
            // The palette words have a zero top byte; the reader must make each colour opaque.
            ASSERT_EQ(image->mColorTable[pixels[i]], 0xFF000000u | palette[pixels[i]]);
        } else {
            ASSERT_EQ(image->mBits[i], 0xFF000000u | pixels[i]) << "pixel " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpLayouts,
                         ::testing::Values(BmpCase{24, 5, 3}, BmpCase{24, 5, -3}, BmpCase{24, 6, 2}, BmpCase{8, 5, 3},
                                           BmpCase{8, 5, -3}, BmpCase{8, 6, 2}, BmpCase{4, 5, 3}, BmpCase{4, 5, -3},
                                           BmpCase{4, 6, 2}, BmpCase{4, 1, 1}, BmpCase{4, 9, 2}));

TEST(BmpImage, ColoursUsedSetsThePaletteSize)
{
    const std::vector<uint32_t> palette = {0x112233, 0x445566, 0x778899};
    const auto image = ReadBmpBytes(ImageTest::MakeBmp(2, 1, 8, palette, {2, 1}, 3));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mColorTable[2], 0xFF778899u);
    // Entries past the three in the file stay 0, without even the opaque alpha.
    EXPECT_EQ(image->mColorTable[3], 0u);
    EXPECT_EQ(image->mColorIndices[0], 2);
}

TEST(BmpImage, MoreThan256PaletteEntriesAreClampedAndSkipped)
{
    std::vector<uint32_t> palette(300, 0x010203);
    // The last entry that fits gets its own colour, to tell it from its neighbours and from the 44
    // surplus entries.
    palette[255] = 0xFFEEDD;
    const auto image = ReadBmpBytes(ImageTest::MakeBmp(2, 1, 8, palette, {255, 7}, 300));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mColorIndices[0], 255);
    EXPECT_EQ(image->mColorIndices[1], 7);
    EXPECT_EQ(image->mColorTable[255], 0xFFFFEEDDu);
}

TEST(BmpImage, UnsupportedOrDamagedFilesAreRefused)
{
    const std::string good = ImageTest::MakeBmp(2, 2, 24, {}, {1, 2, 3, 4});
    struct Case {
        const char* mName;
        std::string mBytes;
        bool mNeedsReason;
    };
    // Each damaged file changes one header field of the good one: byte 28 is the low byte of the
    // bit count, 18 the width, 22 the height and 14 the info header's size.
    std::string bits16 = good;
    bits16[28] = 16;
    std::string negativeWidth = good;
    negativeWidth.replace(18, 4, ImageTest::LE32(uint32_t(-2)));
    std::string huge = good;
    huge.replace(18, 4, ImageTest::LE32(100000));
    std::string zeroHeight = good;
    zeroHeight.replace(22, 4, ImageTest::LE32(0));
    std::string shortHeader = good;
    shortHeader.replace(14, 4, ImageTest::LE32(12));
    // At 4 bytes an entry this count comes to 2^32 bytes, which is 0 in 32-bit arithmetic.
    std::string hugePalette = ImageTest::MakeBmp(2, 1, 8, {0}, {0, 0}, 0x40000000);
    const Case cases[] = {
        {"not a bmp", "XM" + good.substr(2), true},
        {"empty", "", true},
        {"one byte", "B", true},
        {"16 bits", bits16, true},
        {"negative width", negativeWidth, true},
        {"huge width", huge, true},
        {"zero height", zeroHeight, true},
        {"core header", shortHeader, true},
        {"truncated pixels", good.substr(0, good.size() - 3), true},
        {"palette beyond the file", hugePalette, true},
        {"truncated header", good.substr(0, 20), true},
    };
    for (const Case& c : cases) {
        // A fresh request for each case, so an earlier case's error text can't pass for this
        // one's.
        ImageRequest request("test.bmp");
        EXPECT_EQ(ReadBmpBytes(c.mBytes, request), nullptr) << c.mName;
        EXPECT_EQ(!request.mErrorText.empty(), c.mNeedsReason) << c.mName << ": " << request.mErrorText;
    }
}

} // namespace
} // namespace Kova
