// The application's side of the display: creating it through the platform
// and the screen mode. The display module completes these (fallbacks per
// result code, window sizing against the desktop, 3D switching).

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

int KovaAppBase::InitDisplay(bool /*reinit*/)
{
    int result = mPlatform->CreateDisplay();
    if (result == RESULT_OK) {
        mWidgetManager->SetViewRects(Rect(0, 0, mWidth, mHeight), Rect(0, 0, GetViewWidth(), GetViewHeight()));
        RecordDisplayMode(mRefreshRate);
    }
    return result;
}

void KovaAppBase::MakeWindow()
{
    int result = InitDisplay(false);
    if (result == RESULT_OK)
        return;
    DualString text = GetString("FAILED_INIT_DIRECTDRAW", DualString("Failed to initialize the display: "));
    text += std::to_string(result);
    Popup(text, true);
}

int KovaAppBase::GetViewWidth()
{
    return mWindowWidth > 0 ? mWindowWidth : mWidth;
}

int KovaAppBase::GetViewHeight()
{
    return mWindowHeight > 0 ? mWindowHeight : mHeight;
}

bool KovaAppBase::Is3D() const
{
    return false;
}

void KovaAppBase::SwitchScreenMode(bool windowed)
{
    SetScreenMode(windowed, Is3D(), false);
}

void KovaAppBase::SetScreenMode(bool windowed, bool /*is3D*/, bool force)
{
    if (windowed == mIsWindowed && windowed == mWindowedActive && !force)
        return;
    mIsWindowed = windowed;
    InitDisplay(true);
}

void KovaAppBase::ReturnToFullscreen()
{
    if (mReturnToFullscreen && !mIsWindowed && mWindowedActive)
        SetScreenMode(false, Is3D(), true);
}

} // namespace Kova
