/*
 * Tests reading and writing PNG files. Most inputs come from WriteRawPng, which sets colour type,
 * bit depth and raw samples exactly, so a test can state the bytes in the file and the pixels
 * expected from them. Palette and plain grey files must load as indices with a colour table, the
 * other colour types as ARGB words. Since PNG is lossless, values are compared exactly. The rest
 * covers round trips through WritePngImage, refused images, damaged files and the seed files of
 * the fuzz target.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <set>
#include <utility>

#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "tests/kova/imagelib/ImageTestFiles.h"

namespace Kova {
namespace {

using Rows = std::vector<std::vector<uint8_t>>;

class PngImageTest : public ::testing::Test {
protected:
    // Each call uses a fresh request and replaces mErrorText, so the text always belongs to the
    // latest read.
    std::unique_ptr<ImageLib::Image> Read(const std::string& path, bool sizeOnly = false)
    {
        ImageRequest request(path);
        request.mSizeOnly = sizeOnly;
        auto image = ReadPngImage(path, request);
        mErrorText = request.mErrorText;
        return image;
    }

    ImageTest::ImageTempFolder mFolder;
    std::string mErrorText;
};

TEST_F(PngImageTest, PaletteWithShortTransparencyChunk)
{
    const std::string path = mFolder / "pal.png";
    // Five palette entries but only three alpha values; PNG treats entries without one as opaque.
    ImageTest::WriteRawPng(path, 5, 1, PNG_COLOR_TYPE_PALETTE, 8, false, Rows{{0, 1, 2, 3, 4}},
                           {0x000001, 0x000002, 0x000003, 0x000004, 0x000005}, {0x10, 0x20, 0x30});
    const auto image = Read(path);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsPalettised());
    // Entries 3 and 4 get alpha 0xFF, and the sixth value checks that the slot behind the palette
    // stays 0.
    const uint32_t expected[6] = {0x10000001, 0x20000002, 0x30000003, 0xFF000004, 0xFF000005, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image->mColorTable[i], expected[i]) << i;
    EXPECT_EQ(image->mColorIndices[4], 4);
}

TEST_F(PngImageTest, PackedPaletteIsUnpacked)
{
    const std::string path = mFolder / "pal2.png";
    // Four 2-bit pixels share a byte, the leftmost in the highest bits: 00 01 10 11 gives 0, 1, 2,
    // 3. The fifth pixel is the top 10 of the second byte, and the rest of that byte is padding.
    ImageTest::WriteRawPng(path, 5, 1, PNG_COLOR_TYPE_PALETTE, 2, false, Rows{{0b00011011, 0b10000000}},
                           {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    const auto image = Read(path);
    ASSERT_NE(image, nullptr);
    const uint8_t expected[5] = {0, 1, 2, 3, 2};
    EXPECT_TRUE(std::equal(expected, expected + 5, image->mColorIndices));
}

TEST_F(PngImageTest, GreyLoadsAsARampPalette)
{
    const std::string path = mFolder / "grey.png";
    ImageTest::WriteRawPng(path, 3, 1, PNG_COLOR_TYPE_GRAY, 8, false, Rows{{0, 0x80, 0xFF}});
    const auto image = Read(path);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsPalettised());
    // The index is the grey value itself, and the table holds the matching opaque grey at that
    // position.
    EXPECT_EQ(image->mColorIndices[1], 0x80);
    EXPECT_EQ(image->mColorTable[0x80], 0xFF808080u);
    // The format flags must be known even when no pixels are read.
    const auto size = Read(path, true);
    ASSERT_NE(size, nullptr);
    EXPECT_FALSE(size->HasPixels());
    EXPECT_EQ(size->mFormatFlags, 3);
    EXPECT_EQ(size->mWidth, 3);
}

TEST_F(PngImageTest, LowDepthGreyIsScaledAndGreyTransparencyAddsNoChannel)
{
    const std::string path = mFolder / "grey4.png";
    // Two 4-bit samples, F and 3. Scaling to 8 bits multiplies by 17, which gives 0xFF and 0x33.
    ImageTest::WriteRawPng(path, 2, 1, PNG_COLOR_TYPE_GRAY, 4, false, Rows{{0xF3}});
    const auto image = Read(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mColorIndices[0], 0xFF);
    EXPECT_EQ(image->mColorIndices[1], 0x33);

    const std::string trns = mFolder / "greytrns.png";
    // Written by hand because WriteRawPng passes alpha values for palettes only, while a grey file
    // names one transparent sample.
    png_color_16 grey = {};
    std::FILE* file = std::fopen(trns.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_GRAY, 0, 0, 0);
    grey.gray = 7;
    // Names grey 7 as the transparent value. The image must still load as plain indices, not as
    // ARGB.
    png_set_tRNS(png, info, nullptr, 0, &grey);
    png_write_info(png, info);
    uint8_t row[2] = {7, 9};
    png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    const auto transparentGrey = Read(trns);
    ASSERT_NE(transparentGrey, nullptr);
    EXPECT_EQ(transparentGrey->mColorIndices[1], 9);
}

TEST_F(PngImageTest, SixteenBitAndColourTypesBecomeArgbWords)
{
    // One file of a single pixel; mRow holds its raw sample bytes.
    struct Case {
        const char* mName;
        int mColorType;
        int mDepth;
        std::vector<uint8_t> mRow;
        uint32_t mExpected;
    };
    // 16-bit samples are stored high byte first and only the high byte is kept. 0x12FF must give
    // 0x12, where rounding would give 0x13. Grey with alpha spreads the grey over all three
    // colours.
    const Case cases[] = {
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x12, 0xFF, 0x34, 0xFF, 0x56, 0xFF, 0x78, 0xFF}, 0x78123456},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, {0x12, 0x34, 0x56}, 0xFF123456},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, {0xAB, 0, 0xCD, 0, 0xEF, 0}, 0xFFABCDEF},
        {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x80}, 0x80404040},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16, {0x40, 0x99}, 0},
    };
    for (const Case& c : cases) {
        const std::string path = mFolder / (std::string(c.mName) + ".png");
        ImageTest::WriteRawPng(path, 1, 1, c.mColorType, c.mDepth, false, Rows{c.mRow});
        const auto image = Read(path);
        ASSERT_NE(image, nullptr) << c.mName;
        // Grey without alpha loads as indices, so grey16 is checked there and its mExpected is not
        // used.
        if (c.mColorType == PNG_COLOR_TYPE_GRAY)
            EXPECT_EQ(image->mColorIndices[0], 0x40) << c.mName;
        else
            EXPECT_EQ(image->mBits[0], c.mExpected) << c.mName;
    }
}

TEST_F(PngImageTest, InterlacedFilesGiveEveryRow)
{
    // Adam7 works in 8 x 8 blocks, so 9 leaves incomplete blocks at the right and bottom edges.
    const int size = 9;
    Rows rows;
    for (int y = 0; y < size; ++y) {
        std::vector<uint8_t> row;
        // Each pixel encodes its own position, so a misplaced one shows up: x = 2, y = 3 gives
        // 0xFF020306. The largest product, 64, fits in a byte.
        for (int x = 0; x < size; ++x)
            row.insert(row.end(), {uint8_t(x), uint8_t(y), uint8_t(x * y), 0xFF});
        rows.push_back(row);
    }
    const std::string path = mFolder / "adam7.png";
    ImageTest::WriteRawPng(path, size, size, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, rows);
    const auto image = Read(path);
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            ASSERT_EQ(image->mBits[y * size + x], 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x * y));
    }
}

TEST_F(PngImageTest, WriteThenReadGivesTheSamePixels)
{
    ImageLib::Image argb(3, 2, false);
    // Several alpha values from 0 to 0xFF, so the exact comparison shows that colours are not
    // changed by their alpha.
    const uint32_t pixels[6] = {0x00000000, 0xFFFFFFFF, 0x80FF0000, 0x4000FF00, 0x010000FF, 0xDEADBEEF};
    std::copy(pixels, pixels + 6, argb.mBits);
    ASSERT_TRUE(WritePngImage(mFolder / "argb.png", argb));
    const auto back = Read(mFolder / "argb.png");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->mBits, nullptr);
    EXPECT_TRUE(std::equal(pixels, pixels + 6, back->mBits));

    ImageLib::Image indexed(4, 1, true);
    indexed.mColorTable[0] = 0xFF102030;
    indexed.mColorTable[1] = 0x80405060;
    indexed.mColorTable[2] = 0x00000000;
    indexed.mColorTable[3] = 0xFF000000;
    // Indices run 3, 2, 1, 0, so they differ from the pixel positions.
    for (uint8_t i = 0; i < 4; ++i)
        indexed.mColorIndices[i] = uint8_t(3 - i);
    ASSERT_TRUE(WritePngImage(mFolder / "indexed.png", indexed));
    const auto backIndexed = Read(mFolder / "indexed.png");
    ASSERT_NE(backIndexed, nullptr);
    ASSERT_TRUE(backIndexed->IsPalettised());
    // Compares all 256 slots, including those behind the four that are set here.
    EXPECT_TRUE(std::equal(indexed.mColorTable, indexed.mColorTable + 256, backIndexed->mColorTable));
    EXPECT_TRUE(std::equal(indexed.mColorIndices, indexed.mColorIndices + 4, backIndexed->mColorIndices));

    ImageLib::Image grey(2, 1, true);
    // Marks the indices as grey levels; no colour table is filled in for this image.
    grey.mFormatFlags = ImageLib::ImageFormat_Grey;
    grey.mColorIndices[0] = 0x11;
    grey.mColorIndices[1] = 0xEE;
    ASSERT_TRUE(WritePngImage(mFolder / "grey.png", grey));
    const auto backGrey = Read(mFolder / "grey.png");
    ASSERT_NE(backGrey, nullptr);
    EXPECT_EQ(backGrey->mColorIndices[1], 0xEE);
}

TEST_F(PngImageTest, WriterRefusesWhatItCannotWrite)
{
    ImageLib::Image empty;
    EXPECT_FALSE(WritePngImage(mFolder / "empty.png", empty));
    // Grey levels live in mColorIndices, but this image has mBits, so flag and storage contradict
    // each other.
    ImageLib::Image greyBits(1, 1, false);
    greyBits.mFormatFlags = ImageLib::ImageFormat_Grey;
    EXPECT_FALSE(WritePngImage(mFolder / "greybits.png", greyBits));
    // A valid image, so the missing folder is the only reason to fail.
    ImageLib::Image ok(1, 1, false);
    EXPECT_FALSE(WritePngImage(mFolder / "no/such/folder.png", ok));
}

TEST_F(PngImageTest, DamagedFilesGiveNullWithAReason)
{
    ImageLib::Image argb(16, 16, false);
    ASSERT_TRUE(WritePngImage(mFolder / "good.png", argb));
    const std::string good = ImageTest::ReadDiskFile(mFolder / "good.png");
    std::string wide = good;
    // The signature, chunk length and chunk type take 8 + 4 + 4 bytes, so the width starts at 16,
    // high byte first. The explicit length is needed because the literal contains zero bytes.
    wide.replace(16, 4, std::string("\x00\x01\x00\x00", 4)); // width 65536 (CRC now wrong too)
    struct Case {
        const char* mName;
        std::string mBytes;
    };
    // The second case replaces only the first six bytes, which breaks the signature and leaves the
    // rest intact.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not a png", "GIF89a" + good.substr(6)},
        {"too wide", wide},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::string path = mFolder.Write(std::string(c.mName) + ".png", c.mBytes);
        EXPECT_EQ(Read(path), nullptr) << c.mName;
        // The reason must name the full path of the file.
        EXPECT_NE(mErrorText.find(path), std::string::npos) << c.mName << ": " << mErrorText;
    }
    // A missing file also gives null but no text, which tells it apart from a damaged one.
    EXPECT_EQ(Read(mFolder / "missing.png"), nullptr);
    EXPECT_TRUE(mErrorText.empty());
}

// The PNG fuzz target's seeds hold every colour type at every bit depth a
// header may name, each a file the reader takes, so that fuzzing starts from
// every branch of the reader.
TEST_F(PngImageTest, FuzzSeedsHoldEveryColourTypeAndDepth)
{
    // Pairs of colour type and bit depth, fifteen in all.
    const std::set<std::pair<int, int>> all = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                               {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    std::set<std::pair<int, int>> seeded;
    const std::filesystem::path folder = std::filesystem::path(KOVA_TEST_DIR) / "fuzz/corpus/png";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        const std::string bytes = ImageTest::ReadDiskFile(path);
        // The signature takes 8 bytes and the complete IHDR chunk 25. This has to be checked
        // before the fixed positions below are read.
        ASSERT_GE(bytes.size(), 33u) << path;
        // Width and height occupy bytes 16 to 23, so the depth is at 24 and the colour type at 25.
        const int depth = uint8_t(bytes[24]), colorType = uint8_t(bytes[25]);
        seeded.insert({colorType, depth});
        const auto image = Read(path);
        ASSERT_NE(image, nullptr) << path << ": " << mErrorText;
        EXPECT_EQ(image->IsPalettised(), colorType == PNG_COLOR_TYPE_PALETTE || colorType == PNG_COLOR_TYPE_GRAY)
            << path;
    }
    // Fails for a missing pair as well as an unexpected one; several seeds for the same pair are
    // fine.
    EXPECT_EQ(seeded, all);
}

} // namespace
} // namespace Kova
