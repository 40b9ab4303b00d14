#pragma once

#include <mutex>

#include "KovaAppFramework/native/NativeImage.h"

struct SDL_Surface;

namespace Kova {

class SDLDisplay;

// The native image of this platform: its native copy is an SDL surface in
// the display's pixel format. Every image the platform creates is one.
class SDLImage : public NativeImage {
public:
    SDLDisplay* mSDLDisplay = nullptr; // the display the image draws for, not owned; may be null
    SDL_Surface* mSurface = nullptr;   // the native copy; owned unless mSurfaceNotOwned

    // An image for a display of the given format. Surfaces are created under
    // surfaceMutex (the application's mutex; images are also made on the
    // loading thread); null when there is nothing to guard.
    SDLImage(ImageRegistry* app, const NativeFormat& format, std::recursive_mutex* surfaceMutex,
             SDLDisplay* display = nullptr);
    ~SDLImage() override;

    // True when the display draws in 3D and this image is its screen image.
    bool IsHardwareImage() const override;

    [[nodiscard]] bool CreateNativeData() override;
    [[nodiscard]] bool LockNativeData() override;
    [[nodiscard]] bool UnlockNativeData() override;
    bool HasNativeData() const override;
    void FreeNativeData() override;
    // Surface-to-surface copy from another SDLImage (rectangles cut to SDL's
    // 16-bit ranges); nothing for other sources.
    void BltNativeData(Image* src, const Rect& srcRect, const Rect& destRect) override;

    // Shows an existing surface without owning it; the image takes its size.
    void WrapSurface(SDL_Surface* surface);
    // The surface, made when missing (null when the image cannot have one).
    SDL_Surface* GetSurface();

private:
    std::recursive_mutex* mSurfaceMutex;
};

} // namespace Kova
