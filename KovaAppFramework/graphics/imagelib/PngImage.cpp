/*
 * Decodes PNG data into an image and encodes an image back to PNG, both through libpng. Each
 * public call fills a plain state record and hands it to one function with a setjmp frame, which
 * does all the libpng work up to success or the first error. Control then returns to the caller,
 * which destroys the libpng structures and releases or closes what the record still holds.
 * Transformations are chosen so that a decoded row has exactly the layout of the image's own row,
 * and pixels move without an intermediate buffer.
 */
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <utility>

#include <png.h>

#include "KovaAppFramework/graphics/imagelib/ImageFileIo.h"
#include "KovaAppFramework/graphics/imagelib/ImageLimits.h"

namespace Kova {

namespace {

// libpng reports errors by longjmp. Everything it may jump over lives in
// these plain records, never in objects with destructors; the C++ caller
// frees what they hold on every path.
struct PngReadState {
    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;
    PFILE* mFile = nullptr;
    ImageLib::Image* mImage = nullptr; // owned until handed to the caller
    bool mSizeOnly = false;
    // Stays empty if libpng cannot even create its structures; ReadPngImage then reports a general
    // message instead.
    char mError[160] = {};
};

// The writer's counterpart. The image is borrowed, while WritePngImage opens mFile and closes it
// after EncodePng returns.
struct PngWriteState {
    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;
    std::FILE* mFile = nullptr;
    const ImageLib::Image* mImage = nullptr;
    char mError[160] = {};
};

// State must be the type of the record passed to the png_create call, since the error pointer is
// cast back without a check. The message is copied, cut to 159 characters, before the jump; libpng
// requires that an error handler does not return.
template <class State> void PngError(png_structp png, png_const_charp message)
{
    State* state = static_cast<State*>(png_get_error_ptr(png));
    std::snprintf(state->mError, sizeof(state->mError), "%s", message);
    png_longjmp(png, 1);
}

// An empty handler silences warnings, which libpng would otherwise print to stderr.
void PngWarning(png_structp, png_const_charp) {}

// A short read counts as an error, so truncated data ends in the setjmp frame. The INT_MAX test
// protects the narrowing to the int that Read takes.
void PngReadFromFile(png_structp png, png_bytep data, size_t length)
{
    PngReadState* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (length > size_t(INT_MAX) || state->mFile->Read(data, 1, int(length)) != int(length))
        png_error(png, "Read Error");
}

// 32-bit rows arrive as 0xAARRGGBB words in memory order.
void SetArgbWordLayout(png_structp png)
{
    // On a little-endian machine the word 0xAARRGGBB lies in memory as B, G, R, A, so red and blue
    // are swapped and the filler follows the colour. The big-endian order is A, R, G, B. The 0xFF
    // filler makes pixels without alpha opaque.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
}

void FillPaletteTable(png_structp png, png_infop info, uint32_t* table)
{
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    count = std::min(count, 256);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) == 0 || alphas == nullptr)
        alphaCount = 0;
    // tRNS may be shorter than the palette, and the entries it does not cover are opaque. With 16
    // colours and 3 alphas, entries 3 to 15 get alpha 255.
    alphaCount = std::clamp(alphaCount, 0, count);
    for (int i = 0; i < count; ++i) {
        const uint32_t alpha = i < alphaCount ? alphas[i] : 255u;
        table[i] = alpha << 24 | uint32_t(palette[i].red) << 16 | uint32_t(palette[i].green) << 8 | palette[i].blue;
    }
}

// Chooses the transformations and allocates the image; returns the bytes
// one row takes in the image.
size_t PreparePngImage(PngReadState* s, png_uint_32 width, png_uint_32 height, int depth, int colorType)
{
    png_structp png = s->mPng;
    if (depth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, s->mInfo, PNG_INFO_PLTE) != 0) {
        // Unpacks 1, 2 and 4-bit indices to one byte each, which is why the row size is simply the
        // width.
        png_set_packing(png);
        s->mImage = new ImageLib::Image(int(width), int(height), true, ImageLib::UnsetPixels{});
        FillPaletteTable(png, s->mInfo, s->mImage->mColorTable);
        return width;
    }
    if (colorType == PNG_COLOR_TYPE_GRAY) {
        png_set_expand_gray_1_2_4_to_8(png);
        s->mImage = new ImageLib::Image(int(width), int(height), true, ImageLib::UnsetPixels{});
        // A grey sample serves as its own index: entry 128 becomes 0xFF808080.
        for (uint32_t i = 0; i < 256; ++i)
            s->mImage->mColorTable[i] = 0xFF000000u | i * 0x010101u;
        return width;
    }
    // Brings the remaining colour types to RGB or RGBA. Expansion also turns a tRNS chunk into
    // real alpha, and the filler is added only where no alpha exists, so a pixel always takes four
    // bytes.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_packing(png);
    SetArgbWordLayout(png);
    s->mImage = new ImageLib::Image(int(width), int(height), false, ImageLib::UnsetPixels{});
    return size_t(width) * 4;
}

// Serves both reading and writing. The 32-bit pixels win when present; mBits advances in words and
// mColorIndices in bytes, so the same offset of y times width fits both.
png_bytep PngRowPointer(const ImageLib::Image& image, png_uint_32 y)
{
    if (image.mBits != nullptr)
        return reinterpret_cast<png_bytep>(image.mBits + size_t(y) * size_t(image.mWidth));
    return image.mColorIndices + size_t(y) * size_t(image.mWidth);
}

// The setjmp frame: holds no object with a destructor (see PngReadState).
bool DecodePng(PngReadState* s)
{
    s->mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, PngError<PngReadState>, PngWarning);
    if (s->mPng == nullptr || (s->mInfo = png_create_info_struct(s->mPng)) == nullptr)
        return false;
    // Every later libpng error returns here with a non-zero value. The frame must stay active
    // while libpng is in use, so the calls that can fail are made from this function or from those
    // it calls.
    if (setjmp(png_jmpbuf(s->mPng)) != 0)
        return false;
    png_set_user_limits(s->mPng, ImageLib::kMaxImageDimension, ImageLib::kMaxImageDimension);
    png_set_read_fn(s->mPng, s, PngReadFromFile);
    png_read_info(s->mPng, s->mInfo);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(s->mPng, s->mInfo, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // Raised through png_error rather than a plain return so that the reason reaches mError.
    if (!ImageLib::IsImageSizeAllowed(width, height))
        png_error(s->mPng, "image too large");
    // Only the chunks before the pixel data have been read at this point; the image carries the
    // dimensions and format flags but is given no pixels.
    if (s->mSizeOnly) {
        s->mImage = new ImageLib::Image(nullptr, int(width), int(height), false);
        s->mImage->mFormatFlags = colorType == PNG_COLOR_TYPE_PALETTE ? ImageLib::ImageFormat_Palettised
                                  : colorType == PNG_COLOR_TYPE_GRAY
                                      ? ImageLib::ImageFormat_Palettised | ImageLib::ImageFormat_Grey
                                      : 0;
        return true;
    }
    const size_t rowBytes = PreparePngImage(s, width, height, depth, colorType);
    // Gives 7 passes for an interlaced file and 1 otherwise. It has to precede
    // png_read_update_info, which makes the row size below reflect the chosen transformations.
    const int passes = png_set_interlace_handling(s->mPng);
    png_read_update_info(s->mPng, s->mInfo);
    // libpng writes whole rows straight into the image, so a longer row would run past its buffer.
    // A 10-pixel row must be 10 bytes for indices or 40 for ARGB.
    if (png_get_rowbytes(s->mPng, s->mInfo) != rowBytes)
        png_error(s->mPng, "unexpected row layout");
    // Each pass visits every row and fills in more of its pixels, so the rows must keep their
    // contents between passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(s->mPng, PngRowPointer(*s->mImage, y), nullptr);
    }
    // Consumes the chunks up to the end of the PNG; damage found there still fails the read.
    png_read_end(s->mPng, nullptr);
    return true;
}

} // namespace

std::unique_ptr<ImageLib::Image> ReadPngImage(PFILE& file, const std::string& path, ImageRequest& request)
{
    PngReadState state;
    state.mFile = &file;
    state.mSizeOnly = request.mSizeOnly;
    bool ok = false;
    try {
        // Allocating the image can throw. The exception leaves DecodePng without crossing any
        // libpng frame, so the cleanup below still runs.
        ok = DecodePng(&state);
    } catch (const std::bad_alloc&) {
        std::snprintf(state.mError, sizeof(state.mError), "out of memory");
    }
    png_destroy_read_struct(state.mPng != nullptr ? &state.mPng : nullptr,
                            state.mInfo != nullptr ? &state.mInfo : nullptr, nullptr);
    // Takes ownership before the result is tested, so a partly decoded image is freed on failure.
    std::unique_ptr<ImageLib::Image> image(std::exchange(state.mImage, nullptr));
    if (!ok) {
        ReportImageError(request, path, state.mError[0] != 0 ? state.mError : "cannot start the PNG decoder");
        return nullptr;
    }
    return image;
}

std::unique_ptr<ImageLib::Image> ReadPngImage(const std::string& path, ImageRequest& request)
{
    return ImageLib::ReadImageAtPath(path, [&](PFILE& file) { return ReadPngImage(file, path, request); });
}

namespace {

// Entries up to the last non-zero one go into PLTE. tRNS holds the alphas up
// to the last written entry that is not opaque (at least one), so a
// transparent entry between translucent and opaque ones stays transparent.
void SetPngPalette(PngWriteState* s)
{
    const uint32_t* table = s->mImage->mColorTable;
    // Starts at one because PLTE needs at least one entry, even when the whole table is zero.
    int colorCount = 1;
    for (int i = 0; i < 256; ++i) {
        if (table[i] != 0)
            colorCount = i + 1;
    }
    // If entries 0 to 9 are written and only entry 3 is not opaque, alphaCount is 4: entries 0 to
    // 2 are stored as 255 and entries 4 to 9 are opaque by default.
    int alphaCount = 1;
    for (int i = 0; i < colorCount; ++i) {
        if ((table[i] >> 24) != 255)
            alphaCount = i + 1;
    }
    png_color colors[256];
    png_byte alphas[256];
    for (int i = 0; i < colorCount; ++i) {
        colors[i].red = png_byte(table[i] >> 16);
        colors[i].green = png_byte(table[i] >> 8);
        colors[i].blue = png_byte(table[i]);
        alphas[i] = png_byte(table[i] >> 24);
    }
    // libpng copies both arrays, so they may be locals.
    png_set_PLTE(s->mPng, s->mInfo, colors, colorCount);
    png_set_tRNS(s->mPng, s->mInfo, alphas, alphaCount, nullptr);
}

// The setjmp frame of the writer: no object with a destructor.
bool EncodePng(PngWriteState* s)
{
    s->mPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, s, PngError<PngWriteState>, PngWarning);
    if (s->mPng == nullptr || (s->mInfo = png_create_info_struct(s->mPng)) == nullptr)
        return false;
    if (setjmp(png_jmpbuf(s->mPng)) != 0)
        return false;
    png_init_io(s->mPng, s->mFile);
    const ImageLib::Image& image = *s->mImage;
    // Grey takes precedence over palette, and then the indices are written as samples without the
    // colour table. An image that has 32-bit pixels besides its palette is written as RGBA.
    const bool grey = (image.mFormatFlags & ImageLib::ImageFormat_Grey) != 0;
    const bool palette = image.IsPalettised() && image.mBits == nullptr;
    const int colorType = grey ? PNG_COLOR_TYPE_GRAY : palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(s->mPng, s->mInfo, png_uint_32(image.mWidth), png_uint_32(image.mHeight), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant = {};
    significant.red = significant.green = significant.blue = significant.alpha = grey ? 0 : 8;
    significant.gray = grey ? 8 : 0;
    png_set_sBIT(s->mPng, s->mInfo, &significant);
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        SetPngPalette(s);
    png_write_info(s->mPng, s->mInfo);
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA) {
        if constexpr (std::endian::native == std::endian::little)
            png_set_bgr(s->mPng);
        else
            png_set_swap_alpha(s->mPng);
    }
    for (int y = 0; y < image.mHeight; ++y)
        png_write_row(s->mPng, PngRowPointer(image, png_uint_32(y)));
    png_write_end(s->mPng, s->mInfo);
    return true;
}

// Tested before the file is opened, so a refused image does not truncate an existing file. Grey
// demands indices and no 32-bit pixels because PngRowPointer would otherwise hand four-byte pixels
// to a one-byte format.
bool CanWritePng(const ImageLib::Image& image)
{
    if (image.mWidth <= 0 || image.mHeight <= 0)
        return false;
    if ((image.mFormatFlags & ImageLib::ImageFormat_Grey) != 0)
        return image.mColorIndices != nullptr && image.mBits == nullptr;
    return image.mBits != nullptr || image.IsPalettised();
}

} // namespace

bool WritePngImage(const std::string& path, const ImageLib::Image& image)
{
    if (!CanWritePng(image))
        return false;
    PngWriteState state;
    state.mImage = &image;
    state.mFile = std::fopen(path.c_str(), "wb");
    if (state.mFile == nullptr)
        return false;
    bool ok = false;
    try {
        ok = EncodePng(&state);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    png_destroy_write_struct(state.mPng != nullptr ? &state.mPng : nullptr,
                             state.mInfo != nullptr ? &state.mInfo : nullptr);
    // fclose comes first in the expression so that it runs even after a failed encode. Its result
    // counts because buffered data may fail to reach the disk only then.
    ok = std::fclose(state.mFile) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

} // namespace Kova
