#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/SharedImage.h"

namespace Kova {

class Image;
class ImageRequest;
class MemoryImage;

// The current update number: the application copies its update count here
// before each drawing pass, and images are stamped with it when drawn.
extern std::atomic<int> gFrameNumber;

// Saturation table for additive drawing: entry i is i below 256, else 255.
inline constexpr std::array<uint8_t, 512> gAddTable = [] {
    std::array<uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i)
        table[size_t(i)] = uint8_t(i < 256 ? i : 255);
    return table;
}();

// A candidate for the memory purge: its priority (older first), and a
// function that frees it and returns the bytes freed.
struct PurgeCandidate {
    int mPriority = 0;
    MemoryImage* mImage = nullptr;
    std::function<int()> mPurge;
};

// The set of live software images, the shared-image map and the memory
// counters. The application owns the one instance (through Get) and forwards
// its image operations here; mMutex is the lock the application uses for
// these lists, recursive so that an image made or destroyed during a pass
// over the set does not deadlock.
class ImageRegistry {
public:
    std::recursive_mutex mMutex;
    std::set<MemoryImage*> mMemoryImageSet;             // ordered by address
    std::map<std::string, SharedImage> mSharedImageMap; // key: upper-cased name and variant
    std::atomic<bool> mPurgeSharedImages{false};        // a shared entry lost its last reference
    int mTrackedMemory = 0;                             // images, sounds, shared textures
    int mTrackedMemoryLimit = 1073741824;
    int mPlatformMemory = 0;
    int mPlatformMemoryLimit = 0; // 0 = not used

    // The application's registry.
    static ImageRegistry& Get();

    // Installs what the registry and the images need of the application and
    // display (null restores the software-only default).
    void SetHost(GraphicsHost* host);
    GraphicsHost& GetHost() const;

    // Every MemoryImage registers itself for its whole life.
    void AddMemoryImage(MemoryImage* image);
    // Unregisters and drops the image's texture.
    void RemoveMemoryImage(MemoryImage* image);
    // Only the texture drop.
    void RemoveImageTexture(MemoryImage* image);

    // Per-image passes around a display re-creation and on request.
    void FreeAllPremultiplied();
    void RestoreAllImages();
    void FreeAllDerivedImageData();

    // Refreshes the counters; returns mTrackedMemory.
    int GetMemoryStats();
    // Bytes used by images drawn in updates [from, to), plus sounds and textures.
    int GetMemoryUsedBetween(int from, int to);
    // Appends images not drawn this frame that hold data.
    void CollectUnusedImages(std::vector<PurgeCandidate>& list);
    // Frees candidates oldest first until targetBytes are freed; returns the bytes freed.
    int PurgeMemory(int targetBytes);
    // Adds delta to both counters; calls the host's OnMemoryLow past the limit.
    void AddMemoryUse(int delta);

    // Finds or adds the shared entry for a file name and variant (compared
    // without regard to case) and returns a handle on it; created tells
    // whether it was added (its image is then null for the caller to fill).
    SharedImageHandle FindOrAddSharedImage(const std::string& name, const std::string& variant, bool& created);
    // The shared entry for a name and variant, its image made by make when
    // it has none yet. The lock is held from the lookup until the image is
    // stored, so two threads asking for the same new name share one image.
    // created tells whether the entry was added or filled by this call; an
    // empty handle when make gives no image.
    SharedImageHandle GetOrMakeSharedImage(const std::string& name, const std::string& variant, bool& created,
                                           const std::function<Image*()>& make);
    // Marks that unreferenced shared images should be purged.
    void FlagSharedImagePurge() { mPurgeSharedImages = true; }
    // When flagged: deletes the entries no handle holds, with their images.
    void PurgeUnreferencedSharedImages();
    // At the application's end: deletes every entry no handle holds, with
    // its image, flagged or not. An entry a handle still holds stays (the
    // handle outlives the application and would point at a freed image);
    // answers how many stayed.
    int FreeSharedImages();

private:
    GraphicsHost* mHost = nullptr;
};

// Records an image's memory use when opened and reports the change to the
// registry when closed; a second scope on the same image does nothing.
class MemoryScope {
public:
    explicit MemoryScope(MemoryImage* image);
    ~MemoryScope();
    MemoryScope(const MemoryScope&) = delete;
    MemoryScope& operator=(const MemoryScope&) = delete;

private:
    MemoryImage* mImage = nullptr;
    int mBytesBefore = 0;
};

// The shared image for a picture file (no variant): the registry's entry,
// loaded through the image loader (alpha companion looked for) into a
// MemoryImage when the entry has none yet. created tells whether this call
// added the entry or loaded its image; a file that cannot be read gives an
// empty handle. Hosts without an application (tools, tests) load font
// layer pictures through it.
SharedImageHandle LoadSharedImage(const std::string& path, bool& created);
// The same for a full request and a variant: the entry is keyed by the
// request's file name and the variant, and the request keeps the loader's
// error text (an alpha file that failed, for one).
SharedImageHandle LoadSharedImage(ImageRequest& request, const std::string& variant, bool& created);

} // namespace Kova
