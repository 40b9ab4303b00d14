/*
 * Runs an image request for its owner, either loading the pixels or reading only the size. Both
 * calls are const and hand LoadImageFile a copy, because the loader writes its error text and
 * found name into the request; those are dropped with the copy.
 */
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

#include <utility>

#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "OruLib/FileUtil.h"

namespace Kova {

ImageRequest::ImageRequest(std::string fileName, bool lookForAlpha)
    : mLookForAlphaImage(lookForAlpha), mFileName(std::move(fileName))
{
}

void ImageRequest::SetSizeOnly(bool sizeOnly)
{
    mSizeOnly = sizeOnly;
    // An alpha-only request would have no name left once the alpha name is cleared, so that name
    // moves over first.
    if (mFileName.empty())
        mFileName = mAlphaFileName;
    mAlphaFileName.clear();
}

std::unique_ptr<ImageLoadSource> ImageRequest::Clone() const
{
    return std::make_unique<ImageRequest>(*this);
}

bool ImageRequest::LoadInto(MemoryImage& image) const
{
    ImageRequest copy = *this;
    std::unique_ptr<ImageLib::Image> decoded = LoadImageFile(copy);
    if (decoded == nullptr || !decoded->HasPixels())
        return false;
    image.SetFromDecodedImage(*decoded, nullptr);
    return true;
}

bool ImageRequest::ReadSize(std::string& fileName, int& width, int& height) const
{
    ImageRequest copy = *this;
    copy.SetSizeOnly();
    std::unique_ptr<ImageLib::Image> decoded = LoadImageFile(copy);
    if (decoded == nullptr || decoded->mWidth <= 0 || decoded->mHeight <= 0)
        return false;
    // The high-resolution step sets a logical size; an image without one reports its own.
    const bool logical = decoded->mLogicalWidth > 0 && decoded->mLogicalHeight > 0;
    fileName = PathFileName(decoded->mFileName);
    width = logical ? decoded->mLogicalWidth : decoded->mWidth;
    height = logical ? decoded->mLogicalHeight : decoded->mHeight;
    return true;
}

void ReportImageError(ImageRequest& request, const std::string& path, const std::string& reason)
{
    request.mErrorText = "Cannot read image file " + path + ": " + reason;
}

} // namespace Kova
