// The game's additions to the framework's input handling: developer keys
// (cheat mode only), the buttons of the pause menu and the options dialog,
// and the game's own command-line options.

#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/board/Board.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/StoryScreen.h"
#include "KovaAppFramework/app/Profiler.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/dialogs/FileDialogRequest.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/screens/CreditsScreen.h"

#include <cstdio>

namespace Kova {

namespace {

// Routes input that the framework hands to the game: developer keys, dialog buttons and
// command-line options. What the game does not take itself goes on to the base class or, for
// dialog buttons, simply closes the dialog. The options dialog reuses the pause menu's handling by
// calling the button handler again with that menu's id. Screen changes start a transition first
// and then ask for the dialogs to be killed, so that they stay up until the screen is covered.
constexpr int kOptionsDialogId = 5;
constexpr int kTrophyDialogId = 18;
constexpr int kPauseMenuId = 21;

} // namespace

bool MyApp::HandleDebugKey(int key)
{
    const bool shift = mWidgetManager->mKeyDown[KEY_SHIFT];
    const bool ctrl = mWidgetManager->mKeyDown[KEY_CONTROL];
    const bool alt = mWidgetManager->mKeyDown[KEY_MENU];
    const bool cheats = IsCheatModeOn();
    const bool digit = key >= '0' && key <= '9';

    // Shift+5 and Ctrl+digits are left to the screens' own developer keys.
    if ((key == '5' && shift && cheats) || (digit && ctrl && cheats))
        return true;
    if (key == KEY_F1 + 1 && shift && cheats)
    {
        ResourceIds::ReloadAll(*mResourceManager, false);
        return true;
    }
    if (key == 'J' && ctrl && cheats)
    {
        if (mMusicInterface)
            mMusicInterface->SeekFromEnd(mCurrentSong, 1000000);
        return true;
    }
    // F1 counts as handled even without cheats, so the base class never sees it.
    if (key == KEY_F1)
    {
        if (cheats)
        {
            // The flags flip before LoadStrings because the string table is read with the define
            // taken from gIsMacBuild. Plain F1, or Ctrl+F1, reloads with both flags unchanged.
            if (shift && ctrl)
                gLocalize = !gLocalize;
            else if (shift)
                gIsMacBuild = !gIsMacBuild;
            LoadStrings();
            gRebuildScreens = true;
        }
        return true;
    }
    const bool handled = KovaAppBase::HandleDebugKey(key);
    if (key == 'R' && alt && cheats)
    {
        // A null screen pointer fails its cast too, so the first of board, credits and story that
        // exists is refreshed.
        if (auto* board = dynamic_cast<Board*>(mBoard))
            board->RefreshLayoutAll();
        else if (auto* credits = dynamic_cast<CreditsScreen*>(mCreditsScreen))
            credits->RebuildCredits();
        else if (auto* story = dynamic_cast<StoryScreen*>(mStoryScreen))
            story->RestartPanel();
    }
    return handled;
}

void MyApp::DialogButtonActivated(int dialogId, int buttonId)
{
    if (dialogId == kPauseMenuId)
    {
        switch (buttonId)
        {
        case 11:
            // Set before the transition starts, since its callback takes no arguments. Without a
            // board the mode is not challenge.
            mModeChallenge = mBoard && static_cast<Board*>(mBoard)->GetLevelMode() == LEVEL_MODE_CHALLENGE;
            Transition(&MyApp::ShowModeScreen, true);
            break;
        case 10:
            if (mBoard)
            {
                // A restart needs no change of screen, so it returns before the transition kills
                // below. Without a board, button 10 does reach them.
                static_cast<Board*>(mBoard)->RestartLevel();
                return;
            }
            break;
        case 0:
            Transition(&MyApp::ShowMainMenuNoIntro, true);
            break;
        default:
            KillDialog(kPauseMenuId);
            return;
        }
        // With no transition running, both kills take effect at once.
        KillDialogAfterTransition(kOptionsDialogId);
        KillDialogAfterTransition(kPauseMenuId);
        return;
    }
    if (dialogId == kOptionsDialogId)
    {
        // For example, button 11 here opens the mode screen just as it does in the pause menu.
        // Button 5 shows help and leaves this dialog open.
        if (buttonId == 0 || buttonId == 10 || buttonId == 11)
            DialogButtonActivated(kPauseMenuId, buttonId);
        else if (buttonId == 5)
            ShowHelpDialog(true);
        else
            KillDialog(kOptionsDialogId);
        return;
    }
    KillDialog(dialogId);
    if ((dialogId == kTrophyDialogId || dialogId == kSaveNoticeDialogId) && mMainMenu)
        mWidgetManager->SetFocus(mMainMenu);
}

void MyApp::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    // Both options are plain switches, so "-timeload=1" is refused and does not start the timing.
    if ((name == "-timeload" || name == "-playdlg") && !value.empty())
        RefuseCommandLineParam(name + "=" + value, "it takes no value");
    else if (name == "-timeload")
    {
        Profiler::Reset(false);
        mTimeLoad = true;
    }
    else if (name == "-playdlg")
    {
        FileDialogRequest request(false);
        request.SetInitialFolder(mChangeDirTo, false);
        request.SetTitle("Choose Demo File");
        request.SetKeys("FileDialog_DemoDir", "FileDialog_DemoName");
        if (!request.Show())
        {
            // No demo was chosen (this platform has no file chooser): that is
            // a failed start, not a clean one.
            std::fprintf(stderr, "-playdlg: no demo file was chosen\n");
            // EndProgram is virtual and an override may come back, so the return keeps an unchosen
            // demo from being played.
            EndProgram(1);
            return;
        }
        mDemoFileName = request.GetResultPath();
        mPlayingDemo = true;
        mRecordingDemo = false;
    }
    else
        KovaAppBase::HandleCommandLineParam(name, value);
}

} // namespace Kova
