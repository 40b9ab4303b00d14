#include "KovaAppFramework/graphics/imagelib/GifImage.h"

#include <array>
#include <cstring>

#include "KovaAppFramework/graphics/imagelib/ImageFileIo.h"
#include "KovaAppFramework/graphics/imagelib/ImageLimits.h"

namespace Kova {

namespace {

struct GifColorTable {
    std::array<uint32_t, 256> mColors{};
    int mCount = 0;
};

// Where the next decoded pixel goes: rows in order, or the four interlace
// passes. Stops after width x height pixels, so the output is bounded.
class GifRowCursor {
public:
    GifRowCursor(uint8_t* pixels, int width, int height, bool interlaced)
        : mPixels(pixels), mWidth(width), mHeight(height), mPass(interlaced ? 0 : 4), mDone(height <= 0 || width <= 0)
    {
    }

    bool IsDone() const { return mDone; }

    void Put(uint8_t index)
    {
        mPixels[int64_t(mY) * mWidth + mX] = index;
        if (++mX < mWidth)
            return;
        mX = 0;
        mY += kPassStep[mPass];
        while (mY >= mHeight && mPass < 3) {
            ++mPass;
            mY = kPassStart[mPass];
        }
        mDone = mY >= mHeight;
    }

private:
    // Pass 4 stands for a plain image: every row.
    static constexpr int kPassStart[5] = {0, 4, 2, 1, 0};
    static constexpr int kPassStep[5] = {8, 8, 4, 2, 1};

    uint8_t* mPixels;
    int mWidth;
    int mHeight;
    int mPass;
    int mX = 0;
    int mY = 0;
    bool mDone;
};

// Codes read least significant bit first from the data sub-blocks. The data
// ends at a zero-length sub-block or at the end of the file.
class GifCodeReader {
public:
    explicit GifCodeReader(PFILE& file) : mFile(file) {}

    // The next code of width bits, or -1 when the data has ended.
    int Next(int width)
    {
        while (mBitCount < width) {
            if (mBlockPos == mBlockSize && !NextBlock())
                return -1;
            mBits |= uint32_t(mBlock[mBlockPos++]) << mBitCount;
            mBitCount += 8;
        }
        const int code = int(mBits & ((1u << width) - 1));
        mBits >>= width;
        mBitCount -= width;
        return code;
    }

private:
    bool NextBlock()
    {
        const int size = mFile.GetChar();
        if (size <= 0 || !ImageLib::ReadExact(mFile, mBlock, size))
            return false;
        mBlockSize = size;
        mBlockPos = 0;
        return true;
    }

    PFILE& mFile;
    uint8_t mBlock[255] = {};
    int mBlockSize = 0;
    int mBlockPos = 0;
    uint32_t mBits = 0;
    int mBitCount = 0;
};

// LZW decoding of one image's data into the cursor (see the GIF format):
// codes grow from minCodeSize + 1 up to 12 bits; a full table adds nothing
// until the next clear code.
class GifLzwDecoder {
public:
    GifLzwDecoder(PFILE& file, int minCodeSize)
        : mCodes(file), mMinCodeSize(minCodeSize), mClear(1 << minCodeSize), mEnd(mClear + 1)
    {
        Reset();
    }

    void Decode(GifRowCursor& out)
    {
        while (!out.IsDone()) {
            const int code = mCodes.Next(mWidth);
            if (code < 0 || code == mEnd || code > mNextFree)
                return;
            if (code == mClear) {
                Reset();
                continue;
            }
            if (mPrev < 0) {
                if (code >= mClear)
                    return; // a table code with nothing before it: damaged data
                out.Put(uint8_t(code));
                mPrev = code;
                mPrevFirst = code;
                continue;
            }
            EmitString(code, out);
        }
    }

private:
    static constexpr int kTableSize = 4096;

    void Reset()
    {
        mWidth = mMinCodeSize + 1;
        mNextFree = mClear + 2;
        mPrev = -1;
    }

    void EmitString(int code, GifRowCursor& out)
    {
        int count = 0;
        int current = code;
        if (code == mNextFree) {
            // The string of the previous code plus its own first byte.
            mStack[count++] = uint8_t(mPrevFirst);
            current = mPrev;
        }
        while (current >= mClear) {
            mStack[count++] = mSuffix[current];
            current = mPrefix[current];
        }
        mStack[count++] = uint8_t(current);
        const int first = current;
        while (count > 0 && !out.IsDone())
            out.Put(mStack[--count]);
        AddEntry(first);
        mPrev = code;
        mPrevFirst = first;
    }

    void AddEntry(int first)
    {
        if (mNextFree >= kTableSize)
            return;
        mPrefix[mNextFree] = uint16_t(mPrev);
        mSuffix[mNextFree] = uint8_t(first);
        ++mNextFree;
        if (mNextFree == (1 << mWidth) && mWidth < 12)
            ++mWidth;
    }

    GifCodeReader mCodes;
    int mMinCodeSize;
    int mClear;
    int mEnd;
    int mWidth = 0;
    int mNextFree = 0;
    int mPrev = -1;
    int mPrevFirst = 0;
    std::array<uint16_t, kTableSize> mPrefix{};
    std::array<uint8_t, kTableSize> mSuffix{};
    std::array<uint8_t, kTableSize + 1> mStack{};
};

class GifReader {
public:
    GifReader(PFILE& file, const std::string& path, ImageRequest& request) : mFile(file), mPath(path), mRequest(request)
    {
    }

    std::unique_ptr<ImageLib::Image> Read();

private:
    bool ReadScreen();
    bool ReadColorTable(int packed, GifColorTable& table);
    bool ReadSubBlocks(uint8_t* firstBlock, int& firstSize);
    bool ReadExtension();
    // True when the search for blocks is over: image holds the result, or
    // null after the failure was reported.
    bool ReadImageDescriptor(std::unique_ptr<ImageLib::Image>& image);
    std::unique_ptr<ImageLib::Image> DecodeImage(int width, int height, bool interlaced);
    void ApplyTrailer(const GifColorTable& table, int decodeEnd);
    std::unique_ptr<ImageLib::Image> Fail(const char* reason);

    PFILE& mFile;
    const std::string& mPath;
    ImageRequest& mRequest;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    GifColorTable mGlobal;
    int mTransparent = -1;
    std::array<uint32_t, 256> mPalette{};
};

std::unique_ptr<ImageLib::Image> GifReader::Fail(const char* reason)
{
    ReportImageError(mRequest, mPath, reason);
    return nullptr;
}

// False, with the reason reported, for an empty file, a file that is not
// a GIF and a GIF cut short in the screen descriptor.
bool GifReader::ReadScreen()
{
    uint8_t header[10];
    if (ImageLib::BytesLeft(mFile) == 0) {
        Fail("empty file");
        return false;
    }
    if (!ImageLib::ReadExact(mFile, header, 6)) {
        Fail("truncated header");
        return false;
    }
    if (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0) {
        Fail("not a GIF file (bad signature)");
        return false;
    }
    if (!ImageLib::ReadExact(mFile, header + 6, 4)) {
        Fail("truncated header");
        return false;
    }
    mScreenWidth = int(ImageLib::LoadLE16(header + 6));
    mScreenHeight = int(ImageLib::LoadLE16(header + 8));
    return true;
}

bool GifReader::ReadColorTable(int packed, GifColorTable& table)
{
    if ((packed & 0x80) == 0)
        return true;
    const int count = 2 << (packed & 7);
    uint8_t rgb[256 * 3];
    if (!ImageLib::ReadExact(mFile, rgb, count * 3))
        return false;
    table.mCount = count;
    for (int i = 0; i < count; ++i)
        table.mColors[i] = 0xFF000000u | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return true;
}

// Reads sub-blocks up to the zero-length terminator, keeping the first one.
bool GifReader::ReadSubBlocks(uint8_t* firstBlock, int& firstSize)
{
    firstSize = -1;
    uint8_t block[255];
    for (;;) {
        const int size = mFile.GetChar();
        if (size < 0)
            return false;
        if (size == 0)
            return true;
        if (!ImageLib::ReadExact(mFile, block, size))
            return false;
        if (firstSize < 0) {
            std::memcpy(firstBlock, block, size_t(size));
            firstSize = size;
        }
    }
}

bool GifReader::ReadExtension()
{
    const int label = mFile.GetChar();
    if (label < 0)
        return false;
    uint8_t first[255];
    int firstSize = 0;
    if (!ReadSubBlocks(first, firstSize))
        return false;
    if (label == 0xF9 && firstSize >= 4 && (first[0] & 1) != 0)
        mTransparent = first[3];
    return true;
}

bool GifReader::ReadImageDescriptor(std::unique_ptr<ImageLib::Image>& image)
{
    uint8_t desc[9];
    GifColorTable local;
    if (!ImageLib::ReadExact(mFile, desc, 9) || !ReadColorTable(desc[8], local)) {
        Fail("truncated image descriptor");
        return true;
    }
    const int width = int(ImageLib::LoadLE16(desc + 4));
    const int height = int(ImageLib::LoadLE16(desc + 6));
    if (width == 0 || height == 0)
        return false; // passed over; the block search goes on from here
    const GifColorTable& table = local.mCount > 0 ? local : mGlobal;
    for (int i = 0; i < table.mCount; ++i)
        mPalette[i] = table.mColors[i];
    if (mTransparent >= 0 && mTransparent < table.mCount)
        mPalette[mTransparent] = 0;
    image = DecodeImage(width, height, (desc[8] & 0x40) != 0);
    if (image != nullptr) {
        ApplyTrailer(table, mFile.Tell());
        image->SetColorTable(new uint32_t[256], true);
        std::memcpy(image->mColorTable, mPalette.data(), sizeof(uint32_t) * 256);
    }
    return true;
}

std::unique_ptr<ImageLib::Image> GifReader::DecodeImage(int width, int height, bool interlaced)
{
    if (!ImageLib::IsImageSizeAllowed(width, height))
        return Fail("image too large");
    const int minCodeSize = mFile.GetChar();
    if (minCodeSize < 1 || minCodeSize > 11)
        return Fail("bad LZW code size");
    auto image = std::make_unique<ImageLib::Image>(width, height, true);
    GifRowCursor cursor(image->mColorIndices, width, height, interlaced);
    GifLzwDecoder(mFile, minCodeSize).Decode(cursor);
    return image;
}

// The trailer lies 25 + N bytes before the end (N = entries of the table in
// effect) and only counts when it starts after the decoded data.
void GifReader::ApplyTrailer(const GifColorTable& table, int decodeEnd)
{
    const int count = table.mCount;
    const int start = mFile.GetSize() - (kGifAlphaTrailerMarkerLength + count);
    if (start <= decodeEnd || mFile.Seek(start, 0) != 0)
        return;
    uint8_t marker[kGifAlphaTrailerMarkerLength];
    uint8_t alphas[256];
    if (!ImageLib::ReadExact(mFile, marker, kGifAlphaTrailerMarkerLength) ||
        std::memcmp(marker, kGifAlphaTrailerMarker, kGifAlphaTrailerMarkerLength) != 0 ||
        !ImageLib::ReadExact(mFile, alphas, count))
        return;
    for (int i = 0; i < count; ++i)
        mPalette[i] = (mPalette[i] & 0xFFFFFFu) | uint32_t(alphas[i]) << 24;
}

std::unique_ptr<ImageLib::Image> GifReader::Read()
{
    if (!ReadScreen())
        return nullptr;
    if (mRequest.mSizeOnly) {
        auto image = std::make_unique<ImageLib::Image>(nullptr, mScreenWidth, mScreenHeight, false);
        image->mFormatFlags = ImageLib::ImageFormat_Palettised;
        return image;
    }
    uint8_t screen[3];
    if (!ImageLib::ReadExact(mFile, screen, 3) || !ReadColorTable(screen[0], mGlobal))
        return Fail("truncated header");
    for (;;) {
        const int block = mFile.GetChar();
        if (block < 0 || block == ';')
            return Fail("no image data");
        if (block == '!' && !ReadExtension())
            return Fail("truncated extension");
        std::unique_ptr<ImageLib::Image> image;
        if (block == ',' && ReadImageDescriptor(image))
            return image;
    }
}

} // namespace

std::unique_ptr<ImageLib::Image> ReadGifImage(PFILE& file, const std::string& path, ImageRequest& request)
{
    return GifReader(file, path, request).Read();
}

std::unique_ptr<ImageLib::Image> ReadGifImage(const std::string& path, ImageRequest& request)
{
    return ImageLib::ReadImageAtPath(path, [&](PFILE& file) { return ReadGifImage(file, path, request); });
}

} // namespace Kova
