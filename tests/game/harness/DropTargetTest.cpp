// Which station takes a held item when two could: in the breakfast kitchen
// the front of the belt passes over the work table, and a click with a plate
// in hand on a belt item there puts the plate under that item, never on the
// table beneath it.

#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Station.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/kitchen/ConveyorBelt.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/ItemClickPoint.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kova;

TEST(DropTargetTest, APlateClickedOnABeltItemOverTheWorkTableGoesOnTheItem)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    auto harness = std::make_unique<KovaTest::BoardHarness>(7);
    harness->mApp.mProfile->mSeenFlags = 0x7FFFFFFF; // no lesson
    std::string error;
    const std::optional<KovaTest::CustomerSet> queue = KovaTest::FindCustomerSet("breakfast12");
    ASSERT_TRUE(queue);
    harness->Start(harness->AddLevel(KovaTest::KitchenLevel("levels/kitchen_breakfast.xml", *queue, &error)));
    ASSERT_EQ(error, "");
    Board& board = *harness->mBoard;
    ASSERT_TRUE(board.mBelt);
    ConveyorBelt& belt = *board.mBelt;
    belt.mSpeed = 0.0f; // the item stays where the click is aimed while the press's update runs
    Station* table = board.FindStationByName("workstation");
    ASSERT_NE(table, nullptr);
    const FPoint tableAt = table->GetPosition();
    // Clicks this near the table's middle are on the belt where it passes over the table.
    const auto overTheTable = [&tableAt](const Point& p) {
        const float dx = float(p.mX) - tableAt.mX, dy = float(p.mY) - tableAt.mY;
        return dx * dx + dy * dy < 90.0f * 90.0f;
    };
    int tried = 0, onItem = 0;
    for (int index = 0; index < belt.PointCount(); index += 5) {
        // A slice of toast alone on the belt at this point, clicked where the player sees it.
        belt.Clear();
        const FPoint at = belt.PositionAt(float(index));
        RefHandle<Item> toast(new Item(ITEM_Toast));
        toast->InitEffects();
        toast->mOwnerTag = index;
        toast->SetXY(at.mX, at.mY);
        belt.mItems.emplace_back(toast);
        belt.mDrawOrder.push_back(toast.Get());
        const std::optional<Point> point = KovaTest::ClickPoint(*toast);
        if (!point || !overTheTable(*point))
            continue;
        RefHandle<Item> plate(new Item(ITEM_PlateEntreeSmall));
        plate->InitEffects();
        board.SetHeldItem(plate.Get());
        const Rect r = plate->GetHitRect();
        board.mGrabOffsetX = int(plate->mX) - (r.mX + r.mWidth / 2);
        board.mGrabOffsetY = int(plate->mY) - (r.mY + r.mHeight / 2);
        harness->Click(point->mX, point->mY);
        ++tried;
        std::vector<Item*> onTable;
        table->GetItems(onTable);
        if (board.mHeld && ItemHasType(*board.mHeld, ITEM_Toast, -1) && onTable.empty())
            ++onItem;
        else
            ADD_FAILURE() << "belt point " << index << ", click at (" << point->mX << ", " << point->mY
                          << "): the plate " << (onTable.empty() ? "did not take the toast" : "went on the table");
        board.SetHeldItem(nullptr);
        for (Item* item : onTable)
            (void)table->TakeItem(item);
    }
    EXPECT_GE(tried, 3) << "the belt passes over the work table";
    EXPECT_EQ(onItem, tried);
#endif
}

} // namespace
