/*
 * Converts between images and uncompressed 32-bit TGA data. Reading checks the fixed header and
 * the number of bytes left before it allocates the image, then loads all pixels in one read and
 * converts them in place. Writing builds the same header and sends the image out row by row
 * through a byte buffer. Both directions fix the byte order explicitly, so the file does not
 * depend on the machine.
 */
#include "KovaAppFramework/graphics/imagelib/TgaImage.h"

#include <cstdio>
#include <vector>

#include "KovaAppFramework/graphics/imagelib/ImageFileIo.h"
#include "KovaAppFramework/graphics/imagelib/ImageLimits.h"

namespace Kova {

namespace {

constexpr int kTgaHeaderSize = 18;
constexpr uint8_t kTgaTrueColor = 2;
constexpr uint8_t kTgaBitsPerPixel = 32;
// Bit 0x20 puts the origin at the top left, and the low four bits give 8 alpha bits.
constexpr uint8_t kTgaTopLeftAlpha8 = 0x28;

} // namespace

std::unique_ptr<ImageLib::Image> ReadTgaImage(PFILE& file, const std::string& path, ImageRequest& request)
{
    uint8_t header[kTgaHeaderSize];
    if (!ImageLib::ReadExact(file, header, kTgaHeaderSize)) {
        ReportImageError(request, path, "truncated header");
        return nullptr;
    }
    if (header[16] != kTgaBitsPerPixel || header[17] != kTgaTopLeftAlpha8) {
        ReportImageError(request, path, "unsupported layout (only 32-bit, top-left origin)");
        return nullptr;
    }
    const int width = int(ImageLib::LoadLE16(header + 12));
    const int height = int(ImageLib::LoadLE16(header + 14));
    // The 64-bit product keeps the size from overflowing int. A 640 by 480 image needs 1228800
    // bytes after the header; with fewer left, it is refused before any allocation.
    if (!ImageLib::IsImageSizeAllowed(width, height) || int64_t(width) * height * 4 > ImageLib::BytesLeft(file)) {
        ReportImageError(request, path, "bad size or truncated pixels");
        return nullptr;
    }
    auto image = std::make_unique<ImageLib::Image>(width, height, false);
    uint32_t* bits = image->mBits;
    const int64_t count = int64_t(width) * height;
    if (!ImageLib::ReadExact(file, bits, int(count * 4))) {
        ReportImageError(request, path, "truncated pixels");
        return nullptr;
    }
    // Pixels are stored blue, green, red, alpha: the word's little-endian form.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(bits);
    // Works in place because each word is loaded from its own four bytes before being stored over
    // them. The bytes 10 20 30 FF (hex) become 0xFF302010.
    for (int64_t i = 0; i < count; ++i)
        bits[i] = ImageLib::LoadLE32(bytes + i * 4);
    return image;
}

std::unique_ptr<ImageLib::Image> ReadTgaImage(const std::string& path, ImageRequest& request)
{
    return ImageLib::ReadImageAtPath(path, [&](PFILE& file) { return ReadTgaImage(file, path, request); });
}

bool WriteTgaImage(const std::string& path, const ImageLib::Image& image)
{
    // The header holds each dimension in 16 bits, so larger images are refused before the file is
    // created.
    if (image.mWidth <= 0 || image.mHeight <= 0 || image.mWidth > 0xFFFF || image.mHeight > 0xFFFF)
        return false;
    uint8_t header[kTgaHeaderSize] = {};
    header[2] = kTgaTrueColor;
    // Low byte first: a width of 320 is stored as 0x40, 0x01.
    header[12] = uint8_t(image.mWidth);
    header[13] = uint8_t(image.mWidth >> 8);
    header[14] = uint8_t(image.mHeight);
    header[15] = uint8_t(image.mHeight >> 8);
    header[16] = kTgaBitsPerPixel;
    header[17] = kTgaTopLeftAlpha8;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool ok = std::fwrite(header, 1, kTgaHeaderSize, out) == kTgaHeaderSize;
    std::vector<uint32_t> row(size_t(image.mWidth));
    std::vector<uint8_t> bytes(size_t(image.mWidth) * 4);
    // Stops at the first failed write, including that of the header. The two row buffers are
    // reused for every row.
    for (int y = 0; ok && y < image.mHeight; ++y) {
        image.CopyRowArgb(y, row.data());
        for (int x = 0; x < image.mWidth; ++x) {
            // Shifting takes the low byte first on any machine: 0x80FF4020 is written as 20 40 FF
            // 80.
            for (int b = 0; b < 4; ++b)
                bytes[size_t(x) * 4 + b] = uint8_t(row[x] >> (8 * b));
        }
        ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    }
    // The file is closed even after a failed write, and an error while flushing also makes the
    // result false.
    return std::fclose(out) == 0 && ok;
}

} // namespace Kova
