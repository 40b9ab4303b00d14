#pragma once
// Input messages from the platform to the application, and application-wide
// events broadcast to every widget.

#include "OruLib/DualString.h"

namespace Kova {

/// Kinds of queued application messages; the numbers are part of demo files.
enum AppMessageType : int {
    AppMsg_Activate = 0, ///< param 0 minimised, other restored (2: restored, full screen wanted)
    AppMsg_WindowMoved = 1,
    AppMsg_Timer = 2, ///< posted by the event pump every 100 ms
    AppMsg_LeftDown = 3,
    AppMsg_RightDown = 4,
    AppMsg_MiddleDown = 5,
    AppMsg_LeftDoubleClick = 6,
    AppMsg_RightDoubleClick = 7,
    AppMsg_LeftUp = 8,
    AppMsg_RightUp = 9,
    AppMsg_MiddleUp = 10,
    AppMsg_MouseMove = 11,
    AppMsg_KeyDown = 12,
    AppMsg_AltKeyDown = 13,
    AppMsg_KeyUp = 14,
    AppMsg_AltKeyUp = 15,
    AppMsg_Char = 16,
    AppMsg_Close = 17,
    AppMsg_MouseWheel = 18, ///< param = delta, 120 per notch
    AppMsg_PlatformEventA = 19,
    AppMsg_PlatformEventB = 20,
    AppMsg_Focus = 21, ///< param non-zero = focus gained
    AppMsg_MousePosition = 22,
    AppMsg_Last = 22
};

/// One queued input message (window coordinates for the mouse).
struct AppMessage {
    int mType = 0;
    int mX = 0;
    int mY = 0;
    float mSubX = 0.0f; ///< always 0 from this platform
    float mSubY = 0.0f;
    int mParam = 0;

    /// True for the message types that carry a pointer position.
    bool IsMouseMessage() const
    {
        return (mType >= AppMsg_LeftDown && mType <= AppMsg_MouseMove) || mType == AppMsg_MousePosition;
    }
};

/// Event codes the framework itself sends through HandleAppEvent.
enum AppEventCode : int {
    AppEvent_PauseSound = 1,
    AppEvent_ResumeSound = 2,
    AppEvent_FocusGained = 5,
    AppEvent_PopupOutsidePress = 20,
    AppEvent_EnterBackground = 26,
    AppEvent_EnterForeground = 27
};

/// An application-wide event passed by pointer to every widget; a widget may answer in mResult.
struct AppEvent {
    AppEvent(int type = 0, int param = 0) : mType(type), mParam(param) {}

    int mType;
    int mParam;
    void* mData = nullptr;
    DualString mText;
    int mResult = 0;
};

} // namespace Kova
