#pragma once
// The image loader: turns a load request into a decoded image. It looks for a
// localised copy first, probes the known extensions in a fixed order, answers
// size-only requests from the pak table, and joins a colour image with its
// alpha companion.

#include <atomic>
#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

namespace Kova {

/// A format reader: the decoded file at path, or null (reason in mErrorText).
using ImageReader = std::unique_ptr<ImageLib::Image> (*)(const std::string& path, ImageRequest& request);

/// Whether the alpha companion with "_" before the file part is tried
/// (images/_foo for images/foo). On by default; the game switches it off.
extern std::atomic<bool> gAllowDirUnderscoreAlpha;
/// While a pak table exists, names it does not list are not probed at all.
extern std::atomic<bool> ImageLoaderPakOnly;

/// Loads the image the request describes; null when no file is found. May
/// write the request's mErrorText (alpha problems, damaged files) and mFoundName.
/// A result decoded ahead for an equal request (DecodeAhead) is taken instead.
std::unique_ptr<ImageLib::Image> LoadImageFile(ImageRequest& request);
/// LoadImageFile without looking at what was decoded ahead.
std::unique_ptr<ImageLib::Image> LoadImageFileNow(ImageRequest& request);
/// One probe step: tries baseName + extension with reader unless result is
/// already set, the slot is empty or givenExtension names another format.
void ProbeImageExtension(ImageReader reader, std::unique_ptr<ImageLib::Image>& result, const std::string& extension,
                         const std::string& baseName, const std::string& givenExtension, ImageRequest& request);

/// Localised picture folder tried first ("" = none); a missing '/' is added.
void SetLocalizedImagePrefix(const std::string& prefix);
std::string GetLocalizedImagePrefix();
/// High-resolution picture folder ("" = none); a missing '/' is added.
void SetHighResImagePrefix(const std::string& prefix);
std::string GetHighResImagePrefix();

/// Registers the readers the application uses: jpg, gif and png.
void RegisterImageReaders();
/// Registers all six slots (jp2 with a reader that always fails).
void RegisterAllImageReaders();
void RegisterJpegImageReader();
void RegisterGifImageReader();
void RegisterPngImageReader();
void RegisterTgaImageReader();
void RegisterBmpImageReader();
/// Sets the jp2 slot to the always-failing reader.
void RegisterJp2ImageReader();
/// Replaces the jpg reader by the always-failing jp2 reader.
void ReplaceJpegReaderWithJp2();
/// Library start and end hooks; nothing needs doing on this platform.
void InitImageLibrary();
void ShutdownImageLibrary();

} // namespace Kova
