#pragma once
// GIF reader: the first image of a GIF87a/GIF89a file, with the optional
// palette-alpha trailer that gives the palette translucent entries.

#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

class PFILE;

namespace Kova {

/// Marker of the palette-alpha trailer appended after the GIF data; one alpha
/// byte per entry of the colour table in effect follows it.
inline constexpr char kGifAlphaTrailerMarker[] = "!gifalpha_kelvo_version1!";
inline constexpr int kGifAlphaTrailerMarkerLength = 25;

/// Reads the GIF at path (through the pak or the disk); null when missing or
/// damaged (damage is reported in the request's mErrorText).
std::unique_ptr<ImageLib::Image> ReadGifImage(const std::string& path, ImageRequest& request);
/// The same from an open file positioned at its start; path names it in errors.
std::unique_ptr<ImageLib::Image> ReadGifImage(PFILE& file, const std::string& path, ImageRequest& request);

} // namespace Kova
