#pragma once
// A player of the whole game on the real screens, headless: each update it
// looks at what the game shows and does what a player would, through clicks
// on the widget manager only. It names the first player, presses Play on the
// main menu, pages through the stories, starts the selected level on the map,
// takes the first offered menu item and presses Play on the begin-level page,
// plays the board with the autoplayer, opens new trophies and goes on from
// the end-level page; any other dialog is answered with its first button.
// What it met is written down for the test to check: one record per level
// ended, the stories and dialogs shown, and a trace of the screens.

#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "game/app/MainMenu.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/EndLevelScreen.h"
#include "game/screens/ItemChooseButton.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/MapDialog.h"
#include "game/screens/MapScreen.h"
#include "game/screens/ModeScreen.h"
#include "game/screens/StoryDialog.h"
#include "game/screens/TrophyDialog.h"
#include "tests/game/harness/AutoPlayer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace KovaTest {

/// One level as its end-level page showed it.
struct EndedLevel {
    int mGame = 0;  ///< 0 base game, 1 second game
    int mMode = 0;  ///< the level's mode
    int mLevel = 0; ///< the level played (index of the game's list)
    bool mPassed = false;
    bool mGoalReached = false;
    int mEarnings = 0;
    int mRating = 0; ///< the board's rating, 0..5
    int mServed = 0;
    int mLost = 0;
    int mTicks = 0; ///< the board's ticks
    bool mNewTrophies = false;
    int mStoryPage = -1; ///< the story the page leads to (-1 none)
};

class ScreenPlayer {
public:
    /// Updates a screen or dialog is left to settle before it is clicked.
    static constexpr int kSettle = 25;
    /// Updates between two decisions of the autoplayer on the board by default.
    static constexpr int kPace = 12;

    explicit ScreenPlayer(Kova::MyApp& app)
        : mApp(app), mPlayer(PlayerHands{[this]() -> Kova::Board& { return *CurrentBoard(); },
                                         [this](int x, int y, int click) { Press(x, y, click); },
                                         [this](int updates) { RunUpdates(updates); }})
    {
    }

    /// Plays until `done` holds (checked after every update) or the updates
    /// run out; false when they ran out or the application stopped.
    bool PlayUntil(const std::function<bool()>& done, int updateLimit)
    {
        for (int i = 0; i < updateLimit; ++i) {
            Act();
            if (!mApp.UpdateOnce())
                return false;
            Observe();
            if (done())
                return true;
        }
        return false;
    }

    /// The board on the screen, or null.
    Kova::Board* CurrentBoard() const { return static_cast<Kova::Board*>(mApp.mBoard); }
    template <class Screen> Screen* Shown(Kova::Widget* slot) const { return dynamic_cast<Screen*>(slot); }

    /// Levels ended, in order.
    std::vector<EndedLevel> mEnded;
    /// Story pages shown, in order.
    std::vector<int> mStories;
    /// Ids of the dialogs that opened, in order.
    std::vector<int> mDialogs;
    /// Trophy dialogs opened from the end-level page.
    int mTrophyDialogs = 0;
    /// Credits screens shown.
    int mCredits = 0;
    /// Menu items taken on the begin-level page: (level, choice id).
    std::vector<std::pair<int, int>> mChoices;
    /// Called once per end-level page when its tally is done, before going on.
    std::function<void(const EndedLevel&)> mOnLevelEnded;
    /// The main menu button the player presses.
    int mMenuButton = Kova::MainMenu::kPlay;
    /// The Challenge box or Relax level the player starts on the mode
    /// screen; it goes back to -1 once started. A Challenge run goes on
    /// round after round until a round fails; Relax plays one round. Both
    /// then go back to the mode screen.
    int mModeBox = -1;
    /// Challenge rounds played before the player walks away, so that the
    /// run ends and its score counts (0: no limit).
    int mRoundLimit = 0;
    /// Updates between two decisions of the autoplayer on the board.
    int mPace = kPace;
    /// The player stopped: an Adventure level failed.
    bool mStopped = false;

private:
    // --- Hands ---

    void RunUpdates(int n)
    {
        for (int i = 0; i < n; ++i)
            (void)mApp.UpdateOnce();
    }

    // The mouse moves, one update passes, then a press and a release (negative: right button).
    void Press(int x, int y, int click)
    {
        Kova::WidgetManager& wm = *mApp.mWidgetManager;
        wm.MouseMove(x, y);
        (void)mApp.UpdateOnce();
        wm.MouseDown(x, y, click);
        wm.MouseUp(x, y, click);
    }

    void Click(Kova::Widget* widget)
    {
        if (!widget)
            return;
        const Kova::Point at = widget->GetAbsolutePosition();
        Kova::WidgetManager& wm = *mApp.mWidgetManager;
        const int x = at.mX + widget->mWidth / 2, y = at.mY + widget->mHeight / 2;
        wm.MouseMove(x, y);
        wm.MouseDown(x, y, 1);
        wm.MouseUp(x, y, 1);
        mHeld = 0;
    }

    // True once the same state has held for the settle time (and again every settle time after).
    bool Settled() { return mHeld >= kSettle && mHeld % kSettle == 0; }

    // --- Looking ---

    // Notes what appeared since the last update.
    void Observe()
    {
        const std::string state = StateKey();
        mHeld = state == mState ? mHeld + 1 : 0;
        if (state == mState)
            return;
        mState = state;
        for (Kova::Dialog* d : mApp.mDialogList)
            if (std::find(mSeenDialogs.begin(), mSeenDialogs.end(), d) == mSeenDialogs.end()) {
                mSeenDialogs.push_back(d);
                mDialogs.push_back(d->mId);
                if (d->mId == Kova::TrophyDialog::kId)
                    ++mTrophyDialogs;
                if (auto* story = dynamic_cast<Kova::StoryDialog*>(d))
                    mStories.push_back(story->mStory);
            }
        std::erase_if(mSeenDialogs, [this](Kova::Dialog* d) {
            return std::find(mApp.mDialogList.begin(), mApp.mDialogList.end(), d) == mApp.mDialogList.end();
        });
        if (mApp.mCreditsScreen && !mInCredits)
            ++mCredits;
        mInCredits = mApp.mCreditsScreen != nullptr;
        if (!CurrentBoard())
            mBoardSteps = 0;
        if (!mApp.mEndLevelScreen)
            mEndReported = false;
    }

    std::string StateKey() const
    {
        std::string key = mApp.mTransition ? "T" : "";
        for (Kova::Widget* w : mApp.mWidgetManager->mChildren)
            key += std::string(typeid(*w).name()) + ",";
        for (Kova::Dialog* d : mApp.mDialogList)
            key += std::to_string(d->mId) + ",";
        if (auto* story = dynamic_cast<Kova::StoryDialog*>(mApp.GetDialog(Kova::StoryDialog::kId)))
            key += "p" + std::to_string(story->mPanel);
        if (dynamic_cast<Kova::ModeScreen*>(mApp.mModeScreen))
            key += "r" + std::to_string(mModeBox);
        if (auto* end = dynamic_cast<Kova::EndLevelScreen*>(mApp.mEndLevelScreen))
            key += "e" + std::to_string(end->mStep);
        if (auto* begin = dynamic_cast<Kova::BeginLevelScreen*>(mApp.mBeginLevelScreen))
            key += "b" + std::to_string(begin->IsSliding()) + std::to_string(begin->mRightButton->mVisible);
        if (auto* map = dynamic_cast<Kova::MapScreen*>(mApp.mMapScreen))
            key += "m" + std::to_string(map->mDialog && map->mDialog->mPlayButton->mVisible);
        return key;
    }

    // --- Acting ---

    void Act()
    {
        if (mApp.mTransition || mStopped)
            return;
        if (Kova::Board* board = CurrentBoard(); board && mApp.mDialogList.empty()) {
            PlayBoard(*board);
            return;
        }
        if (!Settled())
            return;
        if (!mApp.mDialogList.empty()) {
            AnswerDialog(*mApp.mDialogList.back());
            return;
        }
        if (auto* menu = dynamic_cast<Kova::MainMenu*>(mApp.mMainMenu)) {
            if (menu->GetIntroCount() == 0)
                Click(menu->GetButton(mMenuButton));
        } else if (auto* begin = dynamic_cast<Kova::BeginLevelScreen*>(mApp.mBeginLevelScreen)) {
            if (!begin->IsSliding() && begin->mRightButton->mVisible)
                Click(begin->mRightButton);
        } else if (auto* end = dynamic_cast<Kova::EndLevelScreen*>(mApp.mEndLevelScreen)) {
            GoOnFromEnd(*end);
        } else if (auto* mode = dynamic_cast<Kova::ModeScreen*>(mApp.mModeScreen)) {
            StartModeBox(*mode);
        } else if (auto* credits = dynamic_cast<Kova::CreditsScreen*>(mApp.mCreditsScreen)) {
            Click(credits->mBackButton.get());
        }
    }

    void PlayBoard(Kova::Board& board)
    {
        if (!board.mRunning || board.mTick < 1)
            return;
        if (mRoundLimit > 0 && board.GetLevelMode() == Kova::LEVEL_MODE_CHALLENGE && board.mRound >= mRoundLimit)
            return;
        if (mBoardSteps++ % mPace == 0)
            mPlayer.Step();
    }

    void AnswerDialog(Kova::Dialog& dialog)
    {
        if (auto* choice = dynamic_cast<Kova::ItemChooseDialog*>(&dialog)) {
            for (auto& button : choice->mButtons)
                if (button && button->mVisible && button->mChoice) {
                    mChoices.emplace_back(CurrentLevel(), button->mChoice->mId);
                    Click(button.get());
                    return;
                }
            return;
        }
        if (auto* story = dynamic_cast<Kova::StoryDialog*>(&dialog)) {
            Click(story->mNextButton.get());
            return;
        }
        if (auto* map = dynamic_cast<Kova::MapDialog*>(&dialog)) {
            if (map->mPlayButton->mVisible)
                Click(map->mPlayButton.get());
            return;
        }
        Click(dialog.GetOkButton());
    }

    void StartModeBox(Kova::ModeScreen& mode)
    {
        if (mModeBox < 0 || mModeBox >= Kova::ModeScreen::kLevelCount)
            return;
        const size_t box = size_t(mModeBox);
        if (mode.mMode) {
            mModeBox = -1;
            Click(mode.mLevelButtons[box].get());
        } else if (!mode.mLevelRadios[box]->mChecked) {
            Click(mode.mLevelRadios[box].get());
        } else {
            mModeBox = -1;
            Click(mode.mStartButton.get());
        }
    }

    int CurrentLevel()
    {
        const Kova::TozzleProfile* profile = mApp.GetCurrentProfile();
        return profile ? profile->mPlayLevel : -1;
    }

    void GoOnFromEnd(Kova::EndLevelScreen& end)
    {
        if (end.mStep != Kova::EndLevelScreen::kStepDone)
            return;
        if (!mEndReported) {
            mEndReported = true;
            EndedLevel level;
            const Kova::Board& board = *end.mBoard;
            level.mGame = end.mProfile ? end.mProfile->mCurGame : 0;
            level.mMode = end.mMode;
            level.mLevel = end.mPlayedLevel;
            level.mPassed = board.mPassed;
            level.mGoalReached = end.mGoalReached;
            level.mEarnings = board.mEarnings;
            level.mRating = board.GetLevelRating();
            level.mServed = board.mServed;
            level.mLost = board.mLost;
            level.mTicks = board.mTick;
            level.mNewTrophies = end.mNewTrophies;
            level.mStoryPage = end.mStoryPage;
            mEnded.push_back(level);
            if (mOnLevelEnded)
                mOnLevelEnded(level);
            if (!board.mPassed && end.mMode == Kova::LEVEL_MODE_ADVENTURE) {
                mStopped = true;
                return;
            }
        }
        if (end.mNewTrophies && !end.mTrophyDialogShown) {
            Click(end.mTrophyButton.get());
            return;
        }
        const bool toModes = end.mMode == Kova::LEVEL_MODE_RELAX ||
                             (end.mMode == Kova::LEVEL_MODE_CHALLENGE && !end.mBoard->mPassed);
        Click(end.mStoryPage >= 0 || toModes ? end.mMiddleButton : end.mRightButton);
    }

    Kova::MyApp& mApp;
    AutoPlayer mPlayer;
    std::string mState;
    int mHeld = 0;
    int mBoardSteps = 0;
    std::vector<Kova::Dialog*> mSeenDialogs;
    bool mInCredits = false;
    bool mEndReported = false;
};

} // namespace KovaTest
