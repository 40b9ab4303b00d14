/*
 * Manages the pixel buffers of a decoded picture and converts between its two forms, 32-bit words
 * and palette indices with a table. Each buffer pointer is paired with an owns flag, and the
 * setters, Free and Detach methods change both together, so the destructor deletes just what the
 * image still owns. The alpha operations read the blue byte of a mask; the merges first turn their
 * target into 32-bit form through GetBits, while MakeAlphaOnly leaves its image palettised.
 */
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"

#include <algorithm>

namespace Kova::ImageLib {

namespace {

// Non-positive sides give zero pixels, and the product is formed in 64 bits so that two large
// sides cannot overflow an int.
int64_t PixelCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return int64_t(width) * int64_t(height);
}

} // namespace

Image::Image() = default;

Image::Image(int width, int height, bool palettised) : mHeight(height), mWidth(width)
{
    Allocate(palettised, true);
}

Image::Image(int width, int height, bool palettised, UnsetPixels) : mHeight(height), mWidth(width)
{
    Allocate(palettised, false);
}

void Image::Allocate(bool palettised, bool zeroPixels)
{
    const size_t count = size_t(PixelCount(mWidth, mHeight));
    if (palettised) {
        mColorIndices = zeroPixels ? new uint8_t[count]() : new uint8_t[count];
        mColorTable = new uint32_t[256]();
        mOwnsColorIndices = true;
        mOwnsColorTable = true;
    } else {
        mBits = zeroPixels ? new uint32_t[count + 1]() : new uint32_t[count + 1];
        // The guard word is cleared even when the pixels are left unset. With an empty size count
        // is 0, and this is the only word allocated.
        mBits[count] = 0;
        mOwnsBits = true;
    }
}

Image::Image(uint32_t* bits, int width, int height, bool owns)
    : mBits(bits), mHeight(height), mOwnsBits(owns), mWidth(width)
{
}

Image::~Image()
{
    FreeBits();
    FreeColorIndices();
    FreeColorTable();
}

void Image::SetBits(uint32_t* bits, int width, int height, bool owns)
{
    // Passing the current buffer back in keeps it alive and updates just the size and the owns
    // flag.
    if (bits != mBits)
        FreeBits();
    FreeColorIndices();
    FreeColorTable();
    mBits = bits;
    mOwnsBits = owns;
    mWidth = width;
    mHeight = height;
}

void Image::SetIndices(uint8_t* indices, int width, int height, bool owns)
{
    // The colour table stays as it was. If there is none yet, HasPixels is false until
    // SetColorTable supplies one.
    FreeBits();
    if (indices != mColorIndices)
        FreeColorIndices();
    mColorIndices = indices;
    mOwnsColorIndices = owns;
    mWidth = width;
    mHeight = height;
}

void Image::SetColorTable(uint32_t* table, bool owns)
{
    if (table != mColorTable)
        FreeColorTable();
    mColorTable = table;
    mOwnsColorTable = owns;
}

void Image::FillColorTable(uint32_t value)
{
    if (mColorTable == nullptr) {
        mColorTable = new uint32_t[256];
        mOwnsColorTable = true;
    }
    std::fill_n(mColorTable, 256, value);
}

void Image::SetLogicalSize(int width, int height)
{
    mLogicalWidth = width;
    mLogicalHeight = height;
}

void Image::DetachBits()
{
    mBits = nullptr;
    mOwnsBits = false;
}

void Image::DetachPalette()
{
    mColorIndices = nullptr;
    mOwnsColorIndices = false;
    mColorTable = nullptr;
    mOwnsColorTable = false;
}

void Image::FreeBits()
{
    // A borrowed buffer is merely forgotten. Clearing the pointer and flag afterwards makes a
    // repeated call do nothing.
    if (mOwnsBits)
        FreePixelBits(mBits);
    DetachBits();
}

void Image::FreeColorIndices()
{
    if (mOwnsColorIndices)
        delete[] mColorIndices;
    mColorIndices = nullptr;
    mOwnsColorIndices = false;
}

void Image::FreeColorTable()
{
    if (mOwnsColorTable)
        delete[] mColorTable;
    mColorTable = nullptr;
    mOwnsColorTable = false;
}

uint32_t* Image::GetBits()
{
    // The change of form is lasting: the indices and table are released, so pointers to them taken
    // earlier must not be used after this call.
    if (mBits == nullptr && IsPalettised())
        ExpandPalette();
    return mBits;
}

void Image::ExpandPalette()
{
    if (!IsPalettised())
        return;
    const int64_t count = PixelCount(mWidth, mHeight);
    uint32_t* bits = new uint32_t[size_t(count) + 1]();
    for (int64_t i = 0; i < count; ++i)
        bits[i] = mColorTable[mColorIndices[i]];
    // Must follow the loop, because SetBits frees the indices and table the loop reads.
    SetBits(bits, mWidth, mHeight, true);
}

// The row number is not checked, and out needs room for mWidth words. An image without pixels
// yields transparent black.
void Image::CopyRowArgb(int y, uint32_t* out) const
{
    const int64_t start = int64_t(y) * mWidth;
    if (mBits != nullptr) {
        std::copy_n(mBits + start, mWidth, out);
    } else if (IsPalettised()) {
        for (int x = 0; x < mWidth; ++x)
            out[x] = mColorTable[mColorIndices[start + x]];
    } else {
        std::fill_n(out, mWidth, 0u);
    }
}

bool Image::HasPixels() const
{
    return mBits != nullptr || IsPalettised();
}

// With color 0x3366CC, a grey pixel of 0x80 ends up as 0x803366CC. Bits become indices holding the
// blue byte, with a ramp table whose entry i has alpha i; a palettised image keeps its indices and
// has its table rewritten in place, even a borrowed one.
bool Image::MakeAlphaOnly(uint32_t color)
{
    const uint32_t rgb = color & 0xFFFFFFu;
    if (mBits != nullptr) {
        const int64_t count = PixelCount(mWidth, mHeight);
        uint8_t* indices = new uint8_t[size_t(count)];
        for (int64_t i = 0; i < count; ++i)
            indices[i] = uint8_t(mBits[i] & 0xFF);
        // Frees the old bits, so the blue bytes have to be copied out before this.
        SetIndices(indices, mWidth, mHeight, true);
        uint32_t* table = new uint32_t[256];
        for (uint32_t i = 0; i < 256; ++i)
            table[i] = (i << 24) | rgb;
        SetColorTable(table, true);
        return true;
    }
    if (!IsPalettised())
        return false;
    for (int i = 0; i < 256; ++i)
        mColorTable[i] = ((mColorTable[i] & 0xFFu) << 24) | rgb;
    return true;
}

bool Image::IsAlphaSourceUsable(const Image& alphaImage)
{
    return alphaImage.mBits != nullptr || alphaImage.IsPalettised();
}

uint8_t Image::AlphaSourceAt(const Image& alphaImage, int64_t i)
{
    if (alphaImage.mBits != nullptr)
        return uint8_t(alphaImage.mBits[i] & 0xFF);
    return uint8_t(alphaImage.mColorTable[alphaImage.mColorIndices[i]] & 0xFF);
}

bool Image::MergeAlpha(const Image& alphaImage)
{
    if (alphaImage.mWidth != mWidth || alphaImage.mHeight != mHeight)
        return false;
    // All checks come before GetBits, so a refused merge leaves the image in its original form.
    if (!HasPixels() || !IsAlphaSourceUsable(alphaImage))
        return false;
    uint32_t* bits = GetBits();
    const int64_t count = PixelCount(mWidth, mHeight);
    for (int64_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0xFFFFFFu) | (uint32_t(AlphaSourceAt(alphaImage, i)) << 24);
    mAlphaFileName = alphaImage.mFileName;
    return true;
}

bool Image::MergeAlphaGrid(const Image& alphaImage, int columns, int rows)
{
    if (columns <= 0 || rows <= 0 || mWidth % columns != 0 || mHeight % rows != 0)
        return false;
    const int cellWidth = mWidth / columns;
    const int cellHeight = mHeight / rows;
    if (alphaImage.mWidth != cellWidth || alphaImage.mHeight != cellHeight)
        return false;
    if (!HasPixels() || !IsAlphaSourceUsable(alphaImage))
        return false;
    uint32_t* bits = GetBits();
    for (int y = 0; y < mHeight; ++y) {
        uint32_t* row = bits + int64_t(y) * mWidth;
        // The mask row repeats every cellHeight rows. For a 100 x 60 image in 5 columns and 2
        // rows, cells are 20 x 30, and pixel (45, 37) takes mask row 7, column 5, which is index 7
        // * 20 + 5 = 145.
        const int64_t alphaRow = int64_t(y % cellHeight) * cellWidth;
        for (int x = 0; x < mWidth; ++x) {
            const uint8_t alpha = AlphaSourceAt(alphaImage, alphaRow + x % cellWidth);
            row[x] = (row[x] & 0xFFFFFFu) | (uint32_t(alpha) << 24);
        }
    }
    mAlphaFileName = alphaImage.mFileName;
    return true;
}

} // namespace Kova::ImageLib
