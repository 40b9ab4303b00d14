// The game's developer keys, the buttons of the pause menu and the options
// dialog as the application handles them, and the game's command-line
// options.

#include "game/app/MySimpleOptionsDialog.h"
#include "game/screens/HelpDialog.h"
#include "game/board/Board.h"
#include "game/screens/ModeScreen.h"
#include "KovaAppFramework/app/Profiler.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "tests/game/app/MenuTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

// Calls the application's own handlers for debug keys, dialog buttons and command-line options
// directly and checks the dialogs, screens and flags they leave behind. Most tests first run
// StartGame and then FinishIntro, which brings the application to an idle main menu; the
// command-line tests build a bare application instead. Several handlers change global state, such
// as the platform flag and the profiler, so the tests put it back before they end.
class GameDevKeysTest : public MenuFixture
{
protected:
    // Writes the key state straight into the widget manager without sending a key event, so a
    // modifier stays down until it is released with a second call.
    void Hold(int key, bool down) { mApp->mWidgetManager->mKeyDown[key] = down; }
};

TEST_F(GameDevKeysTest, KeysSwallowedOrPassedOn)
{
    StartGame(20);
    FinishIntro();
    struct Case
    {
        const char* mName;
        bool mCheats;
        int mHeld; // 0 none
        int mKey;
        // What HandleDebugKey returns: true when the key was used up here, false when it is left
        // for the base.
        bool mHandled;
        bool mMacToggles;
    };
    // The pairs mark the borders: Shift with 5 is handled but with 6 is not, and Ctrl with 3 is
    // handled only while cheats are on. F1 is handled even without cheats, yet then toggles
    // nothing.
    const Case cases[] = {
        {"F1WithoutCheatsSwallowed", false, KEY_SHIFT, KEY_F1, true, false},
        {"ShiftF1TogglesPlatform", true, KEY_SHIFT, KEY_F1, true, true},
        {"ShiftFiveSwallowed", true, KEY_SHIFT, '5', true, false},
        {"ShiftSixToTheBase", true, KEY_SHIFT, '6', false, false},
        {"CtrlDigitSwallowed", true, KEY_CONTROL, '3', true, false},
        {"CtrlDigitWithoutCheats", false, KEY_CONTROL, '3', false, false},
        {"CtrlJSeeks", true, KEY_CONTROL, 'J', true, false},
        {"PlainJToTheBase", true, 0, 'J', false, false},
    };
    for (const Case& c : cases)
    {
        mApp->SetCheatMode(c.mCheats);
        if (c.mHeld)
            Hold(c.mHeld, true);
        // The flag is remembered before the key and restored after it, so a toggle in one case
        // cannot affect the next.
        const bool mac = gIsMacBuild;
        gRebuildScreens = false;
        EXPECT_EQ(mApp->HandleDebugKey(c.mKey), c.mHandled) << c.mName;
        EXPECT_EQ(gIsMacBuild != mac, c.mMacToggles) << c.mName;
        EXPECT_EQ(gRebuildScreens, c.mMacToggles) << c.mName;
        gIsMacBuild = mac;
        if (c.mHeld)
            Hold(c.mHeld, false);
    }
    mApp->SetCheatMode(false);
    // Runs after the platform flag is back at its first value, so the strings loaded now match it
    // again.
    mApp->LoadStrings();
    gRebuildScreens = false;
}

// F3's overlay writes its figures with one of the game's fonts: the
// platform's stand-in system font draws nothing, which left a black box.
TEST_F(GameDevKeysTest, TheOverlayWritesItsFiguresInWhite)
{
    StartGame(20);
    FinishIntro();
    mApp->SetShowOverlay(true, 0, false);
    mApp->RefreshStatusOverlay();
    Image* box = mApp->GetOverlayImage(0);
    ASSERT_NE(box, nullptr);
    // Pixels can be read only through MemoryImage, hence the cast from the general image type.
    auto* pixels = dynamic_cast<MemoryImage*>(box);
    ASSERT_NE(pixels, nullptr);
    const uint32_t* bits = pixels->GetBits();
    int lit = 0;
    for (int i = 0; i < box->mWidth * box->mHeight; ++i)
        lit += (bits[i] & 0xFF) > 0xC0;
    EXPECT_GT(lit, 10) << "the frame rate is written in the box";
    mApp->SetShowOverlay(false, 0, false);
}

TEST_F(GameDevKeysTest, PauseMenuButtonTenWithoutBoardClosesBothDialogsAtOnce)
{
    StartGame(20);
    FinishIntro();
    mApp->DoDialog(21, true, DualString("Pause"), DualString(""), DualString("OK"), 3);
    mApp->ShowOptionsDialog(false);
    ASSERT_NE(mApp->GetDialog(5), nullptr);
    // The first argument is the dialog's id and the second the button's. No updates run
    // afterwards, so both dialogs must be gone by the time the call returns.
    mApp->DialogButtonActivated(21, 10);
    EXPECT_EQ(mApp->GetDialog(21), nullptr);
    EXPECT_EQ(mApp->GetDialog(5), nullptr);
    EXPECT_EQ(mApp->mTransition, nullptr);
}

TEST_F(GameDevKeysTest, PauseMenuButtonTenWithBoardRestartsTheLevel)
{
    StartGame(20);
    FinishIntro();
    // Has to be set before GoToBoard, so that the board is in place at once and the later check
    // for no transition is not disturbed by this one.
    mApp->mSkipNextTransition = true;
    mApp->GoToBoard(new Board(mApp.get(), mApp.get()));
    mApp->DoDialog(21, true, DualString("Pause"), DualString(""), DualString("OK"), 3);
    auto* board = dynamic_cast<Board*>(mApp->mBoard);
    ASSERT_NE(board, nullptr);
    // A tick that is not zero, so the zero expected below proves that the level was started again.
    board->mTick = 55;
    // The restart closes the dialogs and loads the level again.
    mApp->DialogButtonActivated(21, 10);
    // The same object must still be there: the restart reuses the board and does not build a new
    // one.
    EXPECT_EQ(mApp->mBoard, board);
    EXPECT_TRUE(board->mRunning);
    EXPECT_EQ(board->mTick, 0);
    EXPECT_EQ(mApp->GetDialog(21), nullptr);
    EXPECT_EQ(mApp->mTransition, nullptr) << "no transition: the board restarts in place";
}

TEST_F(GameDevKeysTest, OptionsButtonsActAsThePauseMenus)
{
    StartGame(20);
    FinishIntro();
    struct Case
    {
        int mButton;
        bool mOptionsStay;
        const char* mScreenAfter; // "menu", "mode" or "" (no transition)
    };
    // Button 5 leaves the options open, 0 and 11 lead to another screen, and 3 simply closes the
    // dialog.
    const Case cases[] = {{5, true, ""}, {0, false, "menu"}, {11, false, "mode"}, {3, false, ""}};
    for (const Case& c : cases)
    {
        mApp->ShowOptionsDialog(false);
        mApp->DialogButtonActivated(5, c.mButton);
        if (c.mButton == 5)
        {
            EXPECT_NE(mApp->GetDialog(HelpDialog::kId), nullptr) << "help opens above the options";
            mApp->KillDialog(HelpDialog::kId);
        }
        // Checked before any update: a button that starts a transition may leave the options up
        // while it runs, whereas button 3 must already have closed them.
        EXPECT_EQ(mApp->GetDialog(5) != nullptr, c.mOptionsStay || mApp->mTransition) << c.mButton;
        // Fifty updates let a transition finish, after which only the case that keeps the options
        // may still show them.
        ASSERT_TRUE(RunUpdates(*mApp, 50));
        EXPECT_EQ(mApp->GetDialog(5) != nullptr, c.mOptionsStay) << c.mButton;
        if (std::string(c.mScreenAfter) == "mode")
        {
            auto* mode = dynamic_cast<ModeScreen*>(mApp->mModeScreen);
            ASSERT_NE(mode, nullptr);
            EXPECT_FALSE(mode->mMode) << "no board: not a Challenge level";
        }
        if (std::string(c.mScreenAfter) == "menu")
        {
            EXPECT_NE(mApp->mMainMenu, nullptr);
        }
        // Button 5 leaves the dialog open, so it is removed here and the next case opens a new
        // one.
        mApp->KillDialog(5);
    }
}

TEST_F(GameDevKeysTest, TrophyDialogAnswerGivesTheMenuItsFocusBack)
{
    StartGame(20);
    FinishIntro();
    mApp->DoDialog(18, true, DualString("T"), DualString(""), DualString("OK"), 3);
    // Focus is cleared first, so the menu can only have it afterwards if answering the dialog gave
    // it back.
    mApp->mWidgetManager->SetFocus(nullptr);
    mApp->DialogButtonActivated(18, 1000);
    EXPECT_EQ(mApp->GetDialog(18), nullptr);
    EXPECT_EQ(mApp->mWidgetManager->mFocusWidget, mApp->mMainMenu);
}

TEST_F(GameDevKeysTest, TimeLoadShowsTheProfilerReportAtTheHandOver)
{
    // The option is handed over by the callback, which StartGame runs itself, and the report must
    // already be among the messages when StartGame returns.
    StartGame(5, false, [this](TozzleProfile&) { mApp->HandleCommandLineParam("-timeload", ""); });
    ASSERT_FALSE(mApp->mMessages.empty()) << "no report was shown at the hand-over";
    // rfind with position 0 matches only at the very start, so this asks whether the message
    // begins with the text.
    EXPECT_EQ(mApp->mMessages.back().rfind("Total Time: ", 0), 0u) << mApp->mMessages.back();
    EXPECT_FALSE(Profiler::IsActive()) << "the report ends the measurement";
}

TEST(GameCommandLineTest, PlayDialogEndsWithAFailureWhenNoDemoIsChosen)
{
    KovaTest::StartApp app;
    testing::internal::CaptureStderr();
    try
    {
        app.HandleCommandLineParam("-playdlg", "");
        // Reached only if the call returns; the test application reports the end of the program by
        // throwing ProgramEnded.
        ADD_FAILURE() << "the program goes on";
    }
    catch (const KovaTest::ProgramEnded& ended)
    {
        EXPECT_EQ(ended.mStatus, 1);
    }
    // Fetching the text also ends the capture, so it is done after the exception has been caught.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("-playdlg"), std::string::npos) << err;
    EXPECT_FALSE(app.mPlayingDemo);
}

// The game's own options take no value: one given is a usage error and the
// run ends with status 1, as the framework's options do (without the check
// the value was dropped and the option taken).
TEST(GameCommandLineDeathTest, TheGamesOwnOptionsRefuseAValue)
{
    // In this style the child process runs the test binary afresh up to the death statement, so it
    // does not depend on threads of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* name : {"-timeload", "-playdlg"})
    {
        // The application is built inside the statement and so exists only in the child. If the
        // option were accepted, the child would go on to exit with 0 and fail the expected status
        // 1.
        EXPECT_EXIT(
            {
                KovaTest::StartApp app;
                app.SplitCommandLine(std::string(name) + "=yes");
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "")
            << name;
    }
}

TEST(GameCommandLineTest, TimeLoadStartsTheProfiler)
{
    KovaTest::StartApp app;
    app.HandleCommandLineParam("-timeload", "");
    EXPECT_TRUE(app.mTimeLoad);
    EXPECT_TRUE(Profiler::IsActive());
    // The profiler is reached through static calls and stays active after the application is gone,
    // so it is reset for the tests that follow.
    Profiler::Reset(true);
}

} // namespace
