// The trophy data of the real string table: the table builds, the rules
// hold, and every counted trophy is earned at its threshold and not one
// below; the rules themselves on small fixtures.

#include "tools/checks/TrophyDataCheck.h"
#include "game/progress/TrophyMgr.h"

#include "game/app/TozzleProfile.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"
#include "tests/game/progress/TrophyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// The tests load the trophies from the real strings or from a fixture table, then ask
// CheckCondition or TrophyDataCheck about them. The manager gets no level parser, so only
// conditions that need no level file can be checked here.
class TrophyDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml")); }
    void SetUp() override { InitItemDatabase(); }

    // The profile that serves n toward the trophy's condition.
    static void Serve(TozzleProfile& p, const TrophyInfo& t, int n)
    {
        // CheckCondition is called directly in these tests, without CheckTrophies, which would
        // otherwise switch the current game and put it back.
        p.mCurGame = t.mGame;
        switch (t.mKind) {
        case TrophyCondition_ServedType:
            p.mServedByMood[5].assign(21, 0);
            // The parameter is an offset from 313, so 322 gives index 9. For -1000 the subtraction
            // would be negative and the cast would make it a huge index, so index 0 is used
            // instead.
            p.mServedByMood[5][size_t(t.mParam == -1000 ? 0 : t.mParam - 313)] = n;
            break;
        case TrophyCondition_ItemsServed:
            p.mItemsServed.assign(264, 0);
            // All n go to the first item of the range, so the sum is n wherever the range ends.
            p.mItemsServed[size_t(t.mFirst)] = n;
            break;
        // The count must not be negative here, since the cast would turn it into an enormous size.
        // A count of 0 gives an empty list.
        case TrophyCondition_FiveStarLevels: p.mGames[size_t(t.mGame)].mLevelRatings.assign(size_t(n), 5.0f); break;
        case TrophyCondition_TotalServed: p.mTotalServed = n; break;
        default: p.mGames[size_t(t.mGame)].mBestTotal = n; break;
        }
    }

    TrophyMgr mMgr{nullptr, nullptr};
};

TEST_F(TrophyDataTest, RealTableBuildsAndKeepsTheRules)
{
    ASSERT_TRUE(mMgr.LoadTrophies()) << mMgr.GetErrorText().ToNarrow();
    EXPECT_EQ(mMgr.GetTrophyCount(), 120);
    TrophyDataCheck check(mMgr, EstimatePlayThroughTotals());
    EXPECT_TRUE(check.Run()) << check.Report();
}

TEST_F(TrophyDataTest, EveryCountedTrophyIsEarnedAtItsThresholdAndNotBelow)
{
    ASSERT_TRUE(mMgr.LoadTrophies());
    int counted = 0;
    for (int i = 0; i < mMgr.GetTrophyCount(); ++i) {
        TrophyInfo& t = *mMgr.GetTrophy(i, false);
        if (t.mKind != 8 && t.mKind != 9 && t.mKind != 18 && t.mKind != 19 && t.mKind != 20)
            continue;
        ++counted;
        TozzleProfile below;
        Serve(below, t, t.mCount - 1);
        EXPECT_FALSE(mMgr.CheckCondition(t, below)) << i;
        // The progress text must contain the number one below the threshold. Kind 18 shows plain
        // digits and the others group thousands, so 2499 appears as 2,499. This is read before the
        // second CheckCondition, which works on the same trophy.
        const std::string shown =
            (t.mKind == 18 ? IntToText(t.mCount - 1) : FormatThousands(t.mCount - 1)).ToNarrow();
        EXPECT_NE(t.mProgress.ToNarrow().find(shown), std::string::npos) << i << ": " << t.mProgress.ToNarrow();
        TozzleProfile at;
        Serve(at, t, t.mCount);
        EXPECT_TRUE(mMgr.CheckCondition(t, at)) << i;
    }
    // The sum follows the table's order: 8 customer totals, 1 five-star count, 6 best totals, 24
    // customer types and 24 item ranges, then 1 and 6 for the second game. It fails if the filter
    // above starts to skip trophies.
    EXPECT_EQ(counted, 8 + 1 + 6 + 24 + 24 + 1 + 6);
}

TEST_F(TrophyDataTest, SummarySumsReplaceTheEstimates)
{
    // Standard appears in both games and must add up to 190 + 150 = 340, while Ninja stays at 84.
    // The level count has to come from the 120 Adventure levels, not from the 140 of the whole
    // base game.
    const std::string summary = "Levels: base game 140 (120 Adventure, 8 Challenge), second game 120\n"
                                "Customers over the Adventure levels: base game 2400, second game 3000\n"
                                "\nBase game customers by type\n  Standard          190\n  Ninja  84\n"
                                "\nSecond game customers by type\n  Standard 150\n";
    PlayThroughTotals totals = EstimatePlayThroughTotals();
    EXPECT_FALSE(totals.mMeasured);
    EXPECT_EQ(totals.mCustomers, 2400 + 3000) << "the plan's stage table gives the same sums";
    EXPECT_FALSE(ReadPlayThroughTotals("no sums here", totals));
    EXPECT_FALSE(totals.mMeasured) << "unchanged";
    ASSERT_TRUE(ReadPlayThroughTotals(summary, totals));
    EXPECT_TRUE(totals.mMeasured);
    EXPECT_EQ(totals.mCustomers, 5400);
    EXPECT_EQ(totals.mLevelsPerGame, 120);
    EXPECT_EQ(totals.mCustomersByType["Standard"], 340);
    EXPECT_EQ(totals.mCustomersByType["Ninja"], 84);
}

TEST_F(TrophyDataTest, RulesNameTheTrophyThatBreaksThem)
{
    struct Case {
        int mEntry;
        const char* mKey;
        const char* mValue;
        const char* mError;
    };
    const Case cases[] = {
        {794, "count", "", "trophy 8 (string 794): no count"},
        {782, "count", "5", "trophy 2: threshold 5 does not rise"},
        {792, "count", "999999", "trophy 7: threshold 999999 is above the play-through's"},
        {840, "count", "5", "trophy 31: threshold 5 does not rise"},
        {1018, "count", "121", "trophy 96: threshold 121 is above the play-through's 120"},
        {870, "last", "SausageLink", "trophy 43: item range ends before it starts"},
    };
    for (const Case& c : cases) {
        KovaTest::TrophyStrings strings = KovaTest::TrophyStrings::Complete();
        const int counts[] = {778, 780, 782, 784, 786, 788, 790, 792};
        // Positions 0 to 7 get 10, 20 and so on up to 80, which satisfies the rule that thresholds
        // rise. Setting position 2 to 5 then breaks it once, because position 3 with 40 is still
        // above 5.
        for (int i = 0; i < 8; ++i)
            strings.Set(counts[i], "count", std::to_string(10 * (i + 1)));
        for (int s = 794; s <= 1064; s += 2)
            strings.Set(s, "count", "1");
        // Strings 824, 840 and 856 are positions 23, 31 and 39, whose thresholds must rise in that
        // order. They override the 1 set by the loop above, so they have to come after it.
        strings.Set(824, "count", "10");
        strings.Set(840, "count", "20");
        strings.Set(856, "count", "30");
        for (int s = 796, n = 1; s <= 806; s += 2, ++n)
            strings.Set(s, "count", std::to_string(n));
        for (int s = 1020, n = 1; s <= 1030; s += 2, ++n)
            strings.Set(s, "count", std::to_string(n));
        strings.Set(870, "first", "SausagePatty");
        // The case's own change goes in last, so that no default overwrites it and the table
        // breaks exactly one rule.
        strings.Set(c.mEntry, c.mKey, c.mValue);
        Kova::TrophyMgrTestAccess::SetStringTable(mMgr, &strings);
        ASSERT_TRUE(mMgr.LoadTrophies()) << mMgr.GetErrorText().ToNarrow();
        TrophyDataCheck check(mMgr, EstimatePlayThroughTotals());
        EXPECT_FALSE(check.Run()) << c.mEntry;
        ASSERT_EQ(check.GetErrors().size(), 1u) << check.Report();
        // Searching backwards from position 0 can only match at the start, so this compares a
        // prefix and the rest of the message may vary.
        EXPECT_EQ(check.GetErrors()[0].rfind(c.mError, 0), 0u) << check.GetErrors()[0];
    }
}

} // namespace
