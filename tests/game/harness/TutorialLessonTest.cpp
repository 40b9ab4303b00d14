// The tutorial lessons played through the harness in the game's kitchens:
// real layouts, real pictures and strings, and only mouse moves and presses
// (the tip dialogs are closed as a player closes them).

#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BubbleText.h"
#include "game/board/TutorialMgr2.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TozzleTron.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/harness/LessonPlayer.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kova;

class TutorialLessonTest : public ::testing::Test {
protected:
#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
    void SetUp() override
    {
        mPictures = std::make_unique<KovaTest::MachinePictures>(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
        ASSERT_TRUE(mPictures->Ready()) << mPictures->Error();
        ASSERT_TRUE(GameStrings::TryLoad("properties/strings.xml"));
        mHarness = std::make_unique<KovaTest::BoardHarness>(7);
        mHarness->mApp.mProfile->mSeenFlags = 0; // a new player
        mPlayer = std::make_unique<KovaTest::LessonPlayer>(*mHarness);
    }
    void TearDown() override
    {
        mPlayer.reset();
        mHarness.reset();
        GameStrings::Instance().Clear();
        mPictures.reset();
    }
#endif

    // Adds a kitchen level with the machines switched on; the level's own
    // customers (a plate each) wait in the queue while a lesson runs.
    int AddKitchen(const std::string& layout, std::vector<std::string> activeIds)
    {
        const KovaTest::OrderLineTypes plate{ITEM_PlateEntreeSmall, ITEM_EggFried, ITEM_Bacon};
        KovaTest::CustomerSet queue;
        queue.mOrders = {{plate}, {plate}, {plate}};
        queue.mActiveIds = std::move(activeIds);
        const int index = mHarness->AddLevel(KovaTest::KitchenLevel(layout, queue, &mLayoutError));
        mHarness->mApp.mLevels[size_t(index)].mSettings.mCustomerSlots = 3;
        return index;
    }

    TutorialMgr2& Tutorial()
    {
        return *mHarness->mBoard->mTutorial;
    }

    std::unique_ptr<KovaTest::MachinePictures> mPictures;
    std::unique_ptr<KovaTest::BoardHarness> mHarness;
    std::unique_ptr<KovaTest::LessonPlayer> mPlayer;
    std::string mLayoutError;
};

TEST_F(TutorialLessonTest, FirstLevelLessonPlayedThroughTheMouse)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    const int level = AddKitchen("levels/kitchen_breakfast.xml", {"workstation", "tipmeter", "samples", "toaster"});
    ASSERT_EQ(level, 0); // play level 0: a new player's first level
    mHarness->Start(level);
    ASSERT_EQ(mLayoutError, "");
    Board& board = *mHarness->mBoard;
    KovaTest::LessonPlayer& p = *mPlayer;
    ASSERT_EQ(Tutorial().GetStep(), 2);

    // The plate, then its parts one by one, then the customer.
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.WaitForStep(3));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_EggFried));
    ASSERT_TRUE(p.WaitForStep(4));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_Bacon));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_EggFried));
    ASSERT_TRUE(p.WaitForStep(5));
    p.DropOnCustomer();
    // The second plate, built by the robot, goes to its customer by right click.
    ASSERT_TRUE(p.WaitForStep(7));
    ASSERT_TRUE(p.TickUntil([&] { return p.SeatedCustomer() != nullptr; }));
    ASSERT_TRUE(p.RightClick("belt", ITEM_Breakfast));
    // The work station, the belt and the trash with a lone egg plate.
    ASSERT_TRUE(p.WaitForStep(9));
    ASSERT_TRUE(p.Take("belt", ITEM_Breakfast));
    ASSERT_TRUE(p.WaitForStep(10));
    p.DropOn("workstation");
    ASSERT_TRUE(p.WaitForStep(11));
    ASSERT_TRUE(p.Take("workstation", ITEM_TYPE_NONE));
    ASSERT_TRUE(p.WaitForStep(12));
    p.DropOn("belt");
    ASSERT_TRUE(p.WaitForStep(13));
    ASSERT_TRUE(p.Take("belt", ITEM_Breakfast));
    ASSERT_TRUE(p.WaitForStep(14));
    p.DropOn("trash");
    ASSERT_TRUE(p.TickUntil([&] { return !Tutorial().IsActive(); }));

    const std::vector<int> expected = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 83};
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), expected);
    EXPECT_EQ(p.mTips, (std::vector<int>{1648, 1655, 1662}));
    EXPECT_TRUE(mHarness->mApp.mProfile->HasSeenFlag(LESSON_FIRST_LEVEL));
    // The board is tidied for the level's own customers.
    for (const CustomerSlot& slot : board.mSlots)
        EXPECT_FALSE(slot.HasCustomer());
    ASSERT_TRUE(board.mBelt);
    EXPECT_TRUE(board.mBelt->mItems.empty());
    // Start delay 2 at the lesson's end; the robot has counted one tick since.
    EXPECT_EQ(board.mRobot->mStartDelay, 1);
    EXPECT_EQ(board.mFirstPowerupTick, board.mTick + 500);
#endif
}

// --- Every other lesson, started by its developer number in its meal's kitchen ---

using Moves = void (*)(KovaTest::LessonPlayer&);

// The soda or fries lesson: the machine, its container and its product come from the lesson.
void PlayMachineLesson(KovaTest::LessonPlayer& p)
{
    TutorialMgr2& t = p.Tutorial();
    ASSERT_TRUE(p.WaitForStep(17));
    const std::string machine = t.mMachineName;
    const ItemType cup = t.mContainerType, product = t.mOrderType;
    auto waitForProduct = [&] { return p.TickUntil([&] { return p.ItemOn(machine, product) != nullptr; }); };
    ASSERT_TRUE(p.Take("belt", cup));
    ASSERT_TRUE(p.WaitForStep(18));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(19));
    ASSERT_TRUE(p.Take(machine, product));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(20));
    ASSERT_TRUE(p.Take("belt", cup));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(21));
    ASSERT_TRUE(p.Take("belt", cup));
    ASSERT_TRUE(p.WaitForStep(22));
    // The full machine swaps: the new container goes in, the finished product comes out.
    ASSERT_TRUE(waitForProduct());
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(23));
    ASSERT_TRUE(p.Holding(product));
    p.RightClickHeld();
    ASSERT_TRUE(p.WaitForStep(24));
    ASSERT_TRUE(p.Take(machine, product));
    ASSERT_TRUE(p.WaitForStep(25));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(26));
    ASSERT_TRUE(p.Take(machine, product));
    p.DropOnCustomer();
}

// The oven's and the toaster's first steps: the raw item from the belt into the machine.
void CookFirstItem(KovaTest::LessonPlayer& p, int takeStep, const std::string& machine)
{
    ASSERT_TRUE(p.WaitForStep(takeStep));
    ASSERT_TRUE(p.Take("belt", p.Tutorial().mRawType));
    ASSERT_TRUE(p.WaitForStep(takeStep + 1));
    p.DropOn(machine);
    ASSERT_TRUE(p.WaitForStep(takeStep + 2));
}

void PlayOvenLesson(KovaTest::LessonPlayer& p)
{
    TutorialMgr2& t = p.Tutorial();
    CookFirstItem(p, 29, "oven2");
    ASSERT_TRUE(p.Take("oven2", t.mCookedType));
    ASSERT_TRUE(p.WaitForStep(32));
    // Dropped on the plate, the cooked item comes back to the hand on it.
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.WaitForStep(33));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(34));
    // Clicks are refused now: the raw item goes to an oven by right click.
    ASSERT_TRUE(p.RightClick("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(35));
    Kova::Station* oven = p.ItemOn("oven2", ITEM_TYPE_NONE) ? p.Named("oven2") : p.Named("oven1");
    ASSERT_TRUE(p.Take(oven->mName, ITEM_TYPE_NONE));
    ASSERT_TRUE(p.WaitForStep(36));
    p.DropOn("trash");
}

void PlayToasterLesson(KovaTest::LessonPlayer& p)
{
    TutorialMgr2& t = p.Tutorial();
    CookFirstItem(p, 39, "toaster");
    ASSERT_TRUE(p.Take("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    p.DropOnCustomer();
    // Two slices for one plate: take one, swap it for the other, toast it.
    ASSERT_TRUE(p.WaitForStep(42));
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(43));
    p.DropOn("belt");
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(44));
    p.DropOn("toaster");
    // While the first slice toasts the second goes in; the plate takes each toasted slice.
    ASSERT_TRUE(p.WaitForStep(45));
    ASSERT_TRUE(p.Take("belt", t.mRawType));
    p.DropOn("toaster");
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_TRUE(p.WaitForStep(46));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_TRUE(p.WaitForStep(47));
    p.DropOnCustomer();
    // The second customer's plate, built the same way.
    ASSERT_TRUE(p.WaitForStep(48));
    for (int slice = 0; slice < 2; ++slice) {
        ASSERT_TRUE(p.Take("belt", t.mRawType));
        p.DropOn("toaster");
    }
    ASSERT_TRUE(p.Take("belt", ITEM_PlateEntreeSmall));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("toaster", t.mCookedType));
    p.DropOnCustomer();
    // The last slice goes in by right click and is served before it burns.
    ASSERT_TRUE(p.WaitForStep(49));
    ASSERT_TRUE(p.RightClick("belt", t.mRawType));
    ASSERT_TRUE(p.WaitForStep(50));
    ASSERT_TRUE(p.Take("toaster", t.mCookedType));
    ASSERT_TRUE(p.DropOnItem("belt", ITEM_PlateEntreeSmall));
    p.DropOnCustomer();
}

void PlayRepeatLesson(KovaTest::LessonPlayer& p)
{
    ASSERT_TRUE(p.WaitForStep(53));
    ASSERT_TRUE(p.Take("belt", ITEM_Sandwich));
    ASSERT_TRUE(p.WaitForStep(54));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(55));
    // The first serve of the step only counts; the second moves on.
    ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
    ASSERT_TRUE(p.TickUntil([&] { return p.Tutorial().mServeCount == 1 && !p.Holding(ITEM_TYPE_NONE); }));
    EXPECT_EQ(p.Tutorial().GetStep(), 55);
    EXPECT_FALSE(p.Tutorial().IsPending());
    ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
}

void PlayTipMeterLesson(KovaTest::LessonPlayer& p)
{
    ASSERT_TRUE(p.WaitForStep(59));
    ASSERT_TRUE(p.Take("tipmeter", ITEM_RobotHelper));
    ASSERT_TRUE(p.WaitForStep(60));
    // The robot serves the whole order; the lesson moves on when the customer leaves, not at a serve.
    p.DropOnCustomer();
    ASSERT_TRUE(p.TickUntil([&] { return p.Tutorial().GetStepLog().back() != 60 || p.Tutorial().IsPending(); }));
}

void PlayRobotUpgradeLesson(KovaTest::LessonPlayer& p)
{
    ASSERT_TRUE(p.WaitForStep(64));
    ASSERT_TRUE(p.ClickTipMeterButton());
    ASSERT_TRUE(p.WaitForStep(68, 6000));
    for (int step : {68, 69, 70}) {
        ASSERT_TRUE(p.WaitForStep(step, 6000));
        Kova::Customer* customer = nullptr;
        ASSERT_TRUE(p.TickUntil([&] { return (customer = p.SeatedCustomer()) != nullptr; }));
        ASSERT_TRUE(p.RightClickWanted("belt", *customer));
    }
}

void PlaySamplesLesson(KovaTest::LessonPlayer& p)
{
    ASSERT_TRUE(p.WaitForStep(73));
    ASSERT_TRUE(p.TickUntil([&] { return p.SeatedCustomer() != nullptr; }));
    ASSERT_TRUE(p.Take("samples", ITEM__Sampler));
    ASSERT_TRUE(p.WaitForStep(74));
    p.DropOnCustomer();
    ASSERT_TRUE(p.WaitForStep(75));
    p.DropOn("samples");
    ASSERT_TRUE(p.WaitForStep(76));
    ASSERT_TRUE(p.Take("samples", ITEM__Sampler));
    // More samples until one is left on the plate.
    for (int i = 0; i < 4 && p.Tutorial().GetStep() == 76; ++i) {
        p.DropOnCustomer();
        p.Tick(20);
    }
    ASSERT_TRUE(p.WaitForStep(77));
    p.RightClickHeld();
    ASSERT_TRUE(p.WaitForStep(78));
    ASSERT_TRUE(p.RightClick("belt", ITEM_Sandwich));
}

void PlayBanner(KovaTest::LessonPlayer& p)
{
    ASSERT_TRUE(p.WaitForStep(82));
}

struct LessonRun {
    const char* mName;
    int mIndex; // the developer's lesson number
    const char* mLayout;
    std::vector<std::string> mActive;
    Moves mPlay;
    std::vector<int> mLog;
    std::vector<int> mTips;
    int mSeenBit;
    bool mTurbo = false; // the robot helper upgrade is owned
};

void PrintTo(const LessonRun& run, std::ostream* out)
{
    *out << run.mName;
}

const std::vector<std::string> kLunch{"cola", "fries", "vanilla", "workstation", "tipmeter", "samples"};
const std::vector<std::string> kDinner{"oven1", "oven2", "workstation", "tipmeter", "samples"};
const std::vector<std::string> kBreakfast{"toaster", "workstation", "tipmeter", "samples"};

std::vector<int> Steps(int first, int last)
{
    std::vector<int> log;
    for (int step = first; step <= last; ++step)
        log.push_back(step);
    log.push_back(TutorialMgr2::kEndStep);
    return log;
}

const LessonRun kLessonRuns[] = {
    {"Soda", 2, "levels/kitchen_lunch.xml", kLunch, PlayMachineLesson, Steps(16, 27), {1663, 1684}, LESSON_MACHINE},
    {"Fries", 3, "levels/kitchen_lunch.xml", kLunch, PlayMachineLesson, Steps(16, 27), {1663, 1684}, LESSON_MACHINE},
    {"Steak", 4, "levels/kitchen_dinner.xml", kDinner, PlayOvenLesson, Steps(28, 37), {1685, 1702}, LESSON_OVEN},
    {"Chicken", 5, "levels/kitchen_dinner.xml", kDinner, PlayOvenLesson, Steps(28, 37), {1685, 1702}, LESSON_OVEN},
    {"Waffle", 6, "levels/kitchen_breakfast.xml", kBreakfast, PlayToasterLesson, Steps(38, 51), {1703, 1728},
     LESSON_TOASTER},
    {"Toast", 7, "levels/kitchen_breakfast.xml", kBreakfast, PlayToasterLesson, Steps(38, 51), {1703, 1728},
     LESSON_TOASTER},
    {"TipMeter", 8, "levels/kitchen_lunch.xml", kLunch, PlayTipMeterLesson, Steps(57, 61), {1734, 1737},
     LESSON_TIP_METER},
    {"RobotUpgrade", 9, "levels/kitchen_lunch.xml", kLunch, PlayRobotUpgradeLesson, Steps(62, 71), {1738, 1741},
     LESSON_ROBOT_UPGRADE, true},
    {"Samples", 10, "levels/kitchen_lunch.xml", kLunch, PlaySamplesLesson, Steps(72, 80), {1742, 1749},
     LESSON_SAMPLES},
    {"Repeat", 11, "levels/kitchen_lunch.xml", kLunch, PlayRepeatLesson, Steps(52, 56), {1729, 1733}, LESSON_REPEAT},
    {"Banner", 12, "levels/kitchen_lunch.xml", kLunch, PlayBanner, Steps(81, 82), {}, 0},
};

class TutorialLessonRunTest : public TutorialLessonTest, public ::testing::WithParamInterface<LessonRun> {};

TEST_P(TutorialLessonRunTest, PlayedToTheEnd)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    const LessonRun& run = GetParam();
    if (run.mTurbo)
        mHarness->mApp.mOwnedUpgrades.insert(3); // the robot helper upgrade
    mHarness->mApp.mProfile->mHintCounter = 2;
    // Play level 1: no first-level lesson; the developer key asks for this one.
    AddKitchen(run.mLayout, run.mActive);
    const int level = AddKitchen(run.mLayout, run.mActive);
    gPendingLesson = run.mIndex;
    mHarness->Start(level);
    ASSERT_EQ(mLayoutError, "");
    ASSERT_TRUE(Tutorial().IsActive());
    run.mPlay(*mPlayer);
    ASSERT_FALSE(HasFatalFailure()) << mPlayer->Describe();
    ASSERT_TRUE(mPlayer->TickUntil([&] { return !Tutorial().IsActive(); }, 6000)) << mPlayer->Describe();
    const std::list<int>& log = Tutorial().GetStepLog();
    EXPECT_EQ(std::vector<int>(log.begin(), log.end()), run.mLog);
    EXPECT_EQ(mPlayer->mTips, run.mTips);
    if (run.mSeenBit) {
        EXPECT_TRUE(mHarness->mApp.mProfile->HasSeenFlag(run.mSeenBit));
    }
    EXPECT_EQ(mHarness->mBoard->mFirstPowerupTick, mHarness->mBoard->mTick + 500);
#endif
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorialLessonRunTest, ::testing::ValuesIn(kLessonRuns),
                         [](const ::testing::TestParamInfo<LessonRun>& info) { return std::string(info.param.mName); });

} // namespace
