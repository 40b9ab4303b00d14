/*
 * Builds tiny images in memory, runs one conversion or merge on them and looks straight at the
 * buffers. An image holds 32-bit pixels, or index bytes with a colour table, or just a size.
 * Conversions move it from one form to another and null the pointers of the form given up, so a
 * pointer read earlier must be fetched again. Merges write into the image they are called on and
 * read alpha from the blue byte of the other one.
 */
#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"

namespace Kova {
namespace {

// Pixels are listed row by row. The copy has no bound of its own, so the list must not be longer
// than width * height.
std::unique_ptr<ImageLib::Image> MakeBits(int width, int height, std::initializer_list<uint32_t> pixels)
{
    auto image = std::make_unique<ImageLib::Image>(width, height, false);
    std::copy(pixels.begin(), pixels.end(), image->mBits);
    return image;
}

TEST(ImageLibImage, ConstructorsAllocateTheRequestedForm)
{
    ImageLib::Image bits(3, 2, false);
    EXPECT_NE(bits.mBits, nullptr);
    EXPECT_TRUE(bits.mOwnsBits);
    EXPECT_EQ(bits.mColorTable, nullptr);
    ImageLib::Image indexed(3, 2, true);
    EXPECT_TRUE(indexed.IsPalettised());
    EXPECT_EQ(indexed.mBits, nullptr);
    ImageLib::Image sizeOnly(nullptr, 7, 5, false);
    EXPECT_FALSE(sizeOnly.HasPixels());
    EXPECT_EQ(sizeOnly.mWidth, 7);
}

TEST(ImageLibImage, GetBitsExpandsThePalette)
{
    ImageLib::Image image(2, 1, true);
    image.mColorTable[0] = 0x11223344;
    image.mColorTable[5] = 0xFF00FF00;
    image.mColorIndices[0] = 5;
    // Pixel 0 has index 5 and takes that entry; pixel 1 was never set, so its index is 0 and it
    // takes entry 0.
    uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFF00FF00u);
    EXPECT_EQ(bits[1], 0x11223344u);
    EXPECT_EQ(image.mColorIndices, nullptr);
    EXPECT_EQ(image.mColorTable, nullptr);
}

TEST(ImageLibImage, MakeAlphaOnlyTurnsBlueIntoAlpha)
{
    auto image = MakeBits(2, 1, {0xFF000080, 0xFF1234FF});
    // The blue byte becomes the index, and table entry i is the mask colour with alpha i: blue
    // 0x80 gives 0x80FFFFFF. The 0x12 in the top byte of the argument is dropped.
    ASSERT_TRUE(image->MakeAlphaOnly(0x12FFFFFF));
    ASSERT_TRUE(image->IsPalettised());
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->mColorIndices[0], 0x80);
    EXPECT_EQ(image->mColorTable[image->mColorIndices[0]], 0x80FFFFFFu);
    EXPECT_EQ(image->mColorTable[image->mColorIndices[1]], 0xFFFFFFFFu);

    ImageLib::Image palettised(1, 1, true);
    palettised.mColorTable[0] = 0xFF000040;
    // An image that already has a table keeps its indices, and the entries are rewritten: blue
    // 0x40 becomes alpha 0x40 over the green.
    ASSERT_TRUE(palettised.MakeAlphaOnly(0x00FF00));
    EXPECT_EQ(palettised.mColorTable[0], 0x4000FF00u);

    ImageLib::Image empty;
    EXPECT_FALSE(empty.MakeAlphaOnly(0xFFFFFF));
}

TEST(ImageLibImage, MergeAlphaTakesTheBlueChannel)
{
    auto color = MakeBits(2, 1, {0xFF112233, 0x00445566});
    auto alpha = MakeBits(2, 1, {0xFF0000AB, 0x000000CD});
    alpha->mFileName = "a_.png";
    // The old alpha is replaced, not multiplied: the second pixel goes from 0x00 to 0xCD.
    ASSERT_TRUE(color->MergeAlpha(*alpha));
    EXPECT_EQ(color->mBits[0], 0xAB112233u);
    EXPECT_EQ(color->mBits[1], 0xCD445566u);
    EXPECT_EQ(color->mAlphaFileName, "a_.png");
}

TEST(ImageLibImage, MergeAlphaReadsAPalettisedAlphaImageThroughItsTable)
{
    auto color = MakeBits(1, 1, {0xFF112233});
    ImageLib::Image alpha(1, 1, true);
    alpha.mColorIndices[0] = 3;
    alpha.mColorTable[3] = 0xFF000077;
    ASSERT_TRUE(color->MergeAlpha(alpha));
    EXPECT_EQ(color->mBits[0], 0x77112233u);
}

TEST(ImageLibImage, MergeAlphaRefusesMismatchesAndLeavesTheImage)
{
    auto color = MakeBits(2, 1, {0xFF112233, 0xFF445566});
    auto wrongSize = MakeBits(1, 1, {0});
    EXPECT_FALSE(color->MergeAlpha(*wrongSize));
    // The size matches here, so the missing pixels are the sole ground for refusal.
    ImageLib::Image noPixels(nullptr, 2, 1, false);
    EXPECT_FALSE(color->MergeAlpha(noPixels));
    EXPECT_EQ(color->mBits[0], 0xFF112233u);
    EXPECT_TRUE(color->mAlphaFileName.empty());
}

TEST(ImageLibImage, MergeAlphaGridRepeatsTheAlphaOverEveryCell)
{
    // 4 x 2 image, 2 columns x 2 rows: cells of 2 x 1.
    auto color = MakeBits(
        4, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008});
    auto alpha = MakeBits(2, 1, {0x10, 0x20});
    ASSERT_TRUE(color->MergeAlphaGrid(*alpha, 2, 2));
    // Column x takes alpha pixel x % 2 in both rows, so the last pixel, x = 3, gets 0x20.
    const uint32_t expected[8] = {0x10000001, 0x20000002, 0x10000003, 0x20000004,
                                  0x10000005, 0x20000006, 0x10000007, 0x20000008};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(color->mBits[i], expected[i]) << i;
}

TEST(ImageLibImage, MergeAlphaGridChecksTheCellSize)
{
    struct Case {
        int mWidth, mHeight, mCols, mRows, mAlphaWidth, mAlphaHeight;
        bool mOk;
    };
    // 200 / 2 gives cells 100 wide. A width of 201 leaves one column over and is refused, as are
    // counts of zero or less.
    const Case cases[] = {
        {200, 100, 2, 1, 100, 100, true},  {200, 100, 2, 1, 200, 100, false},  {201, 100, 2, 1, 100, 100, false},
        {200, 100, 0, 1, 100, 100, false}, {200, 100, 2, -1, 100, 100, false}, {200, 100, 1, 2, 200, 50, true},
    };
    for (const Case& c : cases) {
        ImageLib::Image color(c.mWidth, c.mHeight, false);
        ImageLib::Image alpha(c.mAlphaWidth, c.mAlphaHeight, false);
        EXPECT_EQ(color.MergeAlphaGrid(alpha, c.mCols, c.mRows), c.mOk)
            << c.mWidth << "x" << c.mHeight << " grid " << c.mCols << "x" << c.mRows;
    }
}

TEST(ImageLibImage, SetIndicesFreesTheBitsAndCopyRowReadsEitherForm)
{
    ImageLib::Image image(2, 1, false);
    image.mBits[0] = 0xFF0000FF;
    uint32_t row[2] = {};
    image.CopyRowArgb(0, row);
    EXPECT_EQ(row[0], 0xFF0000FFu);
    image.SetIndices(new uint8_t[2]{1, 0}, 2, 1, true);
    // The zeroed table makes entry 0 fully transparent, which is what the second pixel reads
    // below.
    image.SetColorTable(new uint32_t[256](), true);
    image.mColorTable[1] = 0x80FFFFFF;
    EXPECT_EQ(image.mBits, nullptr);
    image.CopyRowArgb(0, row);
    EXPECT_EQ(row[0], 0x80FFFFFFu);
    EXPECT_EQ(row[1], 0u);
}

} // namespace
} // namespace Kova
