/*
 * Builds small TGA files as strings, runs them through the reader, and runs images through the
 * writer and back. TgaHeader supplies the 18 header bytes, both as input for the reader and as the
 * expected start of a written file, so a change to it moves both sides of the checks. ReadTgaBytes
 * reads from memory under a fixed name, while the round trip goes through a temporary folder on
 * disk. A refused file has to give a null image and leave an error text in the request that names
 * the file.
 */
#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/imagelib/TgaImage.h"
#include "OruLib/MemFile.h"
#include "tests/kova/imagelib/ImageTestFiles.h"

namespace Kova {
namespace {

// Twelve zero bytes with image type 2 (uncompressed true colour) at index 2, then two bytes each
// for width and height and one each for bits and descriptor: 12 + 2 + 2 + 1 + 1 = 18. Descriptor
// 0x28 means eight alpha bits and a top-left origin.
std::string TgaHeader(int width, int height, int bits, int descriptor)
{
    std::string header(12, '\0');
    header[2] = 2;
    return header + ImageTest::LE16(uint32_t(width)) + ImageTest::LE16(uint32_t(height)) + char(bits) +
           char(descriptor);
}

std::unique_ptr<ImageLib::Image> ReadTgaBytes(const std::string& bytes, ImageRequest& request)
{
    MemFile file(bytes.data(), int(bytes.size()));
    return ReadTgaImage(file, "test.tga", request);
}

TEST(TgaImage, ReadsBlueGreenRedAlphaTopRowFirst)
{
    const std::string bytes = TgaHeader(2, 1, 32, 0x28) + std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    ImageRequest request("test.tga");
    const auto image = ReadTgaBytes(bytes, request);
    ASSERT_NE(image, nullptr);
    // The file holds blue 01, green 02, red 03, alpha 04, and a pixel is 0xAARRGGBB, so the bytes
    // come out as 0x04030201.
    EXPECT_EQ(image->mBits[0], 0x04030201u);
    EXPECT_EQ(image->mBits[1], 0x08070605u);
}

TEST(TgaImage, WriteThenReadGivesTheSamePixels)
{
    ImageTest::ImageTempFolder folder;
    ImageLib::Image image(3, 2, false);
    const uint32_t pixels[6] = {0x00000000, 0xFFFFFFFF, 0x80FF0000, 0x4000FF00, 0x010000FF, 0xDEADBEEF};
    std::copy(pixels, pixels + 6, image.mBits);
    const std::string path = folder / "out.tga";
    ASSERT_TRUE(WriteTgaImage(path, image));
    const std::string bytes = ImageTest::ReadDiskFile(path);
    EXPECT_EQ(bytes.substr(0, 18), TgaHeader(3, 2, 32, 0x28));
    ImageRequest request(path);
    const auto back = ReadTgaImage(path, request);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(std::equal(pixels, pixels + 6, back->mBits));

    // A palettised image is written through its table.
    ImageLib::Image indexed(2, 1, true);
    // Pixel 0 goes through index 1 to this colour. Pixel 1 is left unset, so the 0 expected for it
    // relies on a new image starting with zeroed indices and table.
    indexed.mColorTable[1] = 0x12345678;
    indexed.mColorIndices[0] = 1;
    ASSERT_TRUE(WriteTgaImage(path, indexed));
    const auto backIndexed = ReadTgaImage(path, request);
    ASSERT_NE(backIndexed, nullptr);
    EXPECT_EQ(backIndexed->mBits[0], 0x12345678u);
    EXPECT_EQ(backIndexed->mBits[1], 0u);
    EXPECT_FALSE(WriteTgaImage(folder / "missing/dir/x.tga", image));
}

TEST(TgaImage, OtherLayoutsAndDamageAreRefused)
{
    const std::string pixel(4, '\x7F');
    struct Case {
        const char* mName;
        std::string mBytes;
    };
    // Each entry spoils one thing in an otherwise readable file. The 2 x 2 image needs 16 pixel
    // bytes and gets 4, and 65535 x 65535 x 4 is about 17 GB, more than 32 bits can count.
    const Case cases[] = {
        {"bottom-left origin", TgaHeader(1, 1, 32, 0x08) + pixel},
        {"24 bits", TgaHeader(1, 1, 24, 0x28) + pixel},
        {"truncated pixels", TgaHeader(2, 2, 32, 0x28) + pixel},
        {"zero width", TgaHeader(0, 2, 32, 0x28) + pixel},
        {"huge", TgaHeader(65535, 65535, 32, 0x28) + pixel},
        {"truncated header", TgaHeader(1, 1, 32, 0x28).substr(0, 10)},
    };
    for (const Case& c : cases) {
        ImageRequest request("test.tga");
        EXPECT_EQ(ReadTgaBytes(c.mBytes, request), nullptr) << c.mName;
        EXPECT_NE(request.mErrorText.find("test.tga"), std::string::npos) << c.mName;
    }
}

} // namespace
} // namespace Kova
