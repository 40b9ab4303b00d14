#pragma once
// The display base: the native pixel format with its saturation tables, the
// refresh rate, where the picture sits inside the presented surface, and the
// text of the last set-up failure. SDLDisplay is the one display of this
// platform.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/platform/DisplayHost.h"
#include "KovaAppFramework/platform/DisplayResult.h"
#include "KovaAppFramework/render/X3DInterfaceImpl.h"

namespace Kova {

class Image;
class MemoryImage;

/// Base of the application's display.
class NativeDisplay {
public:
    /// The host may be null (tests of the pixel format and tables).
    explicit NativeDisplay(std::unique_ptr<DisplayHost> host);
    virtual ~NativeDisplay();
    NativeDisplay(const NativeDisplay&) = delete;
    NativeDisplay& operator=(const NativeDisplay&) = delete;

    /// Makes 3D impossible to switch off (only displays that draw in 3D do anything).
    virtual void MarkAlways3D() {}
    /// Capability answers shown by the options dialog.
    virtual bool Is3DSupported() { return false; }
    virtual bool Is3DRecommended() { return false; }
    virtual bool IsAlways3D() { return mAlways3D; }
    /// Re-applies the 3D device state (nothing without 3D).
    virtual void SetupDeviceState() {}
    /// The window was resized by the user: the 3D viewport follows at once.
    virtual void SetViewport(int width, int height);
    /// The image the widget manager draws on.
    virtual Image* GetScreenImage() { return nullptr; }
    /// The next frame draws only inside the parts (application pixels) over
    /// the last one, which the display keeps; false when it must be whole.
    [[nodiscard]] virtual bool BeginPartialFrame(const std::vector<Rect>& /*parts*/) { return false; }
    /// What was drawn on the screen image since the last present: only
    /// inside the parts (application pixels), or with null anywhere.
    virtual void NoteDrawn(const std::vector<Rect>* /*parts*/) {}
    /// True unless the display changed the screen's resolution (exclusive full screen).
    virtual bool UsesDesktopResolution() { return false; }
    /// True when the picture can be presented scaled to another size.
    virtual bool CanRenderScaled();
    /// Where the application's picture is shown inside the presented surface.
    virtual Rect GetPresentRect() { return mPresentRect; }
    /// Drops the image's texture data in the 3D interface (nothing without one).
    void RemoveImageTexture(MemoryImage* image);
    /// Builds or refreshes the image's textures now (nothing while 3D is off).
    void CreateImageTextures(MemoryImage& image);
    /// The 3D interface images draw through, null while 3D is off.
    X3DInterfaceImpl* Get3DInterface() const { return mIs3D ? mX3DInterface.get() : nullptr; }

    /// The name of a DisplayResult code ("RESULT_UNKNOWN" for any other).
    static std::string ResultCodeName(int code);
    /// Width in bits of the channel at mask and shift.
    static int ChannelWidth(uint32_t mask, int shift);
    /// Rebuilds the saturation tables, clamps the refresh rate to 60-100 Hz
    /// (flagging the application's vsync as unreliable outside it) and sets the frame interval.
    void BuildColorTables();
    /// The presented picture covers the whole mode.
    bool PresentCoversMode() const;
    /// The 32-bit 0x00RRGGBB format of this platform, with its tables.
    void SetDefaultPixelFormat();
    /// The pixel format as the image code takes it.
    DisplayPixelFormat GetPixelFormat() const;

    std::unique_ptr<DisplayHost> mAppHost;
    std::unique_ptr<X3DInterfaceImpl> mX3DInterface;
    bool mIs3D = false;
    bool mAlways3D = false;
    int mRGBBits = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int mRedBits = 0;
    int mGreenBits = 0;
    int mBlueBits = 0;
    int mRedShift = 0;
    int mGreenShift = 0;
    int mBlueShift = 0;
    /// Saturating sums per channel: entry i is min(i, 2^bits - 1).
    std::vector<int> mRedAddTable;
    std::vector<int> mGreenAddTable;
    std::vector<int> mBlueAddTable;
    int mRefreshRate = 0;
    int mMillisPerFrame = 0;
    Rect mPresentRect;
    int mDisplayWidth = 0;
    int mDisplayHeight = 0;
    int mModeWidth = 0;
    int mModeHeight = 0;
    bool mIsScaled = false;
    std::string mErrorText;

protected:
    /// Sets the 32-bit format fields and counts the channel widths.
    void SetFormat32();
};

} // namespace Kova
