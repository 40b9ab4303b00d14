// Appends arbitrary bytes to a small valid JPEG, so the reader always reaches
// the trailer: the 14-byte trailer, the extension block, the embedded alpha
// PNG and the palette mapping all come from the fuzzer. Inputs that start
// with 0xFF 0xD8 are read as whole JPEG files instead.
#include "FuzzTarget.h"
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "KovaAppFramework/graphics/imagelib/JpegImage.h"
#include "OruLib/MemFile.h"

namespace {

std::vector<uint8_t> MakeBaseJpeg()
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = 8;
    info.image_height = 4;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPLE row[8 * 3];
    for (int i = 0; i < 8 * 3; ++i)
        row[i] = JSAMPLE(i * 10);
    JSAMPROW rows[1] = {row};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + length);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

} // namespace

KOVA_FUZZ_TARGET(jpegtrailer)
{
    static const std::vector<uint8_t> base = MakeBaseJpeg();
    std::vector<uint8_t> bytes;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        bytes = base;
    bytes.insert(bytes.end(), data, data + size);
    Kova::MemFile file(bytes.data(), int(bytes.size()));
    Kova::ImageRequest request("fuzz.jpg");
    (void)Kova::ReadJpegImage(file, "fuzz.jpg", request);
    return 0;
}
