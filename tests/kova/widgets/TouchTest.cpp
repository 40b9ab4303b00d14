// Touch slots (taps, double taps, cancels) and the drag-and-flick scroller.

#include <gtest/gtest.h>

#include "KovaAppFramework/widgets/touch/TouchClock.h"
#include "KovaAppFramework/widgets/touch/TouchScrollWidget.h"
#include "tests/kova/widgets/WidgetTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::LogWidget;
using KovaTest::WidgetApp;

// The time the widgets see, in milliseconds. Tests move it by hand, so the gap between two presses
// is exact and no test has to wait.
uint32_t gNow = 5000;
uint32_t FakeNow()
{
    return gNow;
}

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set again for each test, because the variable is global and the previous test has moved
        // it.
        gNow = 5000;
        gTouchClock = &FakeNow;
    }
    void TearDown() override
    {
        gTouchClock = nullptr;
        // Must happen before the fixture is destroyed: ScrollerTest leaves its widgets added, and
        // its members are destroyed before mApp, so the manager would otherwise keep pointers to
        // dead widgets.
        mApp.Manager().RemoveAllChildren(false, false);
    }

    WidgetApp mApp;
    std::string mLog;
};

TEST_F(TouchTest, TapsDoubleTapsAndDelivery)
{
    WidgetManager& m = mApp.Manager();
    LogWidget w(&mLog, "w", 100, 100, 200, 200);
    m.AddChild(&w);
    m.TouchEvent(TOUCH_BEGAN, 2, 150, 160);
    m.TouchEvent(TOUCH_ENDED, 2, 150, 160);
    // Types 0 and 2 are began and ended, and #2 is the touch index. Points arrive relative to the
    // widget: 150,160 less its corner at 100,100 is 50,60.
    EXPECT_EQ(mLog, "w:touch0#2@50,60 w:touch2#2@50,60 ");
    EXPECT_FALSE(m.IsDoubleTap(2));
    gNow += 250;
    m.TouchEvent(TOUCH_BEGAN, 2, 170, 160);
    EXPECT_TRUE(m.IsDoubleTap(2)) << "250 ms and 20 pixels apart";
    m.TouchEvent(TOUCH_ENDED, 2, 170, 160);
    // Only 100 ms later and on the same spot, so time and distance would both allow a pair; the
    // earlier press is refused as a partner because it already completed a double tap.
    gNow += 100;
    m.TouchEvent(TOUCH_BEGAN, 2, 170, 160);
    EXPECT_FALSE(m.IsDoubleTap(2)) << "a third quick tap makes no second double tap";
    // The finger travels from y 160 to 200 before it lifts, so the press 50 ms later at the very
    // same point finds no tap to pair with.
    m.TouchEvent(TOUCH_MOVED, 2, 170, 200);
    m.TouchEvent(TOUCH_ENDED, 2, 170, 200);
    gNow += 50;
    m.TouchEvent(TOUCH_BEGAN, 2, 170, 200);
    EXPECT_FALSE(m.IsDoubleTap(2)) << "a touch that moved 30 pixels was no tap";
    m.TouchEvent(TOUCH_ENDED, 2, 170, 200);
    // The place is unchanged and the touch before was a plain tap, so time alone decides: 250 ms
    // still paired above, 300 ms does not.
    gNow += 300;
    m.TouchEvent(TOUCH_BEGAN, 2, 170, 200);
    EXPECT_FALSE(m.IsDoubleTap(2)) << "300 ms is too late";
    // Index 10 has no slot, so GetTouch answers null even right after a began event.
    m.TouchEvent(TOUCH_BEGAN, 10, 0, 0);
    EXPECT_EQ(m.GetTouch(10), nullptr);
    // The widget is a local and dies before TearDown runs, so the test has to take it out itself.
    m.RemoveChild(&w);
}

TEST_F(TouchTest, RemovedWidgetGetsACancelAndTheSlotCarriesOn)
{
    WidgetManager& m = mApp.Manager();
    LogWidget w(&mLog, "w", 0, 0, 100, 100);
    m.AddChild(&w);
    m.TouchEvent(TOUCH_BEGAN, 0, 10, 10);
    m.TouchEvent(TOUCH_MOVED, 0, 20, 20);
    mLog.clear();
    w.SetDisabled(true);
    // Type 3 is the cancel. It carries the last known position, 20,20, since no new event came
    // with the disabling.
    EXPECT_EQ(mLog, "w:leave w:touch3#0@20,20 ") << "a disabled widget loses hover and touches";
    EXPECT_TRUE(m.IsTouchActive(0));
    // The end of the touch still frees the slot, but the widget has had its cancel and hears
    // nothing more, so the log stays the same.
    m.TouchEvent(TOUCH_ENDED, 0, 20, 20);
    EXPECT_EQ(mLog, "w:leave w:touch3#0@20,20 ");
    EXPECT_FALSE(m.IsTouchActive(0));
    m.RemoveChild(&w);
}

/// Records scroll deltas; stops moving at a limit.
class Scrolled : public TouchScrollListener {
public:
    bool TouchScroll(float delta) override
    {
        // A step that would pass the limit is refused whole, not shortened, and false tells the
        // scroller that the content has stopped. Negative deltas are not limited.
        if (mPosition + delta > mLimit)
            return false;
        mPosition += delta;
        mSteps.push_back(delta);
        return true;
    }
    float mPosition = 0;
    float mLimit = 1e9f;
    std::vector<float> mSteps;
};

class ScrollerTest : public TouchTest {
protected:
    // The base goes first to install the clock. The scroller gets the same rectangle as its target
    // and is added after it, so presses meet the scroller, which decides whether the target hears
    // of them. Clearing the log drops what the setup wrote.
    void SetUp() override
    {
        TouchTest::SetUp();
        mTarget = std::make_unique<LogWidget>(&mLog, "list", 0, 0, 300, 400);
        mScroller = std::make_unique<TouchScrollWidget>(mTarget.get());
        mScroller->Resize(0, 0, 300, 400);
        mScroller->mScrollListener = &mContent;
        mApp.Manager().AddChild(mTarget.get());
        mApp.Manager().AddChild(mScroller.get());
        mLog.clear();
    }

    // The scroller is driven with the mouse; the logs below show that a press reaches the target
    // as touch 0.
    void Press(int x, int y) { mApp.Manager().MouseDown(x, y, 1); }
    void Drag(int x, int y) { mApp.Manager().MouseMove(x, y); }
    void Release(int x, int y) { mApp.Manager().MouseUp(x, y, 1); }
    void Tick() { mApp.Manager().UpdateFrame(); }

    std::unique_ptr<LogWidget> mTarget;
    std::unique_ptr<TouchScrollWidget> mScroller;
    Scrolled mContent;
};

TEST_F(ScrollerTest, QuickClickPassesThroughAsATap)
{
    Press(50, 60);
    gNow += 150;
    Release(50, 60);
    EXPECT_EQ(mLog, "list:touch0#0@50,60 list:touch2#0@50,60 ");
    EXPECT_TRUE(mContent.mSteps.empty());
}

TEST_F(ScrollerTest, HeldPressBelongsToTheTargetAfter200ms)
{
    Press(50, 60);
    gNow += 201;
    // The hold is noticed in a frame update, not by the clock alone. The checks search the log
    // instead of comparing it whole, because the update also writes "upd" notes.
    Tick();
    EXPECT_NE(mLog.find("list:touch0#0@50,60"), std::string::npos);
    gNow += 500;
    Release(50, 60);
    EXPECT_NE(mLog.find("list:touch2#0@50,60"), std::string::npos);
}

TEST_F(ScrollerTest, ElevenPixelsStartScrollingThenEveryPixelScrolls)
{
    Press(50, 100);
    Drag(50, 90);
    EXPECT_TRUE(mContent.mSteps.empty()) << "10 pixels are not yet a scroll";
    // Eleven pixels from the press, the scroll begins with a delta of 1, not 11: the first ten are
    // swallowed, so the content does not jump. Dragging up gives positive deltas.
    Drag(50, 89);
    Drag(50, 88);
    EXPECT_EQ(mContent.mSteps, (std::vector<float>{1.0f, 1.0f}));
    Release(50, 88);
    EXPECT_EQ(mLog.find("list:touch"), std::string::npos) << "a scroll never reaches the target";
}

TEST_F(ScrollerTest, FlickGlidesWithDecayFromTheLastRunOfDeltas)
{
    Press(50, 300);
    int y = 300;
    // The change of sign starts a new run, so the release velocity is the mean of 20, 25 and 30,
    // which is 25.
    for (int delta : {-15, 20, 25, 30}) {
        y -= delta;
        Drag(50, y);
        Tick();
    }
    Release(50, y);
    EXPECT_FLOAT_EQ(mScroller->mVelocity, 25.0f) << "the downward drag before the run is ignored";
    mContent.mSteps.clear();
    // Each tick takes 5 percent off before it scrolls: 25 * 0.95 = 23.75, then 23.75 * 0.95 =
    // 22.5625.
    Tick();
    Tick();
    ASSERT_EQ(mContent.mSteps.size(), 2u);
    EXPECT_FLOAT_EQ(mContent.mSteps[0], 23.75f);
    EXPECT_NEAR(mContent.mSteps[1], 22.5625f, 1e-4);
    // With the limit at the current position the next positive step is refused, and that refusal
    // sets the velocity to zero.
    mContent.mLimit = mContent.mPosition;
    Tick();
    EXPECT_EQ(mScroller->mVelocity, 0.0f) << "the glide stops where the content stops";
}

TEST_F(ScrollerTest, PressOnGlidingContentOnlyStopsIt)
{
    // Stands for a glide in progress. The click that follows lasts 100 ms, short enough to pass
    // through as a tap had the content been at rest.
    mScroller->mVelocity = 12.0f;
    Press(50, 60);
    gNow += 100;
    Release(50, 60);
    EXPECT_EQ(mScroller->mVelocity, 0.0f);
    EXPECT_EQ(mLog, "") << "the press that stopped the glide clicks nothing";
}

} // namespace
