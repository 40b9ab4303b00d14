// The trash can, the treat tray and the work station: what each accepts,
// what it hands back, and how thrown items travel into the can.

#include "game/board/Board.h"
#include "game/board/KitchenStations.h"
#include "game/items/ComplexItem.h"
#include "game/items/DishHelpers.h"
#include "game/items/ItemCombiner.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/SandwichStation.h"
#include "game/kitchen/TrashCan.h"
#include "game/kitchen/TreatStation.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/KitchenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Kova;
using KovaTest::BoxItem;

using KovaTest::kCola;

// --- Trash can ---

struct TrashAcceptCase
{
    const char* mName;
    // Offsets from the anchor, which the test puts at (400, 100): -25 places the item at x 375.
    // The accepted rows also use them to work out the expected distance.
    float mDX, mDY; // item position from the can's anchor
    int mW, mH;     // its hit rectangle, centred on it
    bool mAccepted;
};

class TrashAcceptTest : public ::testing::TestWithParam<TrashAcceptCase>
{
};

// The distance the can reports is squared, with no root taken: the row at 0, -55 expects 3025. It
// is compared for accepted rows only, since a refused item's distance is left unspecified here.
TEST_P(TrashAcceptTest, NeedsTheItemOverTheMouth)
{
    const TrashAcceptCase& c = GetParam();
    RefHandle<TrashCan> can(new TrashCan(nullptr));
    can->SetBasePosition(400, 100);
    RefHandle<Item> item(new BoxItem(kCola, 400 + c.mDX, 100 + c.mDY, c.mW, c.mH));
    // Starts negative, which no squared distance can be, so a can that accepts without writing the
    // distance fails the comparison.
    float distance = -1.0f;
    EXPECT_EQ(can->CanAcceptItem(item.Get(), &distance), c.mAccepted) << c.mName;
    if (c.mAccepted) {
        EXPECT_FLOAT_EQ(distance, c.mDX * c.mDX + c.mDY * c.mDY) << c.mName;
    }
}

// Sideways the item's centre counts, from -25 up to but not including 25: the 80 px wide item at
// -26 spans -66 to 14 and is still refused. Up and down its hit rectangle counts: 20 px high at
// -55 it spans -65 to -45 and touches the box, at -70 it ends at -60 and misses. At 56 below, its
// top is at 46, the box's bottom edge, which no longer overlaps; at 55 one row does.
const TrashAcceptCase kTrashAcceptCases[] = {
    {"centre", 0, 0, 20, 20, true},
    {"left edge", -25, 0, 20, 20, true},
    {"26 left, picture over the can", -26, 0, 80, 20, false},
    {"right edge", 24, 0, 20, 20, true},
    {"25 right", 25, 0, 80, 20, false},
    {"far above", 0, -70, 20, 20, false},
    {"above, rect reaching into the box", 0, -55, 20, 20, true},
    // The box reaches 46 px below the anchor, over the can's lower body as drawn.
    {"below, rect starting at the box's bottom", 0, 56, 20, 20, false},
    {"below, rect reaching up into the box", 0, 55, 20, 20, true},
    {"over the can's lower body", 0, 30, 20, 20, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, TrashAcceptTest, ::testing::ValuesIn(kTrashAcceptCases));

// Both items stand on the can's anchor, where the accept test's centre row succeeds, so the
// refusal comes from the kind of item and not its place. The test drop and the real one must
// agree, and neither may leave an entry in the thrown list.
TEST(TrashCanTest, RobotAndSampleTrayCannotBeThrownAway)
{
    RefHandle<TrashCan> can(new TrashCan(nullptr));
    can->SetBasePosition(400, 100);
    RefHandle<Item> robot(new RobotItem());
    RefHandle<Item> tray(new SamplerItem(nullptr));
    for (Item* item : {robot.Get(), tray.Get()}) {
        item->SetXY(400, 100);
        EXPECT_FALSE(can->CanAcceptItem(item, nullptr));
        EXPECT_FALSE(can->DropItem(item, true, nullptr));
        EXPECT_FALSE(can->DropItem(item, false, nullptr));
    }
    EXPECT_TRUE(can->mThrown.empty());
    EXPECT_EQ(can->mName, "trash");
}

// A value of 0 in mTrashFalling means the item still rises, 1 that it falls. The turning height is
// 10 px above the anchor, y 90 here: the item at 70 is past it and falls at once, while the one at
// 105 has to climb first.
TEST(TrashCanTest, ItemAboveTheRimFallsAtOnceAndOneAtTheCansLevelRisesFirst)
{
    RefHandle<TrashCan> can(new TrashCan(nullptr));
    can->SetBasePosition(400, 100);
    RefHandle<Item> high(new BoxItem(kCola, 410, 70));
    ASSERT_TRUE(can->DropItem(high.Get(), false, nullptr));
    EXPECT_EQ(high->mTrashFalling, 1);

    RefHandle<Item> low(new BoxItem(kCola, 390, 105));
    ASSERT_TRUE(can->DropItem(low.Get(), false, nullptr));
    EXPECT_EQ(low->mTrashFalling, 0);
    int ticks = 0;
    // The cap of 200 updates turns an item that never starts to fall into a failure instead of an
    // endless loop.
    while (low->mTrashFalling == 0 && ticks < 200) {
        can->Update();
        ++ticks;
        // Checked after every update that leaves the item rising: once it reaches y 90, that same
        // update must have switched it to falling.
        if (low->mTrashFalling == 0) {
            EXPECT_GT(low->mY, 90.0f);
        }
    }
    ASSERT_EQ(low->mTrashFalling, 1);
    EXPECT_LT(ticks, 200);
}

// Both items start above the turning height, so they fall from the first update. The first starts
// 20 px lower and therefore leaves first, which lets the test see the pile start once and then
// start again.
TEST(TrashCanTest, FallenItemLeavesAndStartsThePileWhichTwoItemsRestart)
{
    RefHandle<TrashCan> can(new TrashCan(nullptr));
    can->SetBasePosition(400, 100);
    RefHandle<Item> first(new BoxItem(kCola, 400, 60, 20, 20, 10));
    RefHandle<Item> second(new BoxItem(kCola, 400, 40, 20, 20, 10));
    ASSERT_TRUE(can->DropItem(first.Get(), false, nullptr));
    ASSERT_TRUE(can->DropItem(second.Get(), false, nullptr));
    int ticks = 0;
    while (can->mThrown.size() == 2 && ticks < 100) {
        can->Update();
        ++ticks;
    }
    ASSERT_EQ(can->mThrown.size(), 1u);
    // The item's top is its y less its top offset of 10. With the anchor at 100 the limit is 119,
    // so the item's own y must have come to at least 129 before it was removed.
    EXPECT_GE(first->mY - 10.0f, 119.0f) << "gone once its top reaches mY + 19";
    EXPECT_EQ(can->mPileTicks, 1);
    // The loop stores the pile's count after each update, so the value left at the end belongs to
    // the update that removed the second item. A pile that had simply counted on would show more
    // than 1; -1 would mean the loop never ran.
    int pileAtSecond = -1;
    // The tick count carries on from the first loop, so 200 bounds both falls together.
    while (!can->mThrown.empty() && ticks < 200) {
        can->Update();
        ++ticks;
        pileAtSecond = can->mPileTicks;
    }
    EXPECT_EQ(pileAtSecond, 1) << "the second item restarts the pile";
    // The pile stands at 1 here, so kPileTicks - 2 updates bring it to kPileTicks - 1, and one
    // further update ends it at 0 instead of reaching kPileTicks.
    for (int i = 0; i < TrashCan::kPileTicks - 2; ++i)
        can->Update();
    EXPECT_EQ(can->mPileTicks, TrashCan::kPileTicks - 1);
    can->Update();
    EXPECT_EQ(can->mPileTicks, 0);
}

// The can reaches the robot through its board, so this test gives it one where others pass null.
// Only a real drop may set off the reaction: the count stays 0 after the test drop and becomes 200
// after the real one.
TEST(TrashCanTest, EveryThrownItemIsAMistakeTheRobotSees)
{
    KovaTest::BoardHarness h;
    h.mBoard->mRobot = new TozzleTron(h.mBoard);
    RefHandle<TrashCan> can(new TrashCan(h.mBoard));
    can->SetBasePosition(400, 100);
    RefHandle<Item> item(new BoxItem(kCola, 400, 90));
    ASSERT_TRUE(can->DropItem(item.Get(), true, nullptr));
    EXPECT_EQ(h.mBoard->mRobot->mReactionTicks, 0) << "a test is no mistake";
    ASSERT_TRUE(can->DropItem(item.Get(), false, nullptr));
    EXPECT_EQ(h.mBoard->mRobot->mReactionTicks, 200);
    // No update has run since the drop, so the item is still on its way; Clear must empty the list
    // without waiting for the fall.
    can->Clear();
    EXPECT_TRUE(can->mThrown.empty());
}

// The can's pictures stand where the layout puts it: drawn from its home
// (410, 69) at the Part's places, moved by the layout's offset from there.
TEST(TrashCanTest, PicturesFollowALayoutPlacedAwayFromItsHome)
{
    MemoryImage right;
    // An opaque 4 x 4 red picture makes the sampled pixel's colour known without the game's own
    // pictures.
    right.Create(4, 4);
    std::fill_n(right.GetBits(), 16, 0xFFFF0000u);
    // The global is borrowed for this test and must be put back at the end, as it would otherwise
    // point to a local picture that is gone. The checks between are EXPECTs, which carry on after
    // a failure and so still reach the restore.
    Image* const saved = IMAGE_RECYCLER_RIGHT;
    IMAGE_RECYCLER_RIGHT = &right;
    struct Case
    {
        int mDX, mDY;
    };
    for (const Case c : {Case{0, 0}, Case{30, 20}, Case{-12, 7}}) {
        RefHandle<TrashCan> can(new TrashCan(nullptr));
        can->SetPosition(float(TrashCan::kHomeX + c.mDX), float(TrashCan::kHomeY + c.mDY));
        MemoryImage screen;
        screen.Create(800, 600);
        Graphics g(&screen);
        can->DrawBackLayer(g);
        // At home the picture's corner lies at (377, 44), and the sample is taken one pixel inside
        // it. The offset 30, 20 moves the sample to (408, 65). The mask drops the low four bits of
        // red, so both 0xFE and 0xFF read as 0xF0.
        const uint32_t* bits = screen.GetBits();
        // The blend may round the red down by one.
        EXPECT_EQ(bits[(44 + c.mDY + 1) * 800 + 377 + c.mDX + 1] & 0xFFF0FFFFu, 0xFFF00000u) << c.mDX << "," << c.mDY;
        // The sideways moves of 30 and -12 are larger than the picture's 4 px, so the moved
        // picture cannot cover the old sample point (378, 45) and its alpha must be 0.
        if (c.mDX != 0) {
            EXPECT_EQ(bits[45 * 800 + 378] >> 24, 0u) << "nothing left at the home place " << c.mDX;
        }
    }
    IMAGE_RECYCLER_RIGHT = saved;
}

// --- Treat tray ---

class TreatTrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTray->SetPosition(TreatStation::kHomeX, TreatStation::kHomeY);
        // Clicks land on the tray through its click area, without pictures.
        mTray->mClickRect = Rect(500, 230, 100, 80);
    }
    RefHandle<TreatStation> mTray{new TreatStation(nullptr)};
};

// The last argument of TakeItemAt chooses between peeking (true) and taking (false), and an empty
// tray refuses both. The click at (550, 260) lies inside the fixture's click area and (10, 10)
// lies outside.
TEST_F(TreatTrayTest, EmptyTrayCannotBePickedUp)
{
    EXPECT_EQ(mTray->GetTreatCount(), TreatStation::kStartTreats);
    mTray->SetTreatCount(0);
    EXPECT_FALSE(mTray->TakeItemAt(550, 260, true));
    EXPECT_FALSE(mTray->TakeItemAt(550, 260, false));
    mTray->SetTreatCount(1);
    RefHandle<Item> peeked = mTray->TakeItemAt(550, 260, true);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(peeked->mType, ITEM__Sampler);
    EXPECT_TRUE(mTray->mTray) << "peeking leaves the tray";
    EXPECT_FALSE(mTray->TakeItemAt(10, 10, false)) << "not on the tray";
}

// In this mode a click takes one treat off the count and hands out an item of the sampler's treat
// type instead of the tray. Three takes bring 3 down to 0, and the fourth is refused although the
// tray is still there.
TEST_F(TreatTrayTest, SingleTreatModeHandsOutTreatsUntilEmpty)
{
    mTray->SetSingleTreatMode(true);
    EXPECT_FALSE(mTray->mSampler->mShowTray);
    mTray->SetTreatCount(3);
    for (int i = 0; i < 3; ++i) {
        RefHandle<Item> treat = mTray->TakeItemAt(550, 260, false);
        ASSERT_TRUE(treat) << i;
        EXPECT_EQ(treat->mType, mTray->mSampler->mTreatType);
        EXPECT_TRUE(mTray->mTray) << "the tray stays";
    }
    EXPECT_EQ(mTray->GetTreatCount(), 0);
    EXPECT_FALSE(mTray->TakeItemAt(550, 260, false));
}

// Goes through the tray's whole round: taken by click, dropped back, taken by identity, then sent
// back from afar. While one tray lies on the station, a second is refused by both DropItem and
// ReturnTray.
TEST_F(TreatTrayTest, TrayComesBackByDropOnlyWhenTheStationIsEmpty)
{
    RefHandle<Item> tray = mTray->TakeItemAt(550, 260, false);
    ASSERT_TRUE(tray);
    EXPECT_FALSE(mTray->mTray);
    RefHandle<Item> other(new SamplerItem(nullptr));
    // Placed exactly on the station's anchor, so the expected distance is 0 and place cannot be
    // the cause of the later refusals.
    other->SetXY(float(mTray->mX), float(mTray->mY));
    float d = -1;
    EXPECT_TRUE(mTray->CanAcceptItem(other.Get(), &d));
    EXPECT_FLOAT_EQ(d, 0.0f);
    ASSERT_TRUE(mTray->DropItem(tray.Get(), false, nullptr));
    EXPECT_FALSE(mTray->DropItem(other.Get(), true, nullptr)) << "a tray already lies there";
    EXPECT_FALSE(mTray->ReturnTray(other.Get()));
    RefHandle<Item> cola(new BoxItem(kCola, float(mTray->mX), float(mTray->mY)));
    EXPECT_FALSE(mTray->CanAcceptItem(cola.Get(), nullptr));
    EXPECT_FALSE(mTray->DropItem(cola.Get(), true, nullptr));
    RefHandle<Item> again = mTray->TakeItem(tray.Get());
    ASSERT_EQ(again.Get(), tray.Get());
    // The tray starts well away from its place. ReturnTray must move its x to the tray point at
    // once, even though the station still reports a flight.
    tray->SetXY(100, 100);
    ASSERT_TRUE(mTray->ReturnTray(tray.Get()));
    EXPECT_TRUE(mTray->HasFlyingItems());
    EXPECT_FLOAT_EQ(tray->mX, mTray->GetTrayPoint().mX);
}

TEST_F(TreatTrayTest, FullTrayAndCookieRefill)
{
    mTray->SetTreatCount(7);
    EXPECT_FALSE(mTray->IsTrayFull());
    mTray->AddTreats(nullptr, 3);
    EXPECT_EQ(mTray->GetTreatCount(), SamplerItem::kMaxTreats);
    EXPECT_TRUE(mTray->IsTrayFull());
}

// The sampler holds its own position, so the station has to pass a move on to it. Moving 10 right
// and 20 up ends at (563, 246), which is (553, 266) shifted by the same amounts.
TEST_F(TreatTrayTest, MovingTheStationMovesTheTray)
{
    mTray->SetPosition(TreatStation::kHomeX + 10, TreatStation::kHomeY - 20);
    EXPECT_FLOAT_EQ(mTray->mSampler->mX, 563.0f);
    EXPECT_FLOAT_EQ(mTray->mSampler->mY, 246.0f);
}

// --- Work station ---

class WorkStationTest : public ::testing::Test
{
protected:
    // Combining looks up the prototypes in a global, so they must exist before a drop, and
    // TearDown clears them so that they do not carry over into the next test.
    void SetUp() override { gItemCombiner.CreatePrototypes(); }
    void TearDown() override { gItemCombiner.Clear(); }
    // Puts the new item on the table's anchor, so that a refused drop comes from the item and not
    // from its distance.
    RefHandle<Item> At(ItemType type)
    {
        RefHandle<Item> item(new Item(type));
        item->SetXY(float(mTable->mX), float(mTable->mY));
        return item;
    }

    // Declared before the table, so the coordinates are in place when the table is built and are
    // released only after it is gone.
    KovaTest::ScopedCoords mCoords{"<Item type=\"Sandwich\"/>"};
    RefHandle<SandwichStation> mTable{new SandwichStation()};
};

TEST_F(WorkStationTest, BunStaysPattyReturnsTheSandwichAndACupSwaps)
{
    RefHandle<Item> bun = At(ITEM_BottomBun);
    RefHandle<Item> hand;
    ASSERT_TRUE(mTable->DropItem(bun.Get(), false, &hand));
    EXPECT_FALSE(hand) << "the hand is empty";
    EXPECT_EQ(mTable->mDish.Get(), bun.Get());

    RefHandle<Item> patty = At(ITEM_BeefPatty);
    // A test drop fills the hand-back slot with the dish now on the table but changes nothing: the
    // bun must still be lying there afterwards.
    ASSERT_TRUE(mTable->DropItem(patty.Get(), true, &hand));
    EXPECT_EQ(hand.Get(), bun.Get()) << "a test names the current dish";
    EXPECT_EQ(mTable->mDish.Get(), bun.Get());
    hand.Reset();
    ASSERT_TRUE(mTable->DropItem(patty.Get(), false, &hand));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->mType, ITEM_Sandwich);
    EXPECT_FALSE(mTable->mDish) << "the table is empty";

    // A second handle is needed because hand itself is passed as the hand-back slot of the next
    // drop.
    RefHandle<Item> sandwich = hand;
    ASSERT_TRUE(mTable->DropItem(sandwich.Get(), false, &hand));
    RefHandle<Item> cup = At(kCola);
    // Emptied so that a sandwich left over from before cannot pass for one handed back by the
    // swap.
    hand.Reset();
    ASSERT_TRUE(mTable->DropItem(cup.Get(), false, &hand));
    EXPECT_EQ(hand.Get(), sandwich.Get()) << "swapped";
    EXPECT_EQ(mTable->mDish.Get(), cup.Get());
}

// Cup and bun do not combine, so the drop would be a swap, and without a hand-back slot the old
// dish would have nowhere to go. The table refuses and keeps what it has.
TEST_F(WorkStationTest, DropThatDoesNotCombineWithoutAHandBackIsRefused)
{
    RefHandle<Item> bun = At(ITEM_BottomBun);
    ASSERT_TRUE(mTable->DropItem(bun.Get(), false, nullptr));
    RefHandle<Item> cup = At(kCola);
    EXPECT_FALSE(mTable->DropItem(cup.Get(), false, nullptr));
    EXPECT_EQ(mTable->mDish.Get(), bun.Get()) << "the bun is not lost";
}

TEST_F(WorkStationTest, RefusesWhatMayNotLieOnIt)
{
    RefHandle<Item> robot(new RobotItem());
    robot->SetXY(float(mTable->mX), float(mTable->mY));
    EXPECT_FALSE(mTable->CanAcceptItem(robot.Get(), nullptr));
    EXPECT_FALSE(mTable->DropItem(robot.Get(), true, nullptr));
    RefHandle<Item> far(new Item(kCola));
    // The reach ends just below 50 px: an item 50 px to the side is refused, one at 49 is
    // accepted.
    far->SetXY(float(mTable->mX + 50), float(mTable->mY));
    EXPECT_FALSE(mTable->CanAcceptItem(far.Get(), nullptr));
    far->SetXY(float(mTable->mX + 49), float(mTable->mY));
    EXPECT_TRUE(mTable->CanAcceptItem(far.Get(), nullptr));
}

// Setting a dish replaces the one on the table and ends a delivery flight under way. The belt
// question passes on the item's own answer and says no to null.
TEST_F(WorkStationTest, SetDishAndBeltQuestion)
{
    RefHandle<Item> bun = At(ITEM_BottomBun);
    ASSERT_TRUE(mTable->DropItem(bun.Get(), false, nullptr));
    mTable->StartDeliveryFlight();
    ASSERT_TRUE(mTable->HasFlyingItems());
    RefHandle<Item> cup = At(kCola);
    mTable->SetDish(cup.Get());
    EXPECT_EQ(mTable->mDish.Get(), cup.Get());
    EXPECT_FALSE(mTable->HasFlyingItems()) << "the flights start over";
    RefHandle<Item> robot(new RobotItem());
    EXPECT_TRUE(SandwichStation::CanPlaceOnBelt(cup.Get()));
    EXPECT_EQ(SandwichStation::CanPlaceOnBelt(robot.Get()), robot->CanPlaceOnBelt());
    EXPECT_FALSE(SandwichStation::CanPlaceOnBelt(nullptr));
}

TEST_F(WorkStationTest, TakeReleaseAndList)
{
    // A BoxItem has a fixed 20 x 20 hit rectangle, so the click below finds it without pictures.
    RefHandle<Item> cup(new BoxItem(kCola, 0, 0));
    ASSERT_TRUE(mTable->DropItem(cup.Get(), false, nullptr));
    // The dish stands at its own place on the table top.
    const int dishX = mTable->mX + SandwichStation::kDishOffsetX;
    const int dishY = mTable->mY + SandwichStation::kDishOffsetY;
    EXPECT_FLOAT_EQ(cup->mX, float(dishX));
    EXPECT_FLOAT_EQ(cup->mY, float(dishY));
    std::vector<Item*> items;
    mTable->GetItems(items);
    EXPECT_EQ(items, std::vector<Item*>{cup.Get()});
    // Peeking returns the dish and leaves it in place; ReleaseItem is what empties the table, and
    // a second release of the same item finds nothing and returns false.
    EXPECT_EQ(mTable->TakeItemAt(dishX, dishY, true).Get(), cup.Get());
    EXPECT_TRUE(mTable->mDish);
    EXPECT_TRUE(mTable->ReleaseItem(cup.Get(), false));
    EXPECT_FALSE(mTable->mDish);
    EXPECT_FALSE(mTable->ReleaseItem(cup.Get(), false));
}

} // namespace
