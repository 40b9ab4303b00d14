// The profiler's sections and report on a scripted clock, and the stopwatch.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "KovaAppFramework/app/Profiler.h"
#include "KovaAppFramework/platform/TickTimer.h"

namespace {

using namespace Kova;

/// A profiler run on a clock the test moves (100000 ticks a second: 100 ticks a millisecond).
class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda reads this fixture's mNow, so TearDown must uninstall it before the fixture
        // goes. It is set ahead of Reset so that the run begins on scripted time.
        Profiler::gProfilerClock = [this] { return mNow; };
        Profiler::Reset(false);
    }
    void TearDown() override
    {
        Profiler::Finish();
        Profiler::gProfilerClock = {};
    }
    int64_t mNow = 0;
};

TEST_F(ProfilerTest, NestedSectionsOfOneNameAreTimedOnceFromTheOutermostBegin)
{
    // Begins at ticks 0 and 100, ends at 300 and 400: the inner pair adds a call but no time. 400
    // of 1000 ticks gives 4.00 ms, 40 percent and, over two calls, 2.00 on average. Both spellings
    // share one entry, listed under the first.
    Profiler::BeginSection("Draw");
    mNow += 100;
    Profiler::BeginSection("draw");
    mNow += 200;
    Profiler::EndSection("draw");
    mNow += 100;
    Profiler::EndSection("Draw");
    mNow += 600;
    Profiler::Finish();
    EXPECT_FALSE(Profiler::IsActive());
    EXPECT_EQ(Profiler::GetReport(), "Total Time: 10.00\n"
                                     "Draw (2 calls, %40.00 time): 4.00 (2.00 avg, 4.00 longest)\n");
}

TEST_F(ProfilerTest, SectionsAreListedWithoutCaseAndKeepTheirLongestCall)
{
    // The lengths add up to 600 ticks, and the 400 after the loop bring the run to 1000. A nested
    // section of another name is not subtracted from its parent, so both report 60 percent.
    for (int64_t length : {100, 300, 200}) {
        Profiler::BeginSection("update");
        Profiler::BeginSection("Anim");
        mNow += length;
        Profiler::EndSection("Anim");
        Profiler::EndSection("update");
    }
    mNow += 400;
    Profiler::Finish();
    EXPECT_EQ(Profiler::GetReport(), "Total Time: 10.00\n"
                                     "Anim (3 calls, %60.00 time): 6.00 (2.00 avg, 3.00 longest)\n"
                                     "update (3 calls, %60.00 time): 6.00 (2.00 avg, 3.00 longest)\n");
}

TEST_F(ProfilerTest, AnEndWithoutItsBeginIsIgnoredAndLeavesLaterSectionsWhole)
{
    Profiler::EndSection("Load");
    Profiler::BeginSection("Load");
    mNow += 500;
    Profiler::EndSection("Load");
    // This second end comes at tick 500 with nothing open; Load must keep one call of 5.00 ms.
    Profiler::EndSection("Load");
    Profiler::BeginSection("Save");
    mNow += 500;
    Profiler::EndSection("Save");
    Profiler::Finish();
    EXPECT_EQ(Profiler::GetReport(), "Total Time: 10.00\n"
                                     "Load (1 calls, %50.00 time): 5.00 (5.00 avg, 5.00 longest)\n"
                                     "Save (1 calls, %50.00 time): 5.00 (5.00 avg, 5.00 longest)\n");
}

TEST_F(ProfilerTest, NothingIsRecordedWhenStoppedAndAnEmptyRunIsTheTotalLineAlone)
{
    // Ends the run SetUp began, so that Reset(true) finds the profiler stopped. The total still
    // counts the 250 ticks since.
    Profiler::Finish();
    Profiler::Reset(true);
    EXPECT_FALSE(Profiler::IsActive()) << "keepStopped leaves the flag as it was";
    Profiler::BeginSection("Idle");
    Profiler::EndSection("Idle");
    mNow += 250;
    Profiler::Finish();
    EXPECT_EQ(Profiler::GetReport(), "Total Time: 2.50\n");
    EXPECT_EQ(Profiler::GetTicksPerSecond(), 100000);
    // Integer division: 100000 ticks a second is a tenth of a tick per microsecond, cut to 0.
    EXPECT_EQ(Profiler::GetTicksPerMicrosecond(), 0);
}

TEST(TickTimerTest, StopWithoutStartKeepsTheLastDuration)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    TickTimer timer;
    EXPECT_EQ(timer.Stop(), 0);
    EXPECT_EQ(timer.GetDuration(), 0.0);
    timer.mDuration = 12.0;
    EXPECT_EQ(timer.Stop(), 0) << "not running";
    EXPECT_EQ(timer.GetDuration(), 12.0);
    timer.Start();
    EXPECT_TRUE(timer.mRunning);
    SDL_Delay(5);
    // Only lower bounds, since a sleep may overrun; 4 rather than 5 leaves room for rounding.
    EXPECT_GE(timer.GetDuration(), 4.0);
    int measured = timer.Stop();
    EXPECT_GE(measured, 4);
    EXPECT_FALSE(timer.mRunning);
    EXPECT_EQ(timer.GetDuration(), timer.mDuration) << "the stored value after Stop";
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

} // namespace
