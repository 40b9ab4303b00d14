// Which station takes a held item when two could: in the breakfast kitchen
// the front of the belt passes over the work table, and a click with a plate
// in hand on a belt item there puts the plate under that item, never on the
// table beneath it; but a click on the table's dish, where a belt item's
// picture reaches only with its clear margin, puts the held item on the dish.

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
#include "MkSpline.h"
#include "OruLib/SplinePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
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

// A dish on the table and the same dish on the belt, and a part in hand that goes on either.
struct MarginCase {
    const char* mKitchen;
    const char* mQueue;
    ItemType mDish;
    ItemType mPart;
};

class DropOnDishTest : public testing::TestWithParam<MarginCase> {};

// The kitchens' belt ends short of the work table, so that nothing waiting
// on it meets the table's dish; this belt runs on over the table's top (as
// the kitchens' once did) and brings its items over the dish.
constexpr const char* kBeltOverTheTable = "40 90\n138 78\n168 138\n222 184\n300 205\n390 206\n460 210\n"
                                          "497 250\n462 300\n425 340\n490 362\n585 332\n";

TEST_P(DropOnDishTest, AClickOnTheTablesDishUnderABeltItemsClearMarginGoesOnTheDish)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    const MarginCase& c = GetParam();
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    auto harness = std::make_unique<KovaTest::BoardHarness>(7);
    harness->mApp.mProfile->mSeenFlags = 0x7FFFFFFF; // no lesson
    std::string error;
    const std::optional<KovaTest::CustomerSet> queue = KovaTest::FindCustomerSet(c.mQueue);
    ASSERT_TRUE(queue);
    harness->Start(harness->AddLevel(KovaTest::KitchenLevel(c.mKitchen, *queue, &error)));
    ASSERT_EQ(error, "");
    Board& board = *harness->mBoard;
    ASSERT_TRUE(board.mBelt);
    ConveyorBelt& belt = *board.mBelt;
    belt.mSpeed = 0.0f;
    SplinePath overTheTable;
    ASSERT_TRUE(MkSpline::ParsePoints(kBeltOverTheTable, overTheTable, error)) << error;
    ASSERT_TRUE(belt.BuildPath(overTheTable, error)) << error;
    Station* table = board.FindStationByName("workstation");
    ASSERT_NE(table, nullptr);
    // Whatever order the kitchen lists its stations in: here the belt is asked first.
    std::stable_partition(board.mTargets.begin(), board.mTargets.end(),
                          [&belt](const RefHandle<Station>& s) { return s.Get() == &belt; });
    const auto freshItem = [](ItemType type) {
        RefHandle<Item> item(new Item(type));
        item->InitEffects();
        return item;
    };
    const auto setUp = [&](int index) -> std::pair<Item*, Item*> {
        belt.Clear();
        std::vector<Item*> onTable;
        table->GetItems(onTable);
        for (Item* item : onTable)
            (void)table->TakeItem(item);
        RefHandle<Item> dish = freshItem(c.mDish);
        if (!table->DropItem(dish.Get(), false, nullptr))
            return {nullptr, nullptr};
        onTable.clear();
        table->GetItems(onTable);
        RefHandle<Item> beltDish = freshItem(c.mDish);
        const FPoint at = belt.PositionAt(float(index));
        beltDish->SetXY(at.mX, at.mY);
        belt.mItems.emplace_back(beltDish);
        belt.mDrawOrder.push_back(beltDish.Get());
        return {onTable.empty() ? nullptr : onTable[0], beltDish.Get()};
    };
    int tried = 0;
    // The dish stands clear of the items waiting at the old belt's end: that
    // belt meets it in few places, so every point and every other pixel is tried.
    for (int index = 0; index < belt.PointCount() && tried < 8; ++index) {
        auto [dish, beltDish] = setUp(index);
        ASSERT_NE(dish, nullptr);
        const Rect r = dish->GetDrawRect();
        for (int y = r.mY; y < r.mY + r.mHeight && tried < 8; y += 2) {
            for (int x = r.mX; x < r.mX + r.mWidth && tried < 8; x += 2) {
                // The pointer on the dish's own pixels, inside the belt dish's picture but off its
                // pixels, with the part held there nearer the table than the belt's line.
                if (!dish->HitTestPixel(x, y) || !beltDish->ContainsPoint(x, y) || beltDish->HitTestPixel(x, y))
                    continue;
                RefHandle<Item> part = freshItem(c.mPart);
                board.SetHeldItem(part.Get());
                board.mGrabOffsetX = board.mGrabOffsetY = 0;
                part->SetXY(float(x), float(y));
                float toTable = 0.0f, toBelt = 0.0f;
                RefHandle<Item> handBack;
                const bool contested = table->CanAcceptItem(part.Get(), &toTable) &&
                                       belt.CanAcceptItem(part.Get(), &toBelt) && toTable < toBelt &&
                                       belt.DropItem(part.Get(), true, &handBack) && handBack.Get() == beltDish;
                if (!contested) {
                    board.SetHeldItem(nullptr);
                    continue;
                }
                board.MouseMove(x, y);
                board.MouseDown(x, y, 1);
                ++tried;
                // The table hands its dish back with the part on it; the belt's dish stays bare.
                std::vector<Item*> onBelt;
                belt.GetItems(onBelt);
                const bool beltDishBare = onBelt.size() == 1 && onBelt[0] == beltDish;
                const bool onDish = board.mHeld && ItemHasType(*board.mHeld, c.mPart, -1);
                EXPECT_TRUE(beltDishBare && onDish) << "belt point " << index << ", click at (" << x << ", " << y
                                                    << "): the part "
                                                    << (beltDishBare ? "missed the dish" : "went to the belt's dish");
                board.SetHeldItem(nullptr);
                std::tie(dish, beltDish) = setUp(index);
                ASSERT_NE(dish, nullptr);
            }
        }
    }
    EXPECT_GE(tried, 3) << "clicks on the dish inside a belt item's clear margin";
#endif
}

INSTANTIATE_TEST_SUITE_P(Kitchens, DropOnDishTest,
                         testing::Values(MarginCase{"levels/kitchen_breakfast.xml", "breakfast12", ITEM_PlateEntreeSmall,
                                                    ITEM_Toast},
                                         MarginCase{"levels/kitchen_lunch.xml", "lunch12", ITEM_BottomBun,
                                                    ITEM_Tomato}));

} // namespace
