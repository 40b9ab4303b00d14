#pragma once
// How to find an image file and what to do with it.

#include <cstdint>
#include <memory>
#include <string>

#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

/// A load request for the image loader: the file, where to look, which alpha
/// image to join, and the results the loader reports back. A software image
/// keeps a copy to load its pixels again after a purge.
class ImageRequest : public ImageLoadSource {
public:
    /// Request with the defaults (no file name).
    ImageRequest() = default;
    /// Request for fileName (with or without extension); lookForAlpha asks for
    /// an underscore alpha companion.
    explicit ImageRequest(std::string fileName, bool lookForAlpha = true);

    /// Asks for the size only: no pixels and no alpha image are loaded.
    void SetSizeOnly(bool sizeOnly = true);

    std::unique_ptr<ImageLoadSource> Clone() const override;
    /// Loads the file (through a copy of this request) into image; false when
    /// no file with pixels was found.
    [[nodiscard]] bool LoadInto(MemoryImage& image) const override;
    /// Runs a size-only copy of this request: the name of the file found and
    /// its logical size (the plain file's size for a high-resolution copy).
    [[nodiscard]] bool ReadSize(std::string& fileName, int& width, int& height) const override;

    uint32_t mAlphaColor = 0xFFFFFF;   ///< colour of an image made from an alpha file alone
    bool mDelayLoad = false;           ///< size now, pixels on first use
    bool mLookForAlphaImage = true;    ///< look for an underscore alpha companion
    bool mAllowLocalizedFolder = true; ///< try the localised folder first
    bool mAllowHighResFolder = true;   ///< try the high-resolution folder
    bool mSizeOnly = false;            ///< only the size is wanted
    int mAlphaGridCols = 1;            ///< grid of cells one alpha image covers
    int mAlphaGridRows = 1;
    std::string mFileName;
    std::string mAlphaFileName; ///< explicit alpha image, or empty
    std::string mErrorText;     ///< why the alpha image or the file failed
    std::string mFoundName;     ///< prefixed name of a localised/high-res copy
};

/// Records on the request why the file at path could not be read, naming the file.
void ReportImageError(ImageRequest& request, const std::string& path, const std::string& reason);

} // namespace Kova
