#pragma once
// Reads an image file's pixel size from its header, for the pak table.

#include <cstdint>
#include <string>
#include <vector>

namespace PakPack {

// The pixel size of a PNG, GIF or JPEG file (chosen by the extension, any
// case); false for other files or a header that cannot be read.
[[nodiscard]] bool ReadImageSize(const std::string& name, const std::vector<uint8_t>& bytes,
                                 int& width, int& height);

} // namespace PakPack
