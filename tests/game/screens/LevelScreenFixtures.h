#pragma once
// The screens before and after a level on the real game headless: the
// begin-level screen opened on a level with the generator seeded, and the
// end-level screen shown for a finished board made to order.

#include <cstdlib>
#include "OruLib/RefCount.h"
#include "OruLib/TextUtil.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/levels/LevelSettings.h"
#include "game/screens/BeginLevelScreen.h"
#include "game/screens/EndLevelScreen.h"
#include "tests/game/screens/ScreenTestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KovaTest {

/// The game with its begin-level screen.
class BeginLevelFixture : public MenuFixture
{
protected:
    /// The begin-level screen of the play level, with the generator seeded.
    Kova::BeginLevelScreen* Open(int newest, int play)
    {
        StartGame(newest);
        if (!mApp)
            return nullptr;
        FinishIntro();
        mProfile->mPlayLevel = play;
        Kova::RandomSeed(4242);
        std::srand(1); // a soda on offer fizzes with the C library's numbers
        mApp->GoToLevelStart();
        EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        return dynamic_cast<Kova::BeginLevelScreen*>(mApp->mBeginLevelScreen);
    }
    /// The characters page of an older level whose queue is made of eleven
    /// customer types (rows of six and five), settled for a picture; null
    /// without game data.
    Kova::BeginLevelScreen* OpenElevenTypes()
    {
        Kova::BeginLevelScreen* screen = Open(20, 14);
        if (!screen || !screen->mBoard)
            return nullptr;
        EXPECT_GE(screen->mBoard->mQueue.size(), 11u);
        int type = 0;
        for (auto& customer : screen->mBoard->mQueue)
            customer->mType = type++ % 11;
        screen->BuildCharWidgets();
        EXPECT_TRUE(RunUpdates(*mApp, 5));
        return screen;
    }
};

/// What the finished board holds.
struct BoardSetup
{
    int mMode = Kova::LEVEL_MODE_ADVENTURE;
    int mStage = 1;
    std::vector<int> mMoods;
    int mSales = 500;
    int mTips = 50;
    int mPowerupMoney = 0;
    int mGoal = 300;
    bool mPassed = true;
    int mModeLevel = 1;
};

/// Moods by count: {{5, 3}} is three customers who left at mood 5.
inline std::vector<int> Moods(std::initializer_list<std::pair<int, int>> counts)
{
    std::vector<int> out;
    for (const auto& [mood, n] : counts)
        out.insert(out.end(), size_t(n), mood);
    return out;
}

/// The game with a finished board handed to the end-level screen.
class EndLevelFixture : public MenuFixture
{
protected:
    /// The game started with a player at the level; false without game data.
    bool Begin(int level, int game = 0)
    {
        StartGame(level);
        if (!mApp)
            return false;
        FinishIntro();
        mProfile->mCurGame = game;
        mProfile->mGames[size_t(game)].mCurLevel = level;
        mProfile->mGames[size_t(game)].mMaxLevel = level;
        mProfile->mPlayLevel = level;
        return true;
    }
    Kova::Board* MakeBoard(const BoardSetup& setup)
    {
        auto* board = new Kova::Board(mApp.get(), mApp.get());
        board->mSettings->mMode = setup.mMode;
        board->mSettings->mStage = setup.mStage;
        board->mModeLevel = setup.mModeLevel;
        board->mProfile = mProfile;
        int type = 0;
        for (int mood : setup.mMoods)
        {
            auto* customer = new Kova::Customer;
            customer->mMood = mood;
            customer->mType = type++ % 21;
            board->mDeparted.emplace_back(customer);
            board->mMoodSum += std::clamp(mood, 0, 5);
        }
        board->mCustomerCount = int(setup.mMoods.size());
        board->mSales = setup.mSales;
        board->mTips = setup.mTips;
        board->mPowerupMoney = setup.mPowerupMoney;
        board->mEarnings = setup.mSales + setup.mTips + setup.mPowerupMoney;
        board->mGoalMoney = setup.mGoal;
        board->mPassed = setup.mPassed;
        return board;
    }
    /// The level ends on the board and the end-level screen comes at once.
    Kova::EndLevelScreen* Show(Kova::Board* board)
    {
        mApp->mSkipNextTransition = true;
        mApp->GoToBoard(board);
        mApp->mSkipNextTransition = true;
        mApp->EndLevel(board->mPassed, 0);
        return Screen();
    }
    Kova::EndLevelScreen* Show(const BoardSetup& setup) { return Show(MakeBoard(setup)); }
    Kova::EndLevelScreen* Screen() const { return dynamic_cast<Kova::EndLevelScreen*>(mApp->mEndLevelScreen); }
    /// Runs updates until the step changes; the number run.
    int RunStep(Kova::EndLevelScreen& screen)
    {
        const int step = screen.mStep;
        int n = 0;
        while (screen.mStep == step && n < 1000)
        {
            EXPECT_TRUE(mApp->UpdateOnce());
            ++n;
        }
        return n;
    }
    /// Presses a button of the screen and runs the transition it starts.
    void Press(Kova::EndLevelScreen& screen, int id)
    {
        screen.ButtonActivated(id);
        ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    }
    /// Runs the sequence of a shown screen to its end, the buttons and
    /// panels settled.
    void RunToTheEnd(Kova::EndLevelScreen* screen)
    {
        ASSERT_NE(screen, nullptr);
        for (int n = 0; n < 2000 && screen->mStep != Kova::EndLevelScreen::kStepDone; ++n)
            ASSERT_TRUE(mApp->UpdateOnce());
        ASSERT_TRUE(RunUpdates(*mApp, 30));
    }
    /// A perfect Adventure level of stage 2 with power-up money, shown; null
    /// without game data.
    Kova::EndLevelScreen* ShowPerfectLevel()
    {
        if (!Begin(4))
            return nullptr;
        mProfile->mEndLevelHint = 0;
        BoardSetup setup;
        setup.mStage = 2;
        setup.mMoods = Moods({{5, 12}});
        setup.mPowerupMoney = 40;
        return Show(setup);
    }
    /// The profile as its saved file holds it.
    Kova::RefHandle<Kova::TozzleProfile> Saved() const
    {
        Kova::RefHandle<Kova::TozzleProfile> copy(new Kova::TozzleProfile());
        copy->mHost = mProfile->mHost;
        copy->mId = mProfile->mId;
        copy->Load();
        return copy;
    }
};

} // namespace KovaTest
