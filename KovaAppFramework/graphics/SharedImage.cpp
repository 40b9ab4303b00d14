/*
 * Counts references to shared images and frees images a handle owns by itself. Each constructor
 * and assignment ends in Share, which adds a reference, and Release undoes both kinds of hold and
 * leaves the handle empty. Assignments and SetUnshared must therefore call Release before storing
 * anything new.
 */
#include "KovaAppFramework/graphics/SharedImage.h"

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"

namespace Kova {

SharedImageHandle::SharedImageHandle(SharedImage* shared)
{
    Share(shared);
}

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other) : mUnshared(other.mUnshared)
{
    Share(other.mShared);
}

SharedImageHandle::~SharedImageHandle()
{
    Release();
}

void SharedImageHandle::Share(SharedImage* shared)
{
    mShared = shared;
    if (mShared)
        mShared->mRefCount.fetch_add(1);
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other)
{
    // Keep the other's entry alive while this handle lets go (self-assignment).
    SharedImage* shared = other.mShared;
    Release();
    Share(shared);
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImage* shared)
{
    Release();
    Share(shared);
    return *this;
}

void SharedImageHandle::Release()
{
    if (mOwnsUnshared && mUnshared)
        delete mUnshared;
    mUnshared = nullptr;
    mOwnsUnshared = false;
    // fetch_sub returns the count before the drop, so 1 means this was the last reference, while
    // going from 2 to 1 does nothing. The entry is not deleted here, only flagged.
    if (mShared && mShared->mRefCount.fetch_sub(1) == 1)
        ImageRegistry::Get().FlagSharedImagePurge();
    mShared = nullptr;
}

void SharedImageHandle::SetUnshared(Image* image)
{
    Release();
    // Release left mOwnsUnshared false, so the image is borrowed unless the flag is set
    // afterwards.
    mUnshared = image;
}

Image* SharedImageHandle::GetImage() const
{
    if (mUnshared)
        return mUnshared;
    return mShared ? mShared->mImage : nullptr;
}

Image* SharedImageHandle::GetSharedOnly() const
{
    return mShared ? mShared->mImage : nullptr;
}

bool SharedImageHandle::IsEmpty() const
{
    return mUnshared == nullptr && (!mShared || !mShared->mImage);
}

} // namespace Kova
