#pragma once

#include <atomic>

namespace Kova {

class Image;

// An entry of the application's shared-image map: the image and the number
// of handles that share it. Handles may be made and dropped on the loading
// thread and the main thread at once, so the count is atomic.
struct SharedImage {
    Image* mImage = nullptr;
    std::atomic<int> mRefCount{0};
};

// The value through which resources reach their images: it either shares an
// entry of the shared-image map (counting one reference) or points at an
// image made elsewhere, optionally owning it.
class SharedImageHandle {
public:
    SharedImage* mShared = nullptr; // null when not sharing
    Image* mUnshared = nullptr;     // null when none
    bool mOwnsUnshared = false;     // delete mUnshared on release

    SharedImageHandle() = default;
    // Shares the entry (one reference more when not null).
    SharedImageHandle(SharedImage* shared);
    // Shares the other's entry and points at its unshared image without owning it.
    SharedImageHandle(const SharedImageHandle& other);
    ~SharedImageHandle();

    // Releases, then shares the other's entry (its unshared image is not taken).
    SharedImageHandle& operator=(const SharedImageHandle& other);
    SharedImageHandle& operator=(SharedImage* shared);

    // Deletes an owned unshared image, drops the reference; the last
    // reference flags the registry to purge unreferenced shared images.
    void Release();
    // Releases, then points at an image it does not own.
    void SetUnshared(Image* image);
    // The unshared image when set, else the shared one, else null.
    Image* GetImage() const;
    Image* operator->() const { return GetImage(); }
    // The shared entry's image, or null.
    Image* GetSharedOnly() const;
    // No image at all.
    bool IsEmpty() const;

private:
    void Share(SharedImage* shared);
};

} // namespace Kova
