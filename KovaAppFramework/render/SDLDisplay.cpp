// Set-up of the SDL display. The window survives reconfiguration: each
// set-up replaces only the drawing path and the screen image.

#include "KovaAppFramework/render/SDLDisplay.h"

#include <SDL.h>

#include <mutex>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/DisplayGeometry.h"

namespace Kova {

namespace {
/// Process-wide: the window is kept inside the usable area only once per run.
bool gWindowPlaced = false;

/// Clears the application's resizable flag for its lifetime, so that resize
/// notifications caused by the reconfiguration are ignored.
class ResizableGuard {
public:
    explicit ResizableGuard(bool& flag) : mFlag(flag), mSaved(flag) { flag = false; }
    ~ResizableGuard() { mFlag = mSaved; }
    ResizableGuard(const ResizableGuard&) = delete;
    ResizableGuard& operator=(const ResizableGuard&) = delete;
    bool Saved() const { return mSaved; }

private:
    bool& mFlag;
    bool mSaved;
};

Rect ToRect(const PlatformRect& r)
{
    return Rect(r.mX, r.mY, r.mWidth, r.mHeight);
}
} // namespace

SDLDisplay::SDLDisplay(KovaAppBase* app) : NativeDisplay(app)
{
    if (Is3DSupported())
        mAlways3D = true;
}

SDLDisplay::~SDLDisplay()
{
    DestroyWindowAndContext();
}

void SDLDisplay::MarkAlways3D()
{
    // Without a 3D drawing interface, 3D can never be forced on.
    if (Is3DSupported())
        mAlways3D = true;
}

bool SDLDisplay::Is3DSupported()
{
    return false;
}

bool SDLDisplay::Is3DRecommended()
{
    return Is3DSupported();
}

void SDLDisplay::SetViewport(int /*width*/, int /*height*/) {}

Image* SDLDisplay::GetScreenImage()
{
    return mScreenImage.get();
}

bool SDLDisplay::UsesDesktopResolution()
{
    return !mFullscreen || mDesktopFullscreen;
}

bool SDLDisplay::CanRenderScaled()
{
    // The software path scales when it copies the picture into the window.
    return true;
}

void SDLDisplay::DestroyWindowAndContext()
{
    std::lock_guard<std::recursive_mutex> lock(mApp->mMutex);
    mPresenter.Detach();
    mScreenImage.reset();
    if (mGLContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mGLContext));
    mGLContext = nullptr;
    if (!mKeepWindow && mWindow) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
}

int SDLDisplay::CreateWindowAndContext()
{
    ResizableGuard resizable(mApp->mResizable);
    mKeepWindow = true;
    DestroyWindowAndContext();
    mKeepWindow = false;
    if (IsAlways3D())
        mIs3D = true;
    mInitialized = false;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RETAINED_BACKING, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    int oldWidth = mWindowWidth;
    int oldHeight = mWindowHeight;
    bool oldFullscreen = mFullscreen;
    mDisplayWidth = mApp->GetDisplayWidth();
    mDisplayHeight = mApp->GetDisplayHeight();
    mWindowWidth = mApp->mWindowWidth > 0 ? mApp->mWindowWidth : mDisplayWidth;
    mWindowHeight = mApp->mWindowHeight > 0 ? mApp->mWindowHeight : mDisplayHeight;
    mFullscreen = !mApp->mDisplayWindowed;
    mModeWidth = mWindowWidth;
    mModeHeight = mWindowHeight;
    mDesktopFullscreen = mFullscreen && CanRenderScaled();
    uint32_t fullscreenFlag = mDesktopFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
    bool hadWindow = mWindow != nullptr;
    if (!EnsureWindow(mWindowWidth, mWindowHeight, resizable.Saved(), fullscreenFlag, oldWidth, oldHeight,
                      oldFullscreen))
        return RESULT_DD_CREATE_FAIL;
    if (mDesktopFullscreen)
        ReadDesktopMode(!hadWindow);
    mIsScaled = mModeWidth != mDisplayWidth || mModeHeight != mDisplayHeight;
    if (mIsScaled && !CanRenderScaled())
        return RESULT_DISPLAY_SCALE_FAIL;
    mPresentRect = ComputePresentRect(mModeWidth, mModeHeight, mApp->GetDisplayWidth(), mApp->GetDisplayHeight(),
                                      mDesktopFullscreen, mApp->mWSStretch);
    ApplyScreenMode(mWindowWidth, mWindowHeight, fullscreenFlag, oldWidth, oldHeight, oldFullscreen);
    SDL_GetWindowSize(mWindow, &mWindowWidth, &mWindowHeight);
    CenterWindow();
    int result = CreateDrawingPath();
    if (result != RESULT_OK)
        return result;
    BuildColorTables();
    mInitialized = true;
    return RESULT_OK;
}

bool SDLDisplay::EnsureWindow(int width, int height, bool resizable, uint32_t fullscreenFlag, int& oldWidth,
                              int& oldHeight, bool& oldFullscreen)
{
    // A window made for 2D cannot take an OpenGL context: 3D needs a new one.
    if (mWindow && mIs3D && !(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_OPENGL)) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    if (mWindow) {
        SDL_GetWindowSize(mWindow, &oldWidth, &oldHeight);
        return true;
    }
    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mFullscreen)
        flags |= fullscreenFlag;
    if (mIs3D)
        flags |= SDL_WINDOW_OPENGL;
    if (resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_UNDEFINED;
    int y = SDL_WINDOWPOS_UNDEFINED;
    if (mDesktopFullscreen) {
        PlatformRect area = mApp->mPlatform->GetScreenWorkArea();
        x = area.mX + 10;
        y = area.mY + 10;
    } else if (mApp->mPreferredX != -1 && !mFullscreen) {
        x = mApp->mPreferredX;
        y = mApp->mPreferredY;
    }
    mWindow = SDL_CreateWindow(mApp->mTitle.ToNarrow().c_str(), x, y, width, height, flags);
    if (!mWindow) {
        mErrorText = SDL_GetError();
        return false;
    }
    oldWidth = width;
    oldHeight = height;
    oldFullscreen = mFullscreen;
    return true;
}

void SDLDisplay::ReadDesktopMode(bool created)
{
    if (!created) {
        PlatformRect area = mApp->mPlatform->GetScreenWorkArea();
        SDL_SetWindowPosition(mWindow, area.mX + 10, area.mY + 10);
    }
    int index = SDL_GetWindowDisplayIndex(mWindow);
    SDL_DisplayMode mode;
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0) {
        mModeWidth = mode.w;
        mModeHeight = mode.h;
    }
}

void SDLDisplay::ApplyScreenMode(int width, int height, uint32_t fullscreenFlag, int oldWidth, int oldHeight,
                                 bool oldFullscreen)
{
    if (mFullscreen) {
        if (oldFullscreen && !mDesktopFullscreen && (oldWidth != width || oldHeight != height))
            SDL_SetWindowFullscreen(mWindow, 0);
        if (!mDesktopFullscreen)
            SDL_SetWindowSize(mWindow, width, height);
        SDL_SetWindowFullscreen(mWindow, fullscreenFlag);
        return;
    }
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowSize(mWindow, width, height);
    if (mApp->mPreferredX != -1)
        SDL_SetWindowPosition(mWindow, mApp->mPreferredX, mApp->mPreferredY);
}

int SDLDisplay::CreateDrawingPath()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mApp->mMutex);
        mScreenImage = std::make_unique<MemoryImage>();
        mScreenImage->Create(mApp->mWidth, mApp->mHeight);
    }
    SetFormat32();
    if (mIs3D) {
        // No 3D drawing interface is attached to this display.
        mErrorText = "3D init error: no 3D drawing interface";
        return RESULT_3D_FAIL;
    }
    if (!mPresenter.Attach(mWindow, mErrorText))
        return RESULT_SURFACE_FAIL;
    return RESULT_OK;
}

void SDLDisplay::CenterWindow()
{
    if (!mWindow || mFullscreen || gWindowPlaced)
        return;
    gWindowPlaced = true;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(mWindow, &x, &y);
    Rect area = ToRect(mApp->mPlatform->GetScreenWorkArea());
    int newX = x;
    int newY = y;
    KeepWindowInArea(newX, newY, mWindowWidth, mWindowHeight, area);
    if (newX == x && newY == y)
        return;
    SDL_SetWindowPosition(mWindow, newX, newY);
    SDL_GetWindowSize(mWindow, &mWindowWidth, &mWindowHeight);
}

bool SDLDisplay::Present()
{
    if (!mInitialized || !mScreenImage)
        return false;
    return mPresenter.Present(*mScreenImage, mPresentRect, mWindowWidth, mWindowHeight);
}

DisplaySize SDLDisplay::GetWindowSize() const
{
    if (!mWindow)
        return {100, 100};
    DisplaySize size;
    SDL_GetWindowSize(mWindow, &size.mWidth, &size.mHeight);
    return size;
}

bool SDLDisplay::WindowSizeChanged() const
{
    if (!mWindow)
        return false;
    DisplaySize size = GetWindowSize();
    return size.mWidth != mWindowWidth || size.mHeight != mWindowHeight;
}

DisplaySize SDLDisplay::GetDefaultWindowPosition() const
{
    PlatformRect area = mApp->mPlatform->GetScreenWorkArea();
    return {area.mX + 10, area.mY + 10};
}

} // namespace Kova
