#pragma once
// The display of this platform: an SDL window that keeps its identity across
// reconfigurations, the screen image the widget manager paints, and the path
// that shows that image in the window. In 3D the window has an OpenGL context
// and the screen image draws through the 3D interface; without 3D (switched
// off by the developer key, or a video driver without OpenGL) the screen is a
// software image presented through an SDL renderer.

#include <memory>

#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/render/SoftwarePresenter.h"

struct SDL_Window;

namespace Kova {

class MemoryImage;
class SDLDisplay;
class X3DImage;

/// What the 3D interface asks of the display, in drawable pixels (the GL
/// viewport's units, which differ from window coordinates on high-DPI screens).
class SDLDisplayHost : public X3DHost {
public:
    explicit SDLDisplayHost(SDLDisplay& display) : mDisplay(display) {}
    bool IsMinimized() const override;
    int GetDisplayWidth() const override;
    int GetDisplayHeight() const override;
    void SetFullRedraw() override;
    // The application repaints everything in 3D (SetFullRedraw) and presents
    // each drawn frame.
    bool DrawsWholeFrames() const override { return true; }
    bool IsScaled() const override;
    bool PresentCoversMode() const override;
    Rect GetPresentRect() const override;
    int GetModeWidth() const override;
    int GetModeHeight() const override;
    void GetAppToWindowScale(float& kx, float& ky) const override;

private:
    /// A rectangle in window coordinates in drawable pixels.
    Rect ToDrawable(const Rect& rect) const;

    SDLDisplay& mDisplay;
};

/// Window size in pixels.
struct DisplaySize {
    int mWidth = 0;
    int mHeight = 0;
};

/// The SDL display.
class SDLDisplay : public NativeDisplay {
public:
    explicit SDLDisplay(std::unique_ptr<DisplayHost> host);
    ~SDLDisplay() override;

    void MarkAlways3D() override;
    bool Is3DSupported() override;
    bool Is3DRecommended() override;
    void SetupDeviceState() override;
    void SetViewport(int width, int height) override;
    Image* GetScreenImage() override;
    [[nodiscard]] bool BeginPartialFrame(const std::vector<Rect>& parts) override;
    void NoteDrawn(const std::vector<Rect>* parts) override;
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

    std::unique_ptr<X3DImage> mScreenImage;       // the screen in 3D
    std::unique_ptr<MemoryImage> mSoftwareScreen; // the screen without 3D
    bool mInitialized = false;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    bool mFullscreen = false;
    bool mDesktopFullscreen = false;
    bool mKeepWindow = false;
    SDL_Window* mWindow = nullptr;
    void* mGLContext = nullptr;
    /// The OpenGL drawable's size, read after the context was made.
    int mDrawableWidth = 0;
    int mDrawableHeight = 0;

private:
    /// Creates the window when there is none (or when 3D needs an OpenGL
    /// window the old one is not); false with mErrorText on failure.
    [[nodiscard]] bool EnsureWindow(int width, int height, bool resizable, uint32_t fullscreenFlag, int& oldWidth,
                                    int& oldHeight, bool& oldFullscreen);
    /// Moves and sizes the window into the wanted mode.
    void ApplyScreenMode(int width, int height, uint32_t fullscreenFlag, int oldWidth, int oldHeight,
                         bool oldFullscreen);
    /// Sets the mode size from the desktop's current display mode.
    void ReadDesktopMode(bool created);
    /// Desktop full screen without a window manager: a plain window over the screen.
    void CoverDesktop();
    /// The drawing path for the current mode; a DisplayResult.
    int CreateDrawingPath();
    /// The OpenGL context, the 3D screen image and the interface's set-up.
    int Create3DPath();
    /// The software screen image and its presenter.
    int CreateSoftwarePath();

    SDLDisplayHost mHost;
    SoftwarePresenter mPresenter;
    bool mOpenGLAvailable = false; // the video driver can load OpenGL
};

} // namespace Kova
