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

} // namespace
