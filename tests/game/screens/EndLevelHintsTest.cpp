// The end-level tip choice: every form of a tip's requirement by mode, game
// and played level, and the walk from the hint counter (start index, the
// wrap to 0 after the last tip, levels 15 and 90, Test mode, no wrap below
// the start); and the checker box's widening to whole checker bands.

#include "game/app/GameQueries.h"
#include "game/screens/EndLevelHints.h"
#include "game/screens/EndLevelScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Kova;

HintContext Context(int mode, int game, int level, int specialDraw = 0)
{
    HintContext context;
    context.mMode = mode;
    context.mGame = game;
    context.mPlayedLevel = level;
    context.mSpecialDraw = specialDraw;
    context.mChoiceChosen = [](const std::string& key) { return key == "Toast"; };
    return context;
}

struct RequirementCase
{
    const char* mRequirement;
    int mMode;
    int mGame;
    int mLevel;
    int mSpecialDraw;
    bool mHolds;
};

constexpr int A = LEVEL_MODE_ADVENTURE;
constexpr int C = LEVEL_MODE_CHALLENGE;
constexpr int R = LEVEL_MODE_RELAX;
constexpr int T = LEVEL_MODE_TEST;

const RequirementCase kRequirementCases[] = {
    {"", C, 1, 0, 0, true},
    {"Toast", A, 0, 3, 0, true},           // a menu item the player chose
    {"GrilledSteak", A, 0, 3, 0, false},   // one not chosen (or not in the catalogue)
    {"@adv", A, 1, 3, 0, true},
    {"@ADV", A, 0, 3, 0, true},            // words ignore case
    {"@adv", R, 0, 3, 0, false},
    {"@story", A, 0, 3, 0, true},
    {"@story", A, 1, 3, 0, false},
    {"@story", C, 0, 3, 0, false},
    {"@expert", A, 1, 3, 0, true},
    {"@Expert", A, 0, 3, 0, false},
    {"@expert", R, 1, 3, 0, false},
    {"@scroll", C, 0, 3, 1, true},
    {"@scroll", A, 0, 3, 0, false},
    {"@15", A, 0, 14, 0, false},           // base-game Adventure: the level index must reach n
    {"@15", A, 0, 15, 0, true},
    {"@0", A, 0, 0, 0, true},              // n below 1 always
    {"@-3", A, 0, 0, 0, true},
    {"@15", A, 1, 0, 0, true},             // the second game: always
    {"@15", R, 0, 0, 0, true},             // other modes: always
    {"@", A, 0, 50, 0, false},             // neither a word nor a number
    {"@story2", A, 0, 50, 0, false},
    {"@15x", C, 0, 50, 0, false},
    {"@99999999999999999999", C, 0, 50, 0, false}, // does not fit: never, without overflow
    {"@ 15", C, 0, 50, 0, false},
};

TEST(EndLevelHintsTest, RequirementFormsByModeGameAndLevel)
{
    for (const RequirementCase& c : kRequirementCases)
        EXPECT_EQ(HintRequirementHolds(c.mRequirement, Context(c.mMode, c.mGame, c.mLevel, c.mSpecialDraw)), c.mHolds)
            << "\"" << c.mRequirement << "\" mode " << c.mMode << " game " << c.mGame << " level " << c.mLevel;
}

TEST(EndLevelHintsTest, RequirementWithoutACatalogueNeverQualifies)
{
    HintContext context = Context(A, 0, 3);
    context.mChoiceChosen = nullptr;
    EXPECT_FALSE(HintRequirementHolds("Toast", context));
}

struct ChoiceCase
{
    const char* mName;
    int mCounter;
    bool mFirstTime;
    int mMode;
    int mLevel;
    int mHint;
    bool mKept;
};

// Tips 0..21: tips 3, 4 and 21 are never allowed here, tip 20 only from level 15.
const ChoiceCase kChoiceCases[] = {
    {"StartsAtTheCounter", 5, true, A, 2, 5, false},
    {"SkipsTipsThatDoNotQualify", 3, true, A, 2, 5, false},
    {"AboveTheLastStartsAtZero", 22, true, A, 2, 0, false},
    {"NegativeCounterStartsAtZero", -4, true, A, 2, 0, false},
    {"NoWrapBelowTheStartGivesTipZero", 21, true, A, 2, 0, false},
    {"FromNineteenSkipsTwentyBeforeLevelFifteen", 19, true, A, 2, 19, false},
    {"LevelFifteenFirstTimeFixedTip", 2, true, A, 15, 20, true},
    {"LevelNinetyFirstTimeFixedTip", 2, true, C, 90, 20, true},
    {"LevelFifteenAgainWalks", 3, false, A, 15, 5, false},
    {"TestModeTakesTheCounterUntested", 3, true, T, 2, 3, false},
    {"TestModeAboveTheLast", 30, true, T, 2, 0, false},
};

TEST(EndLevelHintsTest, ChoiceFromTheCounter)
{
    const auto requirementOf = [](int i) -> std::string {
        if (i == 3 || i == 4 || i == 21)
            return "GrilledSteak";
        if (i == 20)
            return "@15";
        return "";
    };
    for (const ChoiceCase& c : kChoiceCases)
    {
        const HintChoice choice = ChooseEndLevelHint(c.mCounter, c.mFirstTime, Context(c.mMode, 0, c.mLevel), requirementOf);
        EXPECT_EQ(choice.mHint, c.mHint) << c.mName;
        EXPECT_EQ(choice.mCounterKept, c.mKept) << c.mName;
    }
}

TEST(EndLevelHintsTest, TipZeroIsTakenUntested)
{
    const HintChoice choice =
        ChooseEndLevelHint(0, true, Context(A, 0, 2), [](int) { return std::string("GrilledSteak"); });
    EXPECT_EQ(choice.mHint, 0);
}

TEST(CheckerBoxTest, WidensToWholeBandsAboutTheCentre)
{
    struct Case
    {
        int mWidth;
        int mWantWidth;
        int mWantX;
    };
    // The picture is 108 wide: 207 + a multiple of 9. Narrow boxes (a
    // negative difference) widen the same way.
    const Case cases[] = {{207, 207, 100}, {208, 216, 96}, {215, 216, 100}, {300, 306, 97},
                          {100, 108, 96}, {20, 27, 97},   {0, 0, 100},     {1, 9, 96}};
    for (const Case& c : cases)
    {
        const Rect r = CheckerBoxRect(Rect(100, 10, c.mWidth, 50), 108);
        EXPECT_EQ(r.mWidth, c.mWantWidth) << c.mWidth;
        EXPECT_EQ(r.mX, c.mWantX) << c.mWidth;
        EXPECT_EQ((r.mWidth - 207) % 9, 0) << c.mWidth;
    }
}

} // namespace
