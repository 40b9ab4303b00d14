#pragma once

#include <cstdint>

namespace Kova {

class Color;
class Image;
class MemoryImage;
struct DRect;
class Rect;

// Pixel layout of the display: bits per pixel (16 or 32) and, per colour
// channel, a mask, a bit count and a shift. The default is 32-bit ARGB.
struct DisplayPixelFormat {
    int mBitsPerPixel = 32;
    uint32_t mRedMask = 0xFF0000;
    uint32_t mGreenMask = 0x00FF00;
    uint32_t mBlueMask = 0x0000FF;
    int mRedBits = 8;
    int mGreenBits = 8;
    int mBlueBits = 8;
    int mRedShift = 16;
    int mGreenShift = 8;
    int mBlueShift = 0;
};

// An image's textures in the 3D back end. The back end owns the record and
// drops it through GraphicsHost::RemoveImageTexture.
class TextureData {
public:
    virtual ~TextureData() = default;
    // Change count of the pixels the textures were made from.
    virtual int GetBitsChangedCount() const = 0;
    // Bytes the record holds (0 for pieces on a shared page).
    virtual int GetByteCount() const = 0;
};

// What software images, Graphics and the image registry need from the
// application, its display and its 3D interface. The application installs
// one with ImageRegistry::SetHost; without one, drawing is software-only
// with a 32-bit display format and nothing to release.
class GraphicsHost {
public:
    virtual ~GraphicsHost() = default;

    // The application draws through the 3D interface.
    virtual bool Is3D() const { return false; }
    // The display's pixel format, used for premultiplied copies.
    virtual DisplayPixelFormat GetPixelFormat() const { return {}; }
    // Drops the image's texture data and clears its mTexture (nothing
    // without a display or 3D).
    virtual void RemoveImageTexture(MemoryImage&) {}
    // Builds or refreshes the image's textures now (3D only).
    virtual void CreateImageTextures(MemoryImage&) {}
    // Copies the image's texture back into bits (its bits size); false when
    // the texture was not made from the current pixels or cannot be read.
    [[nodiscard]] virtual bool ReadTextureBits(MemoryImage&, uint32_t*) { return false; }
    // Render-to-texture through the 3D interface: a hardware render target
    // for the image, or null; the next texture piece; the end of the render.
    virtual Image* BeginRenderToTexture(MemoryImage&, bool) { return nullptr; }
    [[nodiscard]] virtual bool NextRenderTarget() { return false; }
    virtual void EndRenderToTexture(Image*) {}
    // Draws the source rectangle (in the image's bits) stretched to the
    // sub-pixel destination straight through the 3D interface; false when
    // there is none (the caller draws another way).
    [[nodiscard]] virtual bool StretchBltF(MemoryImage&, const DRect&, const Rect&, const Color&, int, bool)
    {
        return false;
    }
    // The application's screen (logical) size; 0 x 0 when there is none.
    virtual int GetScreenWidth() const { return 0; }
    virtual int GetScreenHeight() const { return 0; }
    // Restarts the frame timing so a long load causes no catch-up updates.
    virtual void ResetFrameTiming() {}
    // Figures the memory statistics add to the images' own.
    virtual int GetSharedTextureBytes() const { return 0; }
    virtual int GetSoundBytes() const { return 0; }
    virtual int GetSoundBytesUsedBetween(int, int) const { return 0; }
    virtual int GetPlatformMemoryLimit() const { return 0; }
    // Called when tracked memory passes its limit.
    virtual void OnMemoryLow() {}
};

} // namespace Kova
