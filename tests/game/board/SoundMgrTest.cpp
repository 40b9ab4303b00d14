// Sound effects over a recording sound manager: the repeat gap keyed by
// sound and pan, delays counted in updates, unloaded sounds, and the neon
// flicker with its buzz.

#include "game/board/FlickerTimer.h"
#include "game/board/SoundMgr.h"
#include "game/resources/ResourceIds.h"
#include "OruLib/MersenneTwister.h"
#include "OruLib/TextUtil.h"
#include "tests/game/board/RecordingSounds.h"
#include "tests/kova/app/TestApp.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::SoundRecord;

// Checks when SoundMgr starts, suppresses or delays sounds, and how FlickerTimer moves between
// waits, bursts and buzzes. Time is the application's update count, which the tests set by hand.
// The fixture puts the recording manager into the application, so a request made on the SoundMgr
// ends up as a record that the test reads back. Immediate requests are judged against the count at
// the call, while queued ones move on only when the test calls Update. The flicker tests add
// recognisable sound ids on top of the same fixture.
class SoundMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A FlickerTimer goes dark and stops without focus, so the flicker tests depend on this.
        // The fixed seed makes the random waits repeatable.
        mApp.mHasFocus = true;
        mApp.mUpdateCount = 0;
        RandomSeed(0);
    }

    // Must stay declared before mScope: members are destroyed in reverse order, so the scope can
    // put the saved manager back while the application still exists.
    KovaTest::TestApp mApp;
    KovaTest::ScopedRecordingSounds mScope{mApp};
    KovaTest::RecordingSoundManager& mSounds = mScope.mSounds;
    SoundMgr mMgr;
};

// One request made at an update count, and whether it should start.
struct GapStep
{
    int mUpdate;
    int mSoundId;
    float mPan;
    // Smallest distance in updates from the last start of the same sound and pan; below 1 there is
    // no limit.
    int mMinGap;
    bool mStarts;
};

struct GapCase
{
    const char* mName;
    std::vector<GapStep> mSteps;
};

class SoundGapTest : public SoundMgrTest, public ::testing::WithParamInterface<GapCase>
{
};

TEST_P(SoundGapTest, StartsOrSuppresses)
{
    for (const GapStep& step : GetParam().mSteps)
    {
        mApp.mUpdateCount = step.mUpdate;
        const size_t before = mSounds.Records().size();
        SoundRequest request;
        request.mSoundId = step.mSoundId;
        request.mPan = step.mPan;
        request.mMinGap = step.mMinGap;
        mMgr.Play(request);
        const std::vector<SoundRecord> records = mSounds.Records();
        // An instance is fetched before the gap decides, so a suppressed request adds a record
        // too. That record must then be released and not played, the reverse of a started one.
        ASSERT_EQ(records.size(), before + 1) << "update " << step.mUpdate;
        EXPECT_EQ(records.back().mPlayed, step.mStarts) << "update " << step.mUpdate;
        EXPECT_NE(records.back().mReleased, step.mStarts) << "a suppressed instance is given back";
    }
}

// A start at 10 with gap 5 blocks 14 (4 updates later) but not 15 (5 later). In the case with a
// suppressed request at 13, the one at 15 still starts because the distance is taken from 10; 19
// is then only 4 after 15. In the last case the same distance of 2 fails a gap of 5 and passes a
// gap of 2.
const GapCase kGapCases[] = {
    {"SameSoundSamePanSameUpdate", {{7, 3, 0.0f, 5, true}, {7, 3, 0.0f, 5, false}}},
    {"TwoPansWithinTheGap", {{7, 3, -0.5f, 5, true}, {7, 3, 0.5f, 5, true}, {8, 3, 0.5f, 5, false}}},
    {"TwoSoundsSamePan", {{7, 3, 0.0f, 5, true}, {7, 4, 0.0f, 5, true}}},
    {"GapEndsAfterFiveUpdates", {{10, 3, 0.0f, 5, true}, {14, 3, 0.0f, 5, false}, {15, 3, 0.0f, 5, true}}},
    {"SuppressedStartDoesNotMoveTheGap",
     {{10, 3, 0.0f, 5, true}, {13, 3, 0.0f, 5, false}, {15, 3, 0.0f, 5, true}, {19, 3, 0.0f, 5, false}}},
    {"GapBelowOneNeverSuppresses", {{7, 3, 0.0f, 0, true}, {7, 3, 0.0f, 0, true}, {7, 3, 0.0f, -2, true}}},
    {"GapBelowOneStillRecordsTheStart", {{7, 3, 0.0f, 0, true}, {8, 3, 0.0f, 5, false}}},
    {"GapOneOncePerUpdate", {{7, 3, 0.0f, 1, true}, {7, 3, 0.0f, 1, false}, {8, 3, 0.0f, 1, true}}},
    {"EachRequestBringsItsOwnGap", {{7, 3, 0.0f, 1, true}, {9, 3, 0.0f, 5, false}, {9, 3, 0.0f, 2, true}}},
};

// GoogleTest builds the test names from mName, so each must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SoundGapTest, ::testing::ValuesIn(kGapCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(SoundMgrTest, UnloadedSoundIsSkippedAndLeavesNoTrace)
{
    mSounds.mUnloaded.insert(9);
    mApp.mUpdateCount = 20;
    mMgr.PlaySound(9, 5);
    EXPECT_TRUE(mSounds.Records().empty());

    mSounds.mUnloaded.clear();
    // Only 1 update after the skipped request and inside its gap of 5, so the sound would be
    // suppressed if the skip had counted as a start.
    mApp.mUpdateCount = 21;
    mMgr.PlaySound(9, 5);
    EXPECT_EQ(mSounds.PlayedIds(), std::vector<int>{9}) << "the skipped request recorded no start";
}

TEST_F(SoundMgrTest, NoApplicationSoundManagerPlaysNothing)
{
    mApp.mSoundManager = nullptr;
    mMgr.PlaySound(3, 5);
    // The update count has not moved, so the second request starts only if the one without a
    // manager left no start behind.
    mApp.mSoundManager = &mSounds;
    mMgr.PlaySound(3, 5);
    EXPECT_EQ(mSounds.PlayedIds(), std::vector<int>{3});
}

TEST_F(SoundMgrTest, VolumePitchAndPanReachTheInstance)
{
    struct Case
    {
        float mVolume, mPitch, mPan;
        double mWantVolume, mWantPitch;
        int mWantPan;
    };
    // Pan is scaled by 10000 to a whole number: 0.25 gives 2500 and 0.33333 gives 3333, with the
    // same size on the negative side.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1.0, 0.0, 0},         {0.5f, 2.0f, 0.25f, 0.5, 2.0, 2500},
        {0.0f, -3.0f, -1.0f, 0.0, -3.0, -10000}, {1.0f, 0.0f, 1.0f, 1.0, 0.0, 10000},
        {1.0f, 0.0f, 0.33333f, 1.0, 0.0, 3333},  {1.0f, 0.0f, -0.33333f, 1.0, 0.0, -3333},
    };
    int id = 100;
    for (const Case& c : cases)
    {
        SoundRequest request;
        // A new id for each case keeps the gap out of play, since all requests fall in the same
        // update.
        request.mSoundId = ++id;
        request.mVolume = c.mVolume;
        request.mPitch = c.mPitch;
        request.mPan = c.mPan;
        mMgr.Play(request);
        const SoundRecord record = mSounds.Records().back();
        EXPECT_TRUE(record.mPlayed) << id;
        EXPECT_FALSE(record.mLooping) << id;
        EXPECT_TRUE(record.mAutoRelease) << id;
        EXPECT_DOUBLE_EQ(record.mVolume, c.mWantVolume) << id;
        EXPECT_DOUBLE_EQ(record.mPitch, c.mWantPitch) << id;
        EXPECT_EQ(record.mPan, c.mWantPan) << id;
    }
}

TEST_F(SoundMgrTest, DelaysStartInTheDthUpdate)
{
    // Pairs of delay and expected update. Zero and negative delays start inside the call itself,
    // at update 0, before any Update.
    const std::pair<int, int> cases[] = {{1, 1}, {10, 10}, {2, 2}, {-4, 0}, {0, 0}};
    for (const auto& [delay, wantUpdate] : cases)
    {
        // Each case reuses sound 5 from update 0, so a manager that remembered the previous start
        // could suppress it.
        SoundMgr mgr;
        mSounds.Clear();
        mApp.mUpdateCount = 0;
        mgr.PlaySoundDelayed(5, delay, 1);
        // The limit of 20 makes a request that never starts fail the size check below instead of
        // looping forever.
        while (mSounds.PlayedIds().empty() && mApp.mUpdateCount < 20)
        {
            // The count goes up before Update, as a delay of 1 must be stamped with update 1.
            ++mApp.mUpdateCount;
            mgr.Update();
        }
        ASSERT_EQ(mSounds.Records().size(), 1u) << "delay " << delay;
        EXPECT_EQ(mSounds.Records()[0].mUpdate, wantUpdate) << "delay " << delay;
        EXPECT_TRUE(mgr.GetQueue().empty());
    }
}

TEST_F(SoundMgrTest, QueuedRequestsStartInOrderOfArrival)
{
    mMgr.PlaySoundDelayed(1, 3, 0);
    mMgr.PlaySoundDelayed(2, 1, 0);
    mMgr.PlaySoundDelayed(3, 3, 0);
    mMgr.PlaySoundDelayed(4, 2, 0);
    for (int update = 1; update <= 3; ++update)
    {
        mApp.mUpdateCount = update;
        mMgr.Update();
    }
    // Sounds 1 and 3 both fall due in update 3 and keep their queue order, although 2 and 4 left
    // the queue before them.
    EXPECT_EQ(mSounds.PlayedLog(), "2@1 4@2 1@3 3@3 ");
}

TEST_F(SoundMgrTest, DelayedRequestsKeepTheGap)
{
    // Two customers paying with the same mood sound a few ticks apart.
    mMgr.PlaySoundDelayed(6, 2, 5);
    mMgr.PlaySoundDelayed(6, 4, 5);
    mMgr.PlaySoundDelayed(6, 7, 5);
    for (int update = 1; update <= 8; ++update)
    {
        mApp.mUpdateCount = update;
        mMgr.Update();
    }
    // The gap is checked when a request falls due, not when it is queued. The one due at 4 is 2
    // updates after the start at 2 and is dropped, not put off; the one due at 7 is 5 after it and
    // starts.
    EXPECT_EQ(mSounds.PlayedLog(), "6@2 6@7 ");
}

TEST_F(SoundMgrTest, ClearQueueDropsWaitingRequests)
{
    mMgr.PlaySoundDelayed(1, 2, 0);
    mMgr.PlaySoundDelayed(2, 5, 0);
    // One update leaves both requests waiting, as the shorter delay is 2. The ten updates after
    // the clearing outlast the longer delay of 5.
    mMgr.Update();
    mMgr.ClearQueue();
    for (int i = 0; i < 10; ++i)
        mMgr.Update();
    EXPECT_TRUE(mSounds.Records().empty());
}

// Points five consecutive sound slots at ids 200 to 204, so that a buzz can be told by its id. The
// slots live outside the fixture, so TearDown must write the old values back for later tests.
class FlickerTimerTest : public SoundMgrTest
{
protected:
    void SetUp() override
    {
        SoundMgrTest::SetUp();
        for (int i = 0; i < 5; ++i)
            mSaved[i] = *ResourceIds::GetSoundSlotById(SOUND_ZAPPY1_ID + i);
        for (int i = 0; i < 5; ++i)
            *ResourceIds::GetSoundSlotById(SOUND_ZAPPY1_ID + i) = 200 + i;
    }
    void TearDown() override
    {
        for (int i = 0; i < 5; ++i)
            *ResourceIds::GetSoundSlotById(SOUND_ZAPPY1_ID + i) = mSaved[i];
    }

    int mSaved[5] = {};
};

TEST_F(FlickerTimerTest, WaitBuzzBurstAndNewWait)
{
    FlickerTimer timer;
    // The random extra is drawn below the range, so a range of 1 leaves 0 as the only extra.
    timer.SetTimes(4, 2, 1); // a wait of exactly 2, a burst of 4
    timer.SetSound(&mMgr, -0.5f);
    timer.mVolume = 0.75f;

    EXPECT_FALSE(timer.Update());
    EXPECT_EQ(timer.mWaitLeft, 2) << "an idle timer starts a wait";
    timer.Update();
    EXPECT_TRUE(mSounds.Records().empty());
    timer.Update();
    ASSERT_EQ(mSounds.Records().size(), 1u) << "the buzz when the wait runs out";
    const SoundRecord buzz = mSounds.Records()[0];
    EXPECT_GE(buzz.mSoundId, 200);
    EXPECT_LE(buzz.mSoundId, 204);
    EXPECT_EQ(buzz.mPan, -5000);
    EXPECT_DOUBLE_EQ(buzz.mVolume, 0.75);
    EXPECT_EQ(timer.mFlickerLeft, 4);

    int ons = 0;
    for (int i = 0; i < 4; ++i)
    {
        const bool was = timer.mOn;
        const bool changed = timer.Update();
        // The return value tells whether the light changed in this tick, not whether it is on.
        EXPECT_EQ(changed, timer.mOn != was);
        ons += timer.mOn;
    }
    EXPECT_EQ(timer.mFlickerLeft, 0);
    // The tick after the burst does two things in one call: it turns the light off and starts the
    // next wait of 2.
    timer.Update();
    EXPECT_FALSE(timer.mOn) << "the burst ends dark";
    EXPECT_EQ(timer.mWaitLeft, 2);
    EXPECT_LE(ons, 4);
}

TEST_F(FlickerTimerTest, TicksCalledIdleChangeNoLightEvenInABurstAndDrawNothingAhead)
{
    const MersenneTwister saved = GlobalRandom();
    RandomSeed(4357);
    mApp.mHasFocus = true;
    FlickerTimer timers[3];
    for (FlickerTimer& timer : timers)
    {
        timer.SetTimes(50, 30, 80);
        timer.SetSound(&mMgr, 0.0f);
    }
    // One timer starts in a burst, so the look-ahead is tried on mixed states from the first tick.
    timers[1].StartFlicker();
    // The |= runs Update on every timer even after one has reported a change; a short-circuiting
    // || would leave the others behind.
    auto tickAll = [&timers] {
        bool changed = false;
        for (FlickerTimer& timer : timers)
            changed |= timer.Update();
        return changed;
    };
    int idleInBursts = 0;
    for (int i = 0; i < 3000; ++i)
    {
        MersenneTwister before = GlobalRandom();
        const int idle = LeastIdleUpdates(timers, std::size(timers));
        // Both sides draw from copies, so the comparison itself does not advance the shared
        // generator.
        ASSERT_EQ(before.Next(), MersenneTwister(GlobalRandom()).Next()) << "looking ahead draws nothing";
        const size_t sounds = mSounds.Records().size();
        // The idle ticks count towards the 3000 as well, hence the ++i here.
        for (int k = 0; k < idle; ++k, ++i)
        {
            // Adds 1 for an idle tick in which at least one timer is in a burst.
            idleInBursts += timers[0].mFlickerLeft + timers[1].mFlickerLeft + timers[2].mFlickerLeft > 0;
            ASSERT_FALSE(tickAll()) << "tick " << i << ", " << k << " of " << idle << " idle";
        }
        ASSERT_EQ(mSounds.Records().size(), sounds) << "tick " << i;
        (void)tickAll();
    }
    // These two lower limits keep the test from passing on a run in which nothing flickered or no
    // burst held an idle tick.
    EXPECT_GT(mSounds.Records().size(), 10u) << "bursts came";
    EXPECT_GT(idleInBursts, 200) << "a light that stays as it is for some ticks needs no wake-up";
    GlobalRandom() = saved;
}

TEST_F(FlickerTimerTest, InactiveMidBurstShowsOffThenWaitsAfresh)
{
    FlickerTimer timer;
    timer.SetTimes(200, 300, 800);
    timer.StartFlicker();
    // The light is random within a burst, so this ticks until it is on, or gives up when the burst
    // is over.
    while (!timer.mOn && timer.mFlickerLeft > 0)
        timer.Update();
    ASSERT_TRUE(timer.mOn);

    mApp.mHasFocus = false;
    // The first tick without focus clears the light and both counters. The next one finds nothing
    // to change and returns false.
    EXPECT_TRUE(timer.Update()) << "going dark is a change the owner draws";
    EXPECT_FALSE(timer.mOn);
    EXPECT_EQ(timer.mWaitLeft, 0);
    EXPECT_EQ(timer.mFlickerLeft, 0);
    EXPECT_FALSE(timer.Update());

    mApp.mHasFocus = true;
    EXPECT_FALSE(timer.Update());
    // Base 300 plus an extra of 0 to 799, so at most 1099.
    EXPECT_GE(timer.mWaitLeft, 300);
    EXPECT_LT(timer.mWaitLeft, 1100);
    EXPECT_EQ(timer.mFlickerLeft, 0);
}

TEST_F(FlickerTimerTest, SilentOrWithoutManagerMakesNoBuzz)
{
    struct Case
    {
        bool mSilent;
        bool mWithMgr;
        size_t mWantSounds;
    };
    const Case cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases)
    {
        mSounds.Clear();
        SoundMgr mgr;
        FlickerTimer timer;
        timer.SetTimes(3, 1, 1);
        timer.mSilent = c.mSilent;
        if (c.mWithMgr)
            timer.SetSound(&mgr, 0.0f);
        timer.Update(); // starts a wait of 1
        timer.Update(); // the wait runs out
        EXPECT_EQ(mSounds.Records().size(), c.mWantSounds) << c.mSilent << c.mWithMgr;
        EXPECT_EQ(timer.mFlickerLeft, 3) << "the burst starts either way";
    }
}

TEST_F(FlickerTimerTest, StartWaitAndCopyTimes)
{
    FlickerTimer timer;
    timer.SetTimes(10, 20, 30);
    // A burst in progress, so that the check below shows StartWait ending it.
    timer.mFlickerLeft = 5;
    for (int i = 0; i < 50; ++i)
    {
        // Takes only a random part below the given range, without the base of 20. It is repeated
        // 50 times because one draw could pass by luck.
        timer.StartWait(4);
        EXPECT_LT(timer.mWaitLeft, 4);
        EXPECT_EQ(timer.mFlickerLeft, 0);
        timer.StartWait(0);
        EXPECT_LT(timer.mWaitLeft, 30) << "range 0 uses the timer's own range";
    }
    FlickerTimer copy;
    copy.CopyTimes(timer);
    EXPECT_EQ(copy.mFlickerLength, 10);
    EXPECT_EQ(copy.mWaitBase, 20);
    EXPECT_EQ(copy.mWaitRange, 30);
}

TEST_F(FlickerTimerTest, ZeroRangeWaitsTheBaseOnly)
{
    // A range of 0 would divide by zero; it means no random extra.
    FlickerTimer timer;
    timer.SetTimes(1, 7, 0);
    timer.StartWait(0);
    // StartWait leaves out the base, so nothing remains here and the timer is idle. The next
    // Update starts a regular wait of 7 plus 0.
    EXPECT_EQ(timer.mWaitLeft, 0);
    timer.Update();
    EXPECT_EQ(timer.mWaitLeft, 7);
}

} // namespace
