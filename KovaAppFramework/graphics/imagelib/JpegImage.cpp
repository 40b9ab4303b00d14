/*
 * Decodes JPEG files into 32-bit images and encodes images to JPEG through libjpeg. In both
 * directions a public function fills a plain state record, a helper with the setjmp frame makes
 * the libjpeg calls, and the public function then releases what the record holds. A libjpeg error
 * leaves its message in the record and jumps back to that frame. Input comes from a PFILE through
 * a custom source manager, and after a full read the trailer can still add alpha and a palette.
 */
#include "KovaAppFramework/graphics/imagelib/JpegImage.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

#include "KovaAppFramework/graphics/imagelib/ImageFileIo.h"
#include "KovaAppFramework/graphics/imagelib/ImageLimits.h"
#include "KovaAppFramework/graphics/imagelib/JpegTrailer.h"

// Decoded rows go straight into the 0xAARRGGBB words through libjpeg-turbo's
// extended colour spaces (the 6b interface plus JCS_EXT_*).
#ifndef JCS_EXTENSIONS
#error "libjpeg with JCS_EXTENSIONS (libjpeg-turbo) is required"
#endif

namespace Kova {

namespace {

constexpr int kSourceBufferSize = 4096;
// Memory libjpeg may take for its own buffers (progressive files keep all
// coefficients): enough for the largest image the caps allow.
constexpr long kJpegMemoryLimit = 512L * 1024 * 1024;

// A 0xAARRGGBB word lies in memory as B, G, R, A on a little-endian machine and as A, R, G, B on a
// big-endian one.
constexpr J_COLOR_SPACE kArgbWordSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg reports errors by longjmp. Everything it may jump over lives in
// these plain records, never in objects with destructors; the C++ caller
// frees what they hold on every path.
struct JpegErrorManager {
    // Must stay the first member: the callbacks cast libjpeg's jpeg_error_mgr pointer to the whole
    // record.
    jpeg_error_mgr mPub;
    std::jmp_buf mJump;
    char mMessage[JMSG_LENGTH_MAX];
};

struct JpegSource {
    // First member for the same reason: info->src is cast back to JpegSource.
    jpeg_source_mgr mPub;
    PFILE* mFile;
    JOCTET* mBuffer;
    bool mStartOfFile;
};

struct JpegReadState {
    jpeg_decompress_struct mInfo;
    JpegErrorManager mError;
    bool mCreated;
    PFILE* mFile;
    ImageLib::Image* mImage; // owned until handed to the caller
    bool mSizeOnly;
};

struct JpegWriteState {
    jpeg_compress_struct mInfo;
    JpegErrorManager mError;
    bool mCreated;
    std::FILE* mFile;
    const ImageLib::Image* mImage;
};

// The message is kept for the request's error text instead of being printed.
void JpegOutputMessage(j_common_ptr info)
{
    JpegErrorManager* error = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, error->mMessage);
}

// Stores the message, then jumps to the setjmp in DecodeJpeg or EncodeJpeg; libjpeg requires that
// this handler does not return.
[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->mJump, 1);
}

void SetUpErrors(JpegErrorManager& error)
{
    // Fills in the whole handler table, so the two replacements have to follow it.
    jpeg_std_error(&error.mPub);
    error.mPub.error_exit = JpegErrorExit;
    error.mPub.output_message = JpegOutputMessage;
    error.mMessage[0] = 0;
}

void InitSource(j_decompress_ptr info)
{
    reinterpret_cast<JpegSource*>(info->src)->mStartOfFile = true;
}

// An empty file is an error; a file that ends early gets a warning and an
// end-of-image marker, so the rows decoded so far are kept.
boolean FillInput(j_decompress_ptr info)
{
    JpegSource* source = reinterpret_cast<JpegSource*>(info->src);
    int count = source->mFile->Read(source->mBuffer, 1, kSourceBufferSize);
    if (count <= 0) {
        if (source->mStartOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // libjpeg's default handler passes the first warning to output_message, so its text lands
        // in mMessage; ReadJpegImage uses it only when decoding fails.
        WARNMS(info, JWRN_JPEG_EOF);
        source->mBuffer[0] = JOCTET(0xFF);
        source->mBuffer[1] = JOCTET(JPEG_EOI);
        count = 2;
    }
    source->mPub.next_input_byte = source->mBuffer;
    source->mPub.bytes_in_buffer = size_t(count);
    source->mStartOfFile = false;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* source = info->src;
    if (count <= 0)
        return;
    // To skip 5000 bytes with 1000 left, the loop drops those 1000, refills the buffer and, if
    // 4096 bytes arrive, moves 4000 into it. Past the end of the file each refill gives two bytes,
    // so the loop still ends.
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        FillInput(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

void SetUpSource(j_decompress_ptr info, PFILE* file)
{
    // Memory from the permanent pool goes away with the decompress object, so an error jump leaves
    // nothing extra to free.
    void* memory = (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegSource));
    JpegSource* source = static_cast<JpegSource*>(memory);
    source->mBuffer = static_cast<JOCTET*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kSourceBufferSize));
    source->mFile = file;
    source->mStartOfFile = true;
    source->mPub.init_source = InitSource;
    source->mPub.fill_input_buffer = FillInput;
    source->mPub.skip_input_data = SkipInput;
    source->mPub.resync_to_restart = jpeg_resync_to_restart;
    source->mPub.term_source = TermSource;
    source->mPub.bytes_in_buffer = 0;
    source->mPub.next_input_byte = nullptr;
    info->src = &source->mPub;
}

// CMYK and YCCK files are turned away because libjpeg does not convert them to RGB.
bool IsSupportedColorSpace(J_COLOR_SPACE space)
{
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
}

// The setjmp frame of the reader: holds no object with a destructor.
bool DecodeJpeg(JpegReadState* s)
{
    jpeg_decompress_struct* info = &s->mInfo;
    info->err = &s->mError.mPub;
    // Returns 1 when JpegErrorExit jumps here. What the caller must free is kept in *s rather than
    // in locals, so it survives the jump.
    if (setjmp(s->mError.mJump) != 0)
        return false;
    jpeg_create_decompress(info);
    s->mCreated = true;
    info->mem->max_memory_to_use = kJpegMemoryLimit;
    SetUpSource(info, s->mFile);
    jpeg_read_header(info, TRUE);
    // The header's size is checked before any memory for the picture is taken.
    if (!ImageLib::IsImageSizeAllowed(info->image_width, info->image_height) ||
        !IsSupportedColorSpace(info->jpeg_color_space))
        return false;
    info->out_color_space = kArgbWordSpace;
    jpeg_calc_output_dimensions(info);
    const int width = int(info->output_width);
    const int height = int(info->output_height);
    if (s->mSizeOnly) {
        s->mImage = new ImageLib::Image(nullptr, width, height, false);
        return true;
    }
    jpeg_start_decompress(info);
    // A bad_alloc thrown here crosses no libjpeg frame and is caught in ReadJpegImage.
    s->mImage = new ImageLib::Image(width, height, false, ImageLib::UnsetPixels{});
    while (info->output_scanline < info->output_height) {
        // Rows lie exactly width words apart, so each one is decoded directly into its place.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(s->mImage->mBits + size_t(info->output_scanline) * size_t(width));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

std::unique_ptr<ImageLib::Image> ReadJpegImage(PFILE& file, const std::string& path, ImageRequest& request)
{
    JpegReadState state{};
    SetUpErrors(state.mError);
    state.mFile = &file;
    state.mSizeOnly = request.mSizeOnly;
    bool ok = false;
    try {
        ok = DecodeJpeg(&state);
    } catch (const std::bad_alloc&) {
        std::snprintf(state.mError.mMessage, sizeof(state.mError.mMessage), "out of memory");
    }
    if (state.mCreated)
        jpeg_destroy_decompress(&state.mInfo);
    // Taken over before the failure check, so an image left half decoded by an error is freed on
    // return.
    std::unique_ptr<ImageLib::Image> image(std::exchange(state.mImage, nullptr));
    if (!ok) {
        const char* reason = state.mError.mMessage[0] != 0 ? state.mError.mMessage : "unsupported size or colour space";
        ReportImageError(request, path, reason);
        return nullptr;
    }
    // Comes after decoding because it needs pixels to change and moves the file position.
    if (!request.mSizeOnly)
        ApplyJpegTrailer(file, *image, path, request);
    return image;
}

std::unique_ptr<ImageLib::Image> ReadJpegImage(const std::string& path, ImageRequest& request)
{
    return ImageLib::ReadImageAtPath(path, [&](PFILE& file) { return ReadJpegImage(file, path, request); });
}

namespace {

// The setjmp frame of the writer: holds no object with a destructor.
bool EncodeJpeg(JpegWriteState* s)
{
    jpeg_compress_struct* info = &s->mInfo;
    info->err = &s->mError.mPub;
    if (setjmp(s->mError.mJump) != 0)
        return false;
    jpeg_create_compress(info);
    s->mCreated = true;
    const ImageLib::Image& image = *s->mImage;
    info->image_width = JDIMENSION(image.mWidth);
    info->image_height = JDIMENSION(image.mHeight);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, 80, TRUE);
    jpeg_stdio_dest(info, s->mFile);
    jpeg_start_compress(info, TRUE);
    // Both row buffers belong to libjpeg's image pool, so an error jump does not leak them.
    JSAMPARRAY rows = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                 JDIMENSION(image.mWidth) * 3, 1);
    uint32_t* argb = static_cast<uint32_t*>((*info->mem->alloc_large)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                                      size_t(image.mWidth) * sizeof(uint32_t)));
    JSAMPROW rgb = rows[0];
    while (info->next_scanline < info->image_height) {
        image.CopyRowArgb(int(info->next_scanline), argb);
        for (int x = 0; x < image.mWidth; ++x) {
            // The cast keeps the low 8 bits: 0xFF336699 gives 0x33, 0x66 and 0x99, and the alpha
            // is dropped.
            rgb[x * 3] = JSAMPLE(argb[x] >> 16);
            rgb[x * 3 + 1] = JSAMPLE(argb[x] >> 8);
            rgb[x * 3 + 2] = JSAMPLE(argb[x]);
        }
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

bool WriteJpegImage(const std::string& path, const ImageLib::Image& image)
{
    // Checked before the file is opened, so a refused image does not truncate an existing file.
    if (!image.HasPixels() || image.mWidth <= 0 || image.mHeight <= 0 || image.mWidth > JPEG_MAX_DIMENSION ||
        image.mHeight > JPEG_MAX_DIMENSION)
        return false;
    JpegWriteState state{};
    SetUpErrors(state.mError);
    state.mImage = &image;
    state.mFile = std::fopen(path.c_str(), "wb");
    if (state.mFile == nullptr)
        return false;
    bool ok = false;
    try {
        ok = EncodeJpeg(&state);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (state.mCreated)
        jpeg_destroy_compress(&state.mInfo);
    // fclose stands first so that it also runs after a failed encode. Its result counts because
    // buffered bytes may fail to reach the disk only then.
    ok = std::fclose(state.mFile) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

} // namespace Kova
