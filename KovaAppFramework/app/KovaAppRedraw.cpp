// Drawing and presenting a frame: the dirty widgets are painted onto the
// display's screen image, the software cursor on top, and the frame is
// presented with the windowed frame limit and the loader's throttle. A
// failed present pauses drawing until the display is recovered.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/RandomGuard.h"
#include "KovaAppFramework/app/TickDiff.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

#include <vector>

namespace Kova {

namespace {
/// Display re-creations in a row that may fail before the display gives up
/// scaling, and after that before it stops re-creating at all.
constexpr int kMaxDisplayRecoveries = 3;
constexpr int kRecoveryIntervalMs = 1000;

/// The parts of the screen (display pixels) to draw when only dirty
/// rectangles wait and no widget is to be drawn whole; none otherwise.
std::vector<Rect> DirtyPartsOnly(WidgetManager& manager)
{
    for (Widget* widget : manager.mChildren)
        if (widget->mVisible && widget->mDirty)
            return {};
    std::vector<Rect> parts;
    for (const Rect& r : manager.GetDirtyRects())
        parts.emplace_back(r.mX - manager.mAppRect.mX, r.mY - manager.mAppRect.mY, r.mWidth, r.mHeight);
    return parts;
}
} // namespace

bool KovaAppBase::Redraw(bool forceAll)
{
    if (mDrawing)
        return false;
    NoRandomNumbers guard;
    uint32_t start = mPlatform->GetTicks();
    if (gDisplayLost) {
        CheckDisplayLost(0);
        mUpdatedSinceDraw = false;
        return false;
    }
    if (TickDiff(start, mLastReservedETime) > 1000) {
        mLastReservedETime = start;
        mPlatform->ReservedE();
    }
    RefreshStatusOverlay();
    bool softCursor = mCustomCursorsEnabled || mPlayingDemo;
    bool partial = !mNoPartialRedraw && !mRedrawAll && !softCursor;
    // A display that keeps its last frame draws only the parts that changed,
    // when nothing else is to be drawn and the frame is presented now.
    if (!partial && !forceAll && !mNoPartialRedraw && !softCursor && mDisplay &&
        TickDiff(start, mNextPresentTime) >= 0) {
        const std::vector<Rect> parts = DirtyPartsOnly(*mWidgetManager);
        partial = !parts.empty() && mDisplay->BeginPartialFrame(parts);
    }
    if (forceAll || (!partial && mWidgetManager->HasDirtyWidget()))
        mWidgetManager->MarkTreeDirty();
    // What this draw changes, for the display's present: the dirty
    // rectangles, or with a widget to draw whole anywhere.
    const std::vector<Rect> drawnParts = DirtyPartsOnly(*mWidgetManager);
    mDrawing = true;
    gFrameNumber = mUpdateCount.load();
    bool drew = mWidgetManager->DrawScreen();
    mDrawing = false;
    if (drew && mDisplay)
        mDisplay->NoteDrawn(drawnParts.empty() ? nullptr : &drawnParts);
    uint32_t now = mPlatform->GetTicks();
    bool wanted = drew || TickDiff(now, mLastPresentTime) > 999 || mCustomCursorDirty;
    if (!forceAll && !(wanted && TickDiff(now, mNextPresentTime) >= 0)) {
        mUpdatedSinceDraw = false;
        return false;
    }
    PresentFrame(partial, drew, start);
    mUpdatedSinceDraw = false;
    return true;
}

void KovaAppBase::PresentFrame(bool partial, bool drew, uint32_t start)
{
    if (!partial && !drew) {
        // A present always shows a complete picture.
        mWidgetManager->MarkTreeDirty();
        mDrawing = true;
        mWidgetManager->DrawScreen();
        mDrawing = false;
        if (mDisplay)
            mDisplay->NoteDrawn(nullptr);
    }
    DrawOverlayOnScreen();
    if (mCustomCursorsEnabled || mPlayingDemo) {
        DrawSoftwareCursor();
        mCustomCursorDirty = false;
    }
    if (mWaitForVSync && mWindowedActive && mDisplay) {
        int elapsed = TickDiff(mPlatform->GetTicks(), mLastPresentTime);
        if (elapsed >= 0 && elapsed < mDisplay->mMillisPerFrame)
            mPlatform->Delay(static_cast<uint32_t>(mDisplay->mMillisPerFrame - elapsed));
    }
    mLastPresentTime = mPlatform->GetTicks();
    CheckDisplayLost(0);
    NoteFramePresented();
    AccumulateUpdateTime(mPlatform->GetTicks());
    uint32_t now = mPlatform->GetTicks();
    if (mLoadingThreadStarted && !mLoadingThreadDone) {
        int took = TickDiff(now, start);
        mNextPresentTime += took < 15 ? 50 : took + 35;
        if (TickDiff(mNextPresentTime, now) <= 0)
            mNextPresentTime = now;
    } else {
        mNextPresentTime = now;
    }
}

void KovaAppBase::DrawOverlayOnScreen()
{
    Image* screen = mDisplay ? mDisplay->GetScreenImage() : nullptr;
    if (!screen || !GetOverlayImage(0))
        return;
    Graphics g(screen);
    DrawStatusOverlay(g);
    mDisplay->NoteDrawn(nullptr);
}

void KovaAppBase::DrawSoftwareCursor()
{
    Image* screen = mDisplay ? mDisplay->GetScreenImage() : nullptr;
    if (!screen || !mMouseIn || mCursorNum < 0 || mCursorNum >= CURSOR_COUNT)
        return;
    Image* cursor = mCursorImages[mCursorNum];
    if (!cursor)
        return;
    Graphics g(screen);
    g.DrawImage(cursor, mWidgetManager->mLastMouseX - cursor->GetWidth() / 2,
                mWidgetManager->mLastMouseY - cursor->GetHeight() / 2);
    mDisplay->NoteDrawn(nullptr);
}

void KovaAppBase::CheckDisplayLost(int flag)
{
    if (mDrawing || mShutdown)
        return;
    if (mPlatform->PresentScreen(flag)) {
        if (gDisplayLost) {
            gDisplayLost = false;
            mLastRecoveryTime = 0;
        }
        mFailedRecoveries = 0;
        return;
    }
    gDisplayLost = true;
    uint32_t now = mPlatform->GetTicks();
    bool due = mLastRecoveryTime == 0 || TickDiff(now, mLastRecoveryTime) > kRecoveryIntervalMs;
    if (!mWindowFocused && (!mIsWindowed || !due))
        return;
    if (mPlatform->IsMinimized() || mMinimized)
        return;
    TryDisplayRecovery();
}

void KovaAppBase::TryDisplayRecovery()
{
    mLastRecoveryTime = mPlatform->GetTicks();
    if (mLastRecoveryTime == 0)
        mLastRecoveryTime = 1;
    if (++mFailedRecoveries > kMaxDisplayRecoveries) {
        // Re-creating does not help: give up scaling for good, and after
        // that stop re-creating; presents are still retried each frame.
        if (mAllowWindowScaling) {
            mAllowWindowScaling = false;
            mFailedRecoveries = 0;
            mPreferredWidth = 0;
            mPreferredHeight = 0;
            ReapplyScreenMode();
        }
        return;
    }
    mWidgetManager->mScreenImage = nullptr;
    int result = InitDisplay(false);
    if (mIsWindowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mWindowFocused && !mForceWindowed) {
            SwitchScreenMode(false);
            mForceFullscreen = true;
        }
    } else if (result == RESULT_DISPLAY_SCALE_FAIL && mAllowWindowScaling) {
        ScalingFallback();
    } else if (result == RESULT_3D_FAIL) {
        RetryIn2DOrFatal(result);
    }
}

void KovaAppBase::SetCursorIfChanged(int number)
{
    if (number != mCursorNum)
        SetCursor(number);
}

void KovaAppBase::SetCursorImage(int number, Image* image)
{
    if (number < 0 || number >= CURSOR_COUNT)
        return;
    mCursorImages[number] = image;
    UpdateCursor();
}

void KovaAppBase::UpdateCursor()
{
    if (!mDisplay)
        return;
    bool known = mCursorNum >= 0 && mCursorNum < CURSOR_COUNT;
    Image* image = known ? mCursorImages[mCursorNum] : nullptr;
    if (!mHidden && mMouseIn && image && (mPlayingDemo || mCustomCursorsEnabled || mCursorNum == CURSOR_IMAGE)) {
        // This platform has no image cursors: the application draws it, and
        // the drawn cursor changed whatever the platform answers.
        mPlatform->SetImageCursor(image);
        mCustomCursorDirty = true;
        if (mPlayingDemo)
            mPlatform->SetCursor(mPlatform->IsMouseInWindow(false) ? CURSOR_FORBIDDEN : CURSOR_POINTER);
        else
            mPlatform->SetCursor(CURSOR_BLANK);
        return;
    }
    mPlatform->SetCursor(mHidden || !mMouseIn ? -1 : mCursorNum);
    if (mPlatform->SetImageCursor(nullptr))
        mCustomCursorDirty = true;
}

void KovaAppBase::WarpMouse(int x, int y, bool onlyWhenFocused)
{
    if (onlyWhenFocused && !mHasFocus)
        return;
    mWidgetManager->AppToWindow(x, y);
    mWidgetManager->SetWindowMousePos(x, y);
    mPlatform->WarpMouse(x, y);
}

} // namespace Kova
