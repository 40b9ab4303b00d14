#pragma once
// TGA reader and writer for the one layout the framework uses: uncompressed
// 32-bit true colour, top-left origin, 8 alpha bits.

#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

class PFILE;

namespace Kova {

/// Reads the TGA at path; null when missing, of another layout or damaged
/// (the reason goes to the request's mErrorText).
std::unique_ptr<ImageLib::Image> ReadTgaImage(const std::string& path, ImageRequest& request);
/// The same from an open file positioned at its start.
std::unique_ptr<ImageLib::Image> ReadTgaImage(PFILE& file, const std::string& path, ImageRequest& request);
/// Writes image to the disk file path as a 32-bit TGA; false when it cannot.
[[nodiscard]] bool WriteTgaImage(const std::string& path, const ImageLib::Image& image);

} // namespace Kova
