#pragma once
// Small byte-reading helpers shared by the format readers.

#include <cstdint>
#include <memory>
#include <string>

#include "OruLib/PFile.h"

namespace Kova::ImageLib {

/// Closes a PFILE with PFileClose.
struct PFileCloser {
    void operator()(PFILE* file) const;
};
using PFilePtr = std::unique_ptr<PFILE, PFileCloser>;

/// Opens path for binary reading through the pak or the disk; null when absent.
PFilePtr OpenImageFile(const std::string& path);
/// Reads exactly count bytes; false on a short read.
[[nodiscard]] bool ReadExact(PFILE& file, void* buffer, int count);
/// Reads a little-endian unsigned value of 1, 2 or 4 bytes.
[[nodiscard]] bool ReadLE(PFILE& file, int byteCount, uint32_t& value);
/// Bytes from the current position to the end (0 when the position is past it).
int64_t BytesLeft(PFILE& file);
/// Little-endian uint16 / uint32 from a byte array.
uint32_t LoadLE16(const uint8_t* bytes);
uint32_t LoadLE32(const uint8_t* bytes);

} // namespace Kova::ImageLib
