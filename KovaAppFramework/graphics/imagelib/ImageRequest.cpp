#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

#include <utility>

namespace Kova {

ImageRequest::ImageRequest(std::string fileName, bool lookForAlpha)
    : mLookForAlphaImage(lookForAlpha), mFileName(std::move(fileName))
{
}

void ImageRequest::SetSizeOnly(bool sizeOnly)
{
    mSizeOnly = sizeOnly;
    if (mFileName.empty())
        mFileName = mAlphaFileName;
    mAlphaFileName.clear();
}

void ReportImageError(ImageRequest& request, const std::string& path, const std::string& reason)
{
    request.mErrorText = "Cannot read image file " + path + ": " + reason;
}

} // namespace Kova
