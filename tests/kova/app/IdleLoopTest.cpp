// The main loop at rest: while nothing is dirty, queued or due, it sleeps past
// the updates the widgets call idle and runs them late, back to back, before
// it reads input. What is drawn, at which update and when, stays the same as
// when it wakes for every update; only the number of wake-ups falls.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "tests/kova/widgets/WidgetTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::FakeClockPlatform;

/// The fake clock with one key press that reaches the event queue at mKeyAt:
/// a plain sleep runs to its end, an event wait ends when the key arrives (or
/// mOversleepMs after its time, as on a busy machine).
class KeyClock : public FakeClockPlatform {
public:
    explicit KeyClock(KovaAppBase* app) : FakeClockPlatform(app), mApp(app) {}

    void Delay(uint32_t ms) override
    {
        if (!mInWait) {
            ++mWakeUps;
            mSleepsAfterFullWait += mFullWaitEnded ? 1 : 0;
        }
        mFullWaitEnded = false;
        FakeClockPlatform::Delay(ms);
    }
    void WaitForEvent(uint32_t ms) override
    {
        ++mWakeUps;
        if (KeyWaiting(mNow + ms + mOversleepMs)) {
            mSlept += mKeyAt - mNow;
            mNow = mKeyAt;
            return;
        }
        mInWait = true;
        FakeClockPlatform::WaitForEvent(ms + mOversleepMs);
        mInWait = false;
        mFullWaitEnded = true;
    }
    int GetMsUntilTimer() override { return mTimerWakes ? FakeClockPlatform::GetMsUntilTimer() : INT_MAX; }
    void PumpEvents() override
    {
        mFullWaitEnded = false;
        FakeClockPlatform::PumpEvents();
        if (KeyWaiting(mNow)) {
            mApp->PostAppMessage(AppMsg_Char, 'k', 0, 0);
            mKeyAt = 0;
        }
    }
    bool KeyWaiting(uint32_t by) const { return mKeyAt != 0 && mKeyAt <= by; }

    KovaAppBase* mApp;
    uint32_t mKeyAt = 0;
    uint32_t mOversleepMs = 0;
    bool mTimerWakes = true; ///< false: as on a window system, whose events end the wait
    bool mInWait = false;
    bool mFullWaitEnded = false;
    int mWakeUps = 0;             ///< sleeps and event waits
    int mSleepsAfterFullWait = 0; ///< sleeps right after a wait that ran to its end
};

/// Changes what it shows every mPeriod updates and at each key; when mIdle is
/// set it tells the loop how many updates will change nothing.
class BlinkWidget : public Widget {
public:
    BlinkWidget() { Resize(0, 0, 20, 20); }
    void Update() override
    {
        Widget::Update();
        if (++mUpdates % mPeriod == 0)
            MarkDirty();
    }
    int GetIdleUpdates() override { return mIdle ? mPeriod - 1 - mUpdates % mPeriod : 0; }
    void KeyChar(uint16_t /*ch*/) override
    {
        mKeyUpdate = mUpdates;
        MarkDirty();
    }

    int mPeriod = 37;
    bool mIdle = true;
    int mUpdates = 0;
    int mKeyUpdate = -1;
};

/// One frame drawn: the update count and the time.
struct Drawn {
    int mUpdate;
    uint32_t mTime;
};

class IdleApp : public KovaTest::WidgetApp {
public:
    IdleApp()
    {
        mPlatform.reset();
        mKeys = new KeyClock(this);
        mClock = mKeys;
        mPlatform.reset(mClock);
        mLoaded = true;
        mIdleWaits = true;
        mScreen.Create(20, 20);
        mWidgetManager->mScreenImage = &mScreen;
        mWidgetManager->AddChild(&mBlink);
        mWidgetManager->SetFocus(&mBlink);
    }
    ~IdleApp() override { mWidgetManager->RemoveChild(&mBlink); }

    void UpdateFrames() override
    {
        WidgetApp::UpdateFrames();
        if (mBlink.mUpdates == mRunUpdates)
            Shutdown();
    }
    bool Redraw(bool forceAll) override
    {
        if (mWidgetManager->HasDirtyWidget())
            mDrawn.push_back({mBlink.mUpdates, mClock->mNow});
        return WidgetApp::Redraw(forceAll);
    }
    void RunUpdates(int count)
    {
        mRunUpdates = count;
        mRunning = true;
        mLoopActive = true;
        MainLoop();
    }

    KeyClock* mKeys;
    MemoryImage mScreen;
    BlinkWidget mBlink;
    std::vector<Drawn> mDrawn;
    int mRunUpdates = 0;
};

struct IdleRun {
    uint32_t mEndTime;
    std::vector<Drawn> mDrawn;
    int mKeyUpdate;
    int mWakeUps;
    int mSleepsAfterFullWait;
};

struct IdleCase {
    const char* mName;
    uint32_t mKeyAfterMs;  // 0: no key
    bool mTimerWakes;      // the platform's timer ends a wait
    uint32_t mOversleepMs; // a wait ends this late
    uint32_t mMaxLateMs;   // the idle last updates run at most this late
    double mCatchUpMs;     // a frame may come this much later: the updates slept through run first
    int mMaxWakeUps;       // in the 3 s of updates
};

IdleRun RunLoop(bool idle, const IdleCase& run)
{
    IdleApp app;
    app.mBlink.mIdle = idle;
    if (run.mKeyAfterMs != 0)
        app.mKeys->mKeyAt = app.mClock->mNow + run.mKeyAfterMs;
    app.mKeys->mTimerWakes = run.mTimerWakes;
    app.mKeys->mOversleepMs = run.mOversleepMs;
    const uint32_t start = app.mClock->mNow;
    app.RunUpdates(300);
    return {app.mClock->mNow - start, app.mDrawn, app.mBlink.mKeyUpdate, app.mKeys->mWakeUps,
            app.mKeys->mSleepsAfterFullWait};
}

class IdleLoopTest : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleLoopTest, SleepingPastIdleUpdatesKeepsWhatIsDrawnAndWhen)
{
    const IdleCase& run = GetParam();
    const IdleRun awake = RunLoop(false, run);
    const IdleRun idle = RunLoop(true, run);
    EXPECT_NEAR(double(awake.mEndTime), 3000.0, 30.0);
    // The last updates were idle: they may run late, up to the next wake-up.
    EXPECT_GE(idle.mEndTime, awake.mEndTime);
    EXPECT_LE(idle.mEndTime, awake.mEndTime + run.mMaxLateMs);
    EXPECT_EQ(idle.mKeyUpdate, awake.mKeyUpdate) << "input is read after the updates due before it";
    ASSERT_EQ(idle.mDrawn.size(), awake.mDrawn.size());
    ASSERT_GE(awake.mDrawn.size(), 8u);
    for (size_t i = 0; i < idle.mDrawn.size(); ++i) {
        EXPECT_EQ(idle.mDrawn[i].mUpdate, awake.mDrawn[i].mUpdate) << "frame " << i;
        EXPECT_NEAR(double(idle.mDrawn[i].mTime), double(awake.mDrawn[i].mTime),
                    2.0 + run.mOversleepMs + run.mCatchUpMs)
            << "frame " << i;
    }
    EXPECT_GT(awake.mWakeUps, 250);
    EXPECT_LT(idle.mWakeUps, run.mMaxWakeUps) << "sleeps only until the next timer tick, blink, present or key";
    EXPECT_EQ(idle.mSleepsAfterFullWait, 0) << "a wait that ran to its end goes on to the due updates at once";
}

// The 100 ms platform timer wakes it ten times a second, the blinks 2.7 times;
// without the timer only the blinks, the once-a-second picture and the key. The
// fake clock charges 1 ms per 20 reads to updates run back to back: catching up
// a blink's 36 idle updates costs it about 4 ms (late ends stay below an update with it).
INSTANTIATE_TEST_SUITE_P(Input, IdleLoopTest,
                         ::testing::Values(IdleCase{"NoKey", 0, true, 0, 110, 0, 50},
                                           IdleCase{"KeyMidWait", 1234, true, 0, 110, 0, 50},
                                           IdleCase{"KeyOnAnUpdate", 1500, true, 0, 110, 0, 50},
                                           IdleCase{"LateWaitEnds", 1234, true, 6, 120, 0, 50},
                                           IdleCase{"NoTimer", 0, false, 0, 380, 5, 16},
                                           IdleCase{"NoTimerKeyMidWait", 1234, false, 0, 380, 5, 16},
                                           IdleCase{"NoTimerLateWaitEnds", 0, false, 3, 390, 5, 16}),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(IdleLoopTest, NoIdleWaitWhenSwitchedOffDirtyQueuedOrRecording)
{
    IdleApp app;
    (void)app.mWidgetManager->DrawScreen();
    app.mIdleWaits = false;
    EXPECT_FALSE(app.IsAtRest());
    app.mIdleWaits = true;
    app.mRecordingDemo = true;
    EXPECT_FALSE(app.IsAtRest());
    app.mRecordingDemo = false;
    EXPECT_TRUE(app.IsAtRest());
    app.PostAppMessage(AppMsg_Char, 'k', 0, 0);
    EXPECT_FALSE(app.IsAtRest());
    EXPECT_FALSE(app.ProcessAppMessages(false));
    app.mBlink.MarkDirty();
    EXPECT_FALSE(app.IsAtRest());
}

} // namespace
