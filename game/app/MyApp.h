#pragma once
// The game's application object: its identity, the data files read at
// start-up, the music playlist, the loading thread's work and the screens it
// shows. One instance exists while the game runs; screens reach it through
// the framework's application pointer.

#include "game/board/BoardHost.h"
#include "KovaAppFramework/app/KovaAppBase.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kova {

class Board;
class CoordParser;
class Dialog;
class Font;
class HighScoreMgr;
class LevelParser;
class LoadingScreen;
class MyProfileMgr;
class StoryParser;
class TozzleProfile;
class TrophyMgr;

/// The platform flag; main sets it. The strings load with the define "mac" while set.
extern bool gIsMacBuild;
/// The "Localize" property: screens choose smaller label fonts.
extern bool gLocalize;
/// The current language code; nothing sets it, so the default language is used.
extern std::string gLanguage;
/// The font chosen for the language; set by the loading thread before it finishes.
extern std::atomic<Font*> gLanguageFont;
/// The main menu rebuilds its buttons while set; cleared after the next update.
extern bool gRebuildScreens;

class MyApp : public KovaAppBase, public BoardHost
{
public:
    using KovaAppBase::SetTitle;
    MyApp();
    ~MyApp() override;

    // --- Overrides ---
    void UpdateFrames() override;
    void InitHook() override;
    void ShutdownHook() override;
    void LoadingThreadProc() override;
    void EnterBackground() override;
    void SaveUserState() override;
    void WriteSettings() override;
    bool SaveSettingsFile() override;
    void ReadSettings() override;
    Dialog* NewDialog(int id, bool modal, const DualString& title, const DualString& lines, const DualString& footer,
                      int buttonMode) override;
    void SettingsLoaded() override;
    void HandleAppEvent(int code, AppEvent* event) override;
    void GotFocus() override;
    void LostFocus() override;
    void InitFileSystem() override;
    void LoadData() override;
    /// Starts decoding the start-up groups' pictures on the other cores.
    void DataLoaded() override;
    void LoadingCompleted() override;

    // --- Accessors ---
    /// The current player's profile; null before one is chosen.
    TozzleProfile* GetCurrentProfile();
    /// The level parser of the current game: the second game's when the profile plays it.
    LevelParser* GetLevelParser();

    // --- Start-up data ---
    /// Reads "properties/params.xml" into the property maps.
    [[nodiscard]] bool LoadParams();
    /// Fills mSongOrder from the "SongOrder" property.
    void LoadSongOrder();
    /// String table, trophies, dialog texts, story and framework messages.
    void LoadStrings();
    /// Loads "properties/strings.xml" with the platform define.
    void LoadStringTable();
    /// Switches the cheat switch; on also enables the developer keys.
    void SetCheatMode(bool on);
    /// No built-in profile name switches cheats on in this game.
    void CheckCheatProfile() {}
    /// Gives the second game's parser the rooms of the first; any other parser is left alone.
    void CopyExpansionVisuals(LevelParser* parser);
    /// Loads a data file until it loads; Cancel in the retry box ends the program.
    void LoadWithRetry(const std::function<bool()>& load, const std::function<DualString()>& errorText,
                       const std::string& title);

    // --- Music ---
    void ShowLoadingScreen();
    void LoadPlaylist();
    void OrderPlaylist();
    void PlayNextSong();
    void PlaySong(int song, bool advance);
    void SelectLevelSong(int n);
    void PlayLoadingMusic();
    void StopMusic();
    bool IsPlaylistSongPlaying() const { return mCurrentSong > 9; }
    void SeekNearSongEnd();
    void PauseMusic();
    void ResumeMusic();
    void SetJukeboxShuffle(bool on);
    void UpdateMusic();
    void PlayNextSongUnlessLoading();

    // --- Loading ---
    /// The language font, the derived-picture cache and the game's dialog skin.
    void ApplyLanguageFonts();
    /// The loading screen hands over to the main menu.
    void LoadingFinished();
    /// Resource id of the language's own font; -1 when it has none.
    static int GetLanguageFontId(const std::string& language);
    bool HasLanguageFont() const { return GetLanguageFontId(gLanguage) >= 0; }
    /// "Fonts_" + the language when it has its own font, else empty.
    std::string GetLanguageFontGroup() const;
    /// Whether the outline fallbacks are also made from the system fonts.
    bool NeedsOutlineRetry() const;
    /// Pictures are looked for first in the language's own folder (none for English).
    void SetLocalizedFolder();
    /// Backs four game fonts with outline copies of the language's fonts (and,
    /// when NeedsOutlineRetry, of two system fonts) for the characters they lack.
    void SetupOutlineFonts();

    // --- Screen switching ---
    /// Runs the callback under a transition that covers the screen; with
    /// mSkipNextTransition set, at once. A new transition replaces a running one.
    void Transition(void (MyApp::*callback)(), bool sound);
    /// Removes the running transition and unfreezes the screens.
    void RemoveTransition();
    /// Screens neither update nor take the mouse while a transition runs.
    void FreezeScreens();
    /// Removes every top-level screen.
    void RemoveScreens();
    /// Shows or hides every screen.
    void SetScreensDisabled(bool visible);
    /// Kills the dialog when the running transition covers the screen, else now.
    void KillDialogAfterTransition(int id);
    /// The pointer cursor.
    void ResetCursor();

    void GoToMainMenu();
    void GoToModeScreen(bool challenge);
    void GoToLevelStart();
    /// Shows the board in its present state, or a new level on a new board (null).
    void GoToBoard(Widget* board);
    void GoToCredits(bool fromGameEnd, bool title);
    void GoToFameScreen();
    /// False for a page above 8, which changes nothing.
    bool GoToStory(int page, bool fromGameEnd);
    void GoToMapOrStory(bool fromMenu, int stage);
    /// The running level ended: its sound, then the end-level screen under a
    /// transition that first shows the badge.
    void EndLevel(bool passed, int badge);

    void ShowMainMenu(bool intro);
    void ShowMainMenuNoIntro() { ShowMainMenu(false); }
    void ShowModeScreen();
    void ShowLevelStart();
    void StartBoard();
    void ShowEndLevel();
    void ShowCredits();
    void ShowFameScreen();
    void ShowMap();
    void ShowStory();
    void ShowHelpDialog(bool slideIn);
    void ShowJukebox();
    void ShowOptionsDialog(bool slideIn);
    void RemoveLoadingScreen();
    /// Developer key of the main menu: plays the chosen level to its end.
    void DebugPlayLevelEnd(bool backOne, int mode);

    // --- Developer keys, dialog buttons, command line ---
    bool HandleDebugKey(int key) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;
    /// Dialog id of the message boxes about the save files.
    static constexpr int kSaveNoticeDialogId = 31;
    /// Shows the next waiting notice about the save files (SaveNotices) when
    /// a screen between levels is up and no dialog is open.
    void ShowSaveNotices();
    /// Acts as the pause menu's button.
    void ForwardOptionsButton(int button) { DialogButtonActivated(21, button); }
    void HandleCommandLineParam(const std::string& name, const std::string& value) override;

    /// Ends the program with a status at once (no settings written). A virtual
    /// step so that tests can watch it.
    void EndProgram(int status) override;
    /// Asks the player whether to retry; answers as KovaAppBase::MsgBox does.
    int AskRetry(const DualString& text, const DualString& title) override;

    // --- The board's host (MyAppBoard.cpp) ---
    TozzleProfile* GetBoardProfile() override { return GetCurrentProfile(); }
    BoardLevelSource* GetBoardLevelSource() override;
    void EndBoardLevel(bool passed, int badge) override;
    void ShowBoardOptions(bool slideIn) override;
    void SelectBoardSong(int n) override { SelectLevelSong(n); }
    void ResetBoardCursor() override;
    void ClearTrophyQueue() override;
    bool AddChallengeScore(TozzleProfile& profile, int level, int score, int round, int served) override;
    /// Enters the profile's Adventure total into the Adventure high scores.
    void AddAdventureScore(TozzleProfile& profile);
    void LeaveBoardForModeScreen(bool challenge) override { GoToModeScreen(challenge); }
    Dialog* MakeModeIntroDialog(const LevelSettings& level) override;
    void SlideInDialog(Dialog* dialog) override;
    void SlideDialogInFromTop(Dialog* dialog) override;
    void LeaveBoardForMap() override { GoToMapOrStory(false, -1); }
    void LeaveBoardForLevelStart() override { GoToLevelStart(); }
    void LeaveBoardForMapFromMenu() override { GoToMapOrStory(true, -1); }
    Dialog* MakeItemChooseDialog(bool history, bool showAll, int lastKey) override;
    Dialog* MakeCustomerIntroDialog(int type) override;
    int GetChosenItemChoice(Dialog* dialog) const override;

    std::vector<int> mLoadedSongs;
    Widget* mBeginLevelScreen = nullptr;
    Widget* mBoard = nullptr; ///< the running level's Board
    std::unique_ptr<CoordParser> mCoordParser;
    Widget* mCreditsScreen = nullptr;
    int mLevelSong = -1;
    int mCurrentSong = -1;
    Widget* mEndLevelScreen = nullptr;
    std::unique_ptr<LevelParser> mGameExpParser;
    Widget* mFameScreen = nullptr;
    std::unique_ptr<HighScoreMgr> mHighScoreMgr;
    std::unique_ptr<LevelParser> mGameParser;
    Widget* mLoadingScreen = nullptr; ///< the LoadingScreen while it is up
    Widget* mMainMenu = nullptr;
    std::vector<int> mPlaylist;
    int mPlaylistPos = 0;
    Widget* mMapScreen = nullptr;
    int mMapStage = -1;
    bool mTimeLoad = false;
    bool mModeChallenge = false;
    Widget* mModeScreen = nullptr;
    bool mMusicPausedForEndLevel = false;
    bool mLoadingMusic = false;
    bool mSkipNextTransition = false;
    std::unique_ptr<MyProfileMgr> mProfileMgr;
    std::vector<Widget**> mScreenSlots;
    bool mCreditsTitle = false;
    bool mFromGameEnd = false;
    int mStoryPage = 0;
    bool mShuffle = false;
    std::vector<int> mSongOrder;
    std::unique_ptr<LevelParser> mComplexItemsParser;
    std::unique_ptr<StoryParser> mStoryParser;
    Widget* mStoryScreen = nullptr;
    Widget* mPreloadedBoard = nullptr; ///< a Board handed to the next level start
    Widget* mTransition = nullptr;
    std::unique_ptr<TrophyMgr> mTrophyMgr;

    /// The application's partner name ("Partner").
    std::string mPartner;
    /// "FullScreenStretch".
    bool mFullScreenStretch = false;
    /// The loading thread stopped at a failed resource or id extraction.
    std::atomic<bool> mLoadingFailed{false};
    /// Set by the loading screen when it hands over (the menus come later).
    bool mHandedOver = false;
    /// "Screen: <name>" lines on standard output; off in the build tools that run the game unseen.
    bool mAnnouncesScreens = true;
    /// The names of the start-up steps in the order they ran (for tests and timing).
    std::vector<std::string> mStartSteps;

private:
    /// The window title: "Pelmorra 2 v" and the bundle's version.
    void SetTitle();
    /// The resource manager's "sounds" substitution and the resizable window's default scale.
    void ConfigureResources();

    bool CanShowSaveNotice();
    void ShowNextSaveNotice();

    void LoadGroupOrExit(const char* group, bool (*extract)(ResourceManager&));
};

/// Parses a "SongOrder" value into song ids: each number n above 0 gives n + 9.
std::vector<int> ParseSongOrder(const std::string& text);

/// The playlist statics (the first-song rule has run; a skip is in progress).
extern bool gFirstSongChosen;
extern bool gSkippingSong;

} // namespace Kova
