// Loading a level into a board: the meal symbols and kitchens by mode, the
// menu a level is played with, the kitchen's machines switched on by the
// owned menu, the seeds, the failures (nothing of the kitchen left behind),
// and the promotion of the newest menu item.

#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/CustomerTypeId.h"
#include "game/board/Station.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "tests/game/levels/LevelLoadSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::LevelLoadTest;

TEST_F(LevelLoadTest, MealSymbolAndKitchenFollowTheModeAndTheProfile)
{
    struct Case {
        const char* mLevel;
        int mModeMeal;
        int mModeLevel;
        bool mOption;
        const char* mPicture; // the "Meal" customer defined under the symbol
        const char* mLayout;
    };
    const Case cases[] = {
        {"A6", 3, 0, false, "Cowboy", "kitchen_b.xml"},
        {"A7", 3, 0, false, "Punk", "kitchen_l.xml"},
        {"A8", 3, 0, false, "Hippy", "kitchen_d.xml"},
        {"A9", 3, 0, false, "Surfer", "kitchen_b.xml"}, // PruneByLayout
        {"C1", 0, 0, false, "Cowboy", "kitchen_b.xml"},
        {"C1", 1, 0, false, "Punk", "kitchen_l.xml"},
        {"C1", 2, 0, false, "Hippy", "kitchen_d.xml"},
        {"C1", 3, 4, false, "Punk", "kitchen_l.xml"},    // rotating: 4 mod 3
        {"C1", 3, -4, false, "Cowboy", "kitchen_b.xml"}, // a negative mode level counts as 0
        {"C1", 7, 5, false, "Hippy", "kitchen_d.xml"},   // a damaged meal rotates: 5 mod 3
        {"C1", 2, 0, true, "Surfer", "kitchen_d.xml"},
        {"R1", 1, 0, false, "Punk", "kitchen_l.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mLevel) + " meal " + std::to_string(c.mModeMeal));
        Profile().mRunModeMeal = c.mModeMeal;
        Profile().mRunModeLevel = c.mModeLevel;
        Profile().mRunModeOption = c.mOption;
        ASSERT_TRUE(Load(c.mLevel)) << Error();
        ASSERT_FALSE(Board().mQueue.empty());
        EXPECT_EQ(Board().mQueue.front()->mType, GetCustomerTypeId(c.mPicture));
        const LevelSettings& level = *mParser.GetLevel(IndexOf(c.mLevel));
        EXPECT_EQ(level.mLayoutFile, c.mLayout);
        EXPECT_EQ(level.mPruneByLayout, c.mOption || std::string(c.mLevel) == "A9");
        EXPECT_GE(Profile().mRunModeLevel, 0);
    }
}

TEST_F(LevelLoadTest, TheRunsChoicesWinOverTheRememberedRelaxChoices)
{
    // A Challenge run rotates without the option even when the player's
    // remembered Relax choice is lunch with the whole menu.
    Profile().mModeMeal = 1;
    Profile().mModeLevel = 1;
    Profile().mModeOption = true;
    Profile().mRunModeMeal = 3;
    Profile().mRunModeLevel = 0;
    Profile().mRunModeOption = false;
    ASSERT_TRUE(Load("C1")) << Error();
    ASSERT_FALSE(Board().mQueue.empty());
    EXPECT_EQ(Board().mQueue.front()->mType, GetCustomerTypeId("Cowboy"));
    const LevelSettings& level = *mParser.GetLevel(IndexOf("C1"));
    EXPECT_EQ(level.mLayoutFile, "kitchen_b.xml");
    EXPECT_FALSE(level.mPruneByLayout);
}

TEST_F(LevelLoadTest, TestLevelsGetNoMealSymbol)
{
    EXPECT_FALSE(Load("T1"));
    EXPECT_EQ(Error(), "Need customers");
    ASSERT_TRUE(Load("T2")) << Error();
    EXPECT_EQ(gChoiceLevel, -1);
}

TEST_F(LevelLoadTest, RelaxUsesThePlayersChoicesOnceTheStageIsReached)
{
    std::vector<uint8_t> choices;
    for (int i = 0; i < 40; ++i)
        choices.push_back(uint8_t(1 + i % 8)); // no machines needed: every one survives the kitchen
    Profile().mLevelChoices = choices;
    struct Case {
        int mCurrentLevel;
        std::vector<uint8_t> mMenu;
    };
    const Case cases[] = {
        {30, std::vector<uint8_t>(choices.begin(), choices.begin() + 30)}, {29, {52, 56, 57}}, // the Mode list Menu2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mCurrentLevel);
        Profile().CurrentGame().mCurLevel = c.mCurrentLevel;
        ASSERT_TRUE(Load("R2")) << Error();
        EXPECT_EQ(mParser.GetLevel(IndexOf("R2"))->mStageLevel, 2);
        EXPECT_TRUE(Profile().mReplaying);
        EXPECT_EQ(Profile().mReplayChoices, c.mMenu);
        EXPECT_EQ(gChoiceLevel, 29);
    }
}

TEST_F(LevelLoadTest, AFixedSeedRepeatsTheCustomersAndSeedZeroDoesNot)
{
    ASSERT_TRUE(Load("Crowd")) << Error();
    const std::string first = QueueDump();
    EXPECT_EQ(Board().mQueue.size(), 10u);
    ASSERT_TRUE(Load("Crowd")) << Error();
    EXPECT_EQ(QueueDump(), first);

    ASSERT_TRUE(Load("Fresh")) << Error();
    const std::string fresh = QueueDump();
    ASSERT_TRUE(Load("Fresh")) << Error();
    EXPECT_NE(QueueDump(), fresh);
}

TEST_F(LevelLoadTest, EveryBatchOfAFixedSeedRepeatsTheFirst)
{
    ASSERT_TRUE(Load("Crowd")) << Error();
    const std::string first = QueueDump();
    ASSERT_TRUE(mParser.QueueMoreCustomers(Board()));
    ASSERT_EQ(Board().mQueue.size(), 20u);
    std::string second;
    size_t i = 0;
    for (const RefHandle<Customer>& customer : Board().mQueue)
        if (i++ >= 10)
            second += DumpCustomer(*customer);
    EXPECT_EQ(second, first);
}

TEST_F(LevelLoadTest, AnActiveLayoutDecidesTheMachinesAlone)
{
    // The player owns fries; the "onlycola" list leaves them out.
    ASSERT_TRUE(Load("ColaOnly")) << Error();
    EXPECT_NE(Board().FindStationByName("cola"), nullptr);
    EXPECT_NE(Board().FindStationByName("workstation"), nullptr);
    EXPECT_EQ(Board().FindStationByName("fries"), nullptr);
    EXPECT_TRUE(gNewMachineNames.empty());
    for (const RefHandle<Customer>& customer : Board().mQueue)
        EXPECT_EQ(DumpCustomer(*customer).find("LargeFries"), std::string::npos);

    ASSERT_TRUE(Load("Crowd")) << Error();
    EXPECT_NE(Board().FindStationByName("fries"), nullptr);
    EXPECT_EQ(Board().FindStationByName("orange"), nullptr); // not chosen
}

TEST_F(LevelLoadTest, TheNewestChoiceNamesTheMachinesItBrings)
{
    struct Case {
        uint8_t mChoice;
        std::set<std::string> mNew;
    };
    const Case cases[] = {
        {56, {"fries"}},
        {50, {}}, // any of three machines: none is switched on for it
        {22, {"milk", "hotfudge", "fudgebg", "whipcream"}},
        {64, {"hotfudge", "fudgebg"}}, // the machine needed in any case
        {108, {"tipmeter"}},
        {109, {"samples"}},
        {66, {"milkshake", "fudgebg"}},
        {52, {}}, // chosen before: nothing new
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mChoice));
        Profile().mLevelChoices = {0, 52, 0, c.mChoice};
        ASSERT_TRUE(Load("A3")) << Error();
        EXPECT_EQ(gNewMachineNames, c.mNew);
    }
}

TEST_F(LevelLoadTest, NewMachinesBlinkOnlyOnTheNewestLevel)
{
    Profile().mLevelChoices = {0, 52, 0, 56};
    for (int current : {3, 5}) {
        SCOPED_TRACE(current);
        Profile().CurrentGame().mCurLevel = current;
        gNewMachine = false;
        ASSERT_TRUE(Load("A3")) << Error();
        Station* fries = Board().FindStationByName("fries");
        ASSERT_NE(fries, nullptr);
        EXPECT_EQ(fries->mBlinkAtLevelStart, current == 3);
        EXPECT_EQ(gNewMachine, current == 3);
        EXPECT_FALSE(Board().FindStationByName("cola")->mBlinkAtLevelStart);
    }
}

TEST_F(LevelLoadTest, AKeyedDishIsOrderedOnlyWithItsKeyOrEveryChoiceOwned)
{
    struct Case {
        int mGame;
        std::vector<uint8_t> mChoices;
        bool mLoads; // otherwise no customer is left to make
    };
    const Case cases[] = {
        {0, {0, 52}, false},
        {0, {0, 52, 33}, true}, // the chicken sandwich chosen
        {1, {}, true},          // the second game owns every choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mGame);
        Profile().mCurGame = c.mGame;
        Profile().mLevelChoices = c.mChoices;
        EXPECT_EQ(Load("Keyed"), c.mLoads) << Error();
    }
    Profile().mCurGame = 0;
}

TEST_F(LevelLoadTest, AFailedLoadLeavesNoKitchenAndClearsTheLoadingMark)
{
    struct Case {
        const char* mLevel; // empty: an index past the list
        const char* mError; // the start of the error text; empty: the load succeeds
        bool mKitchenRead;  // the failure comes once the layout is read
    };
    const Case cases[] = {
        {"A7", "", true},
        {"", "Level not found: 999", false},
        {"NoFile", "Unable to open file", false},
        {"NoKitchen", "Unable to open file", true},
        {"Unserved", "No customers generated", true},
        {"T3", "No customers generated", true},
        {"C2", "", true}, // Challenge tops the queue up during play
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mLevel);
        // A kitchen of an earlier load is on the board.
        ASSERT_TRUE(Load("Crowd")) << Error();
        const bool loaded = *c.mLevel ? Load(c.mLevel) : mParser.LoadLevelForBoard(Board(), 999);
        EXPECT_FALSE(gLoadingLevel);
        if (!*c.mError) {
            EXPECT_TRUE(loaded) << Error();
            EXPECT_EQ(CountBelts(), 1);
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(Error().rfind(c.mError, 0), 0u) << Error();
        EXPECT_EQ(Board().mTargets.empty(), c.mKitchenRead);
        EXPECT_EQ(!Board().mBelt && !Board().mTipMeter, c.mKitchenRead);
    }
}

TEST_F(LevelLoadTest, ALoadWithoutABoardFailsCleanly)
{
    LevelParser alone;
    alone.mChoiceLookup = mParser.mChoiceLookup;
    ASSERT_TRUE(alone.LoadGameFile("levels/game.xml")) << alone.GetErrorText().ToNarrow();
    EXPECT_FALSE(alone.LoadLevel(IndexOf("Crowd")));
    EXPECT_EQ(alone.GetErrorText().ToNarrow(), "A level needs a board and a player");
    EXPECT_FALSE(gLoadingLevel);
}

TEST_F(LevelLoadTest, TheBoardsRetryAfterAFailedGenerationBuildsOneKitchen)
{
    const int index = IndexOf("Crowd");
    int boxes = 0;
    bool emptyOnRetry = false;
    gEvalState.mStepLimit = 1; // the first generation runs out of steps
    gMessageBoxHook = [&](const DualString&, const DualString&, int) {
        if (++boxes > 2)
            return int(MsgBoxResult_Cancel); // a load that keeps failing ends the test
        emptyOnRetry = Board().mTargets.empty() && !Board().mBelt;
        gEvalState.mStepLimit = kMaxBatchSteps;
        return int(MsgBoxResult_Retry);
    };
    Board().mLevelParser = &mParser;
    mWorld->mHarness.Start(index);
    gMessageBoxHook = nullptr;
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(emptyOnRetry);
    EXPECT_TRUE(Board().mRunning);
    EXPECT_EQ(CountBelts(), 1);
    EXPECT_EQ(Board().mQueue.size(), 10u);
    EXPECT_EQ(Board().mLevelName, "Crowd");
}

TEST_F(LevelLoadTest, ThePromotedChoiceIsOrderedThreeTimes)
{
    struct Case {
        const char* mLevel;
        int mChoice;
        bool mUnchanged;   // the batch already holds it three times, or nothing can make it
        int mAfterAtLeast; // order units holding it after the pass
    };
    const Case cases[] = {
        {"Rare", 52, true, 3},      // colas everywhere
        {"Rare", 57, false, 3},     // rings favoured in the customers' own definitions
        {"Stubborn", 57, false, 3}, // only "Random" can make rings
        {"Stubborn", 56, true, 0},  // nothing makes fries: the candidates are used up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mLevel) + " " + std::to_string(c.mChoice));
        ASSERT_TRUE(Load(c.mLevel)) << Error();
        CustomerList batch;
        ASSERT_TRUE(mParser.DoEvalCurCustomer(batch)) << Error();
        const CustomerList before = batch;
        gLastChoiceKey = c.mChoice;
        mParser.PromoteChoice(batch);
        EXPECT_EQ(batch == before, c.mUnchanged);
        ASSERT_EQ(batch.size(), before.size());
        gLastChoiceKey = c.mChoice;
        mParser.FindPromotedChoice();
        int units = 0;
        for (const RefHandle<Customer>& customer : batch)
            units += LevelParser::CountChoiceItems(*customer);
        gPromotedChoice = nullptr;
        EXPECT_GE(units, c.mAfterAtLeast);
        gLastChoiceKey = -1;
    }
}

TEST_F(LevelLoadTest, TheChoiceMadeForTheNewestLevelIsPromotedOnLoad)
{
    const int rare = IndexOf("Rare");
    std::vector<uint8_t> choices(size_t(rare) + 1, 0);
    choices[1] = 52;
    choices.back() = 57; // onion rings, chosen for this level
    Profile().mLevelChoices = choices;
    Profile().CurrentGame().mCurLevel = rare;
    ASSERT_TRUE(Load("Rare")) << Error();
    gLastChoiceKey = 57;
    mParser.FindPromotedChoice();
    int units = 0;
    for (const RefHandle<Customer>& customer : Board().mQueue)
        units += LevelParser::CountChoiceItems(*customer);
    gPromotedChoice = nullptr;
    gLastChoiceKey = -1;
    EXPECT_GE(units, 3);
}

TEST_F(LevelLoadTest, ADonutChoiceTakesCheeseOffTheDonutMenu)
{
    struct Case {
        int mChoice;
        bool mCheeseKept;
    };
    const Case cases[] = {{5, false}, {6, false}, {52, true}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mChoice);
        gItemChoiceMgr.ResetOwnedItems();
        gLastChoiceKey = c.mChoice;
        mParser.FindPromotedChoice();
        EXPECT_EQ(gItemChoiceMgr.IsItemOwned(ITEM_Cheese, PRUNE_Donut), c.mCheeseKept);
        gPromotedChoice = nullptr;
    }
    gLastChoiceKey = -1;
}

} // namespace
