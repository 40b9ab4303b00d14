// The Challenge medals follow the autoplayer: in every box, bronze, silver
// and gold are what it has earned after two, four and seven rounds of the
// lunch kitchen on seed 1, deciding every six updates, rounded down to 50.
// The test plays the eight boxes and checks all three medals of each against
// the game file (whose table the level data test writes to docs/levels.txt).
// KOVA_MEDAL_TABLE=1 prints the measured figures.

#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/GameFileLevels.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace Kova;

#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)

/// The rounds after which bronze, silver and gold are measured.
constexpr std::array<int, 3> kMedalRounds = {2, 4, 7};
/// Medals are whole steps of this much.
constexpr int kMedalStep = 50;
/// Updates between the autoplayer's decisions: the pace at which it keeps up
/// with every box for seven rounds.
constexpr int kMedalPace = 6;
/// A box still running after this many updates fails the test.
constexpr int kMedalUpdateLimit = 60000;

struct BoxRun
{
    /// Earnings (the run's so far) at the end of each passed round.
    std::vector<int> mEarnedAfter;
    /// The game file's bronze, silver and gold.
    std::array<int, 3> mMedals{};
    std::string mJson;
};

/// Plays one Challenge box until its seventh round ends or a round is lost.
BoxRun PlayBox(int box, KovaTest::MachinePictures& pictures)
{
    BoxRun run;
    // The application of the previous box's harness took the pak's reader with it.
    pictures.ReopenPak();
    KovaTest::SheetGlobals globals(gMachineShadows);
    KovaTest::GameFileLevels levels(PELMORRA_TEST_DATA_DIR, std::string(PELMORRA_TEST_DATA_DIR) + "/levels/Game.xml");
    EXPECT_TRUE(levels.Ready()) << levels.Error();
    const LevelParser& parser = levels.Parser();
    const LevelSettings& level = *parser.GetLevel(parser.GetFirstLevelOfMode(LEVEL_MODE_CHALLENGE) + box);
    run.mMedals = {level.mMedalBronze, level.mMedalSilver, level.mMedalGold};
    KovaTest::BoardHarness h(1);
    h.mApp.mProfile->mRunModeMeal = 1; // lunch
    h.mBoard->mLevelParser = &levels.Parser();
    h.Start(levels.Parser().GetFirstLevelOfMode(LEVEL_MODE_CHALLENGE) + box);
    EXPECT_TRUE(h.mBoard->mRunning) << levels.Parser().GetErrorText().ToNarrow();
    KovaTest::AutoPlayer player(h);
    int countdown = 0;
    while (h.mApp.mUpdateCount < kMedalUpdateLimit && int(run.mEarnedAfter.size()) < kMedalRounds.back()) {
        if (!h.mBoard->mRunning) {
            if (!h.mBoard->mPassed)
                break;
            run.mEarnedAfter.push_back(h.mBoard->mEarnings);
            h.mBoard->OnRoundDialogClosed(true);
            continue;
        }
        if (countdown <= 0) {
            player.Step();
            countdown = kMedalPace;
        }
        h.Tick();
        --countdown;
    }
    run.mJson = h.ResultJson();
    h.mBoard->mTargets.clear();
    return run;
}

#endif

TEST(ChallengeMedalTest, EveryBoxsMedalsAreTheAutoplayersEarnings)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    const bool print = std::getenv("KOVA_MEDAL_TABLE") != nullptr;
    // Read from the pak once for all the boxes: no box changes them.
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    for (int box = 0; box < 8; ++box) {
        SCOPED_TRACE("box " + std::to_string(box + 1));
        const BoxRun run = PlayBox(box, pictures);
        EXPECT_EQ(int(run.mEarnedAfter.size()), kMedalRounds.back()) << "every round passed; " << run.mJson;
        std::array<int, 3> want{};
        for (size_t m = 0; m < kMedalRounds.size(); ++m)
            want[m] = size_t(kMedalRounds[m]) <= run.mEarnedAfter.size() ? run.mEarnedAfter[size_t(kMedalRounds[m] - 1)] / kMedalStep * kMedalStep : -1;
        if (print)
            std::printf("box %d: Medal_Bronze=\"%d\" Medal_Silver=\"%d\" Medal_Gold=\"%d\"\n", box + 1, want[0],
                        want[1], want[2]);
        EXPECT_EQ(run.mMedals[0], want[0]) << "after " << kMedalRounds[0] << " rounds";
        EXPECT_EQ(run.mMedals[1], want[1]) << "after " << kMedalRounds[1] << " rounds";
        EXPECT_EQ(run.mMedals[2], want[2]) << "after " << kMedalRounds[2] << " rounds";
    }
#endif
}

} // namespace
