#pragma once
// PNG reader and writer over libpng.

#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

class PFILE;

namespace Kova {

/// Reads the PNG at path. Palette and grey files give palettised images,
/// everything else 32-bit ARGB. Honours mSizeOnly. Null when missing or
/// damaged (the reason goes to the request's mErrorText).
std::unique_ptr<ImageLib::Image> ReadPngImage(const std::string& path, ImageRequest& request);
/// The same from an open file at its current position (a PNG embedded in
/// another file); the file is left open.
std::unique_ptr<ImageLib::Image> ReadPngImage(PFILE& file, const std::string& path, ImageRequest& request);
/// Writes image to the disk file path: a palette image as colour type 3, an
/// image with the grey flag from its indices as grey, else RGBA. False when
/// it cannot (a partly written file is removed).
[[nodiscard]] bool WritePngImage(const std::string& path, const ImageLib::Image& image);

} // namespace Kova
