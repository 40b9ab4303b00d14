#pragma once
// JPEG reader and writer over libjpeg, and the trailer that can give a JPEG an
// alpha channel (an embedded PNG) and a palette.

#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

class PFILE;

namespace Kova {

class DataReader;

/// Marker at the start of the 14-byte trailer at the very end of the file:
/// marker, int32 offset of the extension block, uint16 block size (little-endian).
inline constexpr char kJpegTrailerMarker[] = "kelvjpeg";
inline constexpr int kJpegTrailerMarkerLength = 8;
inline constexpr int kJpegTrailerSize = 14;

/// Reads the JPEG at path as opaque 32-bit pixels, then applies its trailer
/// (alpha PNG, palette) when one is present and sound. Honours mSizeOnly. Null
/// when missing or undecodable (the reason goes to the request's mErrorText).
std::unique_ptr<ImageLib::Image> ReadJpegImage(const std::string& path, ImageRequest& request);
/// The same from an open file positioned at its start.
std::unique_ptr<ImageLib::Image> ReadJpegImage(PFILE& file, const std::string& path, ImageRequest& request);
/// Reads the palette part of an extension block and maps the 32-bit image onto
/// it through the palette-map hook. Throws OruException (image unchanged) when
/// the block is short.
void ReadJpegPaletteBlock(DataReader& reader, ImageLib::Image& image);
/// Writes image's colour (alpha dropped) to the disk file path at quality 80,
/// without trailer; false when it cannot.
[[nodiscard]] bool WriteJpegImage(const std::string& path, const ImageLib::Image& image);

} // namespace Kova
