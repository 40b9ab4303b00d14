// The assembly robot on a started board with customers built in code: what
// it chooses to build, when it asks again, the tutorial's queue, the drops it
// claims, its eyes and its sound.

#include "game/board/AvailableItems.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/items/Item.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TozzleTron.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/MersenneTwister.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;

// Urgent 150, major 50, minor 5.
const char* const kRobotCoords = R"(
<Item type="Onions" availpri="150"/>
<Item type="BeefPatty" availpri="50"/>
<Item type="ChickenPatty" availpri="50"/>
<Item type="Cheese" availpri="5"/>
<Item type="Lettuce" availpri="5"/>
<Item type="Tomato" availpri="5"/>
<Item type="Bacon" availpri="5"/>
)";

using Orders = std::vector<std::vector<ItemType>>;

// Sets up a running board with chosen customers, a straight belt and a robot, then checks what the
// robot builds and when. The robot picks a type from the seated and queued orders, builds it over
// several ticks and hands it to the belt, provided the belt has room. Tests either call Update to
// follow the timing, or call ChooseItemType and StartNextItem directly to look at the choice
// alone. The priorities behind the choice come from the coordinates text, which has to be in place
// before the board starts.
RefHandle<Customer> CustomerWanting(const std::vector<ItemType>& types)
{
    RefHandle<Customer> c(new Customer);
    for (ItemType t : types)
        c->AddOrderItem(RefHandle<Item>(new Item(t)).Get(), false);
    c->mNeverLeaves = true;
    return c;
}

// A started level with four empty slots, a robot and a belt of 400 points;
// customers are seated and queued by hand.
struct RobotFixture
{
    RobotFixture()
    {
        ScriptedLevel level;
        level.mSettings.mCustomerSlots = 4;
        level.mBuild = [](Board& b) { b.mQueue.emplace_back(new Customer); }; // keeps the level running
        h.Start(h.AddLevel(level));
        b = h.mBoard;
        // The customer was needed only to start the level; the tests begin with an empty queue so
        // that their own orders alone decide the choice.
        b->mQueue.clear();
        b->mSeatTimer = 0;
        belt = RefHandle<ConveyorBelt>(new ConveyorBelt);
        // Points lie one pixel apart, from x 200 to 599, so a point's index is also the distance
        // travelled along the belt.
        for (int i = 0; i < 400; ++i)
            belt->mPath->mPoints.push_back(SplinePoint{float(200 + i), 200.0f});
        robot = RefHandle<TozzleTron>(new TozzleTron(b));
        robot->mBelt = belt;
        // Belt and robot refer to each other, so both links have to be set here and cut again in
        // the destructor.
        belt->SetRobot(robot.Get());
    }
    ~RobotFixture()
    {
        // Members are destroyed in reverse order, the robot before the belt, so the belt has to
        // drop its link to the robot first.
        belt->SetRobot(nullptr);
        robot->mBelt.Reset();
    }
    // Fills the first free slots in order. The search runs on until it finds one, so a test may
    // seat at most four customers in all.
    void Seat(const Orders& orders)
    {
        for (const auto& types : orders) {
            size_t slot = 0;
            while (b->mSlots[slot].HasCustomer())
                ++slot;
            ASSERT_TRUE(b->mSlots[slot].SeatCustomer(CustomerWanting(types).Get()));
        }
    }
    void Queue(const Orders& orders)
    {
        for (const auto& types : orders)
            b->mQueue.push_back(CustomerWanting(types));
    }

    // Declared before the harness, so that the item priorities exist when the constructor starts
    // the level.
    KovaTest::ScopedCoords coords{kRobotCoords};
    BoardHarness h;
    Board* b = nullptr;
    RefHandle<ConveyorBelt> belt;
    RefHandle<TozzleTron> robot;
};

// --- The choice ---

struct ChoiceCase
{
    const char* mName;
    Orders mSeated;
    Orders mQueued;
    std::set<ItemType> mChoices; // every type the robot may choose, none other
};

// An urgent type wins even from the queue with one customer blocked, ahead of the roll that could
// otherwise limit the choice to the seated ones. With three blocked, the queue is not looked at:
// the beef patty at 50 would otherwise beat the seated customers' types at 5. In the same way, the
// fourth queued customer's bacon is out of reach.
const ChoiceCase kChoiceCases[] = {
    {"no customers: nothing", {}, {}, {ITEM_TYPE_NONE}},
    {"an urgent item first", {{ITEM_Cheese, ITEM_BeefPatty, ITEM_Onions}}, {}, {ITEM_Onions}},
    {"an urgent item in the queue, nobody blocked", {}, {{ITEM_Onions}, {ITEM_Cheese}}, {ITEM_Onions}},
    {"an urgent item in the first queued, one blocked", {{ITEM_Cheese}}, {{ITEM_Onions}}, {ITEM_Onions}},
    {"the look-ahead stops at three blocked",
     {},
     {{ITEM_Cheese}, {ITEM_Lettuce}, {ITEM_Tomato}, {ITEM_Bacon}},
     {ITEM_Cheese, ITEM_Lettuce, ITEM_Tomato}},
    {"three blocked seated: only they are served",
     {{ITEM_Cheese}, {ITEM_Lettuce}, {ITEM_Tomato}},
     {{ITEM_BeefPatty}},
     {ITEM_Cheese, ITEM_Lettuce, ITEM_Tomato}},
    {"the major band before the minor one", {}, {{ITEM_Cheese, ITEM_BeefPatty}}, {ITEM_BeefPatty}},
};

TEST(TozzleTronTest, ChoiceTable)
{
    for (const ChoiceCase& c : kChoiceCases) {
        RobotFixture f;
        f.Seat(c.mSeated);
        f.Queue(c.mQueued);
        std::set<ItemType> chosen;
        // The sets have to be equal, so a missing type fails as well as an extra one. Enough
        // rounds are needed for each of up to three candidates to come up.
        for (int round = 0; round < 200; ++round)
            chosen.insert(ItemType(f.robot->ChooseItemType()));
        EXPECT_EQ(chosen, c.mChoices) << c.mName;
    }
}

// With one or two blocked seated customers a roll of 65 in 100 serves them
// only; the rest look ahead into the queue, whose customer wants a type of a
// higher band. Each choice draws the roll, then the band pick.
TEST(TozzleTronTest, OneOrTwoBlockedServeTheSeatedOnly65In100)
{
    // The queued patty is in a higher band than the seated orders, so it is chosen whenever the
    // robot looks ahead. Any other result means that only the seated customers were served.
    for (const Orders& seated : {Orders{{ITEM_Cheese}}, Orders{{ITEM_Cheese}, {ITEM_Lettuce}}}) {
        RobotFixture f;
        f.Seat(seated);
        f.Queue({{ITEM_BeefPatty}});
        RandomSeed(2024);
        // A copy of the freshly seeded generator replays the robot's draws without disturbing
        // them.
        MersenneTwister expected = GlobalRandom();
        int seatedOnly = 0, predicted = 0;
        for (int i = 0; i < 1000; ++i) {
            if (f.robot->ChooseItemType() != ITEM_BeefPatty)
                ++seatedOnly;
            // Mirrors the robot's roll; the extra draw after it stands for the band pick. Both
            // have to be drawn each round, even with a single candidate, or the two sequences
            // drift apart.
            if (expected.Next() % 100 < 65)
                ++predicted;
            (void)expected.Next();
        }
        EXPECT_EQ(seatedOnly, predicted) << seated.size() << " blocked";
        // Checks the share by itself as well: 65 in 100 of 1000 choices is 650.
        EXPECT_NEAR(seatedOnly, 650, 50) << seated.size() << " blocked";
    }
}

TEST(TozzleTronTest, WhatTheKitchenHasIsNotBuilt)
{
    RobotFixture f;
    f.Seat({{ITEM_BeefPatty, ITEM_Cheese}});
    // The item being built counts as already obtainable.
    f.b->mTargets.emplace_back(f.robot.Get());
    f.robot->mBuildItem = RefHandle<Item>(new Item(ITEM_BeefPatty));
    // The patty has the higher priority, 50 against 5, but it is already on its way, so the cheese
    // is left as the only choice.
    for (int round = 0; round < 50; ++round)
        EXPECT_EQ(f.robot->ChooseItemType(), ITEM_Cheese);
}

// --- Ticks ---

TEST(TozzleTronTest, IdleRobotAsksAgainAfterItsRunAndOneSpacing)
{
    RobotFixture f;
    f.robot->Update();
    EXPECT_EQ(f.robot->mStartDelay, ConveyorBelt::GetSpacing()) << "nothing wanted: a delay of one spacing";
    f.Seat({{ITEM_Cheese}});
    // 6 more ticks run the progress up to the spacing, then 50 ticks of delay.
    int started = 0;
    // Starts at 2 because the Update above was the first tick. The upper limit ends the loop if
    // the robot does not start at all.
    for (int tick = 2; tick <= 100 && !started; ++tick) {
        f.robot->Update();
        if (f.robot->mBuildItem)
            started = tick;
    }
    // Ticks 1 to 7 run the progress, ticks 8 to 57 use up the delay of 50, and tick 58 starts the
    // cheese. Seating a customer meanwhile does not shorten the wait.
    EXPECT_EQ(started, 7 + 50 + 1);
}

TEST(TozzleTronTest, AnItemTakesSevenTicksToTheBelt)
{
    RobotFixture f;
    f.Seat({{ITEM_Cheese}});
    // The first tick both starts the item and counts towards its seven, so the item is still in
    // the robot's hands after six.
    for (int tick = 1; tick <= 6; ++tick) {
        f.robot->Update();
        ASSERT_TRUE(f.robot->mBuildItem) << tick;
    }
    EXPECT_TRUE(f.belt->mItems.empty());
    f.robot->Update();
    EXPECT_FALSE(f.robot->mBuildItem);
    ASSERT_EQ(f.belt->mItems.size(), 1u);
    EXPECT_EQ(f.belt->mItems[0]->mType, ITEM_Cheese);
    // The tag holds the item's point index on the belt; a new item enters at the first point.
    EXPECT_EQ(f.belt->mItems[0]->mOwnerTag, 0);
}

TEST(TozzleTronTest, TheTutorialsItemsComeFirstInQueueOrder)
{
    RobotFixture f;
    f.Seat({{ITEM_BeefPatty}});
    // A delay is set first so that the reset to 0 by QueueItem can be seen.
    f.robot->SetStartDelay(100);
    f.robot->QueueItem(new Item(ITEM_Lettuce));
    f.robot->QueueItem(new Item(ITEM_Tomato));
    EXPECT_EQ(f.robot->mStartDelay, 0) << "a queued item starts at once";
    std::vector<ItemType> built;
    // Calling StartNextItem directly leaves out the building ticks; the finished item is dropped
    // by hand to make room for the next. Once the two queued items are used up, the third round
    // falls back to the customer's patty.
    for (int i = 0; i < 3; ++i) {
        f.robot->StartNextItem();
        ASSERT_TRUE(f.robot->mBuildItem);
        built.push_back(f.robot->mBuildItem->mType);
        f.robot->mBuildItem.Reset();
    }
    EXPECT_EQ(built, (std::vector<ItemType>{ITEM_Lettuce, ITEM_Tomato, ITEM_BeefPatty}));
}

TEST(TozzleTronTest, AFullBeltKeepsTheRobotWaiting)
{
    RobotFixture f;
    f.Seat({{ITEM_Cheese}});
    // Packed from the start to within two spacings of the end.
    for (int index = 0; index < 400; index += 50) {
        RefHandle<Item> item(new Item(ITEM_Lettuce));
        item->mOwnerTag = index;
        f.belt->mItems.push_back(item);
        f.belt->mDrawOrder.push_back(item.Get());
    }
    ASSERT_FALSE(f.belt->CanAddItem());
    // Far more than the seven ticks an item takes, so an item would have been started and
    // delivered if the belt let it.
    for (int tick = 0; tick < 20; ++tick)
        f.robot->Update();
    EXPECT_FALSE(f.robot->mBuildItem);
    EXPECT_EQ(f.robot->mProgress, 0.0f);
}

TEST(TozzleTronTest, TheBeltSoundPlaysOncePerRobot)
{
    const int saved = SOUND_CONVEYOR;
    // A number of its own makes the sound easy to find in the recorded list. The inner block ends
    // the fixture before the old value is put back.
    SOUND_CONVEYOR = 950;
    {
        RobotFixture f;
        f.Seat({{ITEM_Cheese}, {ITEM_Lettuce}});
        // Forgets what was played while the level started, so that only the robot's own sounds are
        // counted.
        f.h.mSounds.Clear();
        for (int i = 0; i < 3; ++i) {
            f.robot->StartNextItem();
            f.robot->mBuildItem.Reset();
        }
        const std::vector<int> ids = f.h.mSounds.PlayedIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 950), 1);
        EXPECT_TRUE(f.robot->mSoundPlayed);
    }
    SOUND_CONVEYOR = saved;
}

// --- Drops and eyes ---

TEST(TozzleTronTest, DropsNearTheRobotAreClaimedAndRefused)
{
    struct DropCase
    {
        float mX, mY;
        bool mClaimed;
    };
    // The robot claims drops less than 50 pixels from (138, 78), the edge itself excluded. The
    // area is round: (100, 120) is 38 and 42 pixels off, within 50 on each axis, but 38² + 42² =
    // 3208 is more than 50² = 2500.
    const DropCase cases[] = {
        {138, 78, true}, {138 + 49.9f, 78, true}, {138, 78 - 49.9f, true}, {138 + 50, 78, false}, {100, 120, false},
    };
    RobotFixture f;
    for (const DropCase& c : cases) {
        RefHandle<Item> item(new Item(ITEM_Cheese));
        item->SetXY(c.mX, c.mY);
        float d = -1.0f;
        EXPECT_EQ(f.robot->CanAcceptItem(item.Get(), &d), c.mClaimed) << c.mX << "," << c.mY;
        if (c.mClaimed) {
            // The distance is reported squared, about 2490 for a drop 49.9 pixels away.
            EXPECT_FLOAT_EQ(d, (c.mX - 138) * (c.mX - 138) + (c.mY - 78) * (c.mY - 78));
        }
        // Claiming a drop does not mean taking it: DropItem refuses with either flag, even right
        // at the centre.
        EXPECT_FALSE(f.robot->DropItem(item.Get(), true, nullptr));
        EXPECT_FALSE(f.robot->DropItem(item.Get(), false, nullptr));
    }
}

TEST(TozzleTronTest, TwoMistakesKeepTheLongerReaction)
{
    RobotFixture f;
    f.robot->mBelt.Reset(); // only the eyes move
    f.robot->ReactToMistake(200);
    for (int i = 0; i < 16; ++i)
        f.robot->Update();
    EXPECT_EQ(f.robot->mEyeFrame, 0) << "one frame a tick down to the full roll";
    // With the 16 ticks above, 50 of the 200 are used up and 150 are left, which is more than the
    // 100 of the second mistake.
    for (int i = 0; i < 34; ++i)
        f.robot->Update();
    f.robot->ReactToMistake(100);
    EXPECT_EQ(f.robot->mReactionTicks, 150) << "the longer one is kept";
    // Stops one tick before the reaction ends, with the eyes still fully rolled. The next tick
    // only sets the target back; the frames then return one by one over the following ticks.
    for (int i = 0; i < 149; ++i)
        f.robot->Update();
    EXPECT_EQ(f.robot->mEyeTarget, 0);
    EXPECT_EQ(f.robot->mEyeFrame, 0);
    f.robot->Update();
    EXPECT_EQ(f.robot->mEyeTarget, TozzleTron::kEyesRest);
    for (int i = 0; i < 16; ++i)
        f.robot->Update();
    EXPECT_EQ(f.robot->mEyeFrame, TozzleTron::kEyesRest);
}

// --- The belt band ---

// The robot's background pictures hold the belt band the items ride on,
// drawn from the same points as the game's belt file: every belt point lies
// on the band.
TEST(TozzleTronTest, TheBandLiesUnderEveryBeltPoint)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    RefHandle<ConveyorBelt> belt(new ConveyorBelt);
    std::string error;
    ASSERT_TRUE(belt->LoadPath(std::string(PELMORRA_TEST_DATA_DIR) + "/levels/belt.spl", error)) << error;
    // Drawing the back layer needs the belt but no board, so the robot is made without one.
    RefHandle<TozzleTron> robot(new TozzleTron(nullptr));
    robot->SetBelt(belt.Get());
    // A colour marking pixels the robot's pictures left bare. The alpha bits are cut off for the
    // fill but kept for the comparison with the finished frame.
    constexpr uint32_t kFloor = 0xFFFF00FFu;
    MemoryImage frame;
    frame.Create(800, 600);
    Graphics g(&frame);
    g.SetColor(Color(kFloor & 0xFFFFFFu));
    g.FillRect(0, 0, 800, 600);
    robot->DrawBackLayer(g);
    int bare = 0;
    for (const SplinePoint& p : belt->mPath->mPoints)
        if (frame.GetBits()[int(p.mY) * 800 + int(p.mX)] == kFloor)
            ++bare;
    EXPECT_EQ(bare, 0) << "of " << belt->PointCount() << " belt points";
    // Cuts the link in both directions before the robot and the belt go out of scope.
    robot->mBelt.Reset();
    belt->SetRobot(nullptr);
#endif
}

} // namespace

