// Levels played end to end in the lunch, breakfast and dinner kitchens:
// twelve customers made in code, served by the autoplayer through mouse
// moves and presses only; drawing frames, or playing the recorded mouse
// events back, ends the level the same way. The game file's lunch Test
// level, loaded as the game loads it, is played the same way.

#include "tests/game/AddressSanitizer.h"
#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/GameFileLevels.h"
#include "tests/game/harness/InputLog.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Drawing a frame in software costs about fifty times more under the address
// sanitizer: there the drawn run draws every tenth tick, which still proves
// that drawing leaves the game alone, in a tenth of the time.
#ifdef KOVA_TEST_ASAN
constexpr int kDrawEvery = 10;
#else
constexpr int kDrawEvery = 1;
#endif

// Plays a customer set with seed 7 in a kitchen: by the autoplayer, or by the
// events when given; a frame is drawn every frameEvery ticks (0: none).
PlayedRun PlayKitchen(const std::string& layout, const std::string& set, int frameEvery,
                      const std::vector<InputEvent>* replay)
{
    PlayedRun run;
    // The application of a harness takes the pak with it: each run opens its own.
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    EXPECT_TRUE(pictures.Ready()) << pictures.Error();
    KovaTest::SheetGlobals globals(gMachineShadows);
    KovaTest::BoardHarness h(7);
    std::string error;
    const auto customers = KovaTest::FindCustomerSet(set);
    EXPECT_TRUE(customers) << set;
    if (!customers)
        return run;
    h.Start(h.AddLevel(KovaTest::KitchenLevel(layout, *customers, &error)));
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
        player.mDishStarters = customers->mDishStarters;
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

PlayedRun PlayLunch12(int frameEvery, const std::vector<InputEvent>* replay)
{
    return PlayKitchen("levels/kitchen_lunch.xml", "lunch12", frameEvery, replay);
}

void ExpectAllTwelveServed(const PlayedRun& run)
{
    EXPECT_TRUE(run.mEnded) << run.mJson;
    EXPECT_EQ(run.mServed, 12) << run.mJson;
    EXPECT_EQ(run.mLost, 0) << run.mJson;
    EXPECT_TRUE(run.mPassed) << run.mJson;
    EXPECT_FALSE(run.mEvents.empty());
}

// Two plays end alike: the same results, end tick and state hash.
void ExpectSameEnd(const PlayedRun& first, const PlayedRun& other)
{
    EXPECT_EQ(other.mJson, first.mJson);
}

// The run's mouse events, written and read back as a demo.
std::vector<InputEvent> DemoOf(const PlayedRun& run)
{
    std::vector<InputEvent> demo;
    std::string error;
    EXPECT_TRUE(KovaTest::ParseInputLog(KovaTest::FormatInputLog(run.mEvents), demo, error)) << error;
    return demo;
}

// Autoplays the set in the kitchen: all twelve served, and the demo of the
// run plays the level to the same end.
void ExpectAutoplayAndDemoServeAll(const std::string& layout, const std::string& set)
{
    const PlayedRun first = PlayKitchen(layout, set, 0, nullptr);
    ExpectAllTwelveServed(first);
    const std::vector<InputEvent> demo = DemoOf(first);
    ExpectSameEnd(first, PlayKitchen(layout, set, 0, &demo));
}

#endif

TEST(KitchenAutoplayTest, TwelveLunchCustomersServedThroughTheMouse)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    const PlayedRun first = PlayLunch12(0, nullptr);
    ExpectAllTwelveServed(first);
    // Drawing frames, and the mouse events played back as a demo, play the
    // level to the same end.
    ExpectSameEnd(first, PlayLunch12(kDrawEvery, nullptr));
    const std::vector<InputEvent> demo = DemoOf(first);
    ExpectSameEnd(first, PlayLunch12(0, &demo));
#endif
}

// The breakfast kitchen: orange juice and coffee filled at their machines,
// bread toasted by right click and the toast carried onto a plate; its demo
// ends the same way.
TEST(KitchenAutoplayTest, TwelveBreakfastCustomersServedThroughTheMouse)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    ExpectAutoplayAndDemoServeAll("levels/kitchen_breakfast.xml", "breakfast12");
#endif
}

// The dinner kitchen: chicken soup filled at its machine, raw meat right-
// clicked into the ovens and the grilled meat carried onto a plate; its demo
// ends the same way.
TEST(KitchenAutoplayTest, TwelveDinnerCustomersServedThroughTheMouse)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    ExpectAutoplayAndDemoServeAll("levels/kitchen_dinner.xml", "dinner12");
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

// The game file's lunch Test level: its twelve customers come from the
// customer file in order, its machines from the "lunch12" active layout, all
// loaded by the level loader from levels/Game.xml as the game loads a level.
TEST(KitchenAutoplayTest, TheGameFilesLunchTestLevelIsServedThroughTheMouse)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    KovaTest::SheetGlobals globals(gMachineShadows);
    KovaTest::GameFileLevels levels(PELMORRA_TEST_DATA_DIR, std::string(PELMORRA_TEST_DATA_DIR) + "/levels/Game.xml");
    ASSERT_TRUE(levels.Ready()) << levels.Error();
    int index = 0;
    while (index < levels.Parser().GetLevelCount() && levels.Parser().GetLevel(index)->mId != "Test Lunch")
        ++index;
    ASSERT_LT(index, levels.Parser().GetLevelCount());
    KovaTest::BoardHarness h(7);
    h.mBoard->mLevelParser = &levels.Parser();
    h.Start(index);
    ASSERT_TRUE(h.mBoard->mRunning) << levels.Parser().GetErrorText().ToNarrow();
    std::vector<InputEvent> events;
    h.mRecord = &events;
    KovaTest::AutoPlayer player(h);
    player.mDishStarters = {ITEM_BottomBun};
    player.Play(kTickLimit);
    const std::string json = h.ResultJson();
    EXPECT_FALSE(h.mApp.mEnds.empty()) << json;
    EXPECT_EQ(h.mBoard->mServed, 12) << json;
    EXPECT_EQ(h.mBoard->mLost, 0) << json;
    EXPECT_TRUE(h.mBoard->mPassed) << json;
    h.mBoard->mTargets.clear();
#endif
}

// The first Challenge level, and the first Relax level with all meals in each
// meal's kitchen: while the round runs, ten customers or more wait in line.
TEST(KitchenAutoplayTest, TheGameFilesModeLevelsKeepTenWaiting)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::GameFileLevels levels(PELMORRA_TEST_DATA_DIR, std::string(PELMORRA_TEST_DATA_DIR) + "/levels/Game.xml");
    ASSERT_TRUE(levels.Ready()) << levels.Error();
    struct Case
    {
        int mMode;
        int mMeal;
        bool mAllMeals;
    };
    for (const Case& c : {Case{LEVEL_MODE_CHALLENGE, 3, false}, Case{LEVEL_MODE_RELAX, 0, true},
                          Case{LEVEL_MODE_RELAX, 1, true}, Case{LEVEL_MODE_RELAX, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mMode << " meal " << c.mMeal);
        // The application of a harness takes the pak with it: each round opens its own.
        KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
        ASSERT_TRUE(pictures.Ready()) << pictures.Error();
        KovaTest::SheetGlobals globals(gMachineShadows);
        KovaTest::BoardHarness h(7);
        h.mBoard->mLevelParser = &levels.Parser();
        h.mApp.mProfile->mRunModeMeal = c.mMeal;
        h.mApp.mProfile->mRunModeOption = c.mAllMeals;
        h.Start(levels.Parser().GetFirstLevelOfMode(c.mMode));
        ASSERT_TRUE(h.mBoard->mRunning) << levels.Parser().GetErrorText().ToNarrow();
        size_t shortest = SIZE_MAX;
        for (int t = 0; t < 3000 && h.mBoard->mRunning; ++t) {
            h.Tick();
            shortest = std::min(shortest, h.mBoard->mQueue.size());
        }
        EXPECT_GE(shortest, 10u);
        h.mBoard->mTargets.clear();
    }
#endif
}
