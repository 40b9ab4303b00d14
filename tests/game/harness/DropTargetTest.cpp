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
    // Where the pointer is on the toast and the plate, held anywhere on it, covers the toast
    // (a drop there lands on it) while its middle is nearer the table than the belt's line.
    const auto contested = [&](Item& plate, Item& toast) {
        float toTable = 0.0f, toBelt = 0.0f;
        RefHandle<Item> handBack;
        return table->CanAcceptItem(&plate, &toTable) && belt.CanAcceptItem(&plate, &toBelt) && toTable < toBelt &&
               belt.DropItem(&plate, true, &handBack) && handBack.Get() == &toast;
    };
    int tried = 0, onItem = 0;
    for (int index = 0; index < belt.PointCount(); index += 3) {
        // A slice of toast alone on the belt at this point.
        belt.Clear();
        const FPoint at = belt.PositionAt(float(index));
        RefHandle<Item> toast(new Item(ITEM_Toast));
        toast->InitEffects();
        toast->mOwnerTag = index;
        toast->SetXY(at.mX, at.mY);
        belt.mItems.emplace_back(toast);
        belt.mDrawOrder.push_back(toast.Get());
        const std::optional<Point> point = KovaTest::ClickPoint(*toast);
        if (!point)
            continue;
        for (int dy = -40; dy <= 40; dy += 8) {
            for (int dx = -40; dx <= 40; dx += 8) {
                RefHandle<Item> plate(new Item(ITEM_PlateEntreeSmall));
                plate->InitEffects();
                board.SetHeldItem(plate.Get());
                board.mGrabOffsetX = dx;
                board.mGrabOffsetY = dy;
                plate->SetXY(float(point->mX + dx), float(point->mY + dy));
                if (!contested(*plate, *toast)) {
                    board.SetHeldItem(nullptr);
                    continue;
                }
                harness->Click(point->mX, point->mY);
                ++tried;
                std::vector<Item*> onTable;
                table->GetItems(onTable);
                if (onTable.empty() && board.mHeld && ItemHasType(*board.mHeld, ITEM_Toast, -1))
                    ++onItem;
                else
                    ADD_FAILURE() << "belt point " << index << ", click at (" << point->mX << ", " << point->mY
                                  << ") with the plate held at (" << dx << ", " << dy << "): the plate "
                                  << (onTable.empty() ? "did not take the toast" : "went on the table");
                board.SetHeldItem(nullptr);
                for (Item* item : onTable)
                    (void)table->TakeItem(item);
                belt.Clear();
                belt.mItems.emplace_back(toast);
                belt.mDrawOrder.push_back(toast.Get());
            }
        }
    }
    EXPECT_GE(tried, 3) << "clicks where the table is the nearer station";
    EXPECT_EQ(onItem, tried);
#endif
}

} // namespace
