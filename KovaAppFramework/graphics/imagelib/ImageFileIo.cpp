/*
 * Opens image files for binary reading as self-closing handles, and gives the format readers
 * exact-length reads, a remaining-byte count and little-endian integer loads.
 */
#include "KovaAppFramework/graphics/imagelib/ImageFileIo.h"

#include <algorithm>

namespace Kova::ImageLib {

void PFileCloser::operator()(PFILE* file) const
{
    PFileClose(file);
}

PFilePtr OpenImageFile(const std::string& path)
{
    return PFilePtr(PFileOpen(path, "rb"));
}

bool ReadExact(PFILE& file, void* buffer, int count)
{
    // A zero count succeeds without touching the file or the buffer; a negative one fails.
    if (count <= 0)
        return count == 0;
    return file.Read(buffer, 1, count) == count;
}

int64_t BytesLeft(PFILE& file)
{
    return std::max<int64_t>(0, int64_t(file.GetSize()) - file.Tell());
}

uint32_t LoadLE16(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

uint32_t LoadLE32(const uint8_t* bytes)
{
    return LoadLE16(bytes) | LoadLE16(bytes + 2) << 16;
}

} // namespace Kova::ImageLib
