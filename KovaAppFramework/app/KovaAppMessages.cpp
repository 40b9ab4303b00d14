// Application messages: the platform posts them, the main loop dispatches
// them one per step to the widget manager or handles them itself.

#include <algorithm>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

namespace {
// The test is a range check, so the key message types must stay contiguous in the enum, with
// AppMsg_KeyDown first and AppMsg_AltKeyUp last.
bool IsKeyMessage(int type)
{
    return type >= AppMsg_KeyDown && type <= AppMsg_AltKeyUp;
}

bool IsKeyDownMessage(int type)
{
    return type == AppMsg_KeyDown || type == AppMsg_AltKeyDown;
}

bool IsPlatformNotification(int type)
{
    return type == AppMsg_PlatformEventA || type == AppMsg_PlatformEventB;
}
} // namespace

// Returns true, with *passOn set to 0, only when the message is consumed: a key PreviewKey took, a
// close, or an Alt key press other than F4. False covers both rejected messages and ordinary
// queued ones, so it does not tell whether the message was queued.
bool KovaAppBase::PostAppMessage(int type, int param, int x, int y, int* passOn)
{
    if (type < 0 || type > AppMsg_Last)
        return false;
    // The flag changes at posting time, ahead of the queue. DispatchFocus later reads this flag
    // and not the message's parameter, so the latest focus state wins.
    if (type == AppMsg_Focus) {
        if (mPlayingDemo)
            return false;
        mWindowFocused = param != 0;
    }
    if (mPopupInputBlocked)
        return false;
    // Modifiers are tracked here and not at dispatch, so PreviewKey sees the keys as they are now
    // even while earlier messages still wait.
    if (IsKeyMessage(type)) {
        bool down = IsKeyDownMessage(type);
        if (param == KEY_SHIFT)
            mShiftDown = down;
        else if (param == KEY_CONTROL)
            mCtrlDown = down;
        else if (param == KEY_MENU)
            mAltDown = down;
    }
    auto consumed = [passOn] {
        if (passOn)
            *passOn = 0;
        return true;
    };
    // A key taken by the preview never reaches the queue, so it is neither recorded nor
    // dispatched.
    if (IsKeyDownMessage(type) && PreviewKey(param, mCtrlDown, mAltDown))
        return consumed();
    // ProcessAppMessages dispatches nothing during playback, so the keys that control the playback
    // must be handled while posting.
    if (mPlayingDemo) {
        if (type == AppMsg_KeyDown)
            HandleDebugKey(param);
        else if (type == AppMsg_Char)
            HandleDemoPlaybackKey(param); // the whole character: a letter's low byte is no key
    }
    AppMessage msg;
    msg.mType = type;
    msg.mParam = param;
    msg.mX = x;
    msg.mY = y;
    QueueAppMessage(msg);
    if (type == AppMsg_Close) {
        CloseRequested();
        return consumed();
    }
    // Alt+F4 falls through to the false return with *passOn untouched; other Alt presses are
    // reported as consumed although they were offered to the queue as well.
    if (type == AppMsg_AltKeyDown && param != KEY_F4)
        return consumed();
    return false;
}

// Returns false when the message is dropped. Nothing is queued behind a close, so looking at the
// last entry is enough to find one.
bool KovaAppBase::QueueAppMessage(const AppMessage& message)
{
    if (mPopupInputBlocked)
        return false;
    if (!mMessageQueue.empty()) {
        int lastType = mMessageQueue.back().mType;
        if (lastType == AppMsg_Close)
            return false;
        // Only neighbouring timer messages merge: timer, mouse move, timer keeps all three.
        if (message.mType == AppMsg_Timer && lastType == AppMsg_Timer)
            return false;
        // Both notification types get the same handling at dispatch, so one of either type
        // anywhere in the queue makes a further one redundant.
        if (IsPlatformNotification(message.mType) &&
            std::any_of(mMessageQueue.begin(), mMessageQueue.end(),
                        [](const AppMessage& m) { return IsPlatformNotification(m.mType); }))
            return false;
    }
    mMessageQueue.push_back(message);
    return true;
}

// With oneOnly the result tells whether more messages wait, which keeps StepMainLoop in state 0:
// three queued messages give true, true, false. Without it the queue is drained and the result is
// false.
bool KovaAppBase::ProcessAppMessages(bool oneOnly)
{
    while (!mMessageQueue.empty()) {
        AppMessage msg = mMessageQueue.front();
        // The message is copied and removed before it is dispatched, so a nested loop started by
        // its handler goes on with the next one.
        mMessageQueue.pop_front();
        if (mRecordingDemo && !mShutdown)
            RecordAppMessage(msg.mType, msg.mParam, msg.mX, msg.mY);
        // During playback live messages are taken off the queue and discarded; a close still takes
        // effect below.
        if (!mPlayingDemo)
            DispatchAppMessage(msg);
        if (msg.mType == AppMsg_Close) {
            mDemoAborted = true;
            Shutdown();
        }
        if (oneOnly)
            return !mMessageQueue.empty();
    }
    return false;
}

void KovaAppBase::DispatchAppMessage(const AppMessage& msg)
{
    if (msg.IsMouseMessage()) {
        DispatchMouseMessage(msg);
        return;
    }
    switch (msg.mType) {
    // Parameter 0 minimizes and any other value restores; 2 also asks for the return to
    // fullscreen.
    case AppMsg_Activate:
        if (!mShutdown)
            SetMinimized(msg.mParam == 0);
        if (msg.mParam == 2)
            ReturnToFullscreen();
        break;
    case AppMsg_WindowMoved:
        if (mIsWindowed)
            mPlatform->OnWindowMoved();
        break;
    case AppMsg_Timer:
        DispatchTimer();
        break;
    case AppMsg_KeyDown:
    case AppMsg_AltKeyDown:
        DispatchKeyDown(msg);
        break;
    case AppMsg_KeyUp:
    case AppMsg_AltKeyUp:
        mWidgetManager->KeyUp(msg.mParam);
        break;
    case AppMsg_Char:
        mWidgetManager->KeyChar(static_cast<uint16_t>(msg.mParam));
        break;
    case AppMsg_MouseWheel:
        // One wheel step is 120 units and the division truncates: 240 gives 2, -120 gives -1, and
        // 100 gives 0.
        mWidgetManager->MouseWheel(static_cast<signed char>(msg.mParam / 120));
        break;
    case AppMsg_PlatformEventA:
    case AppMsg_PlatformEventB:
        mWidgetManager->PlatformEventTree();
        mWidgetManager->MarkTreeDirty();
        break;
    case AppMsg_Focus:
        DispatchFocus();
        break;
    default:
        break;
    }
}

void KovaAppBase::DispatchMouseMessage(const AppMessage& msg)
{
    // Any mouse message but a move ends the pause, even while hidden. UpdateOnce refuses to run
    // while mAppPaused is set, so this restarts the updates too.
    if (mAppPaused && msg.mType != AppMsg_MouseMove)
        PauseAudio(false);
    if (mHidden)
        return;
    WidgetManager& wm = *mWidgetManager;
    wm.SetWindowMousePos(msg.mX, msg.mY);
    int x = msg.mX;
    int y = msg.mY;
    wm.WindowToApp(x, y);
    wm.mSubX = msg.mSubX;
    wm.mSubY = msg.mSubY;
    // The move goes out before any button, so the manager knows the new position when the click
    // arrives.
    wm.MouseMove(x, y);
    if (!mMouseIn) {
        if (mRecordingDemo)
            RecordMouseInside(true);
        mMouseIn = true;
        UpdateCursor();
    }
    // Maps a message to its click code and button bit. Right-button codes are negative, a double
    // click has magnitude 2, and the bits are those tested against mDownButtons.
    static const struct {
        int mType;
        int mClick;
        int mBit;
        bool mDown;
    } kButtons[] = {
        {AppMsg_LeftDown, 1, 1, true},        {AppMsg_RightDown, -1, 2, true},        {AppMsg_MiddleDown, 3, 4, true},
        {AppMsg_LeftDoubleClick, 2, 1, true}, {AppMsg_RightDoubleClick, -2, 2, true}, {AppMsg_LeftUp, 1, 1, false},
        {AppMsg_RightUp, -1, 2, false},       {AppMsg_MiddleUp, 3, 4, false},
    };
    for (const auto& b : kButtons) {
        if (b.mType != msg.mType)
            continue;
        if (b.mDown) {
            mPlatform->CaptureMouse();
            wm.MouseDown(x, y, b.mClick);
        } else {
            // The capture ends with the last button. With left and right held (3), releasing left
            // leaves 3 & ~1 = 2 and keeps it; releasing right then leaves 2 & ~2 = 0 and frees it.
            if ((wm.mDownButtons & ~b.mBit) == 0)
                mPlatform->ReleaseMouse();
            wm.MouseUp(x, y, b.mClick);
        }
    }
}

void KovaAppBase::DispatchKeyDown(const AppMessage& msg)
{
    WidgetManager& wm = *mWidgetManager;
    if (msg.mType == AppMsg_AltKeyDown && msg.mParam == KEY_RETURN && !mForceFullscreen && !mForceWindowed) {
        SwitchScreenMode(!mIsWindowed);
        ClearKeyState();
        return;
    }
    if (msg.mParam == 'D' && wm.mKeyDown[KEY_CONTROL] && wm.mKeyDown[KEY_MENU])
        mDebugKeysEnabled = !mDebugKeysEnabled;
    // The press that switches the debug keys on continues to here, so HandleDebugKey is offered
    // that same D.
    if (mDebugKeysEnabled && HandleDebugKey(msg.mParam))
        return;
    wm.KeyDown(msg.mParam);
}

// Compares the polled mouse position with mMouseIn to notice crossings of the window's edge.
// Leaving sends the manager a final position and an exit; entering only updates the flag and the
// cursor, as moves arrive by message.
void KovaAppBase::DispatchTimer()
{
    if (!mLoopActive || mHidden)
        return;
    bool inside = mPlatform->IsMouseInWindow(true);
    if (inside == mMouseIn)
        return;
    if (mRecordingDemo && !mShutdown)
        RecordMouseInside(inside);
    if (!inside) {
        PlatformPoint p = mPlatform->GetMouseState();
        mWidgetManager->SetWindowMousePos(p.mX, p.mY);
        mWidgetManager->MouseExit();
    }
    mMouseIn = inside;
    UpdateCursor();
}

void KovaAppBase::DispatchFocus()
{
    if (mHidden || mShutdown)
        return;
    UpdateFocusState();
    if (mWindowFocused && !mIsWindowed)
        mWidgetManager->MarkTreeDirty();
}

// Held keys are kept twice, in the manager's table and in the modifier flags set at posting; both
// must be cleared together.
void KovaAppBase::ClearKeyState()
{
    std::fill(std::begin(mWidgetManager->mKeyDown), std::end(mWidgetManager->mKeyDown), false);
    mCtrlDown = false;
    mAltDown = false;
    mShiftDown = false;
}

void KovaAppBase::UpdateFocusState()
{
    bool focus = mWindowFocused && !mMinimized;
    // Acting only on a change keeps the mute calls and the focus notifications paired.
    if (focus == mHasFocus)
        return;
    mHasFocus = focus;
    if (focus) {
        if (mMuteOnLostFocus)
            Unmute(true);
        mWidgetManager->GotAppFocus();
        GotFocus();
    } else {
        if (mMuteOnLostFocus)
            Mute(true);
        mWidgetManager->LostAppFocus();
        LostFocus();
        // The button-up may go to another window once focus is gone, so the capture and the held
        // buttons are dropped now.
        mPlatform->ReleaseMouse();
        mWidgetManager->ReleaseMouseDown();
    }
}

void KovaAppBase::SetMinimized(bool minimized)
{
    if (minimized == mMinimized)
        return;
    mMinimized = minimized;
    if (mMuteOnLostFocus) {
        if (minimized)
            Mute(true);
        else
            Unmute(true);
    }
    if (!minimized)
        mWidgetManager->MarkTreeDirty();
    // Must follow the change of mMinimized, from which the focus state is derived.
    UpdateFocusState();
}

void KovaAppBase::PauseAudio(bool paused)
{
    if (paused == mAppPaused)
        return;
    mAppPaused = paused;
    if (!paused) {
        // No catch-up after the pause.
        mLastTimeCheck = mPlatform->GetTicks();
        mUpdateTimeAcc = 0.0;
        // While suspended the pause flag is cleared but the audio itself stays paused.
        if (mSuspended)
            return;
    }
    SetAudioPaused(paused);
}

// A pause needs an event with a nonzero type and MuteWhenInactive(); a null event pauses nothing.
// The manager is given the event in each case.
void KovaAppBase::HandleAppEvent(int code, AppEvent* event)
{
    if (code == AppEvent_ResumeSound)
        PauseAudio(false);
    else if (code == AppEvent_PauseSound && event && event->mType != 0 && MuteWhenInactive())
        PauseAudio(true);
    mWidgetManager->HandleAppEvent(code, event);
}

} // namespace Kova
