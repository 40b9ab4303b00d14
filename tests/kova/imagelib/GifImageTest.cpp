/*
 * Turns small GIF specs into byte strings, feeds them to the GIF reader from memory and checks
 * what comes back. A successful read gives a palettised image, one index byte per pixel and colour
 * words with alpha in the top byte; a refused one gives null and a text in the request. Tests that
 * care about that text, or about the size-only flag, pass a request of their own, while the others
 * let the one-argument helper make one and throw it away. Byte strings are patched or written by
 * hand where a spec cannot express the file wanted.
 */
#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/imagelib/GifImage.h"
#include "OruLib/MemFile.h"
#include "tests/kova/imagelib/ImageTestFiles.h"

namespace Kova {
namespace {

using ImageTest::GifSpec;
using ImageTest::MakeGif;

// The file object gets a pointer and a length, so zero bytes inside the string count as data. The
// request stays with the caller, who can read its error text after the call.
std::unique_ptr<ImageLib::Image> ReadGifBytes(const std::string& bytes, ImageRequest& request)
{
    MemFile file(bytes.data(), int(bytes.size()));
    return ReadGifImage(file, "test.gif", request);
}

std::unique_ptr<ImageLib::Image> ReadGifBytes(const std::string& bytes)
{
    ImageRequest request("test.gif");
    return ReadGifBytes(bytes, request);
}

GifSpec SixteenColours()
{
    GifSpec gif;
    gif.mWidth = 4;
    gif.mHeight = 4;
    // Entry i is the grey i * 0x101010, so entry 3 is 0x303030 and entry 15 is 0xF0F0F0.
    for (uint32_t i = 0; i < 16; ++i)
        gif.mPalette.push_back(i * 0x101010u);
    // Indices run down from 15 while positions run up, so a reader that mixed up the two would
    // fail.
    for (int i = 0; i < 16; ++i)
        gif.mPixels.push_back(uint8_t(15 - i));
    return gif;
}

TEST(GifImage, DecodesPixelsAndPalette)
{
    const auto image = ReadGifBytes(MakeGif(SixteenColours()));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsPalettised());
    EXPECT_EQ(image->mWidth, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(image->mColorIndices[i], 15 - i);
    EXPECT_EQ(image->mColorTable[3], 0xFF303030u);
    EXPECT_EQ(image->mColorTable[16], 0u) << "entries beyond the table stay 0";
}

TEST(GifImage, TransparentIndexAndAlphaTrailer)
{
    GifSpec gif = SixteenColours();
    gif.mTransparent = 7;
    const auto plain = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(plain, nullptr);
    // The transparent entry loses its colour along with its alpha: 0, not 0x00707070.
    EXPECT_EQ(plain->mColorTable[7], 0u);
    EXPECT_EQ(plain->mColorTable[6], 0xFF606060u);

    // Entry 7 gets 7 * 16 + 1 = 113 = 0x71 and entry 6 gets 0x61. The largest, 241, still fits a
    // byte.
    for (uint8_t i = 0; i < 16; ++i)
        gif.mTrailerAlpha.push_back(uint8_t(i * 16 + 1));
    const auto trailed = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(trailed, nullptr);
    // Only the alpha comes from the trailer; the colour stays 0 because the transparent index had
    // already cleared it.
    EXPECT_EQ(trailed->mColorTable[7], 0x71000000u) << "the trailer overrides the transparent index";
    EXPECT_EQ(trailed->mColorTable[6], 0x61606060u);
}

TEST(GifImage, ShortOrMisplacedTrailerIsIgnored)
{
    GifSpec gif = SixteenColours();
    gif.mTrailerAlpha.assign(10, 0x40); // fewer than the 16 entries
    const auto image = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mColorTable[1], 0xFF101010u);

    // A marker with 16 bytes but not at the end of the file.
    std::string bytes = MakeGif(SixteenColours()) + "!gifalpha_kelvo_version1!" + std::string(16, '\x40') + "xx";
    const auto moved = ReadGifBytes(bytes);
    ASSERT_NE(moved, nullptr);
    // An accepted trailer would have given 0x40101010 here.
    EXPECT_EQ(moved->mColorTable[1], 0xFF101010u);
}

TEST(GifImage, InterlacedRowsLandInPassOrder)
{
    GifSpec gif;
    gif.mWidth = 3;
    gif.mHeight = 10;
    gif.mPalette.assign(16, 0);
    gif.mInterlaced = true;
    // Each row is filled with its own number. An interlaced file stores ten rows in the order 0,
    // 8, 4, 2, 6, 1, 3, 5, 7, 9, so a row put down in file order would show the wrong value.
    for (int y = 0; y < 10; ++y)
        gif.mPixels.insert(gif.mPixels.end(), 3, uint8_t(y));
    const auto image = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(image->mColorIndices[y * 3 + 1], y) << "row " << y;
}

TEST(GifImage, LocalColourTableReplacesTheGlobalOne)
{
    GifSpec gif = SixteenColours();
    gif.mLocalTable = true;
    const auto image = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mColorTable[15], 0xFFF0F0F0u);
}

TEST(GifImage, CompressedDataWithGrowingCodesAndFullTables)
{
    // 64 x 64 noise over 256 colours fills the 4096-entry table.
    GifSpec gif;
    gif.mWidth = 64;
    gif.mHeight = 64;
    gif.mPalette.assign(256, 0xABCDEF);
    // A fixed seed and 32-bit wraparound give the same noise on every run.
    uint32_t seed = 12345;
    for (int i = 0; i < 64 * 64; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Every third pixel may take any of 256 values and the others only four, which mixes fresh
        // strings with repeated ones.
        gif.mPixels.push_back(uint8_t((seed >> 16) % (i % 3 == 0 ? 256 : 4)));
    }
    // When its 4096 codes are used up, a GIF encoder may send a clear code or carry on with 12-bit
    // codes. Both streams must decode to the same pixels.
    for (bool clearWhenFull : {true, false}) {
        gif.mImageData = ImageTest::EncodeGifDataCompressed(gif.mPixels, 8, clearWhenFull);
        const auto image = ReadGifBytes(MakeGif(gif));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(std::equal(gif.mPixels.begin(), gif.mPixels.end(), image->mColorIndices))
            << "clearWhenFull " << clearWhenFull;
    }
    // Runs of one value exercise the code that refers to itself.
    gif.mPixels.assign(64 * 64, 9);
    // After the first 9 the encoder can send code 258, meaning "9 9", before the decoder has
    // finished that entry. The decoder must build it from the previous string plus that string's
    // own first byte.
    gif.mImageData = ImageTest::EncodeGifDataCompressed(gif.mPixels, 8, true);
    const auto runs = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(runs, nullptr);
    EXPECT_TRUE(std::all_of(runs->mColorIndices, runs->mColorIndices + 64 * 64, [](uint8_t v) { return v == 9; }));
}

TEST(GifImage, SizeOnlyReadsTheLogicalScreen)
{
    ImageRequest request("test.gif");
    request.SetSizeOnly();
    const auto image = ReadGifBytes(MakeGif(SixteenColours()), request);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->HasPixels());
    EXPECT_EQ(image->mWidth, 4);
    EXPECT_EQ(image->mHeight, 4);
    EXPECT_EQ(image->mFormatFlags, 1);
}

TEST(GifImage, ZeroSizedDescriptorIsPassedOver)
{
    GifSpec gif = SixteenColours();
    std::string bytes = MakeGif(gif);
    // Put an empty descriptor (no data) before the real one.
    const size_t comma = bytes.find(',', 13 + 48);
    // Left, top and width are 0 but the height is 4: one zero dimension is enough to have the
    // descriptor skipped.
    bytes.insert(comma, "," + ImageTest::LE16(0) + ImageTest::LE16(0) + ImageTest::LE16(0) + ImageTest::LE16(4) +
                            std::string(1, '\0'));
    const auto image = ReadGifBytes(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mColorIndices[0], 15);
}

TEST(GifImage, DamagedFilesGiveNullOrBoundedOutput)
{
    EXPECT_EQ(ReadGifBytes("GIF88a\x01\x00\x01\x00"), nullptr);
    ImageRequest request("test.gif");
    // A 1 x 1 screen followed at once by the end marker: the header is sound, but there is no
    // picture to return.
    EXPECT_EQ(ReadGifBytes("GIF89a" + ImageTest::LE16(1) + ImageTest::LE16(1) + std::string(3, '\0') + ";", request),
              nullptr);
    EXPECT_NE(request.mErrorText.find("test.gif"), std::string::npos) << request.mErrorText;

    // Pixel data for 100 pixels into a 2 x 2 image stops at 4.
    GifSpec gif;
    gif.mWidth = 2;
    gif.mHeight = 2;
    gif.mPalette.assign(4, 0);
    gif.mImageData = ImageTest::EncodeGifData(std::vector<uint8_t>(100, 3), 2);
    const auto bounded = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(bounded, nullptr);
    EXPECT_EQ(bounded->mColorIndices[3], 3);

    // Data that ends early leaves the rest of the pixels at index 0.
    gif.mImageData = ImageTest::EncodeGifData({1}, 2);
    const auto truncated = ReadGifBytes(MakeGif(gif));
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(truncated->mColorIndices[0], 1);
    EXPECT_EQ(truncated->mColorIndices[3], 0);
}

// Every refusal names the file and says why, as the other readers do.
TEST(GifImage, NotAGifOrTooShortIsRefusedWithAReason)
{
    // The length stands beside the pointer because a string built from the pointer alone would end
    // at the first zero byte. Eight bytes of PNG are "bad signature" and eight of GIF "truncated
    // header", so the signature is judged before the rest of the header is required.
    const struct {
        const char* mBytes;
        size_t mLength;
        const char* mReason;
    } cases[] = {
        {"", 0, "empty file"},
        {"GIF8", 4, "truncated header"},
        {"GIF88a\x01\x00\x01\x00", 10, "bad signature"},
        {"\x89PNG\r\n\x1a\n", 8, "bad signature"},
        {"GIF89a\x01\x00", 8, "truncated header"},
    };
    for (const auto& c : cases) {
        // A size-only request must be refused for the same reasons.
        for (const bool sizeOnly : {false, true}) {
            ImageRequest request("test.gif");
            if (sizeOnly)
                request.SetSizeOnly();
            EXPECT_EQ(ReadGifBytes(std::string(c.mBytes, c.mLength), request), nullptr);
            EXPECT_NE(request.mErrorText.find("test.gif"), std::string::npos) << request.mErrorText;
            EXPECT_NE(request.mErrorText.find(c.mReason), std::string::npos) << request.mErrorText;
        }
    }
}

TEST(GifImage, OversizedOrBadCodeSizeIsRefusedWithAReason)
{
    struct Case {
        int mWidth, mHeight, mMinCodeSize;
    };
    // 65535 x 65535 is 4,294,836,225 pixels, more than a signed 32-bit int can count. A minimum
    // code size of 12 would start with 13-bit codes, past the 12-bit limit of the format.
    for (const Case& c : {Case{65535, 65535, 2}, Case{2, 2, 0}, Case{2, 2, 12}}) {
        GifSpec gif;
        gif.mWidth = c.mWidth;
        gif.mHeight = c.mHeight;
        gif.mPalette.assign(4, 0);
        gif.mImageData = std::string(1, char(c.mMinCodeSize)) + std::string(1, '\0');
        ImageRequest request("test.gif");
        EXPECT_EQ(ReadGifBytes(MakeGif(gif), request), nullptr);
        EXPECT_FALSE(request.mErrorText.empty());
    }
}

} // namespace
} // namespace Kova
