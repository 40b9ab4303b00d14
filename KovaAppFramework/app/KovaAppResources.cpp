// Signature checks, the resource manifest and its errors (which work from
// the loading thread as well as from the main thread), and the images that
// resources are loaded into.

#include "KovaAppFramework/app/AppHosts.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/ImageEdits.h"
#include "KovaAppFramework/graphics/ImageFilters.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/SDLDisplay.h"
#include "KovaAppFramework/render/SDLImage.h"
#include "KovaAppFramework/resources/Localizer.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"

namespace Kova {

// The content of the ".sig" file beside the data must equal data.Digest() in full, and a signature
// that cannot be read counts as a mismatch. Passing false for bypassDemo makes the read part of a
// demo: it is recorded while recording and answered from the demo while playing.
bool KovaAppBase::CheckSignature(const Buffer& data, const std::string& fileName)
{
    Buffer signature;
    if (!ReadFileToBuffer(fileName + ".sig", signature, false))
        return false;
    return data.Digest().mData == signature.mData;
}

void KovaAppBase::LoadResourceManifest()
{
    // A missing resource manager fails the parse too. GetResourceErrorText then gives an empty
    // text, but the error path still runs and still asks for the exit.
    if (!ParseResourceManifest("properties/resources.xml"))
        ShowResourceError(true);
}

// On the main thread the popup comes first and ExitNow after it, so the text is shown before the
// program ends. From another thread the call only stores its result and returns, so the caller
// goes on running. A second error stored before the first is shown replaces its text.
void KovaAppBase::ShowResourceError(bool exit)
{
    DualString text = GetResourceErrorText();
    if (mPlatform->GetCurrentThreadId() == mMainThreadId) {
        Popup(text, false);
        // A resource that cannot be loaded is a failure: the status says so.
        if (exit)
            ExitNow(1);
        return;
    }
    // Never act on another thread: the text is complete before the flag is raised,
    // and the main loop shows it and shuts down.
    mPendingErrorText = text;
    if (exit)
        mShutdownRequested = true;
}

bool KovaAppBase::ParseResourceManifest(const std::string& path)
{
    return mResourceManager && mResourceManager->ParseResourcesFile(path);
}

DualString KovaAppBase::GetResourceErrorText()
{
    return mResourceManager ? mResourceManager->GetErrorText() : DualString();
}

// No image cache exists, so useCache changes nothing.
Image* KovaAppBase::GetImage(ImageRequest& request, bool scanTransparency, bool /*useCache*/)
{
    // Holding the decoded picture in a unique_ptr frees it on each way out. A failed load, or a
    // result without pixels, returns nullptr before a native image exists, so nothing has to be
    // undone.
    std::unique_ptr<ImageLib::Image> decoded = LoadImageFile(request);
    if (!decoded || !decoded->GetBits())
        return nullptr;
    // The image starts without a size because SetFromDecodedImage fills it. The static_cast is
    // unchecked and relies on CreateNativeImage making an SDLImage. The raw pointer goes to the
    // caller, and nothing here deletes it.
    auto* image = static_cast<MemoryImage*>(CreateNativeImage(0, 0));
    image->SetFromDecodedImage(*decoded, &request);
    if (scanTransparency)
        image->ScanTransparency();
    return image;
}

SharedImageHandle KovaAppBase::GetSharedImage(ImageRequest& request, const std::string& variant, bool& created,
                                              bool useCache)
{
    // A name such as "!panel" stands for a blank image: no file is read, and the image has no size
    // until someone creates its pixels.
    const bool blank = !request.mFileName.empty() && request.mFileName[0] == '!';
    // The maker captures request, blank and useCache by reference, so it must run before this call
    // returns and must not be stored. It passes false for scanTransparency, so a shared image has
    // not been scanned here.
    return ImageRegistry::Get().GetOrMakeSharedImage(request.mFileName, variant, created, [&]() {
        return blank ? CreateNativeImage(0, 0) : GetImage(request, false, useCache);
    });
}

Image* KovaAppBase::CreateNativeImage(int width, int height)
{
    // The dynamic_cast yields null when the display is of another kind, and SDLImage is then given
    // a null display. The graphics host is used unchecked and must exist before the first image is
    // made.
    auto* image = new SDLImage(&ImageRegistry::Get(), NativeFormat(mGraphicsHost->GetPixelFormat()), &mMutex,
                               dynamic_cast<SDLDisplay*>(mDisplay));
    // Unless both extents are positive no pixels are created. Callers pass 0, 0 on purpose when
    // the content and size come later.
    if (width > 0 && height > 0)
        image->Create(width, height);
    return image;
}

Image* KovaAppBase::CopyImage(MemoryImage* image)
{
    return image ? CopyImage(image, image->GetBitsRect()) : nullptr;
}

Image* KovaAppBase::CopyImage(MemoryImage* image, const Rect& rect)
{
    // The rectangle is refused, not clipped, when it reaches outside the image. For a 100 by 100
    // image, a rectangle at x 90 with width 20 intersects to width 10, differs from the request
    // and gives nullptr.
    if (!image || rect.IsEmpty() || image->GetBitsRect().Intersection(rect) != rect || !image->GetBits())
        return nullptr;
    auto* copy = static_cast<MemoryImage*>(CreateNativeImage(rect.mWidth, rect.mHeight));
    copy->CopyImage(image, 0, 0, rect);
    return copy;
}

Image* KovaAppBase::CreateBlendedImage(MemoryImage* a, const Rect& rectA, MemoryImage* b, const Rect& rectB,
                                       double weight)
{
    if (!a || !b)
        return nullptr;
    // The unique_ptr deletes the half-made image if blending fails; release() hands it to the
    // caller on success.
    std::unique_ptr<Image> blend(CreateNativeImage(0, 0));
    if (!BlendImageRects(*static_cast<MemoryImage*>(blend.get()), *a, rectA, *b, rectB, weight))
        return nullptr;
    return blend.release();
}

Image* KovaAppBase::CreateTintedImage(MemoryImage* image, const Color& color)
{
    // The tint is applied to a copy, so the source keeps its colors. A null image or one without
    // pixels gives nullptr.
    Image* copy = CopyImage(image);
    if (copy)
        TintImage(*static_cast<MemoryImage*>(copy), color);
    return copy;
}

SysFont* KovaAppBase::CreateSysFont(const DualString& face, int size, bool bold, bool italic, bool underline,
                                    bool /*extra*/)
{
    return mPlatform->CreateSysFont(face, size, bold, italic, underline);
}

void KovaAppBase::PurgeUnusedSharedImages()
{
    ImageRegistry::Get().FlagSharedImagePurge();
    ImageRegistry::Get().PurgeUnreferencedSharedImages();
}

std::function<DualString(int)> KovaAppBase::StringLookup(const Localizer& table)
{
    // The lambda keeps a reference to the table, so the Localizer must outlive the returned
    // function.
    return [&table](int index) { return table.GetString(static_cast<uint32_t>(index)); };
}

uint32_t KovaAppBase::HSLToRGB(int hue, int saturation, int lightness)
{
    // The Kova:: prefix is needed here and in the three conversions below: without it the name
    // would find the member itself and recurse.
    return Kova::HSLToRGB(hue, saturation, lightness);
}

uint32_t KovaAppBase::RGBToHSL(int r, int g, int b)
{
    return Kova::RGBToHSL(r, g, b);
}

void KovaAppBase::HSLToRGB(const uint32_t* source, uint32_t* dest, int count)
{
    Kova::HSLToRGB(source, dest, count);
}

void KovaAppBase::RGBToHSL(const uint32_t* source, uint32_t* dest, int count)
{
    Kova::RGBToHSL(source, dest, count);
}

} // namespace Kova
