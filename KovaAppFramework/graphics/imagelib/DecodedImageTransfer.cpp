// The software image taking over a decoded image file. It lives with the image
// loader because it is the one place that knows both records.

#include <algorithm>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "OruLib/FileUtil.h"

namespace Kova {

namespace {

// The decoded image's buffers, taken when it owns them, copied otherwise.
ImageLib::PixelBits TakeBits(ImageLib::Image& decoded, size_t count)
{
    ImageLib::PixelBits bits;
    if (decoded.mOwnsBits) {
        bits.reset(decoded.mBits);
    } else {
        bits.reset(new uint32_t[count + 1]);
        std::copy_n(decoded.mBits, count, bits.get());
    }
    decoded.DetachBits();
    return bits;
}

void TakePalette(ImageLib::Image& decoded, size_t count, std::unique_ptr<uint8_t[]>& indices,
                 std::unique_ptr<uint32_t[]>& table)
{
    if (decoded.mOwnsColorIndices) {
        indices.reset(decoded.mColorIndices);
    } else {
        indices.reset(new uint8_t[count]);
        std::copy_n(decoded.mColorIndices, count, indices.get());
    }
    if (decoded.mOwnsColorTable) {
        table.reset(decoded.mColorTable);
    } else {
        table.reset(new uint32_t[256]);
        std::copy_n(decoded.mColorTable, 256, table.get());
    }
    decoded.DetachPalette();
}

} // namespace

void MemoryImage::SetFromDecodedImage(ImageLib::Image& decoded, const ImageLoadSource* request)
{
    const int width = decoded.mWidth;
    const int height = decoded.mHeight;
    if (width <= 0 || height <= 0)
        return;
    const size_t count = size_t(width) * size_t(height);
    mBitsWidth = 0;
    mBitsHeight = 0;
    if (decoded.mBits != nullptr) {
        SetBits(TakeBits(decoded, count), width, height);
    } else if (decoded.IsPalettised()) {
        std::unique_ptr<uint8_t[]> indices;
        std::unique_ptr<uint32_t[]> table;
        TakePalette(decoded, count, indices, table);
        SetIndexedBits(std::move(indices), width, height, std::move(table));
    } else {
        // A size-only result: the size now, the pixels through the request later.
        Create(width, height);
    }
    mFilePath = PathFileName(decoded.mFileName);
    mAlphaFilePath = PathFileName(decoded.mAlphaFileName);
    mLoadRequest = request != nullptr ? request->Clone() : nullptr;
    if (decoded.mLogicalWidth > 0 && decoded.mLogicalHeight > 0)
        SetLogicalSize(decoded.mLogicalWidth, decoded.mLogicalHeight);
}

} // namespace Kova
