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
    if (count <= 0)
        return count == 0;
    return file.Read(buffer, 1, count) == count;
}

bool ReadLE(PFILE& file, int byteCount, uint32_t& value)
{
    uint8_t bytes[4] = {};
    if (byteCount < 1 || byteCount > 4 || !ReadExact(file, bytes, byteCount))
        return false;
    value = 0;
    for (int i = byteCount - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return true;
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
