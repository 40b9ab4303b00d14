// The main loop at rest: while nothing is dirty, queued or due, it sleeps past
// the updates the widgets call idle and runs them late, back to back, before
// it reads input. What is drawn, at which update and when, stays the same as
// when it wakes for every update; only the number of wake-ups falls.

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
/// a plain sleep runs to its end, an event wait ends when the key arrives.
class KeyClock : public FakeClockPlatform {
public:
    explicit KeyClock(KovaAppBase* app) : FakeClockPlatform(app), mApp(app) {}

    void Delay(uint32_t ms) override
    {
        mWakeUps += mInWait ? 0 : 1;
        FakeClockPlatform::Delay(ms);
    }
    void WaitForEvent(uint32_t ms) override
    {
        ++mWakeUps;
        if (KeyWaiting(mNow + ms)) {
            mSlept += mKeyAt - mNow;
            mNow = mKeyAt;
            return;
        }
        mInWait = true;
        FakeClockPlatform::WaitForEvent(ms);
        mInWait = false;
    }
    void PumpEvents() override
    {
        FakeClockPlatform::PumpEvents();
        if (KeyWaiting(mNow)) {
            mApp->PostAppMessage(AppMsg_Char, 'k', 0, 0);
            mKeyAt = 0;
        }
    }
    bool KeyWaiting(uint32_t by) const { return mKeyAt != 0 && mKeyAt <= by; }

    KovaAppBase* mApp;
    uint32_t mKeyAt = 0;
    bool mInWait = false;
    int mWakeUps = 0; ///< sleeps and event waits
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
};

IdleRun RunLoop(bool idle, uint32_t keyAfterMs)
{
    IdleApp app;
    app.mBlink.mIdle = idle;
    if (keyAfterMs != 0)
        app.mKeys->mKeyAt = app.mClock->mNow + keyAfterMs;
    const uint32_t start = app.mClock->mNow;
    app.RunUpdates(300);
    return {app.mClock->mNow - start, app.mDrawn, app.mBlink.mKeyUpdate, app.mKeys->mWakeUps};
}

struct IdleCase {
    const char* mName;
    uint32_t mKeyAfterMs; // 0: no key
};

class IdleLoopTest : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleLoopTest, SleepingPastIdleUpdatesKeepsWhatIsDrawnAndWhen)
{
    const IdleRun awake = RunLoop(false, GetParam().mKeyAfterMs);
    const IdleRun idle = RunLoop(true, GetParam().mKeyAfterMs);
    EXPECT_NEAR(double(awake.mEndTime), 3000.0, 30.0);
    // The last updates were idle: they may run late, up to the next timer tick.
    EXPECT_GE(idle.mEndTime, awake.mEndTime);
    EXPECT_LE(idle.mEndTime, awake.mEndTime + 110);
    EXPECT_EQ(idle.mKeyUpdate, awake.mKeyUpdate) << "input is read after the updates due before it";
    ASSERT_EQ(idle.mDrawn.size(), awake.mDrawn.size());
    ASSERT_GE(awake.mDrawn.size(), 8u);
    for (size_t i = 0; i < idle.mDrawn.size(); ++i) {
        EXPECT_EQ(idle.mDrawn[i].mUpdate, awake.mDrawn[i].mUpdate) << "frame " << i;
        EXPECT_NEAR(double(idle.mDrawn[i].mTime), double(awake.mDrawn[i].mTime), 2.0) << "frame " << i;
    }
    EXPECT_GT(awake.mWakeUps, 250);
    // The 100 ms platform timer wakes it ten times a second, the blinks 2.7 times.
    EXPECT_LT(idle.mWakeUps, 50) << "sleeps only until the next timer tick, blink or key";
}

INSTANTIATE_TEST_SUITE_P(Input, IdleLoopTest,
                         ::testing::Values(IdleCase{"NoKey", 0}, IdleCase{"KeyMidWait", 1234},
                                           IdleCase{"KeyOnAnUpdate", 1500}),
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
