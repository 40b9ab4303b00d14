// The image loader against the libraries' own decode of the same files: a
// 1024 x 1024 RGBA PNG and a 1024 x 1024 JPEG. The loader's cost on top of the
// library is the extension probe, the PFILE reads and the byte-order
// transform into 0xAARRGGBB words; aim: at most 10%. Both sides read the file
// anew and decode into a new pixel block each time (the loader must hand out
// a new image), so neither has warm memory the other lacks. Before timing,
// each benchmark checks once that the loader and the library decode the same
// pixels.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/JpegImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

namespace {

constexpr int kSize = 1024;

// Writes the two files once: smooth gradients with some noise, like a
// painted picture, with a varying alpha in the PNG.
class BenchFiles {
public:
    BenchFiles()
    {
        mFolder = (std::filesystem::temp_directory_path() / "kova-bench-imagelib").string();
        std::filesystem::create_directories(mFolder);
        Kova::ImageLib::Image image(kSize, kSize, false);
        uint32_t seed = 1;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t noise = (seed >> 16) & 0x0F;
                const uint32_t r = (uint32_t(x) >> 2) ^ noise, g = (uint32_t(y) >> 2) + noise, b = uint32_t(x + y) >> 3;
                const uint32_t a = 128 + ((uint32_t(x * y) >> 12) & 0x7F);
                image.mBits[y * kSize + x] = a << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
            }
        }
        if (!Kova::WritePngImage(PngPath(), image) || !Kova::WriteJpegImage(JpegPath(), image))
            std::abort();
        Kova::RegisterImageReaders();
    }
    ~BenchFiles() { std::filesystem::remove_all(mFolder); }

    std::string Base(const char* name) const { return mFolder + "/" + name; }
    std::string PngPath() const { return Base("picture.png"); }
    std::string JpegPath() const { return Base("photo.jpg"); }

private:
    std::string mFolder;
};

const BenchFiles& Files()
{
    static const BenchFiles files;
    return files;
}

// libpng's plain decode into pixels (kSize x kSize), with its own byte swap
// to BGRA: the same 0xAARRGGBB words the loader hands out, so both sides
// reorder. False when libpng fails.
bool DecodeLibpng(const std::string& path, uint8_t* pixels, std::vector<png_bytep>& rows)
{
    for (int y = 0; y < kSize; ++y)
        rows[y] = pixels + size_t(y) * kSize * 4;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (file)
            std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

// libjpeg's plain decode into pixels, as BGRA with an opaque alpha byte
// (libjpeg-turbo's own output form): the loader's 0xAARRGGBB words.
void DecodeLibjpeg(const std::string& path, uint8_t* pixels)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + size_t(info.output_scanline) * kSize * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

/// The loader's picture of name and the library's decode of the file hold
/// the same pixels; checked once before timing (on a little-endian machine
/// BGRA bytes are the loader's 0xAARRGGBB words).
bool SamePixels(benchmark::State& state, const char* name, bool png)
{
    Kova::ImageRequest request(Files().Base(name), false);
    const auto image = Kova::LoadImageFile(request);
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
    std::vector<png_bytep> rows(kSize);
    bool decoded = true;
    if (png)
        decoded = DecodeLibpng(Files().PngPath(), pixels.data(), rows);
    else
        DecodeLibjpeg(Files().JpegPath(), pixels.data());
    if (image && decoded && image->mWidth == kSize && image->mHeight == kSize &&
        std::memcmp(image->mBits, pixels.data(), pixels.size()) == 0)
        return true;
    state.SkipWithError("the loader and the library decode different pixels");
    return false;
}

void LoaderPng(benchmark::State& state)
{
    const std::string name = Files().Base("picture");
    if (!SamePixels(state, "picture", true))
        return;
    for (auto _ : state) {
        Kova::ImageRequest request(name, false);
        auto image = Kova::LoadImageFile(request);
        if (image == nullptr)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.get());
    }
}

void LibpngPng(benchmark::State& state)
{
    const std::string path = Files().PngPath();
    if (!SamePixels(state, "picture", true))
        return;
    std::vector<png_bytep> rows(kSize);
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(kSize) * kSize * 4]);
        if (!DecodeLibpng(path, pixels.get(), rows)) {
            state.SkipWithError("libpng failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.get());
    }
}

void LoaderJpeg(benchmark::State& state)
{
    const std::string name = Files().Base("photo");
    if (!SamePixels(state, "photo", false))
        return;
    for (auto _ : state) {
        Kova::ImageRequest request(name, false);
        auto image = Kova::LoadImageFile(request);
        if (image == nullptr)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.get());
    }
}

void LibjpegJpeg(benchmark::State& state)
{
    const std::string path = Files().JpegPath();
    if (!SamePixels(state, "photo", false))
        return;
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(kSize) * kSize * 4]);
        DecodeLibjpeg(path, pixels.get());
        benchmark::DoNotOptimize(pixels.get());
    }
}

} // namespace

BENCHMARK(LibpngPng)->Unit(benchmark::kMillisecond);
BENCHMARK(LoaderPng)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(LoaderJpeg)->Unit(benchmark::kMillisecond);
