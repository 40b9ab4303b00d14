/*
 * Tracks live software images, keeps shared images under their file name and variant, and totals
 * the memory in use. Images join and leave the set from their own constructors and destructor, and
 * the passes over the set run under mMutex. A shared load goes from LoadSharedImage to
 * GetOrMakeSharedImage, which finds or adds the map entry and fills it if it has no image.
 * MemoryScope measures one image before and after some work and hands the difference to
 * AddMemoryUse, which may tell the host that memory is low.
 */
#include "KovaAppFramework/graphics/ImageRegistry.h"

#include <algorithm>
#include <memory>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/SoundPurgeSource.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"

namespace Kova {

std::atomic<int> gFrameNumber{0};

namespace {

// Changes ASCII letters only, so the result does not depend on the locale; bytes of accented
// letters pass through as they are.
std::string UpperCase(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

GraphicsHost& DefaultHost()
{
    static GraphicsHost host;
    return host;
}

} // namespace

ImageRegistry& ImageRegistry::Get()
{
    static ImageRegistry registry;
    return registry;
}

// The pointer is kept, not owned: the host must stay alive until another host or null is set.
void ImageRegistry::SetHost(GraphicsHost* host)
{
    mHost = host;
}

GraphicsHost& ImageRegistry::GetHost() const
{
    return mHost ? *mHost : DefaultHost();
}

void ImageRegistry::AddMemoryImage(MemoryImage* image)
{
    std::lock_guard lock(mMutex);
    mMemoryImageSet.insert(image);
}

void ImageRegistry::RemoveMemoryImage(MemoryImage* image)
{
    std::lock_guard lock(mMutex);
    mMemoryImageSet.erase(image);
    GetHost().RemoveImageTexture(*image);
}

void ImageRegistry::RemoveImageTexture(MemoryImage* image)
{
    GetHost().RemoveImageTexture(*image);
}

void ImageRegistry::FreeAllPremultiplied()
{
    std::lock_guard lock(mMutex);
    for (MemoryImage* image : mMemoryImageSet)
        image->FreePremultiplied();
}

void ImageRegistry::RestoreAllImages()
{
    std::lock_guard lock(mMutex);
    for (MemoryImage* image : mMemoryImageSet)
        image->Restore();
}

void ImageRegistry::FreeAllDerivedImageData()
{
    std::lock_guard lock(mMutex);
    for (MemoryImage* image : mMemoryImageSet)
        image->FreeDerivedBuffersAndTextures();
}

// Counts everything afresh, so the sum built up by AddMemoryUse is replaced rather than corrected.
int ImageRegistry::GetMemoryStats()
{
    std::lock_guard lock(mMutex);
    int total = GetHost().GetSoundBytes() + GetHost().GetSharedTextureBytes();
    for (MemoryImage* image : mMemoryImageSet)
        total += image->GetMemoryUsage();
    mTrackedMemory = total;
    mPlatformMemory = GetHost().GetPlatformMemoryLimit();
    return mTrackedMemory;
}

int ImageRegistry::GetMemoryUsedBetween(int from, int to)
{
    std::lock_guard lock(mMutex);
    int total = GetHost().GetSoundBytesUsedBetween(from, to) + GetHost().GetSharedTextureBytes();
    // The range is half open: for 10 to 20, an image last used in frame 10 counts and one used in
    // frame 20 does not.
    for (MemoryImage* image : mMemoryImageSet)
        if (image->mLastUsedFrame >= from && image->mLastUsedFrame < to)
            total += image->GetMemoryUsage();
    return total;
}

void ImageRegistry::CollectUnusedImages(std::vector<PurgeCandidate>& list)
{
    std::lock_guard lock(mMutex);
    int frame = gFrameNumber.load(std::memory_order_relaxed);
    for (MemoryImage* image : mMemoryImageSet) {
        if (image->mLastUsedFrame >= frame || !image->HasData())
            continue;
        // The function keeps a bare image pointer, so the list may only be used while these images
        // live; PurgeMemory holds the lock from collecting to purging for this reason.
        list.push_back(PurgeCandidate{image->mLastUsedFrame, image, [image] {
                                          int before = image->GetMemoryUsage();
                                          image->Purge();
                                          int after = image->GetMemoryUsage();
                                          // The gain is measured, since a purge may free nothing:
                                          // 500 bytes before and 200 after give 300, and growth
                                          // counts as 0.
                                          return after < before ? before - after : 0;
                                      }});
    }
}

int ImageRegistry::PurgeMemory(int targetBytes)
{
    std::lock_guard lock(mMutex);
    std::vector<PurgeCandidate> candidates;
    CollectUnusedImages(candidates);
    // Sounds are optional: a host that does not implement SoundPurgeSource leaves only images in
    // the list.
    if (auto* sounds = dynamic_cast<SoundPurgeSource*>(&GetHost()))
        sounds->CollectPurgeableSounds(candidates);
    // Equal priorities keep their collected order, so images go before sounds of the same age.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PurgeCandidate& a, const PurgeCandidate& b) { return a.mPriority < b.mPriority; });
    int freed = 0;
    for (PurgeCandidate& candidate : candidates) {
        // Tested before each purge, so a target of 0 frees nothing and the last purge may
        // overshoot: with a target of 100, candidates of 60 and 80 bytes free 140.
        if (freed >= targetBytes)
            break;
        freed += candidate.mPurge();
    }
    return freed;
}

void ImageRegistry::AddMemoryUse(int delta)
{
    std::lock_guard lock(mMutex);
    mTrackedMemory += delta;
    mPlatformMemory += delta;
    // Only growth can raise the alarm; a release just lowers the counters.
    if (delta <= 0)
        return;
    // A platform limit above 0 replaces the tracked limit; the two are not both tested.
    bool over = mPlatformMemoryLimit > 0 ? mPlatformMemory > mPlatformMemoryLimit
                                         : mTrackedMemory > mTrackedMemoryLimit;
    if (over)
        GetHost().OnMemoryLow();
}

SharedImageHandle ImageRegistry::FindOrAddSharedImage(const std::string& name, const std::string& variant,
                                                      bool& created)
{
    std::lock_guard lock(mMutex);
    // A separator that cannot occur in a file name keeps ("AB", "C") apart from ("A", "BC").
    std::string key = UpperCase(name) + '\x01' + UpperCase(variant);
    // An existing entry is left untouched. Map nodes do not move, so the handle's pointer stays
    // valid while other entries come and go.
    auto [it, added] = mSharedImageMap.try_emplace(key);
    created = added;
    return SharedImageHandle(&it->second);
}

SharedImageHandle ImageRegistry::GetOrMakeSharedImage(const std::string& name, const std::string& variant,
                                                      bool& created, const std::function<Image*()>& make)
{
    std::lock_guard lock(mMutex);
    SharedImageHandle handle = FindOrAddSharedImage(name, variant, created);
    if (handle.GetSharedOnly())
        return handle;
    Image* image = make();
    // The entry stays in the map without an image, so a later call for the same name runs make
    // again.
    if (!image)
        return SharedImageHandle();
    handle.mShared->mImage = image;
    created = true;
    return handle;
}

void ImageRegistry::PurgeUnreferencedSharedImages()
{
    // The exchange reads and clears the flag in one step, so a flag raised during the purge is
    // kept for the next call.
    if (mPurgeSharedImages.exchange(false))
        (void)FreeSharedImages();
}

int ImageRegistry::FreeSharedImages()
{
    std::lock_guard lock(mMutex);
    int kept = 0;
    for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();) {
        if (it->second.mRefCount.load() == 0) {
            delete it->second.mImage;
            // Continues from the iterator that erase returns, as the erased one is no longer
            // valid.
            it = mSharedImageMap.erase(it);
        } else {
            ++kept;
            ++it;
        }
    }
    return kept;
}

MemoryScope::MemoryScope(MemoryImage* image)
{
    // A nested scope leaves mImage null, so its destructor reports nothing and the change is
    // counted once, by the outer scope.
    if (!image || image->mInMemoryScope)
        return;
    mImage = image;
    mImage->mInMemoryScope = true;
    mImage->mLastUsedFrame = gFrameNumber.load(std::memory_order_relaxed);
    mBytesBefore = mImage->GetMemoryUsage();
}

MemoryScope::~MemoryScope()
{
    if (!mImage)
        return;
    mImage->mInMemoryScope = false;
    // The difference is signed: 100 bytes before and 400 after report 300, while a shrinking image
    // reports a negative number. The image must outlive the scope.
    mImage->mApp->AddMemoryUse(mImage->GetMemoryUsage() - mBytesBefore);
}

SharedImageHandle LoadSharedImage(const std::string& path, bool& created)
{
    // This request ends with the call, so a caller that wants the loader's error text needs the
    // other overload.
    ImageRequest request(path, true);
    return LoadSharedImage(request, "", created);
}

SharedImageHandle LoadSharedImage(ImageRequest& request, const std::string& variant, bool& created)
{
    // The lambda may capture the request by reference because it runs, if at all, before
    // GetOrMakeSharedImage returns.
    return ImageRegistry::Get().GetOrMakeSharedImage(request.mFileName, variant, created, [&request]() -> Image* {
        std::unique_ptr<ImageLib::Image> decoded = LoadImageFile(request);
        if (!decoded || !decoded->GetBits())
            return nullptr;
        auto* image = new MemoryImage();
        image->SetFromDecodedImage(*decoded, &request);
        return image;
    });
}

} // namespace Kova
