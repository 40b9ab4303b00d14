#pragma once
// The two narrow interfaces through which the board reaches the rest of the
// game: the application (profile, level end, options, music, trophies, high
// scores, the retry box) and the level source (the current game's level
// parser). MyApp and LevelParser implement them; so does the board harness.

#include "game/items/ItemTypes.h"
#include "OruLib/DualString.h"

#include <string>

namespace Kova {

class Board;
class Dialog;
class LevelSettings;
class TozzleProfile;

/// The level parser as the board uses it.
class BoardLevelSource
{
public:
    virtual ~BoardLevelSource() = default;
    /// Loads level `index` into the board: generates its customers into the
    /// queue, builds the kitchen into the drop targets and sets up the
    /// counter slots. False with GetLoadErrorText on failure.
    [[nodiscard]] virtual bool LoadLevelForBoard(Board& board, int index) = 0;
    /// Why the last load failed.
    virtual DualString GetLoadErrorText() const = 0;
    /// The settings of the level last loaded.
    virtual const LevelSettings& GetCurrentSettings() const = 0;
    /// The game file has a level with that index.
    virtual bool HasLevel(int index) const = 0;
    /// Appends a further batch of customers to the board's queue; false when none was added.
    virtual bool QueueMoreCustomers(Board& board) = 0;
    /// The player owns the upgrade kind (the menu items chosen so far); none by default.
    virtual bool IsUpgradeOwned(int upgradeKind) const
    {
        (void)upgradeKind;
        return false;
    }
    /// The main item type and upgrade kind of menu choice `choice` of the
    /// catalogue; false when there is no such choice (none by default).
    virtual bool GetChoiceKinds(int choice, ItemType& mainType, int& upgradeKind) const
    {
        (void)choice;
        (void)mainType;
        (void)upgradeKind;
        return false;
    }
    /// The settings of level `index` of the game file; false when there is none.
    virtual bool GetLevelSettingsAt(int index, LevelSettings& out) const
    {
        (void)index;
        (void)out;
        return false;
    }
    /// Picks a random menu choice for every level up to `lastLevel` (a developer key).
    virtual void AutoPickChoices(TozzleProfile& profile, int lastLevel)
    {
        (void)profile;
        (void)lastLevel;
    }
};

/// The application as the board uses it.
class BoardHost
{
public:
    virtual ~BoardHost() = default;
    /// The current player's profile; null before one is chosen.
    virtual TozzleProfile* GetBoardProfile() = 0;
    /// The current game's level parser.
    virtual BoardLevelSource* GetBoardLevelSource() = 0;
    /// The level ended: plays the end sound and goes to the end-level screen.
    /// badge: 1 level up, 2 expert, 3 perfect, 4 a passed Challenge or Relax level.
    virtual void EndBoardLevel(bool passed, int badge) = 0;
    /// Opens the options dialog for the current level mode.
    virtual void ShowBoardOptions(bool slideIn) = 0;
    /// Picks the level's song.
    virtual void SelectBoardSong(int n) = 0;
    /// The standard pointer.
    virtual void ResetBoardCursor() = 0;
    /// Empties the queue of trophies waiting to be shown.
    virtual void ClearTrophyQueue() = 0;
    /// Enters a Challenge result in the high scores; true when it placed.
    virtual bool AddChallengeScore(TozzleProfile& profile, int level, int score, int round, int served) = 0;
    /// Asks retry or cancel; answers as KovaAppBase::MsgBox does.
    virtual int AskRetry(const DualString& text, const DualString& title) = 0;
    /// Ends the program at once with the status.
    virtual void EndProgram(int status) = 0;
    /// Leaves the board for the Challenge (or Relax) mode screen.
    virtual void LeaveBoardForModeScreen(bool challenge) { (void)challenge; }
    /// Leaves the board for the map, or the story page that is due.
    virtual void LeaveBoardForMap() {}
    /// A new mode introduction for the level, owned by the caller; null when there is none.
    virtual Dialog* MakeModeIntroDialog(const LevelSettings& level)
    {
        (void)level;
        return nullptr;
    }
    /// Slides the dialog in from the top unless a screen transition runs.
    virtual void SlideInDialog(Dialog* dialog) { (void)dialog; }
    /// Slides the dialog in from the top, also while a screen transition runs.
    virtual void SlideDialogInFromTop(Dialog* dialog) { (void)dialog; }
    /// Leaves the board for the begin-level screen of the play level (a developer key).
    virtual void LeaveBoardForLevelStart() {}
    /// Leaves the board for the map as the main menu goes there (a developer key).
    virtual void LeaveBoardForMapFromMenu() { LeaveBoardForMap(); }
    /// A new menu-item choice dialog (history: the choices made so far; showAll:
    /// every choice, the last key first), owned by the caller; null when there is none.
    virtual Dialog* MakeItemChooseDialog(bool history, bool showAll, int lastKey)
    {
        (void)history;
        (void)showAll;
        (void)lastKey;
        return nullptr;
    }
    /// The item-choice id picked in a menu-item choice dialog; -1 when none was picked.
    virtual int GetChosenItemChoice(Dialog* dialog) const
    {
        (void)dialog;
        return -1;
    }
    /// A new introduction of customer type 0..20, owned by the caller; null when there is none.
    virtual Dialog* MakeCustomerIntroDialog(int type)
    {
        (void)type;
        return nullptr;
    }
};

} // namespace Kova
