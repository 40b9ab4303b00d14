// Set-up of the SDL display. The window survives reconfiguration: each
// set-up replaces only the drawing path and the screen image.

#include "KovaAppFramework/render/SDLDisplay.h"

#include <SDL.h>

#include <mutex>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/DisplayGeometry.h"
#include "KovaAppFramework/render/WindowManagerCheck.h"
#include "KovaAppFramework/render/X3DImage.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"

namespace Kova {

namespace {
/// Process-wide: the window is kept inside the usable area only once per run.
bool gWindowPlaced = false;

/// Clears the application's resizable flag for its lifetime, so that resize
/// notifications caused by the reconfiguration are ignored.
class ResizableGuard {
public:
    // The flag's old value is saved before it is cleared; the member order, mFlag then mSaved, has
    // both ready when the body runs.
    explicit ResizableGuard(bool& flag) : mFlag(flag), mSaved(flag) { flag = false; }
    // Runs on every way out of the set-up, so the failing returns restore the flag too.
    ~ResizableGuard() { mFlag = mSaved; }
    ResizableGuard(const ResizableGuard&) = delete;
    ResizableGuard& operator=(const ResizableGuard&) = delete;
    // The value to use while the guard lives, because the application's own flag reads false until
    // then.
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

SDLDisplay::SDLDisplay(std::unique_ptr<DisplayHost> host) : NativeDisplay(std::move(host)), mHost(*this)
{
    // A video driver without OpenGL (SDL's dummy driver, for one) can only
    // show the software screen.
    mOpenGLAvailable = SDL_GL_LoadLibrary(nullptr) == 0;
    if (mOpenGLAvailable)
        KeepFreedHeapForFrames();
    else
        mErrorText = std::string("OpenGL unavailable: ") + SDL_GetError();
    // Made even when OpenGL is missing, so the interface exists for the whole life of the display;
    // mIs3D and mGLContext tell whether it may be drawn with.
    mX3DInterface = std::make_unique<SDL3DInterface>(&mHost, nullptr);
    // Where OpenGL loads, 3D is therefore permanent: CreateWindowAndContext turns mAlways3D into
    // mIs3D.
    if (Is3DSupported())
        mAlways3D = true;
}

SDLDisplay::~SDLDisplay()
{
    // Without a host no window or context can have been made.
    if (mAppHost)
        DestroyWindowAndContext();
    // The interface goes before the OpenGL library is unloaded, since its destruction may still
    // need the library's functions.
    mX3DInterface.reset();
    if (mOpenGLAvailable)
        SDL_GL_UnloadLibrary();
}

void SDLDisplay::MarkAlways3D()
{
    if (Is3DSupported())
        mAlways3D = true;
}

bool SDLDisplay::Is3DSupported()
{
    return mOpenGLAvailable;
}

bool SDLDisplay::Is3DRecommended()
{
    return Is3DSupported();
}

void SDLDisplay::SetupDeviceState()
{
    if (mIs3D && mGLContext)
        mX3DInterface->SetupDeviceState();
}

void SDLDisplay::SetViewport(int /*width*/, int /*height*/)
{
    // The viewport is in drawable pixels, whatever the window's size is in
    // window coordinates.
    if (!mIs3D || !mGLContext)
        return;
    // Also refreshes the stored drawable size, from which SDLDisplayHost::ToDrawable scales the
    // mode and picture rectangles.
    SDL_GL_GetDrawableSize(mWindow, &mDrawableWidth, &mDrawableHeight);
    mX3DInterface->SetViewport(mDrawableWidth, mDrawableHeight);
}

Image* SDLDisplay::GetScreenImage()
{
    // A set mScreenImage marks the 3D path; BeginPartialFrame, NoteDrawn and Present choose by the
    // same test. Both images are null between DestroyWindowAndContext and the next drawing path,
    // so the result can be null.
    if (mScreenImage)
        return mScreenImage.get();
    return mSoftwareScreen.get();
}

bool SDLDisplay::UsesDesktopResolution()
{
    return !mFullscreen || mDesktopFullscreen;
}

bool SDLDisplay::CanRenderScaled()
{
    // The software path scales when it copies the picture into the window.
    if (!mIs3D)
        return true;
    return mX3DInterface->CanRenderSceneToTexture();
}

void SDLDisplay::DestroyWindowAndContext()
{
    // Held for the whole teardown, so that a thread drawing under the application's mutex never
    // sees the screen image vanish halfway. Create3DPath and CreateSoftwarePath take the same
    // mutex to install the new image.
    std::lock_guard<std::recursive_mutex> lock(mAppHost->GetMutex());
    // Textures and framebuffers go while their context is still current;
    // the pictures drawn into render targets are read back first, or the
    // next display (a new context, or software drawing) would show them blank.
    if (mGLContext) {
        mX3DInterface->KeepRenderTargets();
        mX3DInterface->Cleanup();
    }
    // The presenter was attached to the window, so it lets go before the window can be destroyed
    // below.
    mPresenter.Detach();
    mScreenImage.reset();
    mSoftwareScreen.reset();
    DeleteGLContext(mGLContext);
    mGLContext = nullptr;
    // CreateWindowAndContext sets mKeepWindow around its call, so a reconfiguration loses only the
    // context and images; the destructor leaves it false and the window goes as well.
    if (!mKeepWindow && mWindow) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
}

// Sets up or reconfigures the display in a fixed order: tear down the old drawing path, read the
// wanted sizes, get a window, settle the mode and picture rectangle, apply the screen mode, then
// build the new path. Returns RESULT_OK or the code of the first step that failed.
int SDLDisplay::CreateWindowAndContext()
{
    ResizableGuard resizable(mAppHost->ResizableFlag());
    mKeepWindow = true;
    DestroyWindowAndContext();
    mKeepWindow = false;
    // Decided before the window is made, because mIs3D selects SDL_WINDOW_OPENGL in EnsureWindow
    // and the answer of CanRenderScaled.
    if (IsAlways3D())
        mIs3D = true;
    // Cleared before any step can fail, so after a failed set-up Present draws nothing and returns
    // false.
    mInitialized = false;
    // SDL reads the OpenGL attributes when it creates a window, so they must be set before
    // EnsureWindow.
    SetGLWindowAttributes();
    // The previous state is kept before the members are overwritten; ApplyScreenMode needs it to
    // notice a change of size in full screen.
    int oldWidth = mWindowWidth;
    int oldHeight = mWindowHeight;
    bool oldFullscreen = mFullscreen;
    mDisplayWidth = mAppHost->GetDisplayWidth();
    mDisplayHeight = mAppHost->GetDisplayHeight();
    // A window size of zero or less means none was chosen, and the picture's own size is used.
    mWindowWidth = mAppHost->GetWindowWidth() > 0 ? mAppHost->GetWindowWidth() : mDisplayWidth;
    mWindowHeight = mAppHost->GetWindowHeight() > 0 ? mAppHost->GetWindowHeight() : mDisplayHeight;
    mFullscreen = !mAppHost->IsWindowed();
    mModeWidth = mWindowWidth;
    mModeHeight = mWindowHeight;
    // Desktop full screen keeps the desktop's resolution and so needs a scaled picture; without
    // scaling, full screen falls back to changing the display mode.
    mDesktopFullscreen = mFullscreen && CanRenderScaled();
    uint32_t fullscreenFlag = mDesktopFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
    bool hadWindow = mWindow != nullptr;
    if (!EnsureWindow(mWindowWidth, mWindowHeight, resizable.Saved(), fullscreenFlag, oldWidth, oldHeight,
                      oldFullscreen))
        return RESULT_DD_CREATE_FAIL;
    if (mDesktopFullscreen)
        ReadDesktopMode(!hadWindow);
    // A mode of 1920 x 1080 showing an 800 x 600 picture is scaled. The check below matters for
    // windows and exclusive full screen, as desktop full screen was chosen only where scaling
    // works.
    mIsScaled = mModeWidth != mDisplayWidth || mModeHeight != mDisplayHeight;
    if (mIsScaled && !CanRenderScaled())
        return RESULT_DISPLAY_SCALE_FAIL;
    // With that mode and picture in desktop full screen without stretching, the width is 1080 x
    // 800 / 600 = 1440 and the bars are (1920 - 1440) / 2 = 240 pixels wide on each side.
    mPresentRect = ComputePresentRect(mModeWidth, mModeHeight, mAppHost->GetDisplayWidth(),
                                      mAppHost->GetDisplayHeight(), mDesktopFullscreen,
                                      mAppHost->IsWideScreenStretch());
    ApplyScreenMode(mWindowWidth, mWindowHeight, fullscreenFlag, oldWidth, oldHeight, oldFullscreen);
    // The system may grant another size than the one asked for; the real one is stored, as
    // WindowSizeChanged later compares against it.
    SDL_GetWindowSize(mWindow, &mWindowWidth, &mWindowHeight);
    CenterWindow();
    int result = CreateDrawingPath();
    if (result != RESULT_OK)
        return result;
    // Has to follow CreateDrawingPath, whose SetFormat32 call counts the channel widths that size
    // the tables.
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
        // An existing window reports its real size, replacing the remembered one; oldFullscreen
        // keeps the caller's value.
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
        // The position decides which display the window belongs to, and ReadDesktopMode asks for
        // the mode of that display.
        PlatformRect area = mAppHost->GetScreenWorkArea();
        x = area.mX + 10;
        y = area.mY + 10;
    } else if (mAppHost->GetPreferredX() != -1 && !mFullscreen) {
        // A preferred x of -1 stands for no preference; y is not tested on its own.
        x = mAppHost->GetPreferredX();
        y = mAppHost->GetPreferredY();
    }
    mWindow = SDL_CreateWindow(mAppHost->GetTitle().c_str(), x, y, width, height, flags);
    if (!mWindow) {
        mErrorText = SDL_GetError();
        return false;
    }
    // A new window already has the requested state, so the old values are set equal to it and
    // ApplyScreenMode sees no change of size.
    oldWidth = width;
    oldHeight = height;
    oldFullscreen = mFullscreen;
    return true;
}

void SDLDisplay::ReadDesktopMode(bool created)
{
    // A window kept from an earlier set-up may be on another display, so it is moved to the work
    // area before its display is looked up.
    if (!created) {
        PlatformRect area = mAppHost->GetScreenWorkArea();
        SDL_SetWindowPosition(mWindow, area.mX + 10, area.mY + 10);
    }
    int index = SDL_GetWindowDisplayIndex(mWindow);
    SDL_DisplayMode mode;
    // If either query fails, the mode keeps the window size that CreateWindowAndContext put there.
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0) {
        mModeWidth = mode.w;
        mModeHeight = mode.h;
    }
}

void SDLDisplay::ApplyScreenMode(int width, int height, uint32_t fullscreenFlag, int oldWidth, int oldHeight,
                                 bool oldFullscreen)
{
    if (mDesktopFullscreen && !HasWindowManager(mWindow)) {
        CoverDesktop();
        return;
    }
    if (mFullscreen) {
        // Changing resolution within exclusive full screen first goes back to a window, so that
        // the new size applies to the window and the call below enters full screen afresh.
        if (oldFullscreen && !mDesktopFullscreen && (oldWidth != width || oldHeight != height))
            SDL_SetWindowFullscreen(mWindow, 0);
        if (!mDesktopFullscreen)
            SDL_SetWindowSize(mWindow, width, height);
        SDL_SetWindowFullscreen(mWindow, fullscreenFlag);
        return;
    }
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowSize(mWindow, width, height);
    if (mAppHost->GetPreferredX() != -1)
        SDL_SetWindowPosition(mWindow, mAppHost->GetPreferredX(), mAppHost->GetPreferredY());
}

void SDLDisplay::CoverDesktop()
{
    // Nobody would answer SDL's full-screen request: the window is placed
    // over the whole screen itself, which a bare X server does at once.
    SDL_SetWindowFullscreen(mWindow, 0);
    // The preset origin (0, 0) is used when the display's bounds cannot be read; the size always
    // comes from the mode.
    SDL_Rect bounds{0, 0, mModeWidth, mModeHeight};
    int index = SDL_GetWindowDisplayIndex(mWindow);
    if (index >= 0)
        (void)SDL_GetDisplayBounds(index, &bounds);
    SDL_SetWindowPosition(mWindow, bounds.x, bounds.y);
    SDL_SetWindowSize(mWindow, mModeWidth, mModeHeight);
}

int SDLDisplay::CreateDrawingPath()
{
    SetFormat32();
    return mIs3D ? Create3DPath() : CreateSoftwarePath();
}

int SDLDisplay::Create3DPath()
{
    // The cast holds because the constructor stores an SDL3DInterface in mX3DInterface.
    auto* iface = static_cast<SDL3DInterface*>(mX3DInterface.get());
    iface->mWindow = mWindow;
    std::string error;
    if (!CreateGLContext(mWindow, &mGLContext, &error)) {
        // Shown as a fatal error: nothing could ever be drawn.
        mErrorText = "3D init error: " + error;
        return RESULT_3D_FAIL;
    }
    SDL_GL_GetDrawableSize(mWindow, &mDrawableWidth, &mDrawableHeight);
    {
        // Locked only while the screen image is replaced. The image has the application's size,
        // not the window's; scaling comes at present time.
        std::lock_guard<std::recursive_mutex> lock(mAppHost->GetMutex());
        mScreenImage = std::make_unique<X3DImage>(iface, mAppHost->GetWidth(), mAppHost->GetHeight());
    }
    // The swap interval belongs to the current context, so this must come after CreateGLContext.
    SDL_GL_SetSwapInterval(1);
    // A failed Init may leave its own result code, which is passed on as it is; otherwise the
    // shared 3D error text is reported under RESULT_3D_FAIL.
    if (!iface->Init()) {
        if (iface->mResultCode != 0)
            return iface->mResultCode;
        mErrorText = "3D init error: " + gX3DErrorText;
        return RESULT_3D_FAIL;
    }
    iface->SetViewport(mDrawableWidth, mDrawableHeight);
    return RESULT_OK;
}

int SDLDisplay::CreateSoftwarePath()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mAppHost->GetMutex());
        mSoftwareScreen = std::make_unique<MemoryImage>();
        mSoftwareScreen->Create(mAppHost->GetWidth(), mAppHost->GetHeight());
    }
    // Attach receives mErrorText to describe a failure, so only the result code is chosen here.
    if (!mPresenter.Attach(mWindow, mErrorText))
        return RESULT_SURFACE_FAIL;
    return RESULT_OK;
}

// Despite its name this does not centre: it moves a window only as far as needed to stay 4 pixels
// inside the work area. An 800-pixel-wide window at x = 1500 in an area 1920 wide starting at 0
// moves to 1920 - 4 - 800 = 1116.
void SDLDisplay::CenterWindow()
{
    if (!mWindow || mFullscreen || gWindowPlaced)
        return;
    // Set even if the window turns out to need no move, so later set-ups leave it where the user
    // put it.
    gWindowPlaced = true;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(mWindow, &x, &y);
    Rect area = ToRect(mAppHost->GetScreenWorkArea());
    int newX = x;
    int newY = y;
    KeepWindowInArea(newX, newY, mWindowWidth, mWindowHeight, area);
    if (newX == x && newY == y)
        return;
    SDL_SetWindowPosition(mWindow, newX, newY);
    SDL_GetWindowSize(mWindow, &mWindowWidth, &mWindowHeight);
}

bool SDLDisplay::BeginPartialFrame(const std::vector<Rect>& parts)
{
    // The software screen image keeps every frame; a 3D device may.
    if (!mScreenImage)
        return mSoftwareScreen != nullptr;
    return mX3DInterface && mX3DInterface->BeginPartialFrame(parts);
}

void SDLDisplay::NoteDrawn(const std::vector<Rect>* parts)
{
    // The software presenter compares only where something was drawn.
    if (!mScreenImage)
        mPresenter.NoteDrawn(parts);
}

bool SDLDisplay::Present()
{
    if (!mInitialized)
        return false;
    if (mScreenImage) {
        // The scene is ended before presenting, so that pending drawing belongs to the frame being
        // shown.
        mX3DInterface->EndScene();
        return mX3DInterface->Present();
    }
    return mSoftwareScreen && mPresenter.Present(*mSoftwareScreen, mPresentRect, mWindowWidth, mWindowHeight);
}

DisplaySize SDLDisplay::GetWindowSize() const
{
    if (!mWindow)
        return {100, 100};
    // Asks SDL each time, unlike mWindowWidth and mWindowHeight, which hold the size last recorded
    // by a set-up.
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
    PlatformRect area = mAppHost->GetScreenWorkArea();
    return {area.mX + 10, area.mY + 10};
}

bool SDLDisplayHost::IsMinimized() const
{
    return mDisplay.mAppHost->IsMinimized();
}

int SDLDisplayHost::GetDisplayWidth() const
{
    return mDisplay.mDisplayWidth;
}

int SDLDisplayHost::GetDisplayHeight() const
{
    return mDisplay.mDisplayHeight;
}

void SDLDisplayHost::SetFullRedraw()
{
    mDisplay.mAppHost->RequestFullRedraw();
}

bool SDLDisplayHost::IsScaled() const
{
    // Compares drawable pixels, so it can differ from mIsScaled: an 800 x 600 picture in a window
    // of that size with a 1600 x 1200 drawable counts as scaled here.
    return GetModeWidth() != mDisplay.mDisplayWidth || GetModeHeight() != mDisplay.mDisplayHeight;
}

bool SDLDisplayHost::PresentCoversMode() const
{
    return mDisplay.PresentCoversMode();
}

Rect SDLDisplayHost::GetPresentRect() const
{
    return ToDrawable(mDisplay.mPresentRect);
}

int SDLDisplayHost::GetModeWidth() const
{
    return ToDrawable(Rect(0, 0, mDisplay.mModeWidth, mDisplay.mModeHeight)).mWidth;
}

int SDLDisplayHost::GetModeHeight() const
{
    return ToDrawable(Rect(0, 0, mDisplay.mModeWidth, mDisplay.mModeHeight)).mHeight;
}

void SDLDisplayHost::GetAppToWindowScale(float& kx, float& ky) const
{
    Rect present = GetPresentRect();
    // A picture 800 wide shown 1440 drawable pixels wide gives kx = 1.8. Before the first set-up
    // has given a size, the scale is 1 instead of a division by zero.
    kx = mDisplay.mDisplayWidth > 0 ? float(present.mWidth) / float(mDisplay.mDisplayWidth) : 1.0f;
    ky = mDisplay.mDisplayHeight > 0 ? float(present.mHeight) / float(mDisplay.mDisplayHeight) : 1.0f;
}

Rect SDLDisplayHost::ToDrawable(const Rect& rect) const
{
    // While any of the four sizes is zero or less, ScaleToDrawable returns the rectangle
    // unchanged, in window coordinates.
    return ScaleToDrawable(rect, mDisplay.mWindowWidth, mDisplay.mWindowHeight, mDisplay.mDrawableWidth,
                           mDisplay.mDrawableHeight);
}

} // namespace Kova
