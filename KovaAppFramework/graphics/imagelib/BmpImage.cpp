/*
 * Decodes uncompressed-style BMP rows of 4, 8 or 24 bits per pixel into an Image, as palette
 * indices for the two smaller depths and as opaque 32-bit colours for 24. Read drives one pass
 * over the file: signature, headers, palette, then pixel rows, each stage starting where the
 * previous one left the file position. The header fields are kept in the reader and steer the
 * later stages, so ReadHeaders must come first. Any failure is reported through the request and
 * yields a null image.
 */
#include "KovaAppFramework/graphics/imagelib/BmpImage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "KovaAppFramework/graphics/imagelib/ImageFileIo.h"
#include "KovaAppFramework/graphics/imagelib/ImageLimits.h"

namespace Kova {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

struct BmpHeader {
    int64_t mWidth = 0;
    int64_t mHeight = 0; ///< negative: rows stored top-down
    int mBitsPerPixel = 0;
    uint32_t mColorsUsed = 0;
    uint32_t mHeaderSize = 0;
};

class BmpReader {
public:
    BmpReader(PFILE& file, const std::string& path, ImageRequest& request) : mFile(file), mPath(path), mRequest(request)
    {
    }

    std::unique_ptr<ImageLib::Image> Read();

private:
    bool ReadHeaders();
    bool ReadPalette(ImageLib::Image& image);
    int64_t RowBytes() const;
    void DecodeRow(const uint8_t* src, ImageLib::Image& image, int y) const;
    std::unique_ptr<ImageLib::Image> Fail(const char* reason);

    PFILE& mFile;
    // The reader holds references, so it must not outlive the caller's file, path and request;
    // ReadBmpImage uses it as a temporary within one expression.
    const std::string& mPath;
    ImageRequest& mRequest;
    BmpHeader mHeader;
};

std::unique_ptr<ImageLib::Image> BmpReader::Fail(const char* reason)
{
    ReportImageError(mRequest, mPath, reason);
    return nullptr;
}

bool BmpReader::ReadHeaders()
{
    uint8_t bytes[kFileHeaderSize + kInfoHeaderSize];
    if (!ImageLib::ReadExact(mFile, bytes, sizeof(bytes)))
        return false;
    const uint8_t* info = bytes + kFileHeaderSize;
    mHeader.mHeaderSize = ImageLib::LoadLE32(info);
    // The signed 32-bit cast comes before widening, so a stored 0xFFFFFFFE becomes -2 and keeps
    // its top-down meaning.
    mHeader.mWidth = int32_t(ImageLib::LoadLE32(info + 4));
    mHeader.mHeight = int32_t(ImageLib::LoadLE32(info + 8));
    mHeader.mBitsPerPixel = int(ImageLib::LoadLE16(info + 14));
    mHeader.mColorsUsed = ImageLib::LoadLE32(info + 32);
    // Any longer info header is skipped; a shorter one has other fields.
    const int64_t extra = int64_t(mHeader.mHeaderSize) - kInfoHeaderSize;
    if (extra < 0 || extra > ImageLib::BytesLeft(mFile))
        return false;
    // The seek counts from the start of the file, landing just after the info header whatever its
    // length: a 124-byte header leads to offset 138.
    return mFile.Seek(int(kFileHeaderSize + mHeader.mHeaderSize), 0) == 0;
}

// Palette entries are blue, green, red, reserved. More than 256 entries are
// read past: the pixel rows follow the whole palette.
bool BmpReader::ReadPalette(ImageLib::Image& image)
{
    // Zero colours used means a full palette, 16 entries at 4 bits and 256 at 8. The shift relies
    // on Read having already limited the depth.
    const uint32_t count = mHeader.mColorsUsed != 0 ? mHeader.mColorsUsed : 1u << mHeader.mBitsPerPixel;
    if (int64_t(count) * 4 > ImageLib::BytesLeft(mFile))
        return false;
    const int kept = int(std::min<uint32_t>(count, 256));
    uint8_t entries[256 * 4];
    if (!ImageLib::ReadExact(mFile, entries, kept * 4))
        return false;
    for (int i = 0; i < kept; ++i) {
        const uint8_t* e = entries + i * 4;
        image.mColorTable[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }
    // Skips the surplus relative to the current position: with 300 entries, 44 remain, so 176
    // bytes are passed over.
    return mFile.Seek(int(count - uint32_t(kept)) * 4, 1) == 0;
}

// Gives the stored length of a row, padded to a multiple of 4 bytes. At width 5 that is 15 + 1 =
// 16 bytes for 24 bits, 5 + 3 = 8 for 8 bits and 3 + 1 = 4 for 4 bits.
int64_t BmpReader::RowBytes() const
{
    const int64_t width = mHeader.mWidth;
    switch (mHeader.mBitsPerPixel) {
    case 24:
        return width * 3 + (width * 3 % 4 != 0 ? 4 - width * 3 % 4 : 0);
    case 8:
        return width + (width % 4 != 0 ? 4 - width % 4 : 0);
    default: // 4
        return (width + 1) / 2 + (width % 8 != 0 ? (8 - width % 8) / 2 : 0);
    }
}

// Here y is the row in the image, not in the file; Read has already turned the order round.
// Padding is never touched, because the loops stop at the image width.
void BmpReader::DecodeRow(const uint8_t* src, ImageLib::Image& image, int y) const
{
    const int width = image.mWidth;
    const int64_t start = int64_t(y) * width;
    if (mHeader.mBitsPerPixel == 24) {
        uint32_t* row = image.mBits + start;
        for (int x = 0; x < width; ++x, src += 3)
            row[x] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    } else if (mHeader.mBitsPerPixel == 8) {
        std::copy_n(src, width, image.mColorIndices + start);
    } else {
        uint8_t* row = image.mColorIndices + start;
        // Two pixels share a byte with the left one in the high half, so 0x3A yields index 3, then
        // 10.
        for (int x = 0; x < width; ++x)
            row[x] = (x % 2 == 0) ? src[x / 2] >> 4 : src[x / 2] & 0x0F;
    }
}

std::unique_ptr<ImageLib::Image> BmpReader::Read()
{
    uint8_t magic[2];
    if (ImageLib::BytesLeft(mFile) == 0)
        return Fail("empty file");
    if (!ImageLib::ReadExact(mFile, magic, 2) || magic[0] != 'B' || magic[1] != 'M')
        return Fail("not a BMP file (bad signature)");
    // ReadHeaders loads the file header again from its first byte, so the two signature bytes must
    // be rewound.
    if (mFile.Seek(0, 0) != 0)
        return Fail("cannot seek back to the header");
    if (!ReadHeaders())
        return Fail("truncated or unsupported header");
    const int bpp = mHeader.mBitsPerPixel;
    if (bpp != 4 && bpp != 8 && bpp != 24)
        return Fail("unsupported bits per pixel");
    // The height is held in 64 bits, so even the lowest 32-bit value has a positive counterpart
    // for the size check.
    const int64_t height = std::abs(mHeader.mHeight);
    if (!ImageLib::IsImageSizeAllowed(mHeader.mWidth, height))
        return Fail("bad image size");
    auto image = std::make_unique<ImageLib::Image>(int(mHeader.mWidth), int(height), bpp <= 8);
    if (bpp <= 8 && !ReadPalette(*image))
        return Fail("truncated palette");
    const int64_t rowBytes = RowBytes();
    // Comparing with the bytes left before allocating keeps a short file from causing a large
    // buffer to be reserved.
    if (rowBytes * height > ImageLib::BytesLeft(mFile))
        return Fail("truncated pixel data");
    std::vector<uint8_t> data(size_t(rowBytes * height));
    if (!ImageLib::ReadExact(mFile, data.data(), int(data.size())))
        return Fail("truncated pixel data");
    const bool bottomUp = mHeader.mHeight > 0;
    // File row r goes to image row height - 1 - r when stored bottom-up: of 3 rows, the first read
    // becomes row 2.
    for (int64_t r = 0; r < height; ++r)
        DecodeRow(data.data() + r * rowBytes, *image, int(bottomUp ? height - 1 - r : r));
    return image;
}

} // namespace

std::unique_ptr<ImageLib::Image> ReadBmpImage(PFILE& file, const std::string& path, ImageRequest& request)
{
    return BmpReader(file, path, request).Read();
}

std::unique_ptr<ImageLib::Image> ReadBmpImage(const std::string& path, ImageRequest& request)
{
    return ImageLib::ReadImageAtPath(path, [&](PFILE& file) { return ReadBmpImage(file, path, request); });
}

} // namespace Kova
