/*
 * Builds small image files for tests. GIF and BMP files are put together as byte strings in
 * memory, while PNG files go straight to disk through libpng. For a GIF, the pixel indices pass
 * through an LZW encoder into BitPacker, which turns codes into bytes, and GifSubBlocks then
 * frames those bytes as image data. The encoders keep no state between calls; ImageTempFolder owns
 * a directory that lives as long as the object.
 */
#include "tests/kova/imagelib/ImageTestFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unistd.h>

#include <png.h>

namespace Kova::ImageTest {

ImageTempFolder::ImageTempFolder()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kova-imagelib-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

ImageTempFolder::~ImageTempFolder()
{
    // The error_code overload reports file errors without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string ImageTempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = *this / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadDiskFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string LE16(uint32_t value)
{
    // Bits above the low 16 are dropped; 0x1234 gives the bytes 34 12.
    return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)};
}

std::string LE32(uint32_t value)
{
    return LE16(value & 0xFFFF) + LE16(value >> 16);
}

namespace {

// Packs codes of varying width lowest bit first, as GIF stores them. Codes 4, 1 and 5 at width 3
// make the bits 0x14C, so the bytes are 4C 01.
class BitPacker {
public:
    void Put(int code, int width)
    {
        // The code is not masked, so it must fit in width bits or it would spill into the next
        // one. Fewer than 8 bits wait here between calls.
        mBits |= uint64_t(code) << mCount;
        mCount += width;
        while (mCount >= 8) {
            mBytes.push_back(char(mBits & 0xFF));
            mBits >>= 8;
            mCount -= 8;
        }
    }
    std::string Finish()
    {
        // The last partial byte is filled up with zero bits. The state is not reset, so a packer
        // is good for one Finish.
        if (mCount > 0)
            mBytes.push_back(char(mBits & 0xFF));
        return mBytes;
    }

private:
    uint64_t mBits = 0;
    int mCount = 0;
    std::string mBytes;
};

// Reorders whole rows from display order into the four GIF interlace passes. With height 8 the
// rows come out as 0, 4, 2, 6, 1, 3, 5, 7. The pixels must hold width * height entries.
std::vector<uint8_t> InterlaceOrder(const std::vector<uint8_t>& pixels, int width, int height)
{
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    std::vector<uint8_t> out;
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            out.insert(out.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
    }
    return out;
}

// Rounds up: 4 gives 2, 5 gives 3, and both 0 and 1 give 0.
int Log2(size_t n)
{
    int bits = 0;
    while ((size_t(1) << bits) < n)
        ++bits;
    return bits;
}

} // namespace

std::string EncodeGifData(const std::vector<uint8_t>& indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int width = minCodeSize + 1;
    BitPacker packer;
    packer.Put(clear, width);
    int run = 0;
    for (uint8_t index : indices) {
        // A decoder adds a table entry for each code after the first one following a clear. With
        // minCodeSize 2 the first free entry is 6, and clearing after two literals stops the table
        // before entry 8 would need a fourth bit.
        if (run == clear - 2) {
            packer.Put(clear, width);
            run = 0;
        }
        packer.Put(index, width);
        ++run;
    }
    // The code after clear marks the end of the data.
    packer.Put(clear + 1, width);
    return GifSubBlocks(packer.Finish(), minCodeSize);
}

std::string EncodeGifDataCompressed(const std::vector<uint8_t>& indices, int minCodeSize, bool clearWhenFull)
{
    const int clear = 1 << minCodeSize;
    int width = minCodeSize + 1;
    int next = clear + 2;
    // Maps a code already in the table plus one more index to the code for the longer string.
    // Indices 1, 1, 1, 1 with minCodeSize 2 give the codes 4, 1, 6, 1, 5, where 6 stands for the
    // pair 1, 1.
    std::map<std::pair<int, int>, int> table;
    BitPacker packer;
    packer.Put(clear, width);
    // With no indices, -1 suppresses the final prefix, leaving just the clear and end codes.
    int prefix = indices.empty() ? -1 : indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const auto found = table.find({prefix, indices[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        packer.Put(prefix, width);
        if (next < 4096) {
            table[{prefix, indices[i]}] = next++;
            // The decoder is one entry behind the encoder, so the width grows when the code just
            // assigned is the first that does not fit, such as 8 at width 3, and not one step
            // earlier. Codes stop at 12 bits.
            if (next - 1 == (1 << width) && width < 12)
                ++width;
        } else if (clearWhenFull) {
            // The clear code still goes out at the old width; only then do both sides start again
            // with an empty table.
            packer.Put(clear, width);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        prefix = indices[i];
    }
    if (prefix >= 0)
        packer.Put(prefix, width);
    packer.Put(clear + 1, width);
    return GifSubBlocks(packer.Finish(), minCodeSize);
}

std::string GifSubBlocks(const std::string& data, int minCodeSize)
{
    std::string out(1, char(minCodeSize));
    // Each block has a one-byte length, hence at most 255 bytes: 600 bytes become 255, 255 and 90.
    // A zero length ends the list.
    for (size_t pos = 0; pos < data.size(); pos += 255) {
        const size_t size = std::min<size_t>(255, data.size() - pos);
        out += char(size);
        out += data.substr(pos, size);
    }
    out += char(0);
    return out;
}

std::string MakeGif(const GifSpec& gif)
{
    const int tableBits = std::max(1, Log2(gif.mPalette.size()));
    // The size field stores the bit count minus one, so 4 colours give 0x81. It can only express
    // powers of two.
    const char tablePacked = char(0x80 | (tableBits - 1));
    std::string table;
    for (uint32_t c : gif.mPalette)
        table += std::string{char((c >> 16) & 0xFF), char((c >> 8) & 0xFF), char(c & 0xFF)};
    std::string out = "GIF89a" + LE16(gif.mWidth) + LE16(gif.mHeight);
    // The table belongs to the second branch only. With a local table it follows the image
    // descriptor instead.
    out += gif.mLocalTable ? std::string{0, 0, 0} : std::string{tablePacked, 0, 0} + table;
    if (gif.mTransparent >= 0)
        out += std::string{'!', char(0xF9), 4, 1, 0, 0, char(gif.mTransparent), 0};
    out += "," + LE16(0) + LE16(0) + LE16(gif.mWidth) + LE16(gif.mHeight);
    char packed = gif.mInterlaced ? 0x40 : 0;
    if (gif.mLocalTable)
        packed = char(packed | tablePacked);
    out += packed;
    if (gif.mLocalTable)
        out += table;
    const std::vector<uint8_t> order = gif.mInterlaced ? InterlaceOrder(gif.mPixels, gif.mWidth, gif.mHeight)
                                                       : gif.mPixels;
    // Ready-made image data is used untouched, so it must bring its own code size byte and already
    // be in interlace order.
    out += !gif.mImageData.empty()
               ? gif.mImageData
               : EncodeGifData(order, gif.mMinCodeSize != 0 ? gif.mMinCodeSize : std::max(2, tableBits));
    out += ';';
    // The alpha bytes go after the ';' that ends the GIF, with no length of their own.
    if (!gif.mTrailerAlpha.empty()) {
        out += "!gifalpha_kelvo_version1!";
        out += std::string(gif.mTrailerAlpha.begin(), gif.mTrailerAlpha.end());
    }
    return out;
}

namespace {

std::string BmpRow(int width, int bitsPerPixel, const uint32_t* pixels)
{
    std::string row;
    if (bitsPerPixel == 24) {
        for (int x = 0; x < width; ++x)
            row += std::string{char(pixels[x] & 0xFF), char((pixels[x] >> 8) & 0xFF), char((pixels[x] >> 16) & 0xFF)};
    } else if (bitsPerPixel == 8) {
        for (int x = 0; x < width; ++x)
            row += char(pixels[x]);
    } else {
        // Two pixels share a byte, the left one in the high half: 1, 2, 3 give 12 30. Indices must
        // be below 16.
        for (int x = 0; x < width; x += 2)
            row += char((pixels[x] << 4) | (x + 1 < width ? pixels[x + 1] : 0));
    }
    // BMP rows are padded to a multiple of four bytes; five 24-bit pixels take 15 bytes and get
    // one more.
    while (row.size() % 4 != 0)
        row += char(0);
    return row;
}

} // namespace

std::string MakeBmp(int width, int height, int bitsPerPixel, const std::vector<uint32_t>& palette,
                    const std::vector<uint32_t>& pixels, uint32_t colorsUsed)
{
    std::string table;
    for (uint32_t c : palette)
        table += std::string{char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), 0};
    const int rows = std::abs(height);
    std::string data;
    for (int r = 0; r < rows; ++r) {
        // A positive height means the bottom row is stored first, so with two rows r = 0 takes y =
        // 1.
        const int y = height > 0 ? rows - 1 - r : r;
        data += BmpRow(width, bitsPerPixel, pixels.data() + y * width);
    }
    // The cast keeps the sign of a negative height in two's complement, which marks the rows as
    // top-down. colorsUsed is written as given, not checked against the palette.
    std::string info = LE32(40) + LE32(uint32_t(width)) + LE32(uint32_t(height)) + LE16(1) +
                       LE16(uint32_t(bitsPerPixel)) + LE32(0) + LE32(uint32_t(data.size())) + LE32(2835) + LE32(2835) +
                       LE32(colorsUsed) + LE32(0);
    // The file header takes 14 bytes, so without a palette the pixels start at 54.
    const uint32_t offset = uint32_t(14 + info.size() + table.size());
    return "BM" + LE32(uint32_t(offset + data.size())) + LE16(0) + LE16(0) + LE32(offset) + info + table + data;
}

void WriteRawPng(const std::string& path, int width, int height, int colorType, int bitDepth, bool interlaced,
                 const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint32_t>& palette,
                 const std::vector<uint8_t>& transparency)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, which skips destructors. Don't create objects
    // that own resources between this point and the end of the writing.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed writing " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette may have at most 256 entries.
    png_color colors[256];
    for (size_t i = 0; i < palette.size(); ++i)
        colors[i] = png_color{png_byte(palette[i] >> 16), png_byte(palette[i] >> 8), png_byte(palette[i])};
    if (!palette.empty())
        png_set_PLTE(png, info, colors, int(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
    // Writes the chunks that come before the pixels, so palette and transparency must be set by
    // now.
    png_write_info(png, info);
    // Gives 7 for Adam7 and 1 otherwise. Every pass is handed all full rows, and libpng picks out
    // the pixels it needs.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (const std::vector<uint8_t>& row : rows)
            png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

} // namespace Kova::ImageTest
