// The game file's first Challenge level played to its end through the mouse:
// the autoplayer serves the lunch kitchen for some rounds, then lets the
// line wait until a customer leaves, which ends the level. Its score goes
// into the level's high-score list and into "highscores.dat", and a fresh
// start reads it back from there; the run's mouse events played back as a
// demo end the level alike and leave the same file, byte for byte.

#include "OruLib/FileUtil.h"
#include "game/progress/HighScoreMgr.h"
#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/GameFileLevels.h"
#include "tests/game/harness/InputLog.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::InputEvent;

#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)

/// The autoplayer plays this many updates (three rounds), then lets the line wait.
constexpr int kPlayUpdates = 18000;
/// A level still running after this many updates fails the test.
constexpr int kUpdateLimit = 40000;
/// Updates between two of the autoplayer's decisions.
constexpr int kPace = 12;

struct ChallengeRun {
    std::string mJson;
    bool mEnded = false;
    int mLevel = 0;
    int mScore = 0;
    int mRound = 0;
    int mServed = 0;
    int mProfileId = -1;
    std::vector<std::pair<int, int>> mReported;
    std::vector<InputEvent> mEvents;
    /// The level's list after the level, and the file.
    std::vector<RefHandle<HighScoreInfo>> mList;
    std::string mFile;
};

class ChallengeScoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedFolder = GetUserDataFolder();
        mFolder = ::testing::TempDir() + "challenge_scores/";
        std::filesystem::create_directories(mFolder);
        SetUserDataFolder(mFolder);
    }
    void TearDown() override
    {
        SetUserDataFolder(mSavedFolder);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    std::string ReadFile() const
    {
        std::ifstream in(mFolder + HighScoreMgr::GetFileName(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// Plays the level from a start without a high-score file: by the
    /// autoplayer, or by the events when given. A passed round goes on to the
    /// next, as the round dialog's button does.
    ChallengeRun Play(const std::vector<InputEvent>* replay)
    {
        ChallengeRun run;
        std::filesystem::remove(mFolder + HighScoreMgr::GetFileName());
        KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
        EXPECT_TRUE(pictures.Ready()) << pictures.Error();
        KovaTest::SheetGlobals globals(gMachineShadows);
        KovaTest::GameFileLevels levels(PELMORRA_TEST_DATA_DIR,
                                        std::string(PELMORRA_TEST_DATA_DIR) + "/levels/Game.xml");
        EXPECT_TRUE(levels.Ready()) << levels.Error();
        KovaTest::BoardHarness h(7);
        HighScoreMgr scores(h.mApp.GetProfileHost());
        EXPECT_FALSE(scores.LoadWithDefaults()) << "no file yet: the lists start from the defaults";
        h.mApp.mScoreSink = [&scores](TozzleProfile& profile, int level, int score, int round, int served) {
            return scores.AddChallengeScore(profile, level, score, round, served);
        };
        h.mApp.mProfile->mName = "Tester";
        h.mApp.mProfile->mRunModeMeal = 1; // lunch: the sandwiches the autoplayer builds
        h.mBoard->mLevelParser = &levels.Parser();
        h.Start(levels.Parser().GetFirstLevelOfMode(LEVEL_MODE_CHALLENGE));
        EXPECT_TRUE(h.mBoard->mRunning) << levels.Parser().GetErrorText().ToNarrow();
        h.mRecord = &run.mEvents;
        KovaTest::AutoPlayer player(h);
        size_t next = 0;
        int countdown = 0;
        while (h.mApp.mUpdateCount < kUpdateLimit) {
            if (replay) {
                while (next < replay->size() && (*replay)[next].mUpdate <= h.mApp.mUpdateCount)
                    h.Send((*replay)[next++]);
            } else if (h.mBoard->mRunning && h.mApp.mUpdateCount < kPlayUpdates && countdown <= 0) {
                player.Step();
                countdown = kPace;
            }
            if (!h.mBoard->mRunning) {
                if (!h.mBoard->mPassed)
                    break;
                h.mBoard->OnRoundDialogClosed(true);
                continue;
            }
            h.Tick();
            --countdown;
        }
        run.mJson = h.ResultJson();
        run.mEnded = !h.mBoard->mRunning && !h.mBoard->mPassed;
        run.mLevel = h.mBoard->mModeLevel;
        run.mScore = h.mBoard->mEarnings;
        run.mRound = h.mBoard->mRound;
        run.mServed = h.mBoard->mServed;
        run.mProfileId = h.mApp.mProfile->mId;
        run.mReported = h.mApp.mChallengeScores;
        if (HighScoreList* list = scores.GetChallengeList(run.mLevel))
            run.mList = list->mEntries;
        run.mFile = ReadFile();
        h.mBoard->mTargets.clear();
        return run;
    }

    std::string mSavedFolder;
    std::string mFolder;
};

#endif

TEST_F(ChallengeScoreTest, ALevelPlayedToItsEndEntersItsScoreInTheListAndTheFile)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    const ChallengeRun run = Play(nullptr);
    ASSERT_TRUE(run.mEnded) << run.mJson;
    EXPECT_EQ(run.mLevel, 1);
    EXPECT_GE(run.mRound, 2) << "a passed round went on to the next; " << run.mJson;
    ASSERT_EQ(run.mReported, (std::vector<std::pair<int, int>>{{1, run.mScore}})) << run.mJson;
    EXPECT_GT(run.mScore, 400) << "enough to enter a list of defaults; " << run.mJson;

    // The list holds the score at its place, with the round and the served count.
    ASSERT_EQ(run.mList.size(), 11u);
    size_t place = 0;
    while (place < run.mList.size() && run.mList[place]->mName.ToNarrow() != "Tester")
        ++place;
    ASSERT_LT(place, run.mList.size());
    const HighScoreInfo& entry = *run.mList[place];
    EXPECT_EQ(entry.mScore, run.mScore);
    EXPECT_EQ(entry.mProfileId, run.mProfileId) << "entered without the id, but carrying it";
    EXPECT_EQ(entry.mLevel, run.mRound);
    EXPECT_EQ(entry.mServed, run.mServed);
    EXPECT_TRUE(place == 0 || run.mList[place - 1]->mScore >= run.mScore);
    EXPECT_TRUE(place + 1 == run.mList.size() || run.mList[place + 1]->mScore <= run.mScore);

    // The file was written at once; a fresh start reads the same list from it.
    ASSERT_FALSE(run.mFile.empty());
    HighScoreMgr fresh(nullptr);
    ASSERT_TRUE(fresh.ReadFromBytes(reinterpret_cast<const uint8_t*>(run.mFile.data()), int32_t(run.mFile.size())));
    const HighScoreList& read = *fresh.GetChallengeList(1);
    ASSERT_EQ(read.mEntries.size(), run.mList.size());
    EXPECT_EQ(read.mEntries[place]->mName.ToNarrow(), "Tester");
    EXPECT_EQ(read.mEntries[place]->mScore, run.mScore);
    EXPECT_EQ(read.mEntries[place]->mLevel, run.mRound);

    // The run's mouse events, written and read back as a demo, end the level alike.
    std::vector<InputEvent> demo;
    std::string error;
    ASSERT_TRUE(KovaTest::ParseInputLog(KovaTest::FormatInputLog(run.mEvents), demo, error)) << error;
    const ChallengeRun replayed = Play(&demo);
    EXPECT_EQ(replayed.mJson, run.mJson);
    EXPECT_EQ(replayed.mReported, run.mReported);
    EXPECT_EQ(replayed.mFile, run.mFile) << "the replay wrote another high-score file";
#endif
}

} // namespace
