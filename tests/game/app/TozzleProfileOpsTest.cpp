// The profile operations' edge cases, each checking whether the profile was
// marked dirty, since a save happens only then.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/TozzleProfile.h"
#include "game/items/DishHelpers.h"
#include "game/items/LunchDishes.h"
#include "game/items/Item.h"
#include "tests/game/app/TozzleProfileSupport.h"

namespace KovaTest {
namespace {

using Kova::TozzleGameRecord;
using Kova::TozzleProfile;

TEST(TozzleProfileOps, LevelScoresKeepTheBestAndRaiseTheTotals)
{
    // The rows run in order on one profile, so each builds on the one before. The gain is the new
    // score less the stored one: 700 over 500 gives 200, and 50 on the unplayed level 1 lifts the
    // total from 700 to 750. Level 3 grows the list to 4 entries, as the index starts at 0.
    const struct {
        int32_t mLevel, mEarnings, mGain, mTotal, mBest;
        size_t mSize;
        bool mDirty;
    } steps[] = {
        {3, 500, 500, 500, 500, 4, true},  // grows the empty list
        {3, 400, 0, 500, 500, 4, false},   // lower: nothing
        {3, 500, 0, 500, 500, 4, false},   // equal: nothing
        {3, 700, 200, 700, 700, 4, true},
        {1, 50, 50, 750, 750, 4, true},
        {-1, 900, 0, 750, 750, 4, false},  // below 0: nothing
    };
    TozzleProfile p;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.mLevel) + " " + std::to_string(s.mEarnings));
        // Cleared before each step, so the flag tells about that step alone.
        p.mDirty = false;
        EXPECT_EQ(p.SetLevelScore(s.mLevel, s.mEarnings), s.mGain);
        EXPECT_EQ(p.GetTotal(), s.mTotal);
        EXPECT_EQ(p.GetBestTotal(), s.mBest);
        EXPECT_EQ(p.CurrentGame().mLevelScores.size(), s.mSize);
        EXPECT_EQ(p.mDirty, s.mDirty);
    }
    EXPECT_EQ(p.GetLevelScore(3), 700);
    EXPECT_EQ(p.GetLevelScore(4), 0);
    EXPECT_EQ(p.GetLevelScore(-1), 0);
    // The sum includes the level asked for: levels 0 and 1 hold 0 and 50. An index past the list's
    // end takes the whole list, and one below 0 takes nothing.
    EXPECT_EQ(p.GetTotalThrough(1), 50);
    EXPECT_EQ(p.GetTotalThrough(99), 750);
    EXPECT_EQ(p.GetTotalThrough(-1), 0);
}

TEST(TozzleProfileOps, BestTotalStaysWhenALevelIsStartedAgain)
{
    TozzleProfile p;
    (void)p.SetLevelScore(0, 100);
    (void)p.SetLevelScore(1, 200);
    p.CurrentGame().mCurLevel = 1;
    p.mPlayLevel = 0;
    // BeginLevel makes level 0 the current one and cuts the scores after it, so the total falls
    // from 300 to 100 while the best total stays. Playing level 1 again for 150 gives 250, still
    // below the best of 300.
    p.BeginLevel();
    EXPECT_EQ(p.GetTotal(), 100);
    EXPECT_EQ(p.GetBestTotal(), 300);
    (void)p.SetLevelScore(1, 150);
    EXPECT_EQ(p.GetTotal(), 250);
    EXPECT_EQ(p.GetBestTotal(), 300);
}

TEST(TozzleProfileOps, SetLevelCountsRestartsAndCutsTheLists)
{
    // A restart is counted when level 0 is set from a later level, not when the game already
    // stands at 0 or goes back to level 2. The three lists end up with level + 1 entries and the
    // total is summed anew: level 2 keeps 10 + 20 + 30 = 60, and level 7 pads with zeros and stays
    // at 100.
    const struct {
        int32_t mCurLevel, mLevel, mRestarts;
        size_t mSize;
        int32_t mTotal;
    } cases[] = {
        {5, 0, 1, 1, 10}, {0, 0, 0, 1, 10}, {5, 2, 0, 3, 60}, {2, 7, 0, 8, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mCurLevel) + " -> " + std::to_string(c.mLevel));
        TozzleGameRecord game;
        game.mCurLevel = c.mCurLevel;
        game.mMaxLevel = 5;
        game.mLevelScores = {10, 20, 30, 40};
        // The lists start with 4, 6 and 1 entries, so one call both cuts and pads: for level 2 the
        // ratings shrink from 6 to 3 while the expert flags grow from 1 to 3.
        game.mLevelRatings = {1, 2, 3, 4, 5, 6};
        game.mLevelExpert = {true};
        game.mTipCarryLevel = 3;
        // This is not the sum of the scores, so the check below would notice if SetLevel worked
        // the best total out again or lowered it.
        game.mBestTotal = 999;
        game.SetLevel(c.mLevel);
        EXPECT_EQ(game.mRestartCount, c.mRestarts);
        EXPECT_EQ(game.mLevelScores.size(), c.mSize);
        EXPECT_EQ(game.mLevelRatings.size(), c.mSize);
        EXPECT_EQ(game.mLevelExpert.size(), c.mSize);
        EXPECT_EQ(game.mTotal, c.mTotal);
        EXPECT_EQ(game.mBestTotal, 999);
        EXPECT_EQ(game.mMaxLevel, std::max(5, c.mLevel));
        EXPECT_EQ(game.mTipCarryLevel, -1);
    }
    TozzleGameRecord game; // below level 0 nothing changes
    game.mCurLevel = 5;
    game.mLevelScores = {10, 20};
    game.mTipCarryLevel = 3;
    game.SetLevel(-1);
    EXPECT_EQ(game.mCurLevel, 5);
    EXPECT_EQ(game.mLevelScores.size(), 2u);
    EXPECT_EQ(game.mTipCarryLevel, 3);
    // The scores add up to 30, yet the total stays 0: a negative level returns before the total is
    // summed.
    EXPECT_EQ(game.mTotal, 0);
}

TEST(TozzleProfileOps, BeginLevelCutsLaterChoicesInTheBaseGameOnly)
{
    for (int32_t game : {0, 1}) {
        TozzleProfile p;
        p.mCurGame = game;
        // The choices are one list on the profile, not part of a game's record. Starting level 2
        // in the base game keeps the entries for levels 0 to 2; doing so in the other game must
        // not touch them.
        p.mLevelChoices = {1, 2, 3, 4, 5};
        p.CurrentGame().mCurLevel = 4;
        p.mPlayLevel = 2;
        p.mDirty = false;
        p.BeginLevel();
        EXPECT_EQ(p.mLevelChoices.size(), game == 0 ? 3u : 5u);
        EXPECT_EQ(p.GetCurrentLevel(), 2);
        // BeginLevel does not mark the profile dirty even when it has cut the choices, so it does
        // not by itself lead to a save.
        EXPECT_FALSE(p.mDirty);
    }
    TozzleProfile p;
    p.mLevelChoices = {1, 2};
    // A play level of -1 means that no level is picked: BeginLevel then neither cuts the choices
    // nor moves the current level.
    p.mPlayLevel = -1;
    p.BeginLevel();
    EXPECT_EQ(p.mLevelChoices.size(), 2u);
    EXPECT_EQ(p.GetCurrentLevel(), 0);
}

TEST(TozzleProfileOps, SetCurrentLevelFinishesAtLevel120)
{
    TozzleProfile p;
    p.SetCurrentLevel(120);
    EXPECT_TRUE(p.IsGameFinished());
    EXPECT_TRUE(p.mDirty);
    // Going back to an earlier level lowers only the current level. The finished mark and the
    // highest level stay, and the other game's record is not touched at all.
    p.SetCurrentLevel(3);
    EXPECT_TRUE(p.IsGameFinished());
    EXPECT_EQ(p.GetMaxLevel(), 120);
    EXPECT_EQ(p.GetCurrentLevel(), 3);
    EXPECT_FALSE(p.mGames[1].mFinished);
}

TEST(TozzleProfileOps, RatingsAndExpertFlagsMarkDirtyOnlyWhenImproved)
{
    TozzleProfile p;
    p.SetLevelRating(2, 3.5f);
    EXPECT_TRUE(p.mDirty);
    EXPECT_EQ(p.CurrentGame().mLevelRatings.size(), 3u);
    p.mDirty = false;
    p.SetLevelRating(2, 3.0f);
    p.SetLevelRating(-1, 5.0f);
    EXPECT_FALSE(p.mDirty);
    EXPECT_FLOAT_EQ(p.GetLevelRating(2), 3.5f);
    // The average runs over the whole list, including the entries that were only padded: 0, 0 and
    // 3.5 over three levels.
    EXPECT_FLOAT_EQ(p.GetAverageRating(), 3.5f / 3);
    p.SetLevelExpert(4);
    EXPECT_TRUE(p.mDirty);
    EXPECT_TRUE(p.IsLevelExpert(4));
    EXPECT_FALSE(p.IsLevelExpert(3));
    p.mDirty = false;
    p.SetLevelExpert(4);
    p.SetLevelExpert(-2);
    EXPECT_FALSE(p.mDirty);
    EXPECT_EQ(p.CurrentGame().mLevelExpert.size(), 5u);
}

TEST(TozzleProfileOps, SetLevelResultStoresAsGivenWithoutMarkingDirty)
{
    TozzleProfile p;
    (void)p.SetLevelScore(0, 800);
    p.mDirty = false;
    p.SetLevelResult(2, 1.5f, 50);
    p.SetLevelResult(0, 0.5f, 10); // lower than before: stored anyway
    EXPECT_EQ(p.GetLevelScore(0), 10);
    EXPECT_EQ(p.GetTotal(), 60);
    // After the first result the scores were 800 and 50, a total of 850, yet the best total is
    // still 800: SetLevelResult sums the total anew but does not raise the best. The second result
    // leaves 10 + 0 + 50 = 60.
    EXPECT_EQ(p.GetBestTotal(), 800);
    EXPECT_FLOAT_EQ(p.GetLevelRating(2), 1.5f);
    EXPECT_FALSE(p.mDirty);
}

TEST(TozzleProfileOps, SettersMarkDirtyOnlyWhenTheValueChanges)
{
    // Some rows go against the simple rule. An earned trophy does not mark the profile dirty while
    // a shared one does. A challenge score equal to the best counts as stored, and the relax
    // counters mark even when 0 is added. A customer type outside the row still raises the total
    // served, so it marks too.
    const struct {
        const char* mName;
        void (*mSet)(TozzleProfile&);
        bool mDirty;
    } cases[] = {
        {"tip carry same", [](TozzleProfile& p) { p.SetTipCarryLevel(-1); }, false},
        {"tip carry new", [](TozzleProfile& p) { p.SetTipCarryLevel(4); }, true},
        {"story same", [](TozzleProfile& p) { p.SetStoryPending(false); }, false},
        {"story new", [](TozzleProfile& p) { p.SetStoryPending(true); }, true},
        {"repeat tip same", [](TozzleProfile& p) { p.SetRepeatTipPending(false); }, false},
        {"repeat tip new", [](TozzleProfile& p) { p.SetRepeatTipPending(true); }, true},
        {"hint same", [](TozzleProfile& p) { p.SetHintCounter(0); }, false},
        {"hint new", [](TozzleProfile& p) { p.SetHintCounter(2); }, true},
        {"shuffle same", [](TozzleProfile& p) { p.SetJukeboxShuffle(false); }, false},
        {"shuffle new", [](TozzleProfile& p) { p.SetJukeboxShuffle(true); }, true},
        {"seen none", [](TozzleProfile& p) { p.AddSeenFlags(0); }, false},
        {"seen new", [](TozzleProfile& p) { p.AddSeenFlags(0x1000); }, true},
        {"trophy earned", [](TozzleProfile& p) { (void)p.SetTrophyEarned(3); }, false},
        {"trophy shared", [](TozzleProfile& p) { (void)p.SetTrophyShared(3); }, true},
        {"reset seen", [](TozzleProfile& p) { p.ResetSeenFlags(); }, false},
        {"begin replay", [](TozzleProfile& p) { p.BeginChoiceReplay(3); }, false},
        {"challenge best", [](TozzleProfile& p) { (void)p.SetChallengeBest(1, 0); }, true},
        {"challenge outside", [](TozzleProfile& p) { (void)p.SetChallengeBest(9, 10); }, false},
        {"relax served", [](TozzleProfile& p) { p.AddRelaxServed(1); }, true},
        {"relax money", [](TozzleProfile& p) { p.AddRelaxMoney(1, 0); }, true},
        {"relax session", [](TozzleProfile& p) { p.AddRelaxSession(1, 0); }, true},
        {"served of type outside", [](TozzleProfile& p) { p.AddServedOfType(99); }, true},
        {"mood outside", [](TozzleProfile& p) { p.AddServedByMood(0, 6); }, false},
        {"mood type outside", [](TozzleProfile& p) { p.AddServedByMood(21, 5); }, false},
        {"challenge mood outside", [](TozzleProfile& p) { p.AddChallengeTopMood(-1); }, false},
        {"item type outside", [](TozzleProfile& p) { p.AddItemTypeServed(264); }, true},
        {"reset progress", [](TozzleProfile& p) { p.ResetProgress(false); }, true},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh profile with the flag cleared after construction, so neither an
        // earlier setter nor the constructor can decide the result.
        TozzleProfile p;
        p.mDirty = false;
        c.mSet(p);
        EXPECT_EQ(p.mDirty, c.mDirty) << c.mName;
    }
}

TEST(TozzleProfileOps, SelectedLevelIsRememberedForTheMenuWhenItIsALevel)
{
    // Only 0 to 119 is taken over as the menu's level. With -1 or 120 the remembered 7 stays, and
    // the restore below then brings back that 7.
    const struct {
        int32_t mPlay, mMenuAfterSave;
    } cases[] = {{-1, 7}, {0, 0}, {119, 119}, {120, 7}};
    for (const auto& c : cases) {
        TozzleProfile p;
        p.CurrentGame().mMenuLevel = 7;
        p.mPlayLevel = c.mPlay;
        p.SaveSelectedLevel();
        EXPECT_EQ(p.CurrentGame().mMenuLevel, c.mMenuAfterSave) << c.mPlay;
        // Overwritten with an unrelated level so that the check sees what RestoreSelectedLevel
        // wrote and not what was there before.
        p.mPlayLevel = 55;
        p.RestoreSelectedLevel();
        EXPECT_EQ(p.mPlayLevel, c.mMenuAfterSave) << c.mPlay;
    }
    TozzleProfile p;
    p.mPlayLevel = 55;
    p.RestoreSelectedLevel(); // -1 remembered: unchanged
    EXPECT_EQ(p.mPlayLevel, 55);
    p.CurrentGame().mCurLevel = 55;
    EXPECT_TRUE(p.IsPlayingNewestLevel());
    p.mPlayLevel = 3;
    EXPECT_FALSE(p.IsPlayingNewestLevel());
    p.mPlayLevel = -1;
    // A play level of -1 counts as the newest level, just like one equal to the current level.
    EXPECT_TRUE(p.IsPlayingNewestLevel());
}

TEST(TozzleProfileOps, LevelChoicesKeepTheirLowByte)
{
    // A choice is stored as one unsigned byte, so 256 becomes 0 and both 0x1FF and -1 become 255.
    // A stored -1 therefore reads back as 255 and is not confused with the -1 that GetLevelChoice
    // returns for a level without an entry.
    const struct {
        int32_t mChoice, mStored;
    } cases[] = {{0, 0}, {200, 200}, {255, 255}, {256, 0}, {0x1FF, 255}, {-1, 255}};
    for (const auto& c : cases) {
        TozzleProfile p;
        p.SetLevelChoice(c.mChoice, 2);
        EXPECT_EQ(p.GetLevelChoice(2), c.mStored) << c.mChoice;
        // Storing at index 2 of an empty list pads levels 0 and 1 with 0, which reads like a real
        // choice of 0.
        EXPECT_EQ(p.GetLevelChoice(0), 0);
        EXPECT_EQ(p.GetLevelChoice(3), -1);
        EXPECT_EQ(p.GetLevelChoice(-1), -1);
        EXPECT_TRUE(p.mDirty);
    }
}

TEST(TozzleProfileOps, ChoicesWhileReplayingGoToTheCopyOnly)
{
    TozzleProfile p;
    p.mLevelChoices = {4, 5, 6, 7};
    p.BeginChoiceReplay(2);
    p.mDirty = false;
    p.SetLevelChoice(9, 3);
    EXPECT_FALSE(p.mDirty);
    // The replay began with a copy of two choices, {4, 5}. Storing 9 for level 3 pads level 2 with
    // 0, although the saved list holds 6 there.
    EXPECT_EQ(p.mReplayChoices, (std::vector<uint8_t>{4, 5, 0, 9}));
    EXPECT_EQ(p.mLevelChoices, (std::vector<uint8_t>{4, 5, 6, 7}));
    // Reading goes to the saved list even during a replay, so the 9 just stored is not seen here.
    EXPECT_EQ(p.GetLevelChoice(3), 7);
    p.SetLevelChoice(1, -1);
    EXPECT_EQ(p.mReplayChoices.size(), 4u);
    p.ClearSessionStats();
    EXPECT_TRUE(p.mReplaying); // only Reset ends replaying
    p.Reset();
    EXPECT_FALSE(p.mReplaying);
}

TEST(TozzleProfileOps, BeginChoiceReplayCopiesAtMostTheSavedChoices)
{
    // The number copied is the requested count held between 0 and the four saved choices: 10 gives
    // 4 and -1 gives 0.
    const struct {
        int32_t mCount;
        size_t mCopied;
    } cases[] = {{10, 4}, {4, 4}, {2, 2}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        TozzleProfile p;
        p.mLevelChoices = {1, 2, 3, 4};
        // Old content longer than any copy shows that the list is replaced and not merely
        // overwritten from the front.
        p.mReplayChoices = {9, 9, 9, 9, 9, 9};
        p.BeginChoiceReplay(c.mCount);
        EXPECT_EQ(p.mReplayChoices.size(), c.mCopied) << c.mCount;
        EXPECT_TRUE(std::equal(p.mReplayChoices.begin(), p.mReplayChoices.end(), p.mLevelChoices.begin()));
        // Replaying is switched on even when nothing was copied.
        EXPECT_TRUE(p.mReplaying);
    }
}

TEST(TozzleProfileOps, RelaxMoneyClampsLikeAWrapping32BitSum)
{
    // The sum wraps as in 32 bits and is then judged by its value: from -10000000 to -1 it becomes
    // 0, and anything lower is taken for an overflow and becomes INT_MAX. INT_MAX - 5 + 10 wraps
    // to -2147483644 and so gives INT_MAX, while INT_MAX + INT_MAX wraps to -2 and gives 0.
    const struct {
        int32_t mStart, mAmount, mResult;
    } cases[] = {
        {100, 50, 150},
        {100, -300, 0},
        {100, -100, 0},
        {INT_MAX - 5, 10, INT_MAX},   // overflowed: the largest int32
        {INT_MAX - 5, 5, INT_MAX},
        {INT_MAX, INT_MAX, 0},        // wraps only to -2: read as below zero
        {0, INT_MIN, INT_MAX},        // far below zero counts as an overflow
        {0, -10000000, 0},
        {0, -10000001, INT_MAX},
    };
    for (const auto& c : cases) {
        TozzleProfile p;
        // The start value goes into element 0 although level 5 is used below, because all relax
        // levels share that element.
        p.mRelaxMoney[0] = c.mStart;
        p.AddRelaxMoney(5, c.mAmount);
        EXPECT_EQ(p.GetRelaxMoney(5), c.mResult) << c.mStart << " + " << c.mAmount;
        EXPECT_EQ(p.mRelaxMoney[5], 0);
    }
}

TEST(TozzleProfileOps, EveryRelaxLevelAddsToElementZero)
{
    TozzleProfile p;
    for (int32_t level : {1, 3, 7}) {
        p.AddRelaxServed(level);
        p.AddRelaxMoney(level, 100);
        p.AddRelaxSession(level, 6000);
    }
    // Levels 1, 3 and 7 each added once, so any level reads 3 here. Likewise three times 100 gives
    // 300 in money, and three times 6000 gives 18000 in time.
    EXPECT_EQ(p.GetRelaxServed(7), 3);
    EXPECT_EQ(p.GetRelaxServed2(), 3);
    EXPECT_EQ(p.GetRelaxMoney2(), 300);
    EXPECT_EQ(p.GetRelaxSessions(2), 3);
    EXPECT_EQ(p.GetRelaxTime(), 18000);
    EXPECT_EQ(p.GetRelaxTime2(), 18000);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(p.mRelaxServed[i] + p.mRelaxMoney[i] + p.mRelaxSessions[i] + p.mRelaxTime[i], 0);
    // The time stops at the largest int32 instead of wrapping: one more would reach the limit, and
    // 100 are added.
    p.mRelaxTime[0] = INT_MAX - 1;
    p.AddRelaxSession(1, 100);
    EXPECT_EQ(p.GetRelaxTime(), INT_MAX);
}

TEST(TozzleProfileOps, ServedByMoodLooksUpRowsByIndexOrPicture)
{
    TozzleProfile p;
    for (int t = 0; t < 21; ++t) {
        // Row 2 holds a different value for each type, so a lookup that is off by one shows in the
        // result. Row 5 and the challenge counts are flat, which makes their share easy to see.
        p.mServedByMood[2][t] = 10 + t;
        p.mServedByMood[5][t] = 1;
        p.mChallengeTopMood[t] = 2;
    }
    // Type -1000 sums the whole row: mood 5 gives 21, or 63 with the challenge counts of 2 for
    // each of the 21 types. Those are added for mood 5 only, so mood 2 stays at 210 + 210 = 420
    // even when they are asked for. When the type is not an index it is a picture id starting at
    // 313, so 333 is 20.
    const struct {
        int32_t mType, mMood;
        bool mIsIndex, mAddChallenge;
        int32_t mResult;
    } cases[] = {
        {-1000, 5, false, true, 21 + 42},
        {-1000, 5, false, false, 21},
        {-1000, 2, false, true, 21 * 10 + 210},
        {333, 2, false, false, 30},   // picture id 333 is type 20
        {20, 2, true, false, 30},
        {313, 5, false, true, 3},
        {0, 5, true, true, 3},
        {312, 2, false, false, 0},    // before the first picture
        {21, 2, true, false, 0},      // past the row
        {-1, 2, true, false, 0},
        {0, 6, true, false, 0},
        {0, -1, true, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.GetServedByMood(c.mType, c.mMood, c.mIsIndex, c.mAddChallenge), c.mResult)
            << c.mType << " mood " << c.mMood;
}

TEST(TozzleProfileOps, CustomerCountsAddUpAndStayInsideTheirRows)
{
    TozzleProfile p;
    p.AddServedOfType(20);
    p.AddServedOfType(21);
    p.AddServedOfType(-1);
    // All three customers count in the total, though types 21 and -1 lie outside the row and only
    // type 20 gets a count of its own.
    EXPECT_EQ(p.mTotalServed, 3);
    EXPECT_EQ(p.GetServedOfType(20, true), 1);
    EXPECT_EQ(p.GetServedOfType(333, false), 1);
    EXPECT_EQ(p.GetServedOfType(21, true), 0);
    p.AddServedByMood(4, 3);
    // The arguments are type and then mood, while the array is indexed by mood first and then
    // type.
    EXPECT_EQ(p.mServedByMood[3][4], 1);
    p.AddChallengeTopMood(20);
    p.AddChallengeTopMood(21);
    EXPECT_EQ(p.mChallengeTopMood[20], 1);
    EXPECT_EQ(Kova::GetCustomerTypeCount(p.mServedByType, 333, false), 1);
    EXPECT_EQ(Kova::GetCustomerTypeCount(p.mServedByType, 334, false), 0);
    p.mServedByType[0] = INT_MAX; // a counter from a file at its limit stays there
    p.AddServedOfType(0);
    EXPECT_EQ(p.mServedByType[0], INT_MAX);
}

TEST(TozzleProfileOps, ItemTypesOutside0To263AreNeverCounted)
{
    const struct {
        int32_t mType, mDisplayType;
        std::vector<int32_t> mCounted;
    } cases[] = {
        {58, 58, {58}},
        {58, 60, {58, 60}},
        {0, 263, {0, 263}},
        {264, 264, {}},
        {264, 12, {12}},
        {-1, 5, {5}},
        {153, -1000, {153}},
    };
    for (const auto& c : cases) {
        TozzleProfile p;
        // With 300 entries the index 264 exists in the list, so the test proves that the limit is
        // the fixed number of item types and not the list's length.
        p.mItemsServed.resize(300, 0); // a file may have made the list longer
        p.mDirty = false;
        p.CountItemTypesServed(c.mType, c.mDisplayType);
        // The profile is marked dirty even when both types are out of range and nothing was
        // counted.
        EXPECT_TRUE(p.mDirty);
        // Turns the counts back into a sorted list with one entry for each time a type was
        // counted. Equal type and display type must appear once, {58}, and a double count would
        // show as {58, 58}.
        std::vector<int32_t> counted;
        for (size_t i = 0; i < p.mItemsServed.size(); ++i)
            for (int32_t n = 0; n < p.mItemsServed[i]; ++n)
                counted.push_back(static_cast<int32_t>(i));
        EXPECT_EQ(counted, c.mCounted) << c.mType << "/" << c.mDisplayType;
        EXPECT_EQ(p.GetItemsServed(264), 0);
    }
}

TEST(TozzleProfileOps, AnItemServedCountsItsTypeAndItsDisplayType)
{
    const struct {
        Kova::ItemType mType, mDisplayType;
        int32_t mTypeCount, mDisplayCount;
    } cases[] = {{58, 58, 1, 1}, {58, 183, 1, 1}, {0, 263, 1, 1}};
    for (const auto& c : cases) {
        TozzleProfile p;
        p.mDirty = false;
        Kova::RefHandle<Kova::Item> item(new Kova::Item(c.mType));
        (void)item->SetDisplayType(c.mDisplayType);
        p.CountItemServed(*item);
        EXPECT_TRUE(p.mDirty);
        EXPECT_EQ(p.GetItemsServed(c.mType), c.mTypeCount);
        EXPECT_EQ(p.GetItemsServed(c.mDisplayType), c.mDisplayCount);
        int64_t all = 0;
        for (int32_t n : p.mItemsServed)
            all += n;
        // The sum over all types shows that nothing else was counted: one when the item is
        // displayed as its own type, two when the display type differs.
        EXPECT_EQ(all, c.mType == c.mDisplayType ? 1 : 2);
    }
}

TEST(TozzleProfileOps, ADishServedCountsEveryPartToo)
{
    TozzleProfile p;
    // Bun, patty, melted cheese (cheese shown as CheeseMelt), top bun.
    Kova::RefHandle<Kova::SandwichItem> sandwich = Kova::MakeSandwichFromCode("bc");
    p.CountItemServed(*sandwich);
    EXPECT_EQ(p.GetItemsServed(Kova::ITEM_Sandwich), 1);
    for (Kova::ItemType t : {Kova::ITEM_BottomBun, Kova::ITEM_BeefPatty, Kova::ITEM_Cheese, Kova::ITEM_TopBun})
        EXPECT_EQ(p.GetItemsServed(t), 1) << t;
    EXPECT_EQ(p.GetItemsServed(Kova::ITEM_CheeseMelt), 1);
    int64_t all = 0;
    for (int32_t n : p.mItemsServed)
        all += n;
    // The sandwich itself, two bun halves, the patty and the cheese make five, and the cheese's
    // display type makes six. The sum would show a part counted twice or a type not listed above.
    EXPECT_EQ(all, 6);
}

TEST(TozzleProfileOps, ChallengeBestsAreLevels1To8)
{
    // Levels count from 1, so level 1 is element 0 and level 8 is element 7. A score equal to the
    // best is reported as stored again, while a lower one is refused. A level outside the range
    // stores nothing and reads as 0.
    const struct {
        int32_t mLevel, mScore;
        bool mStored;
        int32_t mBest;
    } steps[] = {
        {0, 100, false, 0}, {9, 100, false, 0}, {1, 100, true, 100}, {1, 99, false, 100},
        {1, 100, true, 100}, {8, 5, true, 5},   {-3, 1, false, 0},
    };
    TozzleProfile p;
    for (const auto& s : steps) {
        EXPECT_EQ(p.SetChallengeBest(s.mLevel, s.mScore), s.mStored) << s.mLevel << " " << s.mScore;
        EXPECT_EQ(p.GetChallengeBest(s.mLevel), s.mBest) << s.mLevel;
    }
    EXPECT_EQ(p.mChallengeBest[0], 100);
    EXPECT_EQ(p.mChallengeBest[7], 5);
}

TEST(TozzleProfileOps, SongsAreExcludedOnce)
{
    TozzleProfile p;
    p.SetSongExcluded(4, true);
    EXPECT_TRUE(p.mDirty);
    p.mDirty = false;
    p.SetSongExcluded(4, true);
    EXPECT_FALSE(p.mDirty);
    EXPECT_EQ(p.mJukeboxExcluded, std::vector<int32_t>{4});
    // Allowing a song that was not excluded changes nothing and so does not mark the profile
    // dirty.
    p.SetSongExcluded(2, false);
    EXPECT_FALSE(p.mDirty);
    // The list may hold a song twice when it was filled in some other way than through
    // SetSongExcluded. Allowing the song must then remove both entries, or it would stay excluded.
    p.mJukeboxExcluded = {4, 1, 4};
    p.SetSongExcluded(4, false);
    EXPECT_TRUE(p.mDirty);
    EXPECT_EQ(p.mJukeboxExcluded, std::vector<int32_t>{1});
}

TEST(TozzleProfileOps, TrophyFlagsGrowToTheIndex)
{
    TozzleProfile p;
    EXPECT_TRUE(p.SetTrophyShared(30));
    EXPECT_EQ(p.mTrophiesShared.size(), 31u);
    EXPECT_TRUE(p.IsTrophyShared(30));
    EXPECT_FALSE(p.IsTrophyShared(29));
    EXPECT_FALSE(p.IsTrophyShared(31));
    p.mDirty = false;
    // The return value says whether the flag was newly set, so a second call for the same trophy
    // gives false and leaves the profile as it was.
    EXPECT_FALSE(p.SetTrophyShared(30));
    EXPECT_FALSE(p.mDirty);
    EXPECT_FALSE(p.SetTrophyShared(-1));

    EXPECT_TRUE(p.SetTrophyEarned(12));
    EXPECT_FALSE(p.SetTrophyEarned(12));
    EXPECT_EQ(p.mTrophies.size(), 13u);
    // The flag was cleared above, before trophy 12 was earned, so this shows that a newly earned
    // trophy does not mark the profile dirty.
    EXPECT_FALSE(p.mDirty);
    p.ClearTrophyEarned(12);
    // Clearing past the end or below 0 is ignored and does not grow the list: it still has 13
    // entries at the end.
    p.ClearTrophyEarned(40);
    p.ClearTrophyEarned(-1);
    EXPECT_FALSE(p.IsTrophyEarned(12));
    EXPECT_FALSE(p.IsTrophyEarned(-1));
    EXPECT_EQ(p.mTrophies.size(), 13u);
}

TEST(TozzleProfileOps, SeenFlagsAreABitWord)
{
    TozzleProfile p;
    p.AddSeenFlags(0x1000 | 0x4000);
    EXPECT_TRUE(p.HasSeenFlag(0x4000));
    // One shared bit is enough: 0x1000 is set and 0x2000 is not, and asking for both together
    // still gives true.
    EXPECT_TRUE(p.HasSeenFlag(0x2000 | 0x1000));
    EXPECT_FALSE(p.HasSeenFlag(0x2000));
    p.mDirty = false;
    p.AddSeenFlags(0x1000);
    EXPECT_FALSE(p.mDirty);
    p.mRepeatTipPending = true;
    p.mHintCounter = 3;
    // Besides the flag word this also clears the pending repeat tip and the hint counter, so those
    // two must be given values first for the test to show it.
    p.ResetSeenFlags();
    EXPECT_EQ(p.mSeenFlags, 0);
    EXPECT_FALSE(p.mRepeatTipPending);
    EXPECT_EQ(p.mHintCounter, 0);
}

TEST(TozzleProfileOps, ResetProgressKeepsStatisticsRecordsAndOptions)
{
    TozzleProfile p;
    FillProfile(p);
    p.mTrophies = {true};
    p.mPlayLevel = 9;
    // With false, only what belongs to the current run through the game goes: levels, scores,
    // choices, seen flags and tips. With true, further down, all saved fields return to those of a
    // fresh profile.
    p.ResetProgress(false);
    EXPECT_TRUE(p.mDirty);
    EXPECT_EQ(p.mPlayLevel, -1);
    // Both games are reset, not only the one that is selected.
    for (const TozzleGameRecord& game : p.mGames) {
        EXPECT_EQ(game.mCurLevel, 0);
        EXPECT_EQ(game.mTipCarryLevel, -1);
        EXPECT_EQ(game.mTotal, 0);
        EXPECT_TRUE(game.mLevelScores.empty() && game.mLevelRatings.empty() && game.mLevelExpert.empty());
    }
    // These numbers come from FillProfile, so a change there has to be followed here.
    EXPECT_EQ(p.mGames[0].mRestartCount, 3);
    EXPECT_EQ(p.mGames[0].mMaxLevel, 40);
    EXPECT_EQ(p.mGames[0].mBestTotal, 234567);
    EXPECT_TRUE(p.mGames[1].mFinished);
    EXPECT_TRUE(p.mLevelChoices.empty());
    EXPECT_EQ(p.mSeenFlags, 0);
    EXPECT_EQ(p.mHintCounter, 0);
    EXPECT_TRUE(p.mTrophiesShared.empty());
    EXPECT_FALSE(p.mRepeatTipPending || p.mDogBagTip || p.mAnnoyingTip || p.mStillBackground);
    EXPECT_EQ(p.mTotalServed, 98765);
    EXPECT_EQ(p.mItemsServed[10], 31);
    EXPECT_EQ(p.mChallengeBest[2], 1002);
    EXPECT_EQ(p.mRelaxMoney[0], 3000);
    EXPECT_EQ(p.mTrophies, std::vector<bool>{true});
    EXPECT_TRUE(p.mModeOption);
    EXPECT_EQ(p.mJukeboxExcluded.size(), 3u);

    p.ResetProgress(true);
    const TozzleProfile fresh;
    ExpectSavedFieldsEqual(fresh, p);
    // The full reset must leave the profile dirty, since otherwise the old progress would stay in
    // the player file.
    EXPECT_TRUE(p.mDirty);
}

TEST(TozzleProfileOps, ResetKeepsRunValuesAndSizesClearSessionStatsKeepsTheRunsModeCopies)
{
    TozzleProfile p;
    p.mRunEarnings = 50;
    p.mRunModeMeal = 1;
    p.mRunSlotA[2] = 7;
    p.mReplayChoices = {1};
    p.mServedByType.resize(30, 5);
    p.mDirty = false;
    p.Reset();
    EXPECT_EQ(p.mRunEarnings, 50);
    EXPECT_EQ(p.mReplayChoices.size(), 1u);
    // Reset sets the values to 0 but keeps the length of 30, and it leaves the run's earnings and
    // the replay choices alone.
    EXPECT_EQ(p.mServedByType, std::vector<int32_t>(30, 0));
    EXPECT_FALSE(p.mDirty);
    p.mRunTreatTray = 4;
    p.mRunIntroShown = true;
    p.ClearSessionStats();
    EXPECT_EQ(p.mRunEarnings, 0);
    EXPECT_EQ(p.mRunSlotA[2], 0);
    // The cleared value of this field is -1 and not 0, unlike the earnings and slots above.
    EXPECT_EQ(p.mRunTreatTray, -1);
    EXPECT_FALSE(p.mRunIntroShown);
    // The run's copy of the mode survives ClearSessionStats, which clears the other run values
    // checked here.
    EXPECT_EQ(p.mRunModeMeal, 1);
    EXPECT_FALSE(p.mDirty);
}

TEST(TozzleProfileOps, AnyGameSelectorBeyondTheSecondGameReadsTheBaseGame)
{
    TozzleProfile p;
    p.mGames[0].mCurLevel = 4;
    p.mGames[1].mCurLevel = 9;
    // Only selector 1 reaches the second game. Both 2 and -1 fall back to the base game's level 4
    // instead of indexing outside the array.
    const struct {
        int32_t mCurGame, mLevel;
    } cases[] = {{0, 4}, {1, 9}, {2, 4}, {-1, 4}};
    for (const auto& c : cases) {
        p.mCurGame = c.mCurGame;
        EXPECT_EQ(p.GetCurrentLevel(), c.mLevel) << c.mCurGame;
    }
}

} // namespace
} // namespace KovaTest
