#pragma once
// What the display needs of the application: the sizes and window settings
// it is created with, the mutex the screen image is made under, the
// screen's usable area, and two notices back. The application implements it
// in app/AppHosts.*, so nothing in render/ includes the application; it sits
// here because the platform, which creates the display, hands it over.

#include <mutex>
#include <string>

#include "KovaAppFramework/platform/Platform.h"

namespace Kova {

/// The application's side of the display.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    /// Held while the screen image is made (images are also made on the loading thread).
    virtual std::recursive_mutex& GetMutex() = 0;
    /// The application's resizable flag: the display clears it while it
    /// reconfigures the window, so the resize notices it causes are ignored.
    virtual bool& ResizableFlag() = 0;
    /// The application area's size: the screen image's size.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    /// The size the application area is shown at.
    virtual int GetDisplayWidth() const = 0;
    virtual int GetDisplayHeight() const = 0;
    /// The window size asked for; 0 or less means the display size.
    virtual int GetWindowWidth() const = 0;
    virtual int GetWindowHeight() const = 0;
    /// Windowed rather than full screen.
    virtual bool IsWindowed() const = 0;
    /// Wide screens stretch the picture instead of keeping its proportions.
    virtual bool IsWideScreenStretch() const = 0;
    /// The window's preferred position; x is -1 when there is none.
    virtual int GetPreferredX() const = 0;
    virtual int GetPreferredY() const = 0;
    /// The window title as the window system takes it (narrow text).
    virtual std::string GetTitle() const = 0;
    /// The screen's area less task bars and docks.
    virtual PlatformRect GetScreenWorkArea() const = 0;
    virtual bool IsMinimized() const = 0;
    /// The next frame repaints everything (the 3D back buffers are not kept).
    virtual void RequestFullRedraw() = 0;
    /// The refresh rate cannot be trusted to pace frames.
    virtual void SetVSyncUnreliable(bool unreliable) = 0;
};

} // namespace Kova
