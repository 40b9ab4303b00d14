// Screen switching: the transition step, the removal of screens, the
// requests that screens and dialogs make (GoTo...), the screens they lead to
// (Show...), the end of a level, and the dialogs above the screens.

#include "game/app/GameQueries.h"
#include "game/app/MainMenu.h"
#include "game/app/MyApp.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/screens/HelpDialog.h"
#include "game/app/TozzleProfile.h"
#include "game/app/TransitionScreen.h"
#include "game/board/Board.h"
#include "game/levels/LevelParser.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/JukeboxDialog.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/MapScreen.h"
#include "game/screens/FameScreen.h"
#include "game/screens/StoryScreen.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/audio/MusicInterface.h"
#include "KovaAppFramework/widgets/PrecacheWidget.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/screens/CreditsScreen.h"

#include <algorithm>
#include <cstdio>

namespace Kova {

namespace {

/// Screens neither update nor take the mouse while a transition runs.
constexpr int32_t kFrozenFlags = WidgetFlagUpdate | WidgetFlagAllowMouse;
/// The last story page.
constexpr int kLastStoryPage = 8;
/// The song of the credits.
constexpr int kCreditsSong = 10;

} // namespace

void MyApp::Transition(void (MyApp::*callback)(), bool sound)
{
    if (mSkipNextTransition)
    {
        mSkipNextTransition = false;
        if (callback)
            (this->*callback)();
        return;
    }
    RemoveTransition();
    auto* transition = new TransitionScreen_Buns(this, callback, 0, sound);
    mTransition = transition;
    transition->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddChild(transition);
    mWidgetManager->CancelAllTouches();
    FreezeScreens();
    ResetFrameTiming(false);
}

void MyApp::RemoveTransition()
{
    if (mTransition)
    {
        Widget* transition = mTransition;
        mTransition = nullptr;
        mWidgetManager->RemoveChild(transition);
        SafeDeleteWidget(transition);
    }
    FreezeScreens();
}

void MyApp::FreezeScreens()
{
    for (Widget** slot : mScreenSlots)
        if (*slot)
            (*slot)->mFlagsMod.mRemoveFlags = mTransition ? kFrozenFlags : 0;
}

void MyApp::RemoveScreens()
{
    for (Widget** slot : mScreenSlots)
    {
        if (!*slot)
            continue;
        Widget* screen = *slot;
        *slot = nullptr;
        mWidgetManager->RemoveChild(screen);
        SafeDeleteWidget(screen);
    }
}

void MyApp::SetScreensDisabled(bool visible)
{
    for (Widget** slot : mScreenSlots)
        if (*slot)
            (*slot)->SetVisible(visible);
}

void MyApp::KillDialogAfterTransition(int id)
{
    Dialog* dialog = GetDialog(id);
    if (!dialog)
        return;
    if (mTransition)
        static_cast<TransitionScreen*>(mTransition)->DeferKillDialog(dialog);
    else
        KillDialog(dialog);
}

void MyApp::ResetCursor()
{
    SetCursor(0);
}

// --- Requests ---

void MyApp::GoToMainMenu()
{
    Transition(&MyApp::ShowMainMenuNoIntro, true);
}

void MyApp::GoToModeScreen(bool challenge)
{
    mModeChallenge = challenge;
    Transition(&MyApp::ShowModeScreen, true);
}

void MyApp::GoToLevelStart()
{
    Transition(&MyApp::ShowLevelStart, true);
}

void MyApp::GoToBoard(Widget* board)
{
    mPreloadedBoard = board;
    Transition(&MyApp::StartBoard, true);
}

void MyApp::GoToCredits(bool fromGameEnd, bool title)
{
    mFromGameEnd = fromGameEnd;
    mCreditsTitle = title;
    Transition(&MyApp::ShowCredits, true);
}

void MyApp::GoToFameScreen()
{
    Transition(&MyApp::ShowFameScreen, true);
}

bool MyApp::GoToStory(int page, bool fromGameEnd)
{
    if (page > kLastStoryPage)
        return false;
    mStoryPage = page;
    mFromGameEnd = fromGameEnd;
    Transition(&MyApp::ShowStory, true);
    return true;
}

void MyApp::GoToMapOrStory(bool fromMenu, int stage)
{
    TozzleProfile* profile = GetCurrentProfile();
    if (!profile)
        return;
    if (profile->GetMaxLevel() <= 0 && profile->mCurGame == 0)
    {
        mStoryPage = 0;
        mFromGameEnd = false;
        Transition(&MyApp::ShowStory, true);
        return;
    }
    if (fromMenu && profile->IsStoryPending())
    {
        const int page = profile->GetCurrentLevel() / 15;
        if (page < 0 || page > kLastStoryPage)
            return;
        mStoryPage = page;
        mFromGameEnd = false;
        Transition(&MyApp::ShowStory, true);
        return;
    }
    mMapStage = stage;
    Transition(&MyApp::ShowMap, true);
}

namespace {

// The sound that ends a level, by badge; -1 none.
int LevelEndSound(bool passed, int badge)
{
    switch (badge)
    {
    case 0: return passed ? SOUND_LEVELCOMPLETE : SOUND_LEVELFAIL;
    case 1:
    case 4: return SOUND_LEVELCOMPLETE;
    case 2: return SOUND_EXPERTBADGE;
    case 3: return SOUND_PERFECT;
    default: return -1;
    }
}

} // namespace

void MyApp::EndLevel(bool passed, int badge)
{
    if (!mBoard)
        return;
    const int mode = static_cast<Board*>(mBoard)->GetLevelMode();
    if ((mode == LEVEL_MODE_CHALLENGE || mode == LEVEL_MODE_RELAX) && passed &&
        !(mode == LEVEL_MODE_RELAX && badge == 3))
        badge = 4;
    PauseMusic();
    const int sound = LevelEndSound(passed, badge);
    if (sound >= 0)
        PlayGameSound(sound);
    Transition(&MyApp::ShowEndLevel, false);
    if (badge > 0 && mTransition)
        static_cast<TransitionScreen*>(mTransition)->SetResultBadge(badge);
}

// --- Screens ---

namespace {

// Says on standard output which screen comes up, and once its first frame is
// presented that it is in view: the lines a player's log, or a script driving
// the real window, can follow the game by.
void AnnounceScreen(MyApp& app, const char* name)
{
    if (!app.mAnnouncesScreens)
        return;
    std::printf("Screen: %s\n", name);
    std::fflush(stdout);
    app.AnnounceAtNextPresent(std::string("Screen shown: ") + name);
}

// Sizes a new screen to the whole logical screen, adds it, when asked focuses it, and announces it.
template <typename Screen> Screen* AddScreen(MyApp& app, Screen* screen, bool focus, const char* name)
{
    screen->Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddChild(screen);
    if (focus)
        app.mWidgetManager->SetFocus(screen);
    AnnounceScreen(app, name);
    return screen;
}

} // namespace

void MyApp::ShowMainMenu(bool intro)
{
    mLevelSong = -1;
    RemoveScreens();
    auto* menu = new MainMenu(this);
    mMainMenu = menu;
    menu->Resize(0, 0, mWidth, mHeight);
    if (intro)
        menu->StartIntro();
    mWidgetManager->AddChild(menu);
    mWidgetManager->SetFocus(menu);
    AnnounceScreen(*this, "main menu");
    if (GetCurrentProfile())
        menu->ShowStartNotices();
    else
        mProfileMgr->ShowNameDialog(false, DualString(""), nullptr);
    // Saves that could not be read look like a first start: that is said
    // first, over whatever the menu opened.
    if (GetSaveNotices().AreSavesLocked() && GetSaveNotices().HasPending())
        ShowNextSaveNotice();
}

void MyApp::ShowModeScreen()
{
    if (TozzleProfile* profile = GetCurrentProfile())
        profile->mCurGame = 0;
    mLevelSong = -1;
    RemoveScreens();
    mModeScreen = AddScreen(*this, new ModeScreen(this, mModeChallenge), true, "mode");
}

void MyApp::ShowLevelStart()
{
    RemoveScreens();
    TozzleProfile* profile = GetCurrentProfile();
    // A play level of -1 stands for the current level.
    const int level = !profile ? 0 : profile->mPlayLevel == -1 ? profile->GetCurrentLevel() : profile->mPlayLevel;
    // The very first level goes straight to play, unless its new customer is
    // still to be introduced on the begin-level page.
    if (profile && profile->IsPlayingNewestLevel() && profile->mCurGame == 0 && level <= 0 &&
        !IntroducesNewCustomer(*profile, GetLevelParser(), level))
    {
        StartBoard();
        return;
    }
    mBeginLevelScreen = AddScreen(*this, new BeginLevelScreen(this), false, "begin level");
}

void MyApp::StartBoard()
{
    RemoveScreens();
    Board* board = static_cast<Board*>(mPreloadedBoard);
    const bool isNew = board == nullptr;
    mPreloadedBoard = nullptr;
    if (isNew)
        board = new Board(this, this);
    mBoard = AddScreen(*this, board, true, "board");
    if (isNew)
        board->StartLevel();
    // In OpenGL the textures of what the board shows are built now, while the
    // level loads, rather than in its first frame of play.
    if (Is3D())
        PrecacheWidget(board);
}

void MyApp::ShowEndLevel()
{
    auto* board = static_cast<Board*>(mBoard);
    mBoard = nullptr;
    if (!board)
        return;
    mWidgetManager->RemoveChild(board);
    RemoveScreens();
    mEndLevelScreen = AddScreen(*this, new EndLevelScreen(this, board), true, "end level");
}

void MyApp::ShowCredits()
{
    RemoveScreens();
    mCreditsScreen = AddScreen(*this, new CreditsScreen(this, mCreditsTitle), true, "credits");
    // Played once: when it ends, the playlist goes on with its next song.
    if (!mFromGameEnd)
        PlaySong(kCreditsSong, false);
}

void MyApp::ShowFameScreen()
{
    RemoveScreens();
    mFameScreen = AddScreen(*this, new FameScreen(this), false, "hall of fame");
}

void MyApp::ShowMap()
{
    RemoveScreens();
    auto* map = AddScreen(*this, new MapScreen(this), true, "map");
    mMapScreen = map;
    if (mMapStage >= 1 && mMapStage <= 8)
        map->StartBuildingReveal(mMapStage);
    else if (mMapStage == 0)
        map->StartBuildingReveal(-1);
}

void MyApp::ShowStory()
{
    RemoveScreens();
    mStoryScreen = AddScreen(*this, new StoryScreen(this, mStoryPage, mFromGameEnd), false, "story");
}

void MyApp::RemoveLoadingScreen()
{
    if (!mLoadingScreen)
        return;
    Widget* screen = mLoadingScreen;
    mLoadingScreen = nullptr;
    mWidgetManager->RemoveChild(screen);
    SafeDeleteWidget(screen);
}

// --- Dialogs above the screens ---

void MyApp::ShowHelpDialog(bool slideIn)
{
    auto* dialog = new HelpDialog();
    dialog->Move(400 - dialog->mWidth / 2, 20);
    if (slideIn)
        dialog->SlideInFromTop();
    AddDialog(dialog);
    mWidgetManager->SetFocus(dialog);
}

void MyApp::ShowJukebox()
{
    auto* dialog = new JukeboxDialog(this);
    dialog->Move(400 - dialog->mWidth / 2, 20);
    dialog->SlideInFromTop();
    AddDialog(dialog);
    mWidgetManager->SetFocus(dialog);
}

void MyApp::ShowOptionsDialog(bool slideIn)
{
    const int mode = mBoard ? static_cast<Board*>(mBoard)->GetLevelMode() : -1;
    auto* dialog = new MySimpleOptionsDialog(MySimpleOptionsDialog::kId, mode);
    dialog->Move(400 - dialog->mWidth / 2, (mHeight - dialog->mHeight) / 2);
    if (slideIn)
        dialog->SlideInFromTop();
    AddDialog(dialog);
}

// --- Developer jump to a level's end ---

void MyApp::DebugPlayLevelEnd(bool backOne, int mode)
{
    TozzleProfile* profile = GetCurrentProfile();
    if (!profile)
        return;
    if (mode == 0)
    {
        int level = profile->mPlayLevel;
        if (backOne && level > 0)
            --level;
        if (level < 0)
            level = profile->GetMaxLevel();
        profile->mPlayLevel = std::clamp(level, 0, 119);
    }
    else if (mode == 2 || mode == 1)
        profile->mPlayLevel = mGameParser->GetStageFirstLevel(mode == 2 ? 13 : 12);
    mSkipNextTransition = true;
    StartBoard();
    if (mBoard)
        static_cast<Board*>(mBoard)->KeyChar('u');
    if (auto* end = dynamic_cast<EndLevelScreen*>(mEndLevelScreen))
        end->FastForward();
}

} // namespace Kova
