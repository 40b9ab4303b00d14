/*
 * Tests reading and writing JPEG files, including files that carry alpha and a palette in an extra
 * block behind the JPEG data. Each test builds its bytes, usually from TwoColourJpeg and
 * AddTrailer, and passes them to the fixture's Read, which stores them in a scratch folder and
 * runs ReadJpegImage on that file. Colours are mostly compared with a tolerance because JPEG is
 * lossy, while alpha and palette values must match exactly. Damaged extras must leave a plain
 * opaque picture; a damaged JPEG header must give null and an error text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

#include "KovaAppFramework/graphics/imagelib/ClosestColor.h"
#include "KovaAppFramework/graphics/imagelib/JpegImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "OruLib/MemFile.h"
#include "tests/kova/imagelib/ImageTestFiles.h"

namespace Kova {
namespace {

// Compares the four bytes one by one, alpha included, and the tolerance itself still passes.
// 0xFFFF0000 and 0xFFFA0300 differ by 5 and 3, so they count as near with the default of 6.
bool Near(uint32_t a, uint32_t b, int tolerance = 6)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// What goes into the extension block.
struct TrailerSpec {
    // Sets the flag and writes the offset; the bytes of mAlphaPng are appended whether or not this
    // is set.
    bool mHasAlpha = false;
    bool mHasPalette = false;
    std::string mAlphaPng;
    int mSortKey = 1;
    std::vector<uint32_t> mPalette;
    bool mHasMask = false;
    uint32_t mMask = 0;
    int mCutBlock = 0; ///< bytes dropped from the end of the block
};

// JPEG bytes + embedded PNG + block + 14-byte trailer.
std::string AddTrailer(const std::string& jpeg, const TrailerSpec& layout)
{
    std::string out = jpeg;
    // Taken before the PNG is appended, so it is the position of the PNG's first byte counted from
    // the start of the file.
    const uint32_t pngOffset = uint32_t(out.size());
    out += layout.mAlphaPng;
    // The block starts with a flags byte: 1 for alpha, 2 for a palette, 3 for both.
    std::string block(1, char((layout.mHasAlpha ? 1 : 0) | (layout.mHasPalette ? 2 : 0)));
    if (layout.mHasAlpha)
        block += ImageTest::LE32(pngOffset);
    if (layout.mHasPalette) {
        block += char(layout.mHasMask ? 1 : 0);
        block += char(layout.mSortKey);
        // The count is stored minus one so that 256 entries fit in a byte. A palette must
        // therefore have at least one entry.
        block += char(layout.mPalette.size() - 1);
        for (uint32_t entry : layout.mPalette)
            block += ImageTest::LE32(entry);
        if (layout.mHasMask)
            block += ImageTest::LE32(layout.mMask);
    }
    // Cutting comes before the size is taken, so the trailer gives the true length of the
    // shortened block and only the content is incomplete.
    block.resize(block.size() - size_t(layout.mCutBlock));
    const uint32_t blockOffset = uint32_t(out.size());
    out += block;
    // Tag, offset and size take 8 + 4 + 2 bytes and must be the last thing in the file.
    return out + "kelvjpeg" + ImageTest::LE32(blockOffset) + ImageTest::LE16(uint32_t(block.size()));
}

class JpegImageTest : public ::testing::Test {
protected:
    // A 16 x 8 JPEG: left half red, right half blue.
    std::string TwoColourJpeg()
    {
        ImageLib::Image image(16, 8, false);
        // i % 16 is the column, so columns 0 to 7 are red in every row.
        for (int i = 0; i < 16 * 8; ++i)
            image.mBits[i] = (i % 16) < 8 ? 0xFFFF0000 : 0xFF0000FF;
        const std::string path = mFolder / "two.jpg";
        // The ASSERT macros need a function returning void, so helpers that return a value use
        // EXPECT.
        EXPECT_TRUE(WriteJpegImage(path, image));
        return ImageTest::ReadDiskFile(path);
    }

    // A PNG of the given size whose blue channel is value.
    std::string AlphaPng(int width, int height, uint8_t value)
    {
        ImageLib::Image alpha(width, height, false);
        // The value goes into the lowest byte, which is blue; red and green stay 0 and the PNG
        // itself is opaque.
        std::fill_n(alpha.mBits, width * height, 0xFF000000u | value);
        const std::string path = mFolder / "alpha.png";
        EXPECT_TRUE(WritePngImage(path, alpha));
        return ImageTest::ReadDiskFile(path);
    }

    // Every call overwrites the same in.jpg. The error text is copied out because the request ends
    // with this function.
    std::unique_ptr<ImageLib::Image> Read(const std::string& bytes, bool sizeOnly = false)
    {
        const std::string path = mFolder.Write("in.jpg", bytes);
        ImageRequest request(path);
        request.mSizeOnly = sizeOnly;
        auto image = ReadJpegImage(path, request);
        mErrorText = request.mErrorText;
        return image;
    }

    ImageTest::ImageTempFolder mFolder;
    std::string mErrorText;
};

TEST_F(JpegImageTest, PlainJpegIsOpaqueArgb)
{
    const std::string jpeg = TwoColourJpeg();
    // Three files that must read alike: no trailer, 14 bytes of the trailer's length without its
    // tag, and a proper trailer whose flags byte is 0.
    for (const std::string& bytes : {jpeg, jpeg + "notatrailer...", AddTrailer(jpeg, TrailerSpec{})}) {
        const auto image = Read(bytes);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->mBits, nullptr);
        EXPECT_EQ(image->mWidth, 16);
        EXPECT_TRUE(Near(image->mBits[0], 0xFFFF0000)) << std::hex << image->mBits[0];
        EXPECT_TRUE(Near(image->mBits[15], 0xFF0000FF)) << std::hex << image->mBits[15];
        EXPECT_EQ(image->mBits[5] >> 24, 0xFFu);
    }
}

// Uses libjpeg directly to get a file with a single grey component.
TEST_F(JpegImageTest, GreyJpegHasEqualChannels)
{
    const std::string path = mFolder / "grey.jpg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // an error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the input colour space, so that is set first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    JSAMPLE row[8];
    std::fill_n(row, 8, JSAMPLE(0x66));
    JSAMPROW rows[1] = {row};
    // libjpeg advances next_scanline itself; the same row is sent eight times.
    while (info.next_scanline < 8)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    const auto image = Read(ImageTest::ReadDiskFile(path));
    ASSERT_NE(image, nullptr);
    const uint32_t pixel = image->mBits[9];
    EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
    EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
    // A flat picture loses very little in compression, so a tighter tolerance holds.
    EXPECT_TRUE(Near(pixel, 0xFF666666, 2));
}

TEST_F(JpegImageTest, SizeOnlyReadsNoPixels)
{
    const auto image = Read(TwoColourJpeg(), true);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->HasPixels());
    EXPECT_EQ(image->mWidth, 16);
    EXPECT_EQ(image->mHeight, 8);
}

TEST_F(JpegImageTest, EmbeddedPngGivesTheAlpha)
{
    TrailerSpec layout;
    layout.mHasAlpha = true;
    // The size must match the 16 x 8 JPEG for the alpha to be used.
    layout.mAlphaPng = AlphaPng(16, 8, 0x40);
    const auto image = Read(AddTrailer(TwoColourJpeg(), layout));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_EQ(image->mBits[0] >> 24, 0x40u);
    // Pixel 127 is the last of 16 * 8, so the alpha reaches the end of the picture.
    EXPECT_EQ(image->mBits[127] >> 24, 0x40u);
}

TEST_F(JpegImageTest, AlphaAndPaletteGiveATranslucentPalettisedImage)
{
    TrailerSpec layout;
    layout.mHasAlpha = true;
    layout.mHasPalette = true;
    layout.mAlphaPng = AlphaPng(16, 8, 0x80);
    // The JPEG's red and blue combined with alpha 0x80 lie closest to entries 1 and 0. Entry 2
    // matches no pixel but must still arrive in the table, and the slot after it stays 0.
    layout.mPalette = {0x800000FF, 0x80FF0000, 0xFF00FF00};
    const auto image = Read(AddTrailer(TwoColourJpeg(), layout));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsPalettised());
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->mColorIndices[0], 1);  // red
    EXPECT_EQ(image->mColorIndices[15], 0); // blue
    EXPECT_EQ(image->mColorTable[2], 0xFF00FF00u);
    EXPECT_EQ(image->mColorTable[3], 0u);
}

TEST_F(JpegImageTest, MismatchedAlphaPngSkipsThePaletteToo)
{
    TrailerSpec layout;
    layout.mHasAlpha = true;
    layout.mHasPalette = true;
    // A 4 x 4 PNG cannot cover a 16 x 8 picture. The palette is valid in itself, so its absence
    // shows that the failed alpha stops it too.
    layout.mAlphaPng = AlphaPng(4, 4, 0x80);
    layout.mPalette = {0xFFFF0000};
    const auto image = Read(AddTrailer(TwoColourJpeg(), layout));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_FALSE(image->IsPalettised());
    EXPECT_EQ(image->mBits[0] >> 24, 0xFFu);
}

TEST_F(JpegImageTest, PaletteWithOneEntryAndTheMapHook)
{
    TrailerSpec layout;
    layout.mHasPalette = true;
    layout.mPalette = {0xFF123456};
    const std::string bytes = AddTrailer(TwoColourJpeg(), layout);
    const auto image = Read(bytes);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsPalettised());
    // With one entry there is nothing else to choose, so all 128 indices are 0.
    EXPECT_TRUE(std::all_of(image->mColorIndices, image->mColorIndices + 128, [](uint8_t i) { return i == 0; }));

    // Static, so the lambda can reach it without a capture.
    static PaletteMapParams seen(nullptr, 0);
    SetPaletteMapHook([](const PaletteMapParams& params, const uint32_t*, uint8_t* indices, int count) {
        seen = params;
        // The palette has one entry, so an index of 5 can only come from this hook.
        std::fill_n(indices, count, uint8_t(5));
    });
    layout.mHasMask = true;
    layout.mMask = kPaletteMask565;
    layout.mSortKey = 3;
    const auto hooked = Read(AddTrailer(TwoColourJpeg(), layout));
    // Reset before the checks, because a failing ASSERT would leave the test with the hook still
    // set for later ones.
    SetPaletteMapHook(nullptr);
    ASSERT_NE(hooked, nullptr);
    EXPECT_EQ(hooked->mColorIndices[17], 5);
    EXPECT_EQ(seen.mMask, kPaletteMask565);
    EXPECT_EQ(seen.mSortKey, 3);
    EXPECT_EQ(seen.mHashType, 0);
    EXPECT_EQ(GetPaletteMapHook(), &MapToPaletteDefault);
}

TEST_F(JpegImageTest, DamagedTrailersLeaveThePlainJpeg)
{
    const std::string jpeg = TwoColourJpeg();
    TrailerSpec shortBlock;
    shortBlock.mHasPalette = true;
    shortBlock.mPalette = {0xFF000000, 0xFFFFFFFF};
    // The full block has 1 + 3 + 8 = 12 bytes. Cutting 3 leaves the second palette entry with a
    // single byte.
    shortBlock.mCutBlock = 3;
    TrailerSpec badPng;
    badPng.mHasAlpha = true;
    badPng.mAlphaPng = "\x89PNG garbage";
    std::string outside = AddTrailer(jpeg, TrailerSpec{});
    // The last six bytes are offset and size, so the tag stays valid. 0x7FFFFFF0 + 100 goes past
    // the largest signed 32-bit value.
    outside.replace(outside.size() - 6, 6, ImageTest::LE32(0x7FFFFFF0) + ImageTest::LE16(100));
    std::string negative = AddTrailer(jpeg, TrailerSpec{});
    // An offset that is -8 when read as signed. Both strings have the same length, so the position
    // from outside fits here too.
    negative.replace(outside.size() - 6, 6, ImageTest::LE32(uint32_t(-8)) + ImageTest::LE16(4));
    TrailerSpec pngOutside;
    pngOutside.mHasAlpha = true;
    std::string farPng = AddTrailer(jpeg, pngOutside);
    // No PNG was appended, so the block directly follows the JPEG, and its PNG offset starts after
    // the flags byte.
    farPng.replace(jpeg.size() + 1, 4, ImageTest::LE32(0x10000000));
    for (const std::string& bytes :
         {AddTrailer(jpeg, shortBlock), AddTrailer(jpeg, badPng), outside, negative, farPng}) {
        const auto image = Read(bytes);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->mBits, nullptr);
        EXPECT_FALSE(image->IsPalettised());
        EXPECT_EQ(image->mBits[0] >> 24, 0xFFu);
    }
}

TEST_F(JpegImageTest, DamagedJpegGivesNullWithAReason)
{
    const std::string jpeg = TwoColourJpeg();
    std::string huge = jpeg;
    // Finds the baseline frame header. Marker, length and precision take five bytes, so the high
    // byte of the height is at +5 and that of the width at +7; 16 x 8 becomes 65296 x 65288.
    const size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    huge[sof + 5] = char(0xFF); // height 0xFF.. and width 0xFF..: beyond the caps
    huge[sof + 7] = char(0xFF);
    for (const std::string& bytes : {std::string(), std::string("\xFF\xD8\xFF\xE0garbage"), huge}) {
        EXPECT_EQ(Read(bytes), nullptr);
        EXPECT_NE(mErrorText.find("in.jpg"), std::string::npos) << mErrorText;
    }
    // A file cut short keeps the rows it has and still loads.
    const auto cut = Read(jpeg.substr(0, jpeg.size() - 6));
    // Only loading and the width are checked, not the pixels near the cut.
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->mWidth, 16);
}

TEST_F(JpegImageTest, WriterRoundTripsWithinJpegLoss)
{
    ImageLib::Image image(8, 8, true);
    // All 64 pixels use this entry. Its alpha of 0 must come back as 0xFF, since JPEG has no
    // alpha.
    image.mColorTable[1] = 0x00204060; // alpha dropped, palette expanded on the way
    std::fill_n(image.mColorIndices, 64, uint8_t(1));
    const std::string path = mFolder / "pal.jpg";
    ASSERT_TRUE(WriteJpegImage(path, image));
    EXPECT_TRUE(image.IsPalettised()) << "the writer leaves the image as it is";
    const auto back = Read(ImageTest::ReadDiskFile(path));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(Near(back->mBits[20], 0xFF204060, 3)) << std::hex << back->mBits[20];
    // The writer does not create missing folders, and an image without pixels is refused.
    EXPECT_FALSE(WriteJpegImage(mFolder / "no/dir/x.jpg", image));
    EXPECT_FALSE(WriteJpegImage(mFolder / "empty.jpg", ImageLib::Image()));
}

} // namespace
} // namespace Kova
