#pragma once
// Small byte-reading helpers shared by the format readers.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "OruLib/PFile.h"

namespace Kova::ImageLib {

/// Closes a PFILE with PFileClose.
struct PFileCloser {
    void operator()(PFILE* file) const;
};
using PFilePtr = std::unique_ptr<PFILE, PFileCloser>;

/// Opens path for binary reading through the pak or the disk; null when absent.
PFilePtr OpenImageFile(const std::string& path);
/// Opens path (OpenImageFile) and hands the open file to read, a format's reader of an open file;
/// null when the file cannot be opened.
template <typename Read>
auto ReadImageAtPath(const std::string& path, Read&& read) -> decltype(read(std::declval<PFILE&>()))
{
    PFilePtr file = OpenImageFile(path);
    if (file == nullptr)
        return nullptr;
    return read(*file);
}
/// Reads exactly count bytes; false on a short read.
[[nodiscard]] bool ReadExact(PFILE& file, void* buffer, int count);
/// Bytes from the current position to the end (0 when the position is past it).
int64_t BytesLeft(PFILE& file);
/// Little-endian uint16 / uint32 from a byte array.
uint32_t LoadLE16(const uint8_t* bytes);
uint32_t LoadLE32(const uint8_t* bytes);

} // namespace Kova::ImageLib
