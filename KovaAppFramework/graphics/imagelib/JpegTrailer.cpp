/*
 * Adds to a decoded JPEG what the extension block named by its trailer holds: alpha from a PNG
 * embedded in the same file, then a palette. The block is read into memory first, and its flags
 * tell which parts follow. Both parts change the image in place, and an alpha part that fails ends
 * the work before the palette. Without a sound block the image stays as decoded.
 */
#include "KovaAppFramework/graphics/imagelib/JpegTrailer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "KovaAppFramework/graphics/imagelib/ClosestColor.h"
#include "KovaAppFramework/graphics/imagelib/ImageFileIo.h"
#include "KovaAppFramework/graphics/imagelib/JpegImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "OruLib/DataReader.h"
#include "OruLib/OruException.h"

namespace Kova {

namespace {

// Reads the block the trailer points to; false when there is no sound
// trailer, the size is 0 or the block lies outside the file.
bool ReadExtensionBlock(PFILE& file, std::vector<uint8_t>& block)
{
    const int fileSize = file.GetSize();
    uint8_t trailer[kJpegTrailerSize];
    if (fileSize < kJpegTrailerSize || file.Seek(fileSize - kJpegTrailerSize, 0) != 0 ||
        !ImageLib::ReadExact(file, trailer, kJpegTrailerSize) ||
        std::memcmp(trailer, kJpegTrailerMarker, kJpegTrailerMarkerLength) != 0)
        return false;
    // Held in 64 bits so that offset + size cannot overflow, even for an offset of 0x7FFFFFFF.
    const int64_t offset = int32_t(ImageLib::LoadLE32(trailer + 8));
    const int size = int(ImageLib::LoadLE16(trailer + 12));
    if (size == 0 || offset < 0 || offset + size > fileSize || file.Seek(int(offset), 0) != 0)
        return false;
    block.resize(size_t(size));
    return ImageLib::ReadExact(file, block.data(), size);
}

// Joins the PNG at offset as the image's alpha; false when there is none or
// it does not fit.
bool MergeEmbeddedAlpha(PFILE& file, int32_t offset, ImageLib::Image& image, const std::string& path,
                        ImageRequest& request)
{
    if (offset < 0 || offset >= file.GetSize() || file.Seek(offset, 0) != 0)
        return false;
    std::unique_ptr<ImageLib::Image> alpha = ReadPngImage(file, path, request);
    return alpha != nullptr && image.MergeAlpha(*alpha);
}

} // namespace

void ReadJpegPaletteBlock(DataReader& reader, ImageLib::Image& image)
{
    const bool hasMask = reader.ReadFlag();
    reader.AlignBits();
    const int sortKey = reader.ReadUInt8();
    // The byte stores the count minus one, so 0 to 255 means 1 to 256 entries and the palette
    // array is never overrun.
    const int count = reader.ReadUInt8() + 1;
    uint32_t palette[256] = {};
    for (int i = 0; i < count; ++i)
        palette[i] = uint32_t(reader.ReadInt32());
    // The last read from the block; a short one throws before the image is touched.
    const uint32_t mask = hasMask ? uint32_t(reader.ReadInt32()) : 0;
    uint32_t* bits = image.GetBits();
    if (bits == nullptr)
        return;
    ImageLib::Image mapped(image.mWidth, image.mHeight, true);
    std::copy_n(palette, 256, mapped.mColorTable);
    GetPaletteMapHook()(PaletteMapParams(mask, 0, mapped.mColorTable, sortKey), bits, mapped.mColorIndices,
                        image.mWidth * image.mHeight);
    image.SetIndices(mapped.mColorIndices, image.mWidth, image.mHeight, true);
    image.SetColorTable(mapped.mColorTable, true);
    mapped.DetachPalette();
}

void ApplyJpegTrailer(PFILE& file, ImageLib::Image& image, const std::string& path, ImageRequest& request)
{
    std::vector<uint8_t> block;
    if (!ReadExtensionBlock(file, block))
        return;
    try {
        DataReader reader;
        reader.Open(block.data(), int32_t(block.size()), false);
        const bool hasAlpha = reader.ReadFlag();
        const bool hasPalette = reader.ReadFlag();
        reader.AlignBits();
        // The offset is read only when the flag is set; otherwise the palette data directly
        // follows the flags.
        if (hasAlpha && !MergeEmbeddedAlpha(file, reader.ReadInt32(), image, path, request))
            return;
        if (hasPalette)
            ReadJpegPaletteBlock(reader, image);
    } catch (const OruException&) {
        // A short block: the image keeps what it has.
    }
}

} // namespace Kova
