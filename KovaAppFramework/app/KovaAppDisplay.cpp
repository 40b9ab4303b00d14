// The application's side of the display: creating it through the platform
// with a fallback per result code, screen-mode and 3D switching, and the
// window size against the desktop and user resizes.

#include <algorithm>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

// Creates the display, recovers when that fails, and keeps screen mode, 3D state and window size
// in step. SetScreenMode stores the target mode and calls MakeWindow, which runs InitDisplay and
// picks a fallback from the result code. Those fallbacks lead back into SetScreenMode or Set3D
// with some state changed first, so these methods re-enter each other and the order of their
// assignments matters. InitDisplay sets the global display size before creation but the scale
// factors only after success, so a failed attempt leaves the old factors in place.
int gDisplayWidth = 0;
int gDisplayHeight = 0;
float gAppToDisplayScaleX = 1.0f;
float gAppToDisplayScaleY = 1.0f;
float gDisplayToAppScaleX = 1.0f;
float gDisplayToAppScaleY = 1.0f;
bool gDisplayLost = false;

namespace {
/// Ratio a / b, or 1 when either size is not known yet.
float SafeRatio(int a, int b)
{
    // The casts avoid integer division: 1200 over 800 gives 1.5 instead of 1.
    return a > 0 && b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 1.0f;
}
} // namespace

int KovaAppBase::GetDisplayWidth() const
{
    // A scaled window's own size comes first, then a fixed display size, then the application's
    // size. Zero counts as unset at each step.
    if (mIsWindowed && mScaleSurfaceToWindow && mWindowWidth > 0)
        return mWindowWidth;
    return mFixedDisplayWidth > 0 ? mFixedDisplayWidth : mWidth;
}

int KovaAppBase::GetDisplayHeight() const
{
    if (mIsWindowed && mScaleSurfaceToWindow && mWindowHeight > 0)
        return mWindowHeight;
    return mFixedDisplayHeight > 0 ? mFixedDisplayHeight : mHeight;
}

int KovaAppBase::GetViewWidth()
{
    return GetDisplayWidth();
}

int KovaAppBase::GetViewHeight()
{
    return GetDisplayHeight();
}

void KovaAppBase::GetViewSize(int& width, int& height)
{
    width = GetViewWidth();
    height = GetViewHeight();
}

int KovaAppBase::InitDisplay(bool /*reinit*/)
{
    gDisplayWidth = GetDisplayWidth();
    gDisplayHeight = GetDisplayHeight();
    int result = mPlatform->CreateDisplay();
    if (result != RESULT_OK)
        return result;
    // Guarded: a size of 0 would make the factors infinite.
    gAppToDisplayScaleX = SafeRatio(gDisplayWidth, mWidth);
    gAppToDisplayScaleY = SafeRatio(gDisplayHeight, mHeight);
    gDisplayToAppScaleX = SafeRatio(mWidth, gDisplayWidth);
    gDisplayToAppScaleY = SafeRatio(mHeight, gDisplayHeight);
    // Without a display object the whole display area serves as the view.
    Rect view = mDisplay ? mDisplay->GetPresentRect() : Rect(0, 0, gDisplayWidth, gDisplayHeight);
    mWidgetManager->SetViewRects(Rect(0, 0, mWidth, mHeight), view);
    return RESULT_OK;
}

void KovaAppBase::MakeWindow()
{
    mMessageQueue.clear();
    if (!mAllowWindowScaling) {
        int width = mWindowWidth > 0 ? mWindowWidth : GetDisplayWidth();
        int height = mWindowHeight > 0 ? mWindowHeight : GetDisplayHeight();
        // With scaling off, a differing window size is replaced by the display size: a stored 1024
        // by 768 becomes 800 by 600 if that is what the getters return.
        if (width != GetDisplayWidth() || height != GetDisplayHeight()) {
            mWindowWidth = GetDisplayWidth();
            mWindowHeight = GetDisplayHeight();
        }
    }
    int result = InitDisplay(true);
    if (mIsWindowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mForceWindowed) {
            Popup(GetString("PLEASE_SET_COLOR_DEPTH", DualString("Please set your desktop color depth to 16 bit.")),
                  true);
            return;
        }
        // Must be set before the switch, because SetScreenMode reads it to settle on the target
        // mode. With a forced window this way out is closed, hence the fatal message above.
        mForceFullscreen = true;
        SwitchScreenMode(false);
    } else if (!mIsWindowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        // Besides steering the retry to a window, this makes a colour-depth failure there fatal
        // instead of sending it back to fullscreen.
        mForceWindowed = true;
        SwitchScreenMode(true);
    } else if (result == RESULT_OK) {
        SetMinimized(false);
        UpdateFocusState();
        mPlatform->ReservedG();
    } else if (result == RESULT_DISPLAY_SCALE_FAIL && mAllowWindowScaling) {
        ScalingFallback();
    } else {
        RetryIn2DOrFatal(result);
    }
}

void KovaAppBase::RetryIn2DOrFatal(int result)
{
    // A 3D failure while drawing in 2D already has nothing left to retry: it
    // is as fatal as any other, or no window would be left and nothing said.
    if (Is3D())
        Set3D(false, true);
    else
        DisplayFatal(result);
}

DualString KovaAppBase::DisplayFailureText(int result)
{
    DualString text = GetString("FAILED_INIT_DIRECTDRAW", DualString("Failed to initialize DirectDraw: "));
    text += NativeDisplay::ResultCodeName(result);
    text += " ";
    // The display object can be missing when creation failed, so its error text is optional.
    if (mDisplay)
        text += mDisplay->mErrorText;
    return text;
}

void KovaAppBase::DisplayFatal(int result)
{
    DualString text = DisplayFailureText(result);
    // Logged first, because a fatal Popup ends the application.
    LogMessage(text);
    Popup(text, true);
}

void KovaAppBase::ScalingFallback()
{
    // Kept off during the retry so that a second scaling failure goes to RetryIn2DOrFatal instead
    // of entering this method again. It is restored afterwards for later attempts.
    mAllowWindowScaling = false;
    // Zero preferred sizes make FitWindowToDesktop work out a default instead of reusing the size
    // that failed.
    mPreferredWidth = 0;
    mPreferredHeight = 0;
    ReapplyScreenMode();
    mAllowWindowScaling = true;
}

bool KovaAppBase::Is3D() const
{
    return mDisplay && mDisplay->mIs3D;
}

bool KovaAppBase::Is3DAvailable() const
{
    return mDisplay && mDisplay->Is3DSupported();
}

// Answers with the display's recommendation, and false when there is no display.
bool KovaAppBase::Is3DRequired() const
{
    return mDisplay && mDisplay->Is3DRecommended();
}

bool KovaAppBase::IsAlways3D() const
{
    return mDisplay && mDisplay->IsAlways3D();
}

void KovaAppBase::CreateImageTextures(MemoryImage* image)
{
    // The OpenGL context is current on the main thread only: an image
    // prepared by the loading thread gets its textures at its first draw.
    if (image && Is3D() && mPlatform->GetCurrentThreadId() == mMainThreadId)
        mDisplay->CreateImageTextures(*image);
}

void KovaAppBase::RestoreAllImages()
{
    ImageRegistry::Get().RestoreAllImages();
}

void KovaAppBase::FreeAllPremultiplied()
{
    ImageRegistry::Get().FreeAllPremultiplied();
}

void KovaAppBase::FreeAllDerivedImageData()
{
    ImageRegistry::Get().FreeAllDerivedImageData();
}

// With reinit false only the state changes, and the caller must rebuild the display itself, as
// SetScreenMode does through MakeWindow.
void KovaAppBase::Set3D(bool is3D, bool reinit)
{
    if (!mDisplay || mDisplay->mIs3D == is3D)
        return;
    m3DChangedThisRun = true;
    // Pixels held only in textures can be read back only while 3D is on:
    // bring them back before the switch, or they come back blank.
    if (!is3D)
        FreeAllPremultiplied();
    mDisplay->mIs3D = is3D;
    if (!reinit)
        return;
    // This route comes back into Set3D with the state already stored, so the inner call returns at
    // once and the recursion ends.
    if (mPlatform->Needs3DModeReset()) {
        ReapplyScreenMode();
        return;
    }
    int result = InitDisplay(false);
    if (result == RESULT_OK)
        return;
    // A failed switch to 3D is retried once in 2D. That inner call has is3D false, so another
    // failure that scaling cannot handle is fatal and does not loop.
    if (result == RESULT_DISPLAY_SCALE_FAIL && mAllowWindowScaling)
        ScalingFallback();
    else if (is3D)
        Set3D(false, true);
    else
        DisplayFatal(result);
}

void KovaAppBase::SwitchScreenMode(bool windowed)
{
    SetScreenMode(windowed, Is3D(), false);
}

void KovaAppBase::ReapplyScreenMode()
{
    SetScreenMode(mIsWindowed, Is3D(), true);
}

void KovaAppBase::SetScreenMode(bool windowed, bool is3D, bool force)
{
    // Forced fullscreen wins over a forced window, and either one overrides the caller's request.
    bool target = mForceFullscreen ? false : (mForceWindowed ? true : windowed);
    // An unchanged mode skips the window rebuild, but a change of 3D state is still carried out.
    if (target == mIsWindowed && !force) {
        Set3D(is3D, true);
        return;
    }
    // Does not rebuild the display, since MakeWindow does so below; otherwise it would be created
    // twice.
    Set3D(is3D, false);
    // Has to precede MakeWindow, which reads it both for the display size and for its choice of
    // fallback.
    mIsWindowed = target;
    MakeWindow();
    if (mInitialized) {
        mPlatform->ShowWindow(1);
        mPlatform->ActivateWindow();
    }
    mPlatform->ScreenModeChanged();
}

void KovaAppBase::ReturnToFullscreen()
{
    if (mReturnToFullscreen && !mForceWindowed)
        SwitchScreenMode(false);
}

void KovaAppBase::ApplyWindowSize(int width, int height, bool force)
{
    if (!mIsWindowed || !mResizable)
        return;
    // The view size is a lower limit for each side on its own: 640 by 700 against a view of 800 by
    // 600 becomes 800 by 700.
    width = std::max(width, GetViewWidth());
    height = std::max(height, GetViewHeight());
    if (width <= 0 || height <= 0)
        return;
    // References, so the comparison and the assignments below act on whichever pair the flag
    // selects, the application's size or the window's.
    int& storedWidth = mResizeChangesSize ? mWidth : mWindowWidth;
    int& storedHeight = mResizeChangesSize ? mHeight : mWindowHeight;
    if (storedWidth == width && storedHeight == height && !force)
        return;
    storedWidth = width;
    storedHeight = height;
    // The new size must already be stored, because InitDisplay takes no size and reads it from the
    // members.
    int result = InitDisplay(false);
    if (result == RESULT_OK) {
        mPreferredWidth = width;
        mPreferredHeight = height;
        WindowResized();
        mWidgetManager->MarkTreeDirty();
        Redraw(false);
    } else if (result == RESULT_DISPLAY_SCALE_FAIL && mAllowWindowScaling) {
        ScalingFallback();
    } else {
        // Zero marks the window size as unset, so the rebuild falls back to the fixed or
        // application size.
        mWindowWidth = 0;
        mWindowHeight = 0;
        ReapplyScreenMode();
    }
}

PlatformSize KovaAppBase::GetDesktopSize()
{
    return mPlatform->GetDesktopSize(true);
}

void KovaAppBase::FitWindowToDesktop()
{
    int viewWidth = 0;
    int viewHeight = 0;
    GetViewSize(viewWidth, viewHeight);
    // A preferred size below the view on either side is dropped for the default. The height test
    // also protects the aspect division below.
    if (mPreferredWidth < viewWidth || mPreferredHeight < viewHeight || viewHeight <= 0) {
        mPreferredWidth = 0;
        mPreferredHeight = 0;
        ComputeDefaultWindowSize();
        return;
    }
    PlatformSize desktop = GetDesktopSize();
    float aspect = static_cast<float>(viewWidth) / static_cast<float>(viewHeight);
    if (mKeepAspect)
        mPreferredWidth = static_cast<int>(static_cast<float>(mPreferredHeight) * aspect);
    if (mPreferredHeight >= desktop.mHeight) {
        mPreferredHeight = desktop.mHeight;
        if (mKeepAspect)
            mPreferredWidth = static_cast<int>(static_cast<float>(desktop.mHeight) * aspect);
    }
    // Checked after the height, whose limit may have changed the width. With the aspect kept, a
    // 1200 by 600 view and a preferred height of 700 give a width of 1400; a desktop 1280 wide
    // cuts that to 1280 by 640.
    if (mPreferredWidth >= desktop.mWidth) {
        mPreferredWidth = desktop.mWidth;
        if (mKeepAspect)
            mPreferredHeight = static_cast<int>(static_cast<float>(desktop.mWidth) / aspect);
    }
    mWindowWidth = mPreferredWidth;
    mWindowHeight = mPreferredHeight;
}

void KovaAppBase::ComputeDefaultWindowSize()
{
    if (!mResizable || mDefaultWindowScale <= 0.0f)
        return;
    int width = mWindowWidth > 0 ? mWindowWidth : GetDisplayWidth();
    int height = mWindowHeight > 0 ? mWindowHeight : GetDisplayHeight();
    PlatformSize desktop = mPlatform->GetDesktopSize(true);
    if (width <= 0 || height <= 0)
        return;
    // The window is measured against the desktop's shorter side, and is only enlarged, never
    // shrunk.
    if (desktop.mWidth < desktop.mHeight) {
        int target = static_cast<int>(static_cast<float>(desktop.mWidth) * mDefaultWindowScale);
        if (width < target) {
            height = height * target / width;
            width = target;
        }
    } else {
        int target = static_cast<int>(static_cast<float>(desktop.mHeight) * mDefaultWindowScale);
        if (height < target) {
            // Computed before the height is overwritten, since it needs the old one. On a 1920 by
            // 1080 desktop with scale 0.5 the target is 540, so 400 by 300 becomes 720 by 540.
            width = width * target / height;
            height = target;
        }
    }
    mWindowWidth = width;
    mWindowHeight = height;
}

} // namespace Kova
