#pragma once
// BMP reader: uncompressed 4-, 8- and 24-bit files in either row order.

#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

class PFILE;

namespace Kova {

/// Reads the BMP at path; null when missing, of another bit count or damaged
/// (the reason goes to the request's mErrorText).
std::unique_ptr<ImageLib::Image> ReadBmpImage(const std::string& path, ImageRequest& request);
/// The same from an open file positioned at its start.
std::unique_ptr<ImageLib::Image> ReadBmpImage(PFILE& file, const std::string& path, ImageRequest& request);

} // namespace Kova
