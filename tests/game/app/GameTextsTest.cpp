// Texts of the string table: medal and mode-level names with their ranges,
// the rank walk over the real rank entries of both games, and the share
// texts that nothing fills.

#include "game/app/GameTexts.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/GameStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

class GameTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml"));
    }
};

TEST_F(GameTextsTest, MedalAndModeLevelNamesInAndOutOfRange)
{
    struct Case {
        const DualString& (*mGet)(int);
        int mArg;
        int mEntry;  // -1: the empty text
    };
    const Case cases[] = {
        {GetMedalName, -1, -1}, {GetMedalName, 0, 611}, {GetMedalName, 2, 613}, {GetMedalName, 3, -1},
        {GetModeLevelTitle, -1, -1}, {GetModeLevelTitle, 0, 530}, {GetModeLevelTitle, 7, 537},
        {GetModeLevelTitle, 8, -1}, {GetMealName, 0, 14}, {GetMealName, 1, 15}, {GetMealName, 2, 16},
        {GetMealName, 3, 16}, {GetMealName, -1, 16}, {GetRelaxLevelTitle, -1, -1}, {GetRelaxLevelTitle, 0, 1750},
        {GetRelaxLevelTitle, 7, 1757}, {GetRelaxLevelTitle, 8, -1},
    };
    for (const Case& c : cases) {
        if (c.mEntry < 0) {
            EXPECT_TRUE(c.mGet(c.mArg).IsEmpty()) << c.mArg;
        } else {
            EXPECT_EQ(c.mGet(c.mArg), GameStrings::Get(c.mEntry)) << c.mArg;
            EXPECT_FALSE(c.mGet(c.mArg).IsEmpty()) << c.mArg;
        }
    }
}

struct RankCase {
    int mGame;
    int mTotal;
    int mEntry;          // the rank reached
    bool mFirst;         // no previous rank
    bool mTop;           // no next rank
};

class RankTitleTest : public GameTextsTest, public ::testing::WithParamInterface<RankCase> {};

int Score(int entry)
{
    return GameStrings::GetInt(entry, "score", -12345);
}

TEST_P(RankTitleTest, WalkStopsAtTheRightEntry)
{
    const RankCase& c = GetParam();
    int next = 7;
    int previous = 7;
    int current = 7;
    DualString previousTitle("x");
    DualString title = GetRankTitle(c.mGame, c.mTotal, &next, &previousTitle, &previous, &current);
    EXPECT_EQ(title, GameStrings::Get(c.mEntry));
    EXPECT_EQ(current, Score(c.mEntry));
    EXPECT_EQ(next, c.mTop ? -1 : Score(c.mEntry + 1));
    EXPECT_EQ(previousTitle, c.mFirst ? DualString() : GameStrings::Get(c.mEntry - 1));
    EXPECT_EQ(previous, c.mFirst ? 0 : Score(c.mEntry - 1));
    // Every out value may be left out.
    EXPECT_EQ(GetRankTitle(c.mGame, c.mTotal, nullptr, nullptr, nullptr, nullptr), title);
}

// The base game's ranks run 660..697 (0, 500, ..., 95000), the second game's
// 698..709 (0, 5000, ..., 100000); the entry after each list has a lower
// total or none at all.
INSTANTIATE_TEST_SUITE_P(Cases, RankTitleTest,
                         ::testing::ValuesIn(std::vector<RankCase>{
                             {0, -5, 660, true, false},
                             {0, 0, 660, true, false},
                             {0, 499, 660, true, false},
                             {0, 500, 661, false, false},
                             {0, 94999, 696, false, false},
                             {0, 95000, 697, false, true},
                             {0, 2000000000, 697, false, true},
                             {1, 4999, 698, true, false},
                             {1, 5000, 699, false, false},
                             {1, 100000, 709, false, true},
                             {1, 2000000000, 709, false, true},
                         }));

TEST_F(GameTextsTest, EmptyTextIsAFreshEmptyCopy)
{
    DualString copy = GetEmptyText();
    EXPECT_TRUE(copy.IsEmpty());
    copy = DualString("changed");
    EXPECT_TRUE(gEmptyText.IsEmpty());
    EXPECT_TRUE(GetEmptyText().IsEmpty());
}

TEST_F(GameTextsTest, ShareTextsComeOutEmpty)
{
    DualString title("old");
    DualString body("old");
    FormatShareTexts(3, title, body);
    EXPECT_TRUE(title.IsEmpty());
    EXPECT_TRUE(body.IsEmpty());
}

// The begin-level page and the map show a level's goal as money, worked out
// from the orders of the day; a description naming a goal of its own (a share
// of the orders' worth) tells the player a second, different figure.
TEST_F(GameTextsTest, LevelDescriptionsNameNoGoalOfTheirOwn)
{
    for (int game : {0, 1})
        for (int level = 0; level < 120; ++level) {
            const std::string text = GameStrings::Get(StringId::LevelDescription(game, level)).ToNarrow();
            EXPECT_FALSE(text.empty()) << game << "/" << level;
            EXPECT_EQ(text.find('%'), std::string::npos) << game << "/" << level << ": " << text;
            EXPECT_EQ(text.find("goal"), std::string::npos) << game << "/" << level << ": " << text;
        }
}

} // namespace
