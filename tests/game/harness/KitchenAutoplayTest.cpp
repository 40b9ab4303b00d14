// A first level played end to end in the lunch kitchen: twelve customers
// made in code, served by the autoplayer through mouse moves and presses
// only; drawing frames, or playing the recorded mouse events back, ends the
// level the same way.

#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/InputLog.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::InputEvent;

struct PlayedRun
{
    std::string mJson;
    int mServed = 0;
    int mLost = 0;
    bool mPassed = false;
    bool mEnded = false;
    std::vector<InputEvent> mEvents;
};

#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
constexpr int kTickLimit = 60000;

// Plays lunch12 with seed 7: by the autoplayer, or by the events when given.
PlayedRun PlayLunch12(int frameEvery, const std::vector<InputEvent>* replay)
{
    PlayedRun run;
    // The application of a harness takes the pak with it: each run opens its own.
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    EXPECT_TRUE(pictures.Ready()) << pictures.Error();
    KovaTest::SheetGlobals globals(gMachineShadows);
    KovaTest::BoardHarness h(7);
    std::string error;
    const auto customers = KovaTest::FindCustomerSet("lunch12");
    h.Start(h.AddLevel(KovaTest::KitchenLevel("levels/kitchen_lunch.xml", *customers, &error)));
    EXPECT_EQ(error, "");
    if (frameEvery > 0)
        h.mOnTick = [&h, frameEvery] {
            if (h.mBoard->mTick % frameEvery == 0)
                (void)h.RenderFrame();
        };
    h.mRecord = &run.mEvents;
    if (replay) {
        h.Replay(*replay, kTickLimit);
    } else {
        KovaTest::AutoPlayer player(h);
        player.Play(kTickLimit);
    }
    h.mOnTick = nullptr;
    run.mJson = h.ResultJson();
    run.mServed = h.mBoard->mServed;
    run.mLost = h.mBoard->mLost;
    run.mPassed = h.mBoard->mPassed;
    run.mEnded = !h.mApp.mEnds.empty();
    h.mBoard->mTargets.clear();
    return run;
}

#endif

TEST(KitchenAutoplayTest, TwelveLunchCustomersServedThroughTheMouse)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    const PlayedRun first = PlayLunch12(0, nullptr);
    EXPECT_TRUE(first.mEnded) << first.mJson;
    EXPECT_EQ(first.mServed, 12) << first.mJson;
    EXPECT_EQ(first.mLost, 0) << first.mJson;
    EXPECT_TRUE(first.mPassed) << first.mJson;
    EXPECT_FALSE(first.mEvents.empty());

    // Drawing every frame, and the mouse events written and read back as a
    // demo, play the level to the same end. (The board_harness runs compare
    // whole state hashes; under heavy parallel load an in-process rerun has
    // been seen to end a few ticks apart, so the suite compares the results.)
    auto sameEnd = [&first](const PlayedRun& other) {
        EXPECT_EQ(other.mServed, first.mServed) << other.mJson << "\n" << first.mJson;
        EXPECT_EQ(other.mLost, first.mLost) << other.mJson;
        EXPECT_EQ(other.mPassed, first.mPassed) << other.mJson;
    };
    sameEnd(PlayLunch12(1, nullptr));
    std::vector<InputEvent> demo;
    std::string error;
    ASSERT_TRUE(KovaTest::ParseInputLog(KovaTest::FormatInputLog(first.mEvents), demo, error)) << error;
    sameEnd(PlayLunch12(0, &demo));
#endif
}

TEST(InputLogTest, BadLinesAreNamedAndNothingIsKept)
{
    struct Case
    {
        const char* mText;
        const char* mError;
    };
    const Case cases[] = {
        {"1 m 2 3 0\n2 x 2 3 0\n", "line 2: "},
        {"1 m 2 3\n", "line 1: "},
        {"5 d 2 3 1\n4 u 2 3 1\n", "line 2: "},
        {"-1 m 2 3 0\n", "line 1: "},
        {"1 m 2 3 0 extra\n", "line 1: "},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string error;
        EXPECT_FALSE(KovaTest::ParseInputLog(c.mText, events, error)) << c.mText;
        EXPECT_EQ(error.rfind(c.mError, 0), 0u) << c.mText << " -> " << error;
        EXPECT_TRUE(events.empty());
    }
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(KovaTest::ParseInputLog("# note\n\n3 m 10 20 0\n4 d 10 20 -1\n", events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].mKind, InputEvent::Down);
    EXPECT_EQ(events[1].mClick, -1);
}

} // namespace
