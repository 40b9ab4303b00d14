// The main loop's timing arithmetic on a fake clock: fixed 100 updates per
// second, draws in between, the 200 ms backlog cap with forced draws, speed
// multipliers, relax windows, step mode and pause.

#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/kova/app/TestApp.h"

namespace {

using KovaTest::TestApp;

/// Records the loop's updates (U), draws (D) and sleeps (S) on the fake clock.
class LoopApp : public TestApp {
public:
    using TestApp::ThrottleForLoader;

    void UpdateFrames() override
    {
        TestApp::UpdateFrames();
        mTrace += 'U';
        if (mUpdateCount == mStallAtUpdate)
            mClock->Advance(mStallMs);
        mClock->Advance(mUpdateCostMs);
        if (mClock->mNow - mStartTick >= mRunMs)
            Shutdown();
    }

    bool Redraw(bool forceAll) override
    {
        mTrace += 'D';
        mClock->Advance(mDrawCostMs);
        return TestApp::Redraw(forceAll);
    }

    /// Runs the blocking loop until mRunMs of fake time have passed.
    void RunFor(uint32_t ms)
    {
        mRunMs = ms;
        mStartTick = mClock->mNow;
        mRunning = true;
        mLoopActive = true;
        MainLoop();
    }

    int CountUpdates() const { return static_cast<int>(std::count(mTrace.begin(), mTrace.end(), 'U')); }

    /// Longest run of updates without a draw between them.
    int LongestUpdateRun() const
    {
        int longest = 0;
        int run = 0;
        for (char c : mTrace) {
            run = c == 'U' ? run + 1 : (c == 'D' ? 0 : run);
            longest = std::max(longest, run);
        }
        return longest;
    }

    std::string mTrace;
    uint32_t mRunMs = UINT32_MAX;
    uint32_t mStartTick = 0;
    int mStallAtUpdate = -1;
    uint32_t mStallMs = 0;
    uint32_t mDrawCostMs = 0;
    uint32_t mUpdateCostMs = 0;
};

struct RateCase {
    const char* mName;
    uint32_t mDrawCostMs;
    int mMinDraws;
};

class LoopRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(LoopRateTest, HundredUpdatesPerSecondWhateverTheDrawCost)
{
    LoopApp app;
    app.mLoaded = true;
    app.mDrawCostMs = GetParam().mDrawCostMs;
    app.RunFor(5000);
    EXPECT_NEAR(app.CountUpdates(), 500, 5);
    EXPECT_GE(static_cast<int>(std::count(app.mTrace.begin(), app.mTrace.end(), 'D')), GetParam().mMinDraws);
    if (GetParam().mDrawCostMs == 0)
        EXPECT_GT(app.mClock->mSlept, 4000u) << "ahead of time the loop sleeps instead of spinning";
    else
        EXPECT_LE(app.LongestUpdateRun(), 6) << "about five updates between 50 ms draws";
}

INSTANTIATE_TEST_SUITE_P(DrawCosts, LoopRateTest,
                         ::testing::Values(RateCase{"instant", 0, 450}, RateCase{"slow50ms", 50, 90}),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(MainLoopTest, StallCatchesUpOnlyTheCappedBacklogWithForcedDraws)
{
    LoopApp app;
    app.mLoaded = true;
    app.mStallAtUpdate = 100;
    app.mStallMs = 5000;
    app.RunFor(7000);
    size_t stall = 0;
    for (int seen = 0; stall < app.mTrace.size(); ++stall) {
        if (app.mTrace[stall] == 'U' && ++seen == 100)
            break;
    }
    std::string after = app.mTrace.substr(stall + 1);
    // 200 ms of backlog = 20 updates: the stalled update's own step already
    // takes 10 ms of it, 19 more follow. The stalled update opened the first
    // run, so the first forced draw comes after 8 more, the next after 9.
    std::string expected = "UUUUUUUUDUUUUUUUUUDUUD";
    EXPECT_EQ(after.substr(0, expected.size()), expected);
    EXPECT_EQ(app.LongestUpdateRun(), 9);
    EXPECT_NEAR(app.CountUpdates(), 7000 / 10 - 500 + 19, 3);
}

TEST(MainLoopTest, BeforeLoadingEndsNoDrawIsForced)
{
    LoopApp app;
    app.mLoaded = false;
    app.mStallAtUpdate = 10;
    app.mStallMs = 1000;
    app.RunFor(1500);
    EXPECT_EQ(app.LongestUpdateRun(), 20) << "the whole capped backlog without a draw";
}

TEST(MainLoopTest, SpeedMultiplierShortensThePeriodAndRaisesTheRunLimit)
{
    LoopApp app;
    app.mLoaded = true;
    app.mUpdateMultiplier = 1.5;
    app.mStallAtUpdate = 50;
    app.mStallMs = 1000;
    app.RunFor(3000);
    EXPECT_EQ(app.LongestUpdateRun(), 14);
    EXPECT_NEAR(app.CountUpdates(), 3000 * 3 / 20 - 150 + 30, 5);
}

TEST(MainLoopTest, RelaxWindowPreventsACatchUpBurst)
{
    LoopApp app;
    app.mLoaded = true;
    app.mUpdateCostMs = 40;
    app.ResetFrameTiming(true);
    app.RunFor(800);
    EXPECT_EQ(app.LongestUpdateRun(), 1) << app.mTrace;
}

TEST(MainLoopTest, StepModeRunsExactlyOneUpdateAndOneDrawPerKeyPress)
{
    LoopApp app;
    app.mStepMode = 1;
    app.mLoopState = 1;
    ASSERT_TRUE(app.StepMainLoop());
    EXPECT_EQ(app.mTrace, "UD");
    EXPECT_EQ(app.mStepMode, 2);
    uint32_t before = app.mClock->mNow;
    for (int i = 0; i < 5; ++i) {
        app.mLoopState = 1;
        ASSERT_TRUE(app.StepMainLoop());
    }
    EXPECT_EQ(app.mTrace, "UD");
    EXPECT_EQ(app.mClock->mNow - before, 5u * app.mFrameTime) << "held steps sleep one frame time each";
}

TEST(MainLoopTest, PausedLoopNeitherUpdatesNorDraws)
{
    LoopApp app;
    app.mPaused = true;
    for (int i = 0; i < 20; ++i) {
        app.mClock->Advance(10);
        ASSERT_TRUE(app.StepMainLoop());
    }
    EXPECT_EQ(app.mTrace, "");
}

TEST(MainLoopTest, ExitLoopEndsRunFrameAtOnce)
{
    LoopApp app;
    app.mExitLoop = true;
    EXPECT_FALSE(app.RunFrame());
    EXPECT_EQ(app.mTrace, "");
}

TEST(MainLoopTest, NonBlockingLoopHandsTimingBackInsteadOfSleeping)
{
    LoopApp app;
    app.mBlockingMainLoop = false;
    app.mUpdatedSinceDraw = false;
    app.mLoopState = 1;
    app.mLastTimeCheck = app.mClock->mNow;
    EXPECT_FALSE(app.Process());
    EXPECT_EQ(app.mClock->mSlept, 0u);
}

/// The fake clock, on which the loading thread ends at a given time.
class LoaderEndingClock : public KovaTest::FakeClockPlatform {
public:
    LoaderEndingClock(Kova::KovaAppBase* app, uint32_t endAt) : FakeClockPlatform(app), mApp(app), mEndAt(endAt) {}
    void Delay(uint32_t ms) override
    {
        FakeClockPlatform::Delay(ms);
        if (mNow >= mEndAt)
            mApp->mLoadingThreadDone = true;
    }
    Kova::KovaAppBase* mApp;
    uint32_t mEndAt;
};

struct YieldCase {
    const char* mName;
    uint32_t mLoaderEndsAfterMs; // after the step's start; 0: already ended
    uint32_t mExpectedSleepMs;
};

class LoaderYieldTest : public ::testing::TestWithParam<YieldCase> {};

TEST_P(LoaderYieldTest, SleepsTwiceTheWorkUntilTheLoaderEnds)
{
    const YieldCase& c = GetParam();
    LoopApp app;
    const uint32_t start = app.mClock->mNow;
    app.mPlatform.reset(); // the old platform goes first, as it must
    auto* clock = new LoaderEndingClock(&app, start + c.mLoaderEndsAfterMs);
    clock->mNow = start;
    app.mPlatform.reset(clock);
    app.mClock = clock;
    app.mLoadingThreadDone = c.mLoaderEndsAfterMs == 0;
    app.mYieldToLoader = true;
    clock->Advance(60); // the step worked 60 ms: up to 120 ms for the loader
    ASSERT_TRUE(app.ThrottleForLoader(start, 0));
    EXPECT_EQ(clock->mSlept, c.mExpectedSleepMs);
}

INSTANTIATE_TEST_SUITE_P(MainLoopTest, LoaderYieldTest,
                         ::testing::Values(YieldCase{"LoaderStillBusy", 100000, 120},
                                           YieldCase{"LoaderEndsDuringTheSleep", 60 + 35, 40},
                                           YieldCase{"LoaderAlreadyEnded", 0, 10}),
                         [](const auto& info) { return std::string(info.param.mName); });

} // namespace
