/*
 * Finds a picture's pixel size from its header bytes without decoding it. The extension alone
 * picks the parser, and that parser then checks the format's own signature, so a misnamed file
 * gives false. Width and height are written only on success.
 */
#include "ImageSize.h"

#include "OruLib/FileUtil.h"
#include "OruLib/TextUtil.h"

#include <cstring>

namespace PakPack {

namespace {

int BigEndian16(const uint8_t* p)
{
    return (p[0] << 8) | p[1];
}

uint32_t BigEndian32(const uint8_t* p)
{
    // Widened before shifting, as a byte of 0x80 or more moved up 24 bits would not fit a signed
    // int.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool PngSize(const std::vector<uint8_t>& b, int& width, int& height)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 + 4), and width and height
    // (4 + 4).
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return false;
    const uint32_t w = BigEndian32(&b[16]);
    const uint32_t h = BigEndian32(&b[20]);
    if (w > 0xFFFF || h > 0xFFFF)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool GifSize(const std::vector<uint8_t>& b, int& width, int& height)
{
    // The four letters match both GIF87a and GIF89a; the sizes that follow are stored low byte
    // first.
    if (b.size() < 10 || std::memcmp(b.data(), "GIF8", 4) != 0)
        return false;
    width = b[6] | (b[7] << 8);
    height = b[8] | (b[9] << 8);
    return true;
}

// Walks the JPEG markers to the first start-of-frame.
bool JpegSize(const std::vector<uint8_t>& b, int& width, int& height)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    size_t pos = 2;
    while (pos + 4 <= b.size()) {
        if (b[pos] != 0xFF)
            return false;
        const uint8_t marker = b[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        const size_t length = size_t(BigEndian16(&b[pos + 2]));
        // C4, C8 and CC lie inside the range but are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            // Marker, length and a precision byte fill the first five bytes; height comes next,
            // before width.
            if (pos + 9 > b.size())
                return false;
            height = BigEndian16(&b[pos + 5]);
            width = BigEndian16(&b[pos + 7]);
            return true;
        }
        if (length < 2)
            return false;
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        pos += 2 + length;
    }
    return false;
}

} // namespace

bool ReadImageSize(const std::string& name, const std::vector<uint8_t>& bytes, int& width, int& height)
{
    const std::string extension = Kova::ToLowerText(Kova::PathExtension(name));
    if (extension == ".png")
        return PngSize(bytes, width, height);
    if (extension == ".gif")
        return GifSize(bytes, width, height);
    if (extension == ".jpg" || extension == ".jpeg")
        return JpegSize(bytes, width, height);
    return false;
}

} // namespace PakPack
