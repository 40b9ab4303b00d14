#pragma once
// The display of this platform: an SDL window that keeps its identity across
// reconfigurations, the screen image the widget manager paints, and the path
// that shows that image in the window. Without a 3D drawing interface the
// screen is a software image presented through an SDL renderer.

#include <memory>

#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/render/SoftwarePresenter.h"

struct SDL_Window;

namespace Kova {

class MemoryImage;

/// Window size in pixels.
struct DisplaySize {
    int mWidth = 0;
    int mHeight = 0;
};

/// The SDL display.
class SDLDisplay : public NativeDisplay {
public:
    explicit SDLDisplay(KovaAppBase* app);
    ~SDLDisplay() override;

    void MarkAlways3D() override;
    bool Is3DSupported() override;
    bool Is3DRecommended() override;
    void SetViewport(int width, int height) override;
    Image* GetScreenImage() override;
    bool UsesDesktopResolution() override;
    bool CanRenderScaled() override;

    /// (Re)configures window, drawing path, screen image and pixel format for
    /// the application's current size and mode; answers a DisplayResult.
    int CreateWindowAndContext();
    /// Releases the drawing path and screen image; the window too unless mKeepWindow.
    void DestroyWindowAndContext();
    /// Keeps a windowed window inside the usable screen area, once per run.
    void CenterWindow();
    /// Shows the finished frame; false when presenting failed.
    bool Present();
    /// The window's current size (100 x 100 without a window).
    DisplaySize GetWindowSize() const;
    /// The window's size differs from the size stored at the last set-up.
    bool WindowSizeChanged() const;
    /// Notification after the platform stored a moved window's position.
    void WindowMoved() {}
    /// The usable area's origin plus 10 in each direction.
    DisplaySize GetDefaultWindowPosition() const;

    std::unique_ptr<MemoryImage> mScreenImage;
    bool mInitialized = false;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    bool mFullscreen = false;
    bool mDesktopFullscreen = false;
    bool mKeepWindow = false;
    SDL_Window* mWindow = nullptr;
    void* mGLContext = nullptr;

private:
    /// Creates the window when there is none (or when 3D needs an OpenGL
    /// window the old one is not); false with mErrorText on failure.
    [[nodiscard]] bool EnsureWindow(int width, int height, bool resizable, uint32_t fullscreenFlag,
                                    int& oldWidth, int& oldHeight, bool& oldFullscreen);
    /// Moves and sizes the window into the wanted mode.
    void ApplyScreenMode(int width, int height, uint32_t fullscreenFlag, int oldWidth, int oldHeight,
                         bool oldFullscreen);
    /// Sets the mode size from the desktop's current display mode.
    void ReadDesktopMode(bool created);
    /// The drawing path for the current mode; a DisplayResult.
    int CreateDrawingPath();

    SoftwarePresenter mPresenter;
};

} // namespace Kova
