#pragma once
// Small image files made by the tests themselves: GIF and BMP from bytes, PNG
// through libpng with any colour type, and a scratch folder to put them in.

#include <cstdint>
#include <string>
#include <vector>

namespace Kova::ImageTest {

/// A scratch folder removed with its contents afterwards.
class ImageTempFolder {
public:
    ImageTempFolder();
    ~ImageTempFolder();
    ImageTempFolder(const ImageTempFolder&) = delete;
    ImageTempFolder& operator=(const ImageTempFolder&) = delete;

    /// Path of name inside the folder.
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }
    const std::string& Path() const { return mPath; }
    /// Writes bytes to name (creating subfolders); returns the path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string mPath;
};

/// The whole content of a disk file.
std::string ReadDiskFile(const std::string& path);

/// What MakeGif writes. Pixels are indices in display order.
struct GifSpec {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPalette; ///< 0xRRGGBB; its size must be a power of two (2-256)
    bool mLocalTable = false;       ///< put the table in the image descriptor instead
    int mTransparent = -1;          ///< graphic control extension's transparent index
    bool mInterlaced = false;
    std::vector<uint8_t> mPixels;
    std::vector<uint8_t> mTrailerAlpha; ///< appended as the palette-alpha trailer when not empty
    int mMinCodeSize = 0;               ///< 0 = from the palette size (at least 2)
    std::string mImageData;             ///< replaces the encoded pixels when not empty
};

/// A GIF89a file. The LZW data uses literal codes only, with clear codes
/// often enough that the code width never grows.
std::string MakeGif(const GifSpec& gif);
/// LZW data sub-blocks (minimum code size byte first) for indices, literal
/// codes only.
std::string EncodeGifData(const std::vector<uint8_t>& indices, int minCodeSize);
/// Real LZW compression with growing codes. When the table is full it sends a
/// clear code, or with clearWhenFull false goes on without new entries.
std::string EncodeGifDataCompressed(const std::vector<uint8_t>& indices, int minCodeSize, bool clearWhenFull);
/// Cuts raw LZW bytes into sub-blocks behind the minimum code size byte.
std::string GifSubBlocks(const std::string& data, int minCodeSize);

/// A BMP file; height < 0 stores rows top-down. For 4 and 8 bits pixels are
/// indices, for 24 bits 0xRRGGBB values; rows are given in display order.
std::string MakeBmp(int width, int height, int bitsPerPixel, const std::vector<uint32_t>& palette,
                    const std::vector<uint32_t>& pixels, uint32_t colorsUsed = 0);

/// Writes a PNG with libpng: rows are the raw samples of the colour type and
/// bit depth. Palette entries are 0xRRGGBB.
void WriteRawPng(const std::string& path, int width, int height, int colorType, int bitDepth, bool interlaced,
                 const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint32_t>& palette = {},
                 const std::vector<uint8_t>& transparency = {});

/// Little-endian bytes of a value.
std::string LE16(uint32_t value);
std::string LE32(uint32_t value);

} // namespace Kova::ImageTest
