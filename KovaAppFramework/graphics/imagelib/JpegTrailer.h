#pragma once
// The JPEG trailer: an extension block, pointed to by the last 14 bytes of the
// file, that adds an alpha channel (embedded PNG) and a palette.

#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

class PFILE;

namespace Kova {

/// Applies the trailer of the open JPEG file to its decoded image. A missing
/// or damaged trailer, block or alpha PNG leaves the image as it is.
void ApplyJpegTrailer(PFILE& file, ImageLib::Image& image, const std::string& path, ImageRequest& request);

} // namespace Kova
