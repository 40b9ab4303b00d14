// Building the trophy table from string-table keys: group defaults, the
// keys' effects, the errors and their messages, and a rebuild.

#include "game/progress/TrophyMgr.h"

#include "tests/game/progress/TrophyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::TrophyStrings;

// Feeds in-memory string tables to a trophy manager built on null arguments and checks the table
// it makes from them. A test prepares a TrophyStrings, changes single entries or keys, passes it
// to Load and then reads trophies by position through At, or the error text when the build stops.
// Load lends the table only for the build, so a trophy's texts must already be in the manager when
// Load returns. The item database is set up before each test because item trophies name their
// first and last items.
class TrophyTableTest : public ::testing::Test
{
protected:
    void SetUp() override { InitItemDatabase(); }
    // Points the manager at the caller's table for one build, then back at its own. Without the
    // second call the manager would keep a pointer to a table that is usually a local of the test.
    // The result is saved first so that the switch back also happens after a failed build.
    bool Load(const TrophyStrings& strings)
    {
        Kova::TrophyMgrTestAccess::SetStringTable(mMgr, &strings);
        const bool ok = mMgr.LoadTrophies();
        Kova::TrophyMgrTestAccess::SetStringTable(mMgr, nullptr);
        return ok;
    }
    // Dereferences the lookup unchecked, so tests assert the trophy count before they read
    // positions from a build that may have stopped early.
    TrophyInfo& At(int position) { return *mMgr.GetTrophy(position, false); }

    TrophyMgr mMgr{nullptr, nullptr};
};

// String 810 is the first entry that cannot do without a key. Positions 0 to 15 use strings 778 to
// 808 in steps of two, so the build stops with exactly 16 trophies, and those show the defaults of
// their groups.
TEST_F(TrophyTableTest, WithoutKeysTheFirstCustomerTrophyStopsTheBuild)
{
    TrophyStrings strings;
    EXPECT_FALSE(Load(strings));
    EXPECT_EQ(mMgr.GetErrorText().ToNarrow(), "TrophyMgr: T810 - Missing Type");
    ASSERT_EQ(mMgr.GetTrophyCount(), 16);
    struct Expect {
        int mPosition, mStringId, mKind, mParam, mPicture, mColor, mPriority, mMode;
    };
    // Samples from the groups before the customer trophies. The string id follows from the
    // position as 778 + 2 * position, for example 778 + 2 * 9 = 796.
    const Expect expects[] = {
        {0, 778, 19, 0, 3, 2, 0, -1}, {7, 792, 19, 7, 3, 0, 0, -1}, {8, 794, 18, 0, 5, 2, 0, 0},
        {9, 796, 20, 0, 2, 2, 0, 0},  {14, 806, 20, 5, 1, 0, 0, 0}, {15, 808, 21, 0, 1, 0, 100, 0},
    };
    for (const Expect& e : expects) {
        const TrophyInfo& t = At(e.mPosition);
        EXPECT_EQ(t.mBit, e.mPosition);
        EXPECT_EQ(t.mIndex, e.mPosition);
        EXPECT_EQ(t.mStringId, e.mStringId) << e.mPosition;
        EXPECT_EQ(t.mKind, e.mKind) << e.mPosition;
        EXPECT_EQ(t.mParam, e.mParam) << e.mPosition;
        EXPECT_EQ(t.mPictureNum, e.mPicture) << e.mPosition;
        EXPECT_EQ(t.mColor, e.mColor) << e.mPosition;
        EXPECT_EQ(t.mPriority, e.mPriority) << e.mPosition;
        EXPECT_EQ(t.mModeFilter, e.mMode) << e.mPosition;
        EXPECT_EQ(t.mCount, 0) << "no count key: the group's 0";
    }
}

// Item trophies take four strings each (title, description, singular, plural) where the others
// take two. Position 40 is string 858, position 47 is 858 + 7 * 4 = 886, and after 24 of them
// position 64 is 954. From there the step is two again, up to 1064 at position 119.
TEST_F(TrophyTableTest, CompleteTableHasItsPositionsAndStringIds)
{
    ASSERT_TRUE(Load(TrophyStrings::Complete())) << mMgr.GetErrorText().ToNarrow();
    ASSERT_EQ(mMgr.GetTrophyCount(), 120);
    struct Expect {
        int mPosition, mStringId, mKind, mGame, mCount;
    };
    const Expect expects[] = {
        {40, 858, 9, 0, 0},   {47, 886, 9, 0, 0},   {48, 890, 9, 0, 0},    {64, 954, 3, 0, 0},
        {80, 986, 1, 0, 1},   {88, 1002, 1, 0, 2},  {96, 1018, 18, 1, 0},  {102, 1030, 20, 1, 0},
        {103, 1032, 21, 1, 0}, {119, 1064, 4, 1, 0},
    };
    for (const Expect& e : expects) {
        EXPECT_EQ(At(e.mPosition).mStringId, e.mStringId) << e.mPosition;
        EXPECT_EQ(At(e.mPosition).mKind, e.mKind) << e.mPosition;
        EXPECT_EQ(At(e.mPosition).mGame, e.mGame) << e.mPosition;
        EXPECT_EQ(At(e.mPosition).mCount, e.mCount) << e.mPosition;
    }
    // 120 trophies on 15 pages, which is eight to a page.
    EXPECT_EQ(mMgr.GetPageCount(), 15);
    // Position 16 is string 810, whose type key is "Standard". Its nouns come from strings 736 and
    // 737, which the test table fills with "noun" and their own index.
    EXPECT_EQ(At(16).mParam, 313 + 9) << "Standard";
    EXPECT_EQ(At(16).mColor, 2) << "the type's colour";
    EXPECT_EQ(At(16).mTypeName.ToNarrow(), "noun736");
    EXPECT_EQ(At(16).mTypeNamePlural.ToNarrow(), "noun737");
    // Position 23 is string 824, the first of the three entries with type "All". It stands for no
    // single customer type, so it gets the general plural from string 733 instead of a noun of its
    // own.
    EXPECT_EQ(At(23).mParam, -1000) << "All";
    EXPECT_EQ(At(23).mColor, 1) << "the table's colour";
    EXPECT_EQ(At(23).mTypeNamePlural.ToNarrow(), "customers");
    EXPECT_EQ(At(40).mFirst, GetItemIdByName("Bacon"));
    // The test table sets no last key, so this is the value an item trophy ends up with when only
    // its first item is named.
    EXPECT_EQ(At(40).mLast, 153);
}

struct KeyCase {
    const char* mName;
    // Index into the string table, not a trophy position: 812 is position 17.
    int mEntry;
    const char* mKey;
    const char* mValue;
    const char* mError; // "" when the build succeeds
};

// Takes the fixture's manager and Load, and adds one KeyCase per test run, so each case starts
// with a manager that has built nothing yet.
class TrophyKeyTest : public TrophyTableTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TrophyKeyTest, KeyIsReadOrNamedInTheError)
{
    const KeyCase& c = GetParam();
    TrophyStrings strings = TrophyStrings::Complete();
    // Starting from a complete table, this is the only difference, so an error can come only from
    // this key. An empty value removes the key, which is how MissingFirst gets its entry without
    // one.
    strings.Set(c.mEntry, c.mKey, c.mValue);
    // An empty expected message stands for success, so the one field decides both the result of
    // Load and the text, which must be empty after a good build.
    EXPECT_EQ(Load(strings), *c.mError == 0);
    EXPECT_EQ(mMgr.GetErrorText().ToNarrow(), c.mError);
}

// Types match in any case. Flair lists are split at commas without trimming: "Ring, Crown" yields
// the name " Crown" with its blank, hence the two blanks in the message, while the empty part in
// "ring,,Crown" is skipped.
INSTANTIATE_TEST_SUITE_P(
    Keys, TrophyKeyTest,
    ::testing::Values(KeyCase{"UnknownType", 812, "type", "Nobody", "TrophyMgr: T812 - Invalid Customer Type"},
                      KeyCase{"TypeAnyCase", 812, "type", "bizchick", ""},
                      KeyCase{"MissingFirst", 862, "first", "", "TrophyMgr: T862 - Missing first type"},
                      KeyCase{"BadFirst", 862, "first", "Bacn", "TrophyMgr: T862 - Invalid Type: Bacn"},
                      KeyCase{"BadLast2", 862, "last2", "Nope", "TrophyMgr: T862 - Invalid Type: Nope"},
                      KeyCase{"FlairWithBlank", 780, "flair", "Ring, Crown", "TrophyMgr: T780 - Unknown flair:  Crown"},
                      KeyCase{"FlairUnknown", 780, "flair", "Sparkle", "TrophyMgr: T780 - Unknown flair: Sparkle"},
                      KeyCase{"FlairDoubleComma", 780, "flair", "ring,,Crown", ""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.mName); });

TEST_F(TrophyTableTest, FlairsColourAndPictureKeys)
{
    struct Case {
        const char* mFlair;
        const char* mColor;
        const char* mTrophy;
        int mFlairs, mWantColor, mWantPicture;
    };
    // Position 1 (string 780) has picture 3 and colour 2 by the table.
    const Case cases[] = {
        {"ring,Crown", "", "", 4 | 512, 2, 3},
        {"Ring,,crown", "1", "7", 4 | 512, 0, 7},
        {"LAUREL,ThreeStars,", "3", "1", 1 | 1024, 2, 1},
        {"", "4", "8", 0, 2, 3},
        {"", "0", "0", 0, 2, 3},
    };
    for (const Case& c : cases) {
        // A fresh table for every case, so no key of the case before remains. The manager is the
        // same one throughout, so the fourth case, with no flairs, also shows that a rebuild drops
        // the flags 1 | 1024 set by the third.
        TrophyStrings strings = TrophyStrings::Complete();
        strings.Set(780, "flair", c.mFlair);
        strings.Set(780, "color", c.mColor);
        strings.Set(780, "trophy", c.mTrophy);
        ASSERT_TRUE(Load(strings)) << mMgr.GetErrorText().ToNarrow();
        EXPECT_EQ(At(1).mFlairs, c.mFlairs) << c.mFlair;
        EXPECT_EQ(At(1).mColor, c.mWantColor) << c.mColor;
        EXPECT_EQ(At(1).mPictureNum, c.mWantPicture) << c.mTrophy;
    }
}

TEST_F(TrophyTableTest, CountIsFormattedIntoTitleAndDescription)
{
    struct Case {
        const char* mTitle;
        const char* mDescription;
        const char* mComma;
        const char* mWantTitle;
        const char* mWantDescription;
    };
    // A count of 1500 replaces %s1 or a plain %s. The comma key "0" removes the separator from the
    // title only; the description still reads 1,500. Texts without a placeholder stay as they are.
    const Case cases[] = {
        {"Serve %s1", "No percent here", "", "Serve 1,500", "No percent here"},
        {"Serve %s1", "Also %s1", "0", "Serve 1500", "Also 1,500"},
        {"Plain", "Plain too", "", "Plain", "Plain too"},
        {"Plain", "Serve %s", "", "Plain", "Serve 1,500"},
    };
    for (const Case& c : cases) {
        TrophyStrings strings = TrophyStrings::Complete();
        strings.SetTrophy(778, c.mTitle, c.mDescription);
        strings.Set(778, "count", "1500");
        strings.Set(778, "comma", c.mComma);
        ASSERT_TRUE(Load(strings));
        EXPECT_EQ(At(0).mCount, 1500);
        EXPECT_EQ(At(0).mTitle.ToNarrow(), c.mWantTitle) << c.mTitle;
        EXPECT_EQ(At(0).mDescription.ToNarrow(), c.mWantDescription) << c.mDescription;
    }
}

// The second build must replace the first, not add to it: the count stays 120 and does not become
// 240. Each trophy's bit must still equal its position after the rebuild.
TEST_F(TrophyTableTest, RebuildKeepsPositionsWithNewTexts)
{
    TrophyStrings strings = TrophyStrings::Complete();
    ASSERT_TRUE(Load(strings));
    // String 858 is the title of position 40, the first item trophy. It is changed between the two
    // builds, so the new title can only come from the second.
    strings.SetTrophy(858, "Neu", "Neue Beschreibung");
    ASSERT_TRUE(Load(strings));
    ASSERT_EQ(mMgr.GetTrophyCount(), 120);
    EXPECT_EQ(At(40).mTitle.ToNarrow(), "Neu");
    for (int i = 0; i < mMgr.GetTrophyCount(); ++i)
        EXPECT_EQ(At(i).mBit, i);
    EXPECT_EQ(mMgr.GetBadgeCount(), TrophyMgr::kBadgeCount);
}

} // namespace
