// Checking the trophy conditions against profiles: one case per kind the
// table uses with its progress text, the mode filter, lost flags, the
// queue's order, and the level files that lack a stage.

#include "game/progress/TrophyMgr.h"

#include "game/app/TozzleProfile.h"
#include "game/levels/LevelParser.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tests/game/levels/LevelTestSupport.h"
#include "tests/game/progress/TrophyTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace Kova;
using KovaTest::TrophyStrings;

constexpr size_t kStandard = 9; // customer type index of the regulars

std::string Level(const std::string& attributes)
{
    return "<Level LayoutFile=\"k.xml\" CustomerFile=\"c.xml\" CustomerId=\"C\" " + attributes + "/>\n";
}

// Two adventure levels, then the eight challenge levels (medals at 100,
// 200, 300) and the eight relax levels, unless left out.
std::string GameText(bool modeStages)
{
    // ModeItems in the later levels names the mode id M. The second adventure level has medals at
    // 1, 2 and 3, far below the challenge scores the tests use, so a lookup that lands on it by
    // mistake shows up as a gold medal.
    std::string text = "<Mode id=\"M\">Fries</Mode>\n" + Level("Stage=\"1\"") + Level("Stage=\"1\" Medal_Bronze=\"1\" Medal_Silver=\"2\" Medal_Gold=\"3\"");
    if (!modeStages)
        return text;
    for (int i = 0; i < 8; ++i)
        text += Level("Stage=\"12\" Mode=\"Challenge\" ModeItems=\"M\" Medal_Bronze=\"100\" Medal_Silver=\"200\" Medal_Gold=\"300\"");
    for (int i = 0; i < 8; ++i)
        text += Level("Stage=\"13\" Mode=\"Relax\" ModeItems=\"M\" Medal_Bronze=\"10\" Medal_Silver=\"20\" Medal_Gold=\"30\"");
    return text;
}

// SetUp parses a small level file and fills a string table, and Build makes the manager read that
// table. A test then changes mProfile, calls CheckTrophies and reads the outcome in the trophy's
// own state, the profile's flag or the queue.
class TrophyCheckTest : public KovaTest::LevelFileTest
{
protected:
    // The best-total progress texts are money texts of the string table.
    static void SetUpTestSuite() { ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml")); }
    void SetUp() override
    {
        LevelFileTest::SetUp();
        mLevels.mChoiceLookup = KovaTest::SmallChoiceTable();
        ASSERT_TRUE(mLevels.LoadGameFile(Write("trophy_game.xml", GameText(true)))) << mLevels.GetErrorText().ToNarrow();
        mStrings = TrophyStrings::Complete();
        // The string index for the positions set here is 778 plus twice the position: position 16
        // is 778 + 32 = 810 and position 40 is 778 + 80 = 858. This does not hold for later
        // positions, since position 96 has string 1018.
        mStrings.Set(778, "count", "10");     // position 0: customers served
        mStrings.Set(794, "count", "3");      // position 8: five-star levels
        mStrings.Set(796, "count", "2500");   // position 9: best total
        mStrings.Set(810, "count", "5");      // position 16: Standard customers
        mStrings.Set(858, "count", "4");      // position 40: items
        // The key last closes the item range, and first2 adds Waffle as a further item. The items
        // case below counts Bacon, SausageLink and Waffle together but not the item that follows
        // SausageLink.
        mStrings.Set(858, "last", "SausageLink");
        mStrings.Set(858, "first2", "Waffle");
        Build();
    }
    // A change to mStrings reaches the trophies only through another LoadTrophies, so a test that
    // sets keys after SetUp has to call this again. The assertion leaves only this helper on
    // failure, not the test that called it.
    void Build()
    {
        Kova::TrophyMgrTestAccess::SetStringTable(mMgr, &mStrings);
        ASSERT_TRUE(mMgr.LoadTrophies()) << mMgr.GetErrorText().ToNarrow();
    }
    TrophyInfo& At(int position) { return *mMgr.GetTrophy(position, false); }
    // The positions are copied out, so the result stays the same when a later CheckTrophies
    // refills the manager's list.
    std::vector<int> Queue() const
    {
        std::vector<int> positions;
        for (const auto& t : mMgr.GetNewlyEarned())
            positions.push_back(t->mBit);
        return positions;
    }

    // The manager holds pointers to the levels and the strings. Both are declared before it, so
    // they are destroyed after it.
    LevelParser mLevels;
    TrophyStrings mStrings;
    TrophyMgr mMgr{nullptr, &mLevels};
    TozzleProfile mProfile;
};

// The setter works on a fresh profile in both passes, so it fills only the counters its condition
// reads. An empty mCountShort is compared too: it states that the kind shows no count text.
struct TrophyKindCase {
    const char* mName;
    int mPosition;
    std::function<void(TozzleProfile&, bool reach)> mSet; // reach: just enough, else one short
    const char* mProgressShort;                            // progress text one short of it
    const char* mCountShort = "";                          // the count text one short of it, if any
};

TEST_F(TrophyCheckTest, EachKindIsEarnedAtItsThresholdAndNotBelow)
{
    const int bacon = GetItemIdByName("Bacon"), sausage = GetItemIdByName("SausageLink"),
              waffle = GetItemIdByName("Waffle");
    // In the five stars case the ratings 5.0, 4.9 and 5.5 make two levels, because 4.9 is not
    // rounded up and 5.5 still counts. The fourth rating brings the third level or, at 1.0, leaves
    // it at two.
    const TrophyKindCase cases[] = {
        {"served", 0, [](TozzleProfile& p, bool r) { p.mTotalServed = r ? 10 : 9; }, "9 customers served", "9"},
        {"five stars", 8,
         [](TozzleProfile& p, bool r) { p.mGames[0].mLevelRatings = {5.0f, 4.9f, 5.5f, r ? 5.0f : 1.0f}; },
         "2 levels starred"},
        {"best total", 9, [](TozzleProfile& p, bool r) { p.mGames[0].mBestTotal = r ? 2500 : 2499; },
         "best $2,499"},
        {"finished", 15, [](TozzleProfile& p, bool r) { p.mGames[0].mFinished = r; }, ""},
        {"type", 16,
         [](TozzleProfile& p, bool r) {
             p.mServedByMood[5].assign(21, 0);
             p.mServedByMood[5][kStandard] = 3;
             p.mChallengeTopMood.assign(21, 0);
             // Two sources add up for this kind: 3 customers from mServedByMood and 2 from
             // mChallengeTopMood reach the threshold of 5, while 3 + 1 gives the 4 of the progress
             // text.
             p.mChallengeTopMood[kStandard] = r ? 2 : 1;
         },
         "4 happy noun737", "4"},
        {"items", 40,
         [=](TozzleProfile& p, bool r) {
             p.mItemsServed.assign(264, 0);
             p.mItemsServed[size_t(bacon)] = 1;
             p.mItemsServed[size_t(sausage)] = r ? 2 : 1;
             p.mItemsServed[size_t(waffle)] = 1;
             // If the range ran one item too far, these 50 would earn the trophy in the short pass
             // and the progress text would not read 3.
             p.mItemsServed[size_t(sausage + 1)] = 50; // past the range
         },
         "3 slices served", "3"},
        {"stage expert", 64,
         [](TozzleProfile& p, bool r) { p.mGames[0].mLevelExpert.assign(r ? 15 : 14, true); }, "14 of 15"},
        {"stage stars", 72,
         [](TozzleProfile& p, bool r) { p.mGames[0].mLevelRatings.assign(15, r ? 5.0f : 4.0f); }, "0 of 15"},
        {"challenge silver", 81, [](TozzleProfile& p, bool r) { p.mChallengeBest[1] = r ? 200 : 199; },
         "best Bronze"},
        {"challenge gold", 88, [](TozzleProfile& p, bool r) { p.mChallengeBest[0] = r ? 300 : 99; }, "best none"},
        {"second five stars", 96,
         [](TozzleProfile& p, bool r) { p.mGames[1].mLevelRatings.assign(r ? 3 : 2, 5.0f); }, "2 levels starred"},
        {"second best total", 97, [](TozzleProfile& p, bool r) { p.mGames[1].mBestTotal = r ? 1 : 0; },
         "expert best $0"},
    };
    // Strings 1018 and 1020 belong to positions 96 and 97 of the second game. With a threshold of
    // 1, the short pass for the best total is a total of 0. Build follows because the trophies
    // were already loaded in SetUp.
    mStrings.Set(1020, "count", "1");
    mStrings.Set(1018, "count", "3");
    Build();
    for (const TrophyKindCase& c : cases) {
        for (bool reach : {false, true}) {
            // The new profile drops the counters and flags of the previous pass, so no case can be
            // earned through what another one set.
            mProfile = TozzleProfile();
            c.mSet(mProfile, reach);
            // Mode -1 checks the trophies of both games whichever one is current, which is why one
            // call serves position 0 as well as 96.
            mMgr.CheckTrophies(&mProfile, -1);
            EXPECT_EQ(At(c.mPosition).mEarned, reach) << c.mName;
            EXPECT_EQ(mProfile.IsTrophyEarned(c.mPosition), reach) << c.mName;
            if (!reach) {
                EXPECT_EQ(At(c.mPosition).mProgress.ToNarrow(), c.mProgressShort) << c.mName;
                EXPECT_EQ(At(c.mPosition).mProgressCount.ToNarrow(), c.mCountShort) << c.mName;
            }
        }
    }
    EXPECT_TRUE(mMgr.GetNewlyEarned().empty()) << "mode -1 queues nothing";
}

TEST_F(TrophyCheckTest, NewProfileEarnsTheTrophiesWithoutThreshold)
{
    mMgr.CheckTrophies(&mProfile, -1);
    EXPECT_TRUE(At(1).mEarned) << "no count key: 0 customers suffice";
    EXPECT_FALSE(At(0).mEarned);
    EXPECT_FALSE(At(15).mEarned) << "finishing has no threshold";
    EXPECT_TRUE(mMgr.GetNewlyEarned().empty());
    EXPECT_FALSE(mMgr.AreAllEarned());
}

TEST_F(TrophyCheckTest, ModeCheckOnlyLooksAtItsTrophiesAndGame)
{
    mProfile.mCurGame = 1;
    // Both games are finished, so only the choice of game and mode can keep a trophy from being
    // earned in the checks below.
    mProfile.mGames[0].mFinished = true;
    mProfile.mGames[1].mFinished = true;
    mMgr.CheckTrophies(&mProfile, 0);
    EXPECT_FALSE(At(15).mEarned) << "the base game's adventure trophy waits for its own game";
    EXPECT_TRUE(At(103).mEarned);
    EXPECT_EQ(mProfile.mCurGame, 1) << "the current game is put back";
    mMgr.CheckTrophies(&mProfile, 2);
    EXPECT_FALSE(mProfile.IsTrophyEarned(15)) << "after a relax level only filter -1 trophies";
    mProfile.mCurGame = 0;
    mMgr.CheckTrophies(&mProfile, 0);
    EXPECT_TRUE(At(15).mEarned);
    // Position 103 is not evaluated in this check, since the base game is current now. Its flag
    // must survive from the first check rather than be cleared with the skipped trophies.
    EXPECT_TRUE(mProfile.IsTrophyEarned(103)) << "the second game's flag is kept";
}

TEST_F(TrophyCheckTest, FlagIsLostWhenTheConditionStopsHolding)
{
    mProfile.mTotalServed = 10;
    mMgr.CheckTrophies(&mProfile, -1);
    ASSERT_TRUE(mProfile.IsTrophyEarned(0));
    mProfile.mTotalServed = 3;
    // The flag is worked out anew from the counters, not kept once set: 3 customers no longer
    // reach the 10. Mode 1 still gets to position 0, so this trophy is not tied to the adventure
    // mode.
    mMgr.CheckTrophies(&mProfile, 1);
    EXPECT_FALSE(mProfile.IsTrophyEarned(0));
    EXPECT_FALSE(At(0).mEarned);
}

TEST_F(TrophyCheckTest, QueueShowsFiveStarsThenOthersThenExpertAndNeverTwice)
{
    mProfile.mGames[0].mLevelExpert.assign(15, true);
    mProfile.mGames[0].mLevelRatings.assign(15, 5.0f);
    mProfile.mServedByMood[5].assign(21, 0);
    mProfile.mServedByMood[5][9] = 5;
    mMgr.CheckTrophies(&mProfile, 0);
    const std::vector<int> queue = Queue();
    // Trophies without a count key have threshold 0 and are earned in the same check, so the queue
    // holds more than the three set up here. That is why only the two ends have fixed places and
    // position 16 is searched for.
    ASSERT_GE(queue.size(), 3u);
    EXPECT_EQ(queue[0], 72) << "five stars on stage 1";
    EXPECT_EQ(queue.back(), 64) << "stage expert comes last";
    EXPECT_NE(std::find(queue.begin(), queue.end(), 16), queue.end());
    // Nothing in the profile has changed, so the second check finds the flags already set, and it
    // also empties the list left by the first.
    mMgr.CheckTrophies(&mProfile, 0);
    EXPECT_TRUE(Queue().empty()) << "already earned trophies are not queued again";
}

TEST_F(TrophyCheckTest, SweepKindsAndOtherKindsNeverEarnFromTheTable)
{
    struct Case {
        int mKind;
        int mParam;
    };
    // Kinds 5-7 with P = 0 would hold at once; the table uses none of them.
    const Case cases[] = {{2, 0}, {5, 3}, {6, 3}, {7, 3}, {10, 0}, {13, 0}, {17, 0}};
    for (const Case& c : cases) {
        // The trophy is made by hand and handed straight to CheckCondition, since the loaded table
        // has no entries of these kinds.
        TrophyInfo trophy;
        trophy.mKind = c.mKind;
        trophy.mParam = c.mParam;
        mMgr.CheckTrophies(&mProfile, -1); // sets the mode-level starts
        EXPECT_FALSE(mMgr.CheckCondition(trophy, mProfile)) << c.mKind;
    }
    TrophyInfo sweep;
    sweep.mKind = 5;
    sweep.mParam = 1;
    EXPECT_FALSE(mMgr.CheckCondition(sweep, mProfile));
    EXPECT_EQ(sweep.mProgress.ToNarrow(), "8 missing");
}

TEST_F(TrophyCheckTest, MissingChallengeStageReadsAsNoMedal)
{
    // The fixture's own parser has the challenge levels, so this test needs a second parser and a
    // manager of its own. The strings are shared, because only the levels differ.
    LevelParser adventureOnly;
    adventureOnly.mChoiceLookup = KovaTest::SmallChoiceTable();
    ASSERT_TRUE(adventureOnly.LoadGameFile(Write("adventure_only.xml", GameText(false))));
    TrophyMgr mgr(nullptr, &adventureOnly);
    Kova::TrophyMgrTestAccess::SetStringTable(mgr, &mStrings);
    ASSERT_TRUE(mgr.LoadTrophies());
    // Level 1 of the file gives gold at 3: a clamped lookup would award it.
    mProfile.mChallengeBest.fill(1000);
    mgr.CheckTrophies(&mProfile, -1);
    for (int position = 80; position < 96; ++position) {
        EXPECT_FALSE(mgr.GetTrophy(position, false)->mEarned) << position;
        EXPECT_EQ(mgr.GetTrophy(position, false)->mProgress.ToNarrow(), "best none") << position;
    }
}

TEST_F(TrophyCheckTest, CurrentGameIsRestoredWhenTheCheckThrows)
{
    // A table that fails while the first trophy (base game) is evaluated.
    struct ThrowingStrings : TrophyStrings {
        explicit ThrowingStrings(const TrophyStrings& from) : TrophyStrings(from) {}
        DualString Get(int index) const override
        {
            // The manager has already loaded its trophies from the normal table, so this text is
            // first asked for during CheckTrophies. The other strings come from the copied table
            // and keep working.
            if (index == 728)
                throw std::runtime_error("no text");
            return TrophyStrings::Get(index);
        }
    };
    const ThrowingStrings throwing(mStrings);
    Kova::TrophyMgrTestAccess::SetStringTable(mMgr, &throwing);
    // The first trophy belongs to the base game, so the check has switched mCurGame to 0 by the
    // time the exception leaves it. Starting from 1 makes a missing restore visible.
    mProfile.mCurGame = 1;
    EXPECT_THROW(mMgr.CheckTrophies(&mProfile, -1), std::runtime_error);
    EXPECT_EQ(mProfile.mCurGame, 1);
    // The throwing table is local to this test body, while the manager lives on until the fixture
    // is destroyed, so its pointer goes back to the fixture's table.
    Kova::TrophyMgrTestAccess::SetStringTable(mMgr, &mStrings);
}

TEST_F(TrophyCheckTest, SampleQueueTakesPositions42To45)
{
    // The sample queue needs neither a profile nor an earlier check, so the four positions appear
    // although none of them was earned.
    mMgr.QueueSampleTrophies();
    EXPECT_EQ(Queue(), (std::vector<int>{42, 43, 44, 45}));
}

} // namespace
