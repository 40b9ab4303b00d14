// Posting, queueing and dispatching application messages.

#include <gtest/gtest.h>

#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "tests/kova/app/InputLogWidget.h"
#include "tests/kova/app/TestApp.h"

namespace {

using namespace Kova;

/// The test application with counters for the hooks messages reach.
class MessageApp : public KovaTest::TestApp {
public:
    // Builds the smallest setting in which a posted message can be followed to a widget: a sized
    // view, one probe in the widget manager that logs what reaches it, and a loop marked active
    // without MainLoop running, so nothing is dispatched until a test calls Drain.
    MessageApp()
    {
        mWidth = 800;
        mHeight = 600;
        // Both rectangles are equal, so mouse positions reach the probe unscaled: a click posted
        // at 30,40 is logged as 30,40.
        mWidgetManager->SetViewRects(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        mWidgetManager->AddChild(&mProbe);
        mWidgetManager->SetFocus(&mProbe);
        mLoopActive = true;
        // MsgBox shows its box on the main thread only, so the popup test needs this id set.
        mMainThreadId = mPlatform->GetCurrentThreadId();
    }
    // mProbe is a member of this class and dies before the members of TestApp, so it has to leave
    // the widget manager first or the manager would keep a dangling pointer.
    ~MessageApp() override { mWidgetManager->RemoveChild(&mProbe); }

    void SwitchScreenMode(bool windowed) override { mSwitches += windowed ? "W" : "F"; }
    // The result decides whether the key goes on: true for F1 to F12 keeps it from the widgets,
    // false lets it through. Either way the key is logged.
    bool HandleDebugKey(int key) override
    {
        mDebugKeys += std::to_string(key) + " ";
        return key >= KEY_F1 && key <= KEY_F12;
    }
    void Shutdown() override
    {
        ++mShutdowns;
        TestApp::Shutdown();
    }
    void Drain() { ProcessAppMessages(false); }

    KovaTest::InputLogWidget mProbe;
    std::string mSwitches;
    std::string mDebugKeys;
    int mShutdowns = 0;
};

// A timer is dropped when it repeats the message just before it. The third one follows
// PlatformEventA and is queued again, while PlatformEventB adds no entry, so five posts leave
// three entries with a timer last.
TEST(MessagesTest, RepeatedTimersAndPlatformNotificationsAreCoalesced)
{
    MessageApp app;
    app.PostAppMessage(AppMsg_Timer, 100, 0, 0);
    app.PostAppMessage(AppMsg_Timer, 100, 0, 0);
    app.PostAppMessage(AppMsg_PlatformEventA, 0, 0, 0);
    app.PostAppMessage(AppMsg_Timer, 100, 0, 0);
    app.PostAppMessage(AppMsg_PlatformEventB, 0, 0, 0);
    ASSERT_EQ(app.mMessageQueue.size(), 3u);
    EXPECT_EQ(app.mMessageQueue.back().mType, AppMsg_Timer);
    EXPECT_FALSE(app.PostAppMessage(23, 0, 0, 0));
    EXPECT_EQ(app.mMessageQueue.size(), 3u) << "codes above 22 are refused";
}

TEST(MessagesTest, CloseBlocksLaterMessagesAndShutsDownOnce)
{
    MessageApp app;
    int passOn = 1;
    // passOn starts at 1 so that the change to 0, which keeps the message from the system, can be
    // seen.
    EXPECT_TRUE(app.PostAppMessage(AppMsg_Close, 0, 0, 0, &passOn));
    EXPECT_EQ(passOn, 0);
    app.PostAppMessage(AppMsg_KeyDown, 'A', 0, 0);
    EXPECT_EQ(app.mMessageQueue.size(), 1u);
    app.Drain();
    EXPECT_EQ(app.mShutdowns, 1);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.mProbe.mLog, "");
}

TEST(MessagesTest, AltEnterTogglesTheScreenModeUnseenByWidgets)
{
    MessageApp app;
    app.PostAppMessage(AppMsg_KeyDown, KEY_MENU, 0, 0);
    int passOn = 1;
    EXPECT_TRUE(app.PostAppMessage(AppMsg_AltKeyDown, KEY_RETURN, 0, 0, &passOn));
    EXPECT_EQ(passOn, 0);
    passOn = 1;
    EXPECT_FALSE(app.PostAppMessage(AppMsg_AltKeyDown, KEY_F4, 0, 0, &passOn)) << "Alt+F4 goes on to the system";
    EXPECT_EQ(passOn, 1);
    app.Drain();
    EXPECT_EQ(app.mSwitches, "F") << "windowed becomes full screen";
    EXPECT_FALSE(app.mAltDown);
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[KEY_MENU]) << "the key table is cleared";
    // 18 is KEY_MENU and 115 is KEY_F4. Return (13) is absent because the post itself handled it,
    // whereas F4 was still queued for the widgets although its post returned false.
    EXPECT_EQ(app.mProbe.mLog, "K18 K115 ");
}

TEST(MessagesTest, CtrlAltDTogglesDeveloperKeysWhichSeeFKeysFirst)
{
    MessageApp app;
    for (int key : {KEY_CONTROL, KEY_MENU})
        app.PostAppMessage(AppMsg_KeyDown, key, 0, 0);
    app.PostAppMessage(AppMsg_AltKeyDown, 'D', 0, 0);
    app.PostAppMessage(AppMsg_KeyDown, KEY_F1 + 1, 0, 0);
    app.PostAppMessage(AppMsg_KeyDown, 'Q', 0, 0);
    app.Drain();
    EXPECT_TRUE(app.mDebugKeysEnabled);
    // 68 is D, 113 is F2 and 81 is Q. Ctrl and Alt are absent since they came before the toggle.
    EXPECT_EQ(app.mDebugKeys, "68 113 81 ");
    EXPECT_EQ(app.mProbe.mLog, "K17 K18 K68 K81 ") << "F2 was consumed by the developer keys";
}

TEST(MessagesTest, WheelCharactersAndClickCodes)
{
    MessageApp app;
    app.PostAppMessage(AppMsg_MouseWheel, -240, 0, 0);
    app.PostAppMessage(AppMsg_Char, 0x120AC, 0, 0);
    app.PostAppMessage(AppMsg_RightDoubleClick, 0, 30, 40);
    app.PostAppMessage(AppMsg_RightUp, 0, 30, 40);
    app.PostAppMessage(AppMsg_MiddleDown, 0, 5, 6);
    app.Drain();
    // Wheel steps are 120 units, so -240 gives -2. The character keeps its low 16 bits: 0x120AC
    // becomes 0x20AC, which is 8364. Right clicks count as negative, -2 for a double, and the
    // middle button is 3.
    EXPECT_EQ(app.mProbe.mLog, "W-2 C8364 D-2@30,40 U-1@30,40 D3@5,6 ");
}

TEST(MessagesTest, ReleasingOneButtonKeepsTheCaptureWhileAnotherIsHeld)
{
    MessageApp app;
    app.PostAppMessage(AppMsg_RightDown, 0, 10, 10);
    app.PostAppMessage(AppMsg_LeftDown, 0, 10, 10);
    app.PostAppMessage(AppMsg_LeftUp, 0, 10, 10);
    app.Drain();
    // Each press captures the mouse anew, but only the release of the last held button lets it go.
    EXPECT_EQ(app.mClock->mCaptures, 2);
    EXPECT_EQ(app.mClock->mReleases, 0);
    app.PostAppMessage(AppMsg_RightUp, 0, 10, 10);
    app.Drain();
    EXPECT_EQ(app.mClock->mReleases, 1);
}

TEST(MessagesTest, FocusAndMinimiseFollowTheWindow)
{
    MessageApp app;
    app.PostAppMessage(AppMsg_Focus, 1, 0, 0);
    app.Drain();
    EXPECT_TRUE(app.mHasFocus);
    EXPECT_TRUE(app.mProbe.mHasFocus);
    app.PostAppMessage(AppMsg_Activate, 0, 0, 0);
    app.Drain();
    EXPECT_TRUE(app.mMinimized);
    EXPECT_FALSE(app.mHasFocus) << "a minimised window has no focus";
    EXPECT_FALSE(app.mProbe.mHasFocus);
    app.PostAppMessage(AppMsg_Activate, 1, 0, 0);
    app.Drain();
    // No second focus message was posted: restoring the window alone brings the focus back.
    EXPECT_TRUE(app.mHasFocus);
}

TEST(MessagesTest, TimerNoticesThePointerLeavingTheWindow)
{
    MessageApp app;
    app.PostAppMessage(AppMsg_MouseMove, 0, 50, 50);
    app.Drain();
    EXPECT_TRUE(app.mMouseIn);
    EXPECT_TRUE(app.mProbe.mHovered);
    app.mClock->mMouseInside = false;
    // No mouse message tells that the pointer left, so the timer has to ask the platform, here
    // through mMouseInside.
    app.PostAppMessage(AppMsg_Timer, 100, 0, 0);
    app.Drain();
    EXPECT_FALSE(app.mMouseIn);
    EXPECT_FALSE(app.mProbe.mHovered);
}

TEST(MessagesTest, PopupEndKeepsNoKeyHeldAndNoBacklog)
{
    MessageApp app;
    app.PostAppMessage(AppMsg_KeyDown, KEY_SHIFT, 0, 0);
    app.PostAppMessage(AppMsg_LeftDown, 0, 10, 10);
    app.Drain();
    app.mUpdateTimeAcc = 150;
    gMessageBoxHook = [](const DualString&, const DualString&, int) { return 6; };
    EXPECT_EQ(app.MsgBox(DualString("Sure?"), DualString("Q"), 4), 6);
    // The hook is global and would otherwise answer boxes in later tests.
    gMessageBoxHook = nullptr;
    EXPECT_EQ(app.mUpdateTimeAcc, 0.0);
    EXPECT_FALSE(app.mShiftDown);
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[KEY_SHIFT]);
    EXPECT_EQ(app.mWidgetManager->mDownButtons, 0);
    // No LeftUp was posted: the popup itself releases the held button, at the position of its
    // press.
    EXPECT_EQ(app.mProbe.mLog, "K16 D1@10,10 U1@10,10 ");
}

} // namespace
