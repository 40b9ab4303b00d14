/*
 * Backs an image with an SDL surface. CreateNativeData makes the surface from the depth and colour
 * masks in mFormat, LockNativeData publishes its pixels and pitch through mNativeBits and
 * mNativePitch, and BltNativeData copies from one surface to another. A wrapped surface takes the
 * same path but is left to its owner when the image lets go.
 */
#include "KovaAppFramework/render/SDLImage.h"

#include "KovaAppFramework/render/SDLDisplay.h"

#include <SDL.h>

#include <cstdint>

namespace Kova {

namespace {

SDL_Rect ToSDLRect(const Rect& r)
{
    // The casts keep the low 16 bits and do not clamp: a width of 65537 comes out as 1.
    SDL_Rect out;
    out.x = int16_t(r.mX);
    out.y = int16_t(r.mY);
    out.w = uint16_t(r.mWidth);
    out.h = uint16_t(r.mHeight);
    return out;
}

} // namespace

SDLImage::SDLImage(ImageRegistry* app, const NativeFormat& format, std::recursive_mutex* surfaceMutex,
                   SDLDisplay* display)
    : NativeImage(app, format, display), mSDLDisplay(display), mSurfaceMutex(surfaceMutex)
{
}

bool SDLImage::IsHardwareImage() const
{
    return mSDLDisplay != nullptr && mSDLDisplay->mIs3D && mSDLDisplay->GetScreenImage() == this;
}

SDLImage::~SDLImage()
{
    // Has to run here: once the base destructor starts, a virtual call no longer reaches this
    // override.
    FreeNativeData();
}

bool SDLImage::CreateNativeData()
{
    std::unique_lock<std::recursive_mutex> lock;
    if (mSurfaceMutex != nullptr)
        lock = std::unique_lock<std::recursive_mutex>(*mSurfaceMutex);
    // The zero alpha mask gives a surface without an alpha channel.
    mSurface = SDL_CreateRGBSurface(0, GetBitsWidth(), GetBitsHeight(), mFormat.mRGBBits, mFormat.mRed.mMask,
                                    mFormat.mGreen.mMask, mFormat.mBlue.mMask, 0);
    return mSurface != nullptr;
}

bool SDLImage::LockNativeData()
{
    if (mSurface == nullptr || SDL_LockSurface(mSurface) != 0)
        return false;
    mNativeBits = static_cast<uint8_t*>(mSurface->pixels);
    mNativePitch = mSurface->pitch;
    return true;
}

bool SDLImage::UnlockNativeData()
{
    if (mSurface == nullptr)
        return false;
    SDL_UnlockSurface(mSurface);
    return true;
}

bool SDLImage::HasNativeData() const
{
    return mSurface != nullptr;
}

void SDLImage::FreeNativeData()
{
    if (mSurface != nullptr && !mSurfaceNotOwned)
        SDL_FreeSurface(mSurface);
    mSurface = nullptr;
    mNativeBits = nullptr;
    mLockCount = 0;
}

void SDLImage::BltNativeData(Image* image, const Rect& srcRect, const Rect& destRect)
{
    auto* src = dynamic_cast<SDLImage*>(image);
    if (src == nullptr)
        return;
    SDL_Rect from = ToSDLRect(srcRect);
    SDL_Rect to = ToSDLRect(destRect);
    (void)src->EnsureNativeData();
    (void)EnsureNativeData();
    // Copies without scaling: the size comes from the source rectangle, and only the position of
    // the destination rectangle counts.
    if (src->mSurface != nullptr && mSurface != nullptr)
        SDL_UpperBlit(src->mSurface, &from, mSurface, &to);
}

void SDLImage::WrapSurface(SDL_Surface* surface)
{
    mSurface = surface;
    mSurfaceNotOwned = true;
    mWidth = surface != nullptr ? surface->w : 0;
    mHeight = surface != nullptr ? surface->h : 0;
}

SDL_Surface* SDLImage::GetSurface()
{
    (void)EnsureNativeData();
    return mSurface;
}

} // namespace Kova
