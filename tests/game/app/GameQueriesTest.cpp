// Game-wide queries: moods, flight steps, the start blink, and what the
// board queries answer with and without a board.

#include "game/app/BuildSwitches.h"
#include "game/app/GameQueries.h"

#include "KovaAppFramework/app/KovaAppBase.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// The rating is the sum divided by the count, held below a cap: 19 over 4 gives 4.75 and 20 over 4
// passes as exactly 5, but 21 over 4 (5.25) and 99 over 1 both come back as 4.9999. A count of
// zero gives 0 rather than a division.
TEST(GameQueriesTest, AverageMoodRating)
{
    struct Case
    {
        int mSum, mCount;
        float mWant;
    };
    const Case cases[] = {{0, 0, 0.0f}, {20, 4, 5.0f}, {19, 4, 4.75f}, {21, 4, 4.9999f}, {99, 1, 4.9999f},
                          {0, 3, 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(AverageMoodRating(c.mSum, c.mCount), c.mWant) << c.mSum << "/" << c.mCount;
}

TEST(GameQueriesTest, StepsForDistance)
{
    // One step covers 10 units, so the distance of 50 gives 5. The last two arguments bound the
    // result: a distance of 500 would give 50 and is held to 20, and a distance of 0 is raised to
    // 2.
    EXPECT_EQ(StepsForDistance({0, 0}, {30, 40}, 2, 20), 5);
    EXPECT_EQ(StepsForDistance({0, 0}, {300, 400}, 2, 20), 20);
    EXPECT_EQ(StepsForDistance({7, 7}, {7, 7}, 2, 20), 2);
    EXPECT_EQ(StepsForDistance({0, 0}, {0, 39.9f}, 0, 20), 3); // truncated toward zero
}

TEST(GameQueriesTest, LevelStartBlink)
{
    const int32_t saved = gLevelTick;
    // On and off alternate every 20 ticks, starting with on, until tick 140. Tick 160 would fall
    // in an on phase if the pattern went on, so its false shows that the blinking has ended.
    const std::pair<int, bool> cases[] = {{0, true}, {19, true}, {20, false}, {40, true}, {139, true},
                                          {140, false}, {149, false}, {150, false}, {160, false}};
    for (const auto& [tick, on] : cases)
    {
        gLevelTick = tick;
        EXPECT_EQ(IsLevelStartBlinkOn(), on) << tick;
    }
    gLevelTick = saved;
}

// Stands in for a real board. The defaults describe a running, unpaused adventure level without a
// tutorial manager, so each test changes just the fields it is about.
class FakeBoard : public BoardState
{
public:
    bool IsPaused() const override { return mPaused; }
    bool IsLevelRunning() const override { return mRunning; }
    int GetLevelMode() const override { return mMode; }
    TutorialMgr2* GetTutorialMgr() const override { return mTutorial; }
    bool IsTutorialStepActive() const override { return mStepActive; }

    bool mPaused = false;
    bool mRunning = true;
    int mMode = LEVEL_MODE_ADVENTURE;
    TutorialMgr2* mTutorial = nullptr;
    bool mStepActive = true;
};

class BoardQueriesTest : public ::testing::Test
{
protected:
    // The registered pointer leads to a member of this fixture, so it is cleared here, before the
    // fixture is destroyed, and later tests start without a board.
    void TearDown() override { SetCurrentBoardState(nullptr); }
    FakeBoard mBoard;
};

TEST_F(BoardQueriesTest, NoBoardAnswers)
{
    SetCurrentBoardState(nullptr);
    EXPECT_FALSE(IsBoardPaused());
    EXPECT_FALSE(IsBoardPausedInPlay());
    EXPECT_EQ(GetCurrentLevelMode(), LEVEL_MODE_ADVENTURE);
    EXPECT_EQ(GetTutorialMgr(), nullptr);
    EXPECT_FALSE(IsTutorialActive());
    for (int kind = 0; kind < POWERUP_KIND_COUNT; ++kind)
        EXPECT_FALSE(IsPowerupOffInMode(kind));
}

TEST_F(BoardQueriesTest, PowerupsOffOnlyInRelax)
{
    SetCurrentBoardState(&mBoard);
    // Indexed by power-up kind: in relax mode kinds 0 and 3 stay available. In the other modes the
    // expected answer is false for every kind.
    const bool offInRelax[POWERUP_KIND_COUNT] = {false, true, true, false, true, true};
    for (int mode = LEVEL_MODE_ADVENTURE; mode <= LEVEL_MODE_TEST; ++mode)
    {
        mBoard.mMode = mode;
        for (int kind = 0; kind < POWERUP_KIND_COUNT; ++kind)
            EXPECT_EQ(IsPowerupOffInMode(kind), mode == LEVEL_MODE_RELAX && offInRelax[kind]) << mode << kind;
    }
}

TEST_F(BoardQueriesTest, PausedAndTutorial)
{
    SetCurrentBoardState(&mBoard);
    mBoard.mPaused = true;
    mBoard.mRunning = false;
    EXPECT_TRUE(IsBoardPaused());
    // Paused in play needs both flags, so a paused board whose level isn't running answers false.
    EXPECT_FALSE(IsBoardPausedInPlay());
    mBoard.mRunning = true;
    EXPECT_TRUE(IsBoardPausedInPlay());
    EXPECT_FALSE(IsTutorialActive()); // no tutorial manager
    // Any non-null address will do, because the step's state comes from the board. There is no
    // real manager behind it, so it must not be dereferenced.
    mBoard.mTutorial = reinterpret_cast<TutorialMgr2*>(&mBoard);
    EXPECT_TRUE(IsTutorialActive());
    mBoard.mStepActive = false;
    EXPECT_FALSE(IsTutorialActive());
}

TEST(GameQueriesTest, CheatModeNeedsBothFlags)
{
    KovaAppBase* const saved = gKovaApp;
    gKovaApp = nullptr;
    EXPECT_FALSE(IsCheatModeOn());
    {
        KovaAppBase app;
        gKovaApp = &app;
        app.mDebugKeysEnabled = true;
        gCheatSwitch = true;
        EXPECT_TRUE(IsCheatModeOn());
        gCheatSwitch = false;
        EXPECT_FALSE(IsCheatModeOn());
        gCheatSwitch = true;
        app.mDebugKeysEnabled = false;
        EXPECT_FALSE(IsCheatModeOn());
    }
    gKovaApp = saved;
}

TEST(GameQueriesTest, BuildSwitchesAreAllOff)
{
    EXPECT_FALSE(IsSmallScreen());
    EXPECT_FALSE(IsTouchBuild());
    EXPECT_FALSE(UseBigDialogButtons());
    EXPECT_FALSE(BackKeyGoesToMenu());
    EXPECT_FALSE(SwapsDialogButtons());
    EXPECT_FALSE(IsLowDetailBuild());
    EXPECT_FALSE(PausesOnFocusLoss());
    EXPECT_FALSE(UseMediumLanguageFont());
}

TEST(GameQueriesTest, ScaledFontHookReturnsTheFont)
{
    // A made-up address that is only compared, never read. The hook has to hand it back unchanged
    // whatever the scale.
    Font* font = reinterpret_cast<Font*>(0x1000);
    EXPECT_EQ(GetScaledFont(font, 1.5f, 2), font);
}

} // namespace

namespace {

TEST(GameQueriesTest, StringParametersWithoutAnEntry)
{
    // An id without an entry yields the caller's fallback; 17 can't be mistaken for a plain zero.
    EXPECT_EQ(Kova::GameStringInt(999999, "score", 17), 17);
    EXPECT_EQ(Kova::GameStringParam(-5, "score"), "");
}

} // namespace
