// Where the trash and the customers take a held item, in the game's kitchens
// with their real layouts and pictures: a click on the middle of the can,
// from its lid down over most of its body, throws the held item away, and a
// click on the figure of a customer who wants the item serves it.

#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/kitchen/TrashCan.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Image.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Kova;

// The can's picture, where the trash draws it at rest (its body; the lid lies on it).
constexpr int kCanX = 377;
constexpr int kCanY = 44;

class TrashTargetTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TrashTargetTest, AClickOnTheMiddleOfTheCanThrowsTheHeldItemAway)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    Image* can = IMAGE_RECYCLER_RIGHT;
    ASSERT_NE(can, nullptr);
    auto harness = std::make_unique<KovaTest::BoardHarness>(7);
    harness->mApp.mProfile->mSeenFlags = 0x7FFFFFFF; // no lesson
    std::string error;
    KovaTest::CustomerSet queue;
    queue.mOrders = {{{ITEM_PlateEntreeSmall, ITEM_EggFried}}};
    harness->Start(harness->AddLevel(KovaTest::KitchenLevel(GetParam(), queue, &error)));
    ASSERT_EQ(error, "");
    Board& board = *harness->mBoard;
    ASSERT_TRUE(board.mTrashCan);
    // The middle of the can, from just under the lid's top edge over its upper three quarters.
    const int middle = kCanX + can->GetWidth() / 2;
    int taken = 0, tried = 0;
    for (int dx = -20; dx <= 20; dx += 10) {
        for (int y = kCanY + 6; y <= kCanY + can->GetHeight() * 3 / 4; y += 8) {
            RefHandle<Item> plate = MakeCombinedItem(ITEM_PlateEntreeSmall, ITEM_EggFried);
            board.SetHeldItem(plate.Get());
            // The player carries the plate by its middle.
            const Rect r = plate->GetHitRect();
            board.mGrabOffsetX = int(plate->mX) - (r.mX + r.mWidth / 2);
            board.mGrabOffsetY = int(plate->mY) - (r.mY + r.mHeight / 2);
            harness->Click(middle + dx, y);
            ++tried;
            if (!board.mHeld)
                ++taken;
            else
                ADD_FAILURE() << GetParam() << ": a click at (" << middle + dx << ", " << y << ") kept the plate";
            board.SetHeldItem(nullptr);
        }
    }
    EXPECT_EQ(taken, tried);
    EXPECT_GT(tried, 40);
#endif
}

// The middle of the figure, from its shoulders to its belt, where a player
// hands a customer the dish: it is taken, not only a drop on the bubble.
TEST_P(TrashTargetTest, AClickOnTheCustomersFigureServesTheDishItWants)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    auto harness = std::make_unique<KovaTest::BoardHarness>(7);
    harness->mApp.mProfile->mSeenFlags = 0x7FFFFFFF; // no lesson
    std::string error;
    KovaTest::CustomerSet queue;
    for (int i = 0; i < 12; ++i)
        queue.mOrders.push_back({{ITEM_PlateEntreeSmall, ITEM_EggFried}});
    harness->Start(harness->AddLevel(KovaTest::KitchenLevel(GetParam(), queue, &error)));
    ASSERT_EQ(error, "");
    Board& board = *harness->mBoard;
    auto waitingCustomer = [&]() -> Customer* {
        for (int tick = 0; tick < 3000; ++tick) {
            for (const CustomerSlot& slot : board.mSlots)
                if (slot.mCustomer && !slot.mCustomer->IsWalkingIn() && !slot.mCustomer->IsLeaving())
                    return slot.mCustomer.Get();
            harness->Tick();
        }
        return nullptr;
    };
    int taken = 0, tried = 0;
    for (int dx = -12; dx <= 12; dx += 12) {
        for (int part = 1; part <= 3; ++part) {
            Customer* customer = waitingCustomer();
            ASSERT_NE(customer, nullptr) << GetParam() << ": no customer waits at the counter";
            const Rect body = customer->GetBodyRect();
            ASSERT_FALSE(body.IsEmpty());
            RefHandle<Item> plate = MakeCombinedItem(ITEM_PlateEntreeSmall, ITEM_EggFried);
            board.SetHeldItem(plate.Get());
            const Rect r = plate->GetHitRect();
            board.mGrabOffsetX = int(plate->mX) - (r.mX + r.mWidth / 2);
            board.mGrabOffsetY = int(plate->mY) - (r.mY + r.mHeight / 2);
            const int x = body.mX + body.mWidth / 2 + dx;
            const int y = body.mY + body.mHeight * part / 5;
            harness->Click(x, y);
            ++tried;
            if (!board.mHeld)
                ++taken;
            else
                ADD_FAILURE() << GetParam() << ": a click at (" << x << ", " << y << ") on the figure kept the plate";
            board.SetHeldItem(nullptr);
        }
    }
    EXPECT_EQ(taken, tried);
#endif
}

INSTANTIATE_TEST_SUITE_P(Kitchens, TrashTargetTest,
                         ::testing::Values("levels/kitchen_breakfast.xml", "levels/kitchen_lunch.xml",
                                           "levels/kitchen_dinner.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string path = info.param;
                             return path.substr(path.find('_') + 1, path.find('.') - path.find('_') - 1);
                         });

} // namespace
