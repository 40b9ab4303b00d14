// The tip meter: filling, banking while the robot is out, the slow drain,
// the full state's delay and beep, the button, and the robot's round trip
// through the real customers and stations.

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/SandwichStation.h"
#include "game/kitchen/TipMeter.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/KitchenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;

using KovaTest::kCola;

// The tests move a TipMeter forward with Update and read its fields between ticks. The first group
// uses a bare meter and follows a tip into the fill, the shown fill that climbs after it, the
// delay at full and the ready robot. The second group uses TipRobotFixture, which puts the meter
// on a started board with customers and stocked tables, then sends the robot out and ticks until
// mTravelItem is empty, which means it is home. Tests that swap a global picture put the old one
// back, because their own pictures are locals.
int RunUntil(TipMeter& meter, const std::function<bool()>& done, int limit)
{
    int ticks = 0;
    // The condition is tested before each tick, so the count is 0 if it already holds. Reaching
    // the limit is no error here: the caller sees it as a count outside the range it expects.
    while (!done() && ticks < limit) {
        meter.Update();
        ++ticks;
    }
    return ticks;
}

TEST(TipMeterTest, TipsWhileTheRobotIsOutAreBankedButComeBackAtMostNinetyPercent)
{
    RefHandle<TipMeter> meter(new TipMeter());
    meter->AddTip(400);
    // A new meter is full at 1000, so 400 gives 0.4. The next 900 would make 1.3, which is cut to
    // 1.
    EXPECT_FLOAT_EQ(meter->GetFill(), 0.4f);
    meter->AddTip(900);
    EXPECT_FLOAT_EQ(meter->GetFill(), 1.0f) << "capped at full";
    // An item in mTravelItem is all it takes for the meter to count the robot as out, so no flight
    // is needed here.
    meter->mTravelItem = new RobotItem();
    meter->AddTip(1500);
    // 1500 / 1000 = 1.5. The bank has no cap of its own, and the visible fill does not move while
    // the robot is away.
    EXPECT_FLOAT_EQ(meter->mBankedFill, 1.5f) << "banked beyond 1";
    EXPECT_FLOAT_EQ(meter->GetFill(), 1.0f);
    // The cap is applied on return: of the 1.5 banked only 0.9 comes back, replacing the old fill
    // of 1, and the bank is emptied.
    meter->RecallRobot();
    EXPECT_FLOAT_EQ(meter->GetFill(), 0.9f);
    EXPECT_FLOAT_EQ(meter->mBankedFill, 0.0f);
}

TEST(TipMeterTest, ConstructionMarksTheTwoTurningRobotPicturesRotated)
{
    MemoryImage robot;
    MemoryImage flame;
    // A flag set beforehand shows that the constructor adds its own flag and does not overwrite
    // the rest.
    robot.mFlags = ImageFlag_GenMipmap;
    Image* const savedRobot = IMAGE_TOZZLEBOT_ROTATE;
    Image* const savedFlame = IMAGE_TOZZLEBOTBLAST_ROTATE;
    IMAGE_TOZZLEBOT_ROTATE = &robot;
    IMAGE_TOZZLEBOTBLAST_ROTATE = &flame;
    RefHandle<TipMeter> meter(new TipMeter());
    // The globals are put back right after construction, before the checks, so they never point at
    // these local pictures once the test is over.
    IMAGE_TOZZLEBOT_ROTATE = savedRobot;
    IMAGE_TOZZLEBOTBLAST_ROTATE = savedFlame;
    EXPECT_EQ(robot.mFlags, ImageFlag_GenMipmap | ImageFlag_Rotated) << "other flags kept";
    EXPECT_EQ(flame.mFlags, ImageFlag_Rotated);
    EXPECT_EQ(ImageFlag_Rotated, 0x10000);
}

TEST(TipMeterTest, HalfMeterDrainsInAbout500Ticks)
{
    RefHandle<TipMeter> meter(new TipMeter());
    meter->ApplyLevelSettings(LevelSettings());
    EXPECT_FLOAT_EQ(meter->mDecay, 0.002f);
    meter->SetFill(0.5f);
    // 0.5 in about 500 ticks is about 0.001 a tick, half of mDecay. A meter that did not drain
    // would return 2000 and fail the upper bound.
    const int ticks = RunUntil(*meter, [&] { return meter->GetFill() <= 0.0f; }, 2000);
    EXPECT_GE(ticks, 480);
    EXPECT_LE(ticks, 520);
}

TEST(TipMeterTest, BadSettingsKeepTheMeterFinite)
{
    struct Case
    {
        int mFull, mDec;
        float mAmount, mDecay;
    };
    // The decay follows 0.01 / mDec: 5 gives 0.002 and 10 gives 0.001. Zero or less turns draining
    // off, and a full amount of zero or less falls back to 1000.
    const Case cases[] = {{1000, 5, 1000.0f, 0.002f}, {0, 0, 1000.0f, 0.0f}, {-5, -1, 1000.0f, 0.0f},
                          {200, 10, 200.0f, 0.001f}};
    for (const Case& c : cases) {
        LevelSettings settings;
        settings.mTipMeterFull = c.mFull;
        settings.mTipMeterDec = c.mDec;
        RefHandle<TipMeter> meter(new TipMeter());
        meter->ApplyLevelSettings(settings);
        EXPECT_FLOAT_EQ(meter->mFullAmount, c.mAmount) << c.mFull;
        EXPECT_FLOAT_EQ(meter->mDecay, c.mDecay) << c.mDec;
        // The tip is divided by the full amount, so a zero let through from the settings would
        // show up here as an infinite fill.
        meter->AddTip(100);
        EXPECT_TRUE(std::isfinite(meter->GetFill()));
    }
}

TEST(TipMeterTest, SetFillKeepsARestoredMeterBelowFull)
{
    RefHandle<TipMeter> meter(new TipMeter());
    // The result is held between 0 and 0.99, so a restored meter can't be full at once: both 1 and
    // 3 end at 0.99.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.99f}, {3.0f, 0.99f}};
    for (const auto& [in, out] : cases) {
        meter->SetFill(in);
        EXPECT_FLOAT_EQ(meter->GetFill(), out) << in;
        // SetFill moves the shown fill as well, so a restored meter does not climb to its value
        // the way it does after a tip.
        EXPECT_FLOAT_EQ(meter->mShownFill, out) << in;
    }
}

TEST(TipMeterTest, ShownFillClimbsThenTheMeterIsFullTwentyTicksLater)
{
    RefHandle<TipMeter> meter(new TipMeter());
    meter->AddTip(1000);
    // The tip fills the meter at once, but the shown fill needs about 100 ticks from 0 to 1, about
    // 0.01 a tick.
    const int climb = RunUntil(*meter, [&] { return meter->mShownFill >= 1.0f; }, 500);
    EXPECT_NEAR(climb, 100, 2);
    EXPECT_FALSE(meter->mRobotItem->mReady);
    // The delay starts only when the shown fill arrives at 1, not when the tip is added.
    EXPECT_EQ(meter->mFullDelay, 20);
    const int wait = RunUntil(*meter, [&] { return meter->mRobotItem->mReady; }, 100);
    EXPECT_EQ(wait, 20);
    EXPECT_EQ(meter->mRise, 2) << "set to 1, then it rises in the same tick";
    // A condition that never holds simply runs 30 ticks. The rise needs 18 more to get from 2 to
    // 20 and then has to stay there.
    RunUntil(*meter, [&] { return false; }, 30);
    EXPECT_EQ(meter->mRise, 20);
    EXPECT_TRUE(meter->IsRobotReady());
}

TEST(TipMeterTest, AttentionBeepNeedsTwoThousandAndOneTicksAndSomeoneWaiting)
{
    KovaTest::ScopedSoundIds ids{SOUND_TOZZLEBOT_BEEP3_ID};
    BoardHarness h;
    ScriptedLevel level;
    level.mBuild = [](Board& b) { b.mQueue.emplace_back(new Customer); };
    h.Start(h.AddLevel(level));
    RefHandle<TipMeter> meter(new TipMeter(h.mBoard));
    meter->FillUp(true);
    // From 1, the 1999 updates of the loop bring the count to 2000, one short of the beep.
    meter->mIdleTicks = 1;
    for (int t = 2; t <= 2000; ++t)
        meter->Update();
    EXPECT_EQ(meter->mAttentionTicks, 0);
    // This tick makes 2001: the attention time is set to 140 and the idle count starts over at 1.
    meter->Update();
    EXPECT_EQ(meter->mAttentionTicks, 140) << "the beep at 2001";
    EXPECT_EQ(meter->mIdleTicks, 1);
    // Same place, one tick before the beep, but with the queue empty and no one seated, so the
    // tick must pass without a call for attention.
    h.mBoard->mQueue.clear();
    meter->mIdleTicks = 2000;
    meter->mAttentionTicks = 0;
    meter->Update();
    EXPECT_EQ(meter->mAttentionTicks, 0) << "nobody waits";
}

// A started level with two counter slots and a meter on the board.
struct TipRobotFixture
{
    TipRobotFixture()
    {
        ScriptedLevel level;
        level.mSettings.mCustomerSlots = 2;
        level.mBuild = [](Board& b) { b.mQueue.emplace_back(new Customer); };
        h.Start(h.AddLevel(level));
        b = h.mBoard;
        // The level is started with a customer in the queue, who is then removed, and the long
        // seat timer holds off further seating. Only customers placed by Seat take part.
        b->mQueue.clear();
        b->mSeatTimer = 100000;
        meter = new TipMeter(b);
        meter->SetPosition(TipMeter::kHomeX, TipMeter::kHomeY);
        b->mTipMeter = meter;
        // The meter goes to the front of the targets. Supply inserts at begin() + 1 and so relies
        // on this entry being there.
        b->mTargets.insert(b->mTargets.begin(), RefHandle<Station>(meter.Get()));
    }
    // Seats a new customer with one ordered item. The handle here ends with the call, so the
    // returned pointer lives only as long as the board keeps the customer; a test that needs it
    // longer takes its own handle.
    Customer* Seat(ItemType wanted, size_t slot)
    {
        RefHandle<Customer> c(new Customer);
        RefHandle<Item> item(new Item(wanted));
        c->AddOrderItem(item.Get(), false);
        EXPECT_TRUE(b->mSlots[slot].SeatCustomer(c.Get()));
        return c.Get();
    }
    // A work station holding an item of the type.
    Item* Supply(ItemType type, int x)
    {
        RefHandle<SandwichStation> table(new SandwichStation());
        table->SetBasePosition(x, 300);
        RefHandle<Item> item(new Item(type));
        EXPECT_TRUE(table->DropItem(item.Get(), false, nullptr));
        // Each new table goes right behind the meter, so the table supplied last stands before the
        // earlier ones.
        b->mTargets.insert(b->mTargets.begin() + 1, RefHandle<Station>(table.Get()));
        // The item now belongs to the table. Once the robot has fetched it, the pointer may be
        // compared but not followed.
        return item.Get();
    }

    // Declared first and so destroyed last: the meter's handle is released while the board still
    // exists.
    BoardHarness h;
    Board* b = nullptr;
    RefHandle<TipMeter> meter;
    // Members are set up before the constructor's body runs, so these coordinates are already in
    // force when the level starts.
    KovaTest::ScopedCoords mCoords{"<Item type=\"Sandwich\"/>"};
};

TEST(TipMeterRobotTest, ButtonDoesNothingWithoutTheRobotHelper)
{
    TipRobotFixture f;
    f.Seat(kCola, 0);
    // The meter is full, in its shown fill too, so a low meter can't be the reason for the
    // refusals below.
    f.meter->FillUp(true);
    f.meter->mShownFill = 1.0f;
    EXPECT_FALSE(f.meter->IsOnButton(10, 210));
    EXPECT_FALSE(f.meter->HandleClick(10, 210));
    EXPECT_TRUE(f.meter->mRobotItem);
    f.meter->SetRobotEnabled(true);
    // With the helper enabled, a launch without a robot item is still refused.
    EXPECT_FALSE(f.meter->LaunchRobot(nullptr, true));
}

TEST(TipMeterRobotTest, ClickServesBothSeatedCustomersInSlotOrderThenFliesHome)
{
    TipRobotFixture f;
    Customer* first = f.Seat(kCola, 0);
    Customer* second = f.Seat(kCola, 1);
    Item* colaA = f.Supply(kCola, 300);
    Item* colaB = f.Supply(kCola, 400);
    f.meter->SetRobotEnabled(true);
    f.meter->FillUp(true);
    // Keeps the robot alive on its own, because the meter's handle to it is cleared below while
    // the robot is out.
    RefHandle<Item> robot(f.meter->mRobotItem.Get());
    ASSERT_TRUE(f.meter->LaunchRobot(robot.Get(), false));
    // Both customers are reserved at the launch, not one by one on arrival, and the first cola is
    // already on board before any tick.
    EXPECT_TRUE(first->mRobotReserved);
    EXPECT_TRUE(second->mRobotReserved);
    EXPECT_EQ(f.meter->mTargetCustomer.Get(), first);
    ASSERT_EQ(f.meter->mCarriedItems.size(), 1u);
    // The launch leaves the meter's own handle alone, so the test clears it. Finding a robot there
    // at the end then proves that the flight home put it back.
    f.meter->mRobotItem.Reset();
    std::vector<Customer*> served;
    for (int t = 0; t < 400 && f.meter->mTravelItem; ++t) {
        // The target is read before the tick. If the tick clears it or moves on to another
        // customer, the old one counts as served, which gives the order of the visits.
        Customer* target = f.meter->mTargetCustomer.Get();
        f.meter->Update();
        if (target && !f.meter->mTargetCustomer.Get())
            served.push_back(target);
        else if (target && f.meter->mTargetCustomer.Get() != target)
            served.push_back(target);
    }
    EXPECT_EQ(served, (std::vector<Customer*>{first, second}));
    EXPECT_FALSE(f.meter->mTravelItem) << "home again";
    EXPECT_TRUE(f.meter->mRobotItem);
    EXPECT_EQ(first->mOrder[0].mServed, 1);
    EXPECT_EQ(second->mOrder[0].mServed, 1);
    std::vector<Item*> left;
    f.b->CollectItems(left, false);
    // The pointers are only compared, so it does not matter whether the colas still exist.
    EXPECT_EQ(std::count(left.begin(), left.end(), colaA) + std::count(left.begin(), left.end(), colaB), 0)
        << "both colas were fetched";
}

TEST(TipMeterRobotTest, CompleteOrderIsRefused)
{
    TipRobotFixture f;
    Customer* c = f.Seat(kCola, 0);
    // The order's only line now has all it wants, which leaves the robot nothing to bring.
    c->mOrder[0].mServed = c->mOrder[0].mWanted;
    RefHandle<Item> robot(new RobotItem());
    EXPECT_FALSE(f.meter->SendRobot(c, robot.Get(), false));
    EXPECT_FALSE(f.meter->mTravelItem);
}

// The button glows while it is hovered or calls for attention, whoever is
// seated; a click sends the robot only when a seated customer has a line it
// can take on.
TEST(TipMeterRobotTest, ButtonGlowsWhenHoveredAndAClickSendsTheRobotOnlyToALine)
{
    struct Case {
        const char* mName;
        std::function<void(TipRobotFixture&)> mSeat;
        bool mTaken;
    };
    // Marks the customer's first line as fully served, so there is nothing left for the robot to
    // do there.
    const auto fill = [](Customer* c) { c->mOrder[0].mServed = c->mOrder[0].mWanted; };
    const Case cases[] = {
        {"nobody seated", [](TipRobotFixture&) {}, false},
        {"one waiting", [](TipRobotFixture& f) { f.Seat(kCola, 0); }, true},
        {"only complete orders", [fill](TipRobotFixture& f) { fill(f.Seat(kCola, 0)); }, false},
        {"the only one already has the robot coming",
         [](TipRobotFixture& f) { f.Seat(kCola, 0)->mRobotReserved = true; }, false},
        {"one of two still waits",
         [fill](TipRobotFixture& f) {
             fill(f.Seat(kCola, 0));
             f.Seat(kCola, 1);
         },
         true},
    };
    // The button's picture gives its place; a blank one of its size will do.
    MemoryImage button;
    button.Create(50, 40);
    // Two rows split the 40 pixels of height, so one state of the button is 50 by 20.
    button.mNumRows = 2;
    Image* const savedButton = IMAGE_TOZZLEBOT_20_BUTTON;
    IMAGE_TOZZLEBOT_20_BUTTON = &button;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // A new board for each case, so seats, reservations and a robot already sent do not carry
        // over.
        TipRobotFixture f;
        c.mSeat(f);
        f.meter->SetRobotEnabled(true);
        f.meter->FillUp(true);
        EXPECT_TRUE(f.meter->IsOnButton(10, 210));
        EXPECT_TRUE(f.meter->HandleHover(10, 210)) << "hovered";
        EXPECT_TRUE(f.meter->IsButtonGlowing()) << "hovered";
        // A hover elsewhere must end the glow, or the attention check below would pass on what was
        // left of the first hover.
        EXPECT_FALSE(f.meter->HandleHover(300, 300));
        EXPECT_FALSE(f.meter->IsButtonGlowing());
        f.meter->mAttentionTicks = 140;
        EXPECT_TRUE(f.meter->IsButtonGlowing()) << "calling for attention";
        // The button glowed in each case; only the click depends on who is seated.
        EXPECT_EQ(f.meter->HandleClick(10, 210), c.mTaken) << "the click";
    }
    // The picture is a local, so the global must be put back before the test returns.
    IMAGE_TOZZLEBOT_20_BUTTON = savedButton;
}

TEST(TipMeterRobotTest, RobotDroppedOnACustomerWaitsThirtyTicksThere)
{
    TipRobotFixture f;
    Customer* c = f.Seat(kCola, 0);
    f.Supply(kCola, 300);
    RefHandle<Item> robot(new RobotItem());
    robot->SetXY(100, 100);
    // The robot is in the player's hand in this case, so the meter must not hold one too.
    f.meter->mRobotItem.Reset();
    ASSERT_TRUE(f.meter->SendRobot(c, robot.Get(), false));
    int arrived = -1, home = -1;
    for (int t = 1; t < 400 && f.meter->mTravelItem; ++t) {
        // Read before the tick, so the tick in which the target is let go counts as the arrival.
        const bool hadTarget = static_cast<bool>(f.meter->mTargetCustomer);
        f.meter->Update();
        if (hadTarget && !f.meter->mTargetCustomer)
            arrived = t;
        // The loop ends after this tick, so home keeps the tick of the return. It stays -1 if the
        // robot never gets back, and the difference then comes out negative and fails.
        if (!f.meter->mTravelItem)
            home = t;
    }
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(home - arrived, 60) << "30 ticks at the customer, then 30 home";
}

// Runs the robot out and home again.
void FlyUntilHome(TipMeter& meter)
{
    // The limit only prevents an endless loop. Callers learn from the served counts whether the
    // trip worked.
    for (int t = 0; t < 1000 && meter.mTravelItem; ++t)
        meter.Update();
}

// Items served so far: two colas ordered make one line wanting two.
int ServedUnits(const Customer& c)
{
    int served = 0;
    for (const auto& line : c.mOrder)
        served += line.mServed;
    return served;
}

int StringIndex(const std::string& id)
{
    // Searches the ids in order and gives -1 for an unknown one.
    for (int i = 0; i < GameStrings::Instance().GetCount(); ++i)
        if (GameStrings::GetId(i) == id)
            return i;
    return -1;
}

// The robot's two ways, played out, then every text that tells them: sent
// by the meter's button it brings each waiting customer one item; dropped
// on a customer it serves that customer's whole order.
TEST(TipMeterRobotTest, TextsSayWhatTheRobotDoes)
{
    TipRobotFixture f;
    // Handles of its own keep both customers alive through two flights, whatever the board does
    // with them after they are served.
    RefHandle<Customer> first(f.Seat(kCola, 0));
    RefHandle<Customer> second(f.Seat(kCola, 1));
    for (Customer* c : {first.Get(), second.Get()}) {
        RefHandle<Item> more(new Item(kCola));
        c->AddOrderItem(more.Get(), false);
    }
    // Four colas cover the whole test: one for each customer by the button, then two for the
    // second customer's order.
    for (int x : {300, 340, 380, 420})
        f.Supply(kCola, x);
    f.meter->SetRobotEnabled(true);
    f.meter->FillUp(true);
    RefHandle<Item> robot(f.meter->mRobotItem.Get());
    ASSERT_TRUE(f.meter->LaunchRobot(robot.Get(), false));
    f.meter->mRobotItem.Reset();
    FlyUntilHome(*f.meter);
    EXPECT_EQ(ServedUnits(*first), 1) << "the button: one item each";
    EXPECT_EQ(ServedUnits(*second), 1);
    ASSERT_EQ(second->mOrder.size(), 1u);
    ASSERT_EQ(second->mOrder[0].mWanted, 2);
    // The served count goes back to zero so that the same customer can test the drop with a full
    // order of two.
    second->mOrder[0].mServed = 0;
    // The first flight put a robot back on the meter; it is taken off again as if the player had
    // picked it up.
    robot = RefHandle<Item>(f.meter->mRobotItem.Get());
    f.meter->mRobotItem.Reset();
    ASSERT_TRUE(second->AcceptRobot(robot.Get(), false));
    FlyUntilHome(*f.meter);
    EXPECT_EQ(ServedUnits(*second), 2) << "the drop: the whole order";

    // Loads the game's own strings, so rewording one of these texts in the data can fail this
    // test.
    ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml"));
    const int helper = StringIndex("HelperRobot");
    const int turbo = StringIndex("RobotUpgrade");
    // Also catches a missing id, whose -1 would otherwise turn into index 0 once 1 is added below.
    ASSERT_GT(helper, 0);
    ASSERT_GT(turbo, 0);
    struct Claim {
        int mIndex;
        const char* mSays;
    };
    const Claim claims[] = {
        {helper + 1, "whole order"},
        {turbo + 1, "one item"},
        {StringIndex("TipTipJar"), "whole order"},
        {StringIndex("BubJarDrop"), "whole order"},
        {StringIndex("TipTurbo"), "one item"},
        {StringIndex("HelpersRobotText"), "whole order"},
        {StringIndex("HelpersTurbo"), "one item"},
    };
    for (const Claim& claim : claims) {
        const std::string text = GameStrings::Get(claim.mIndex).ToNarrow();
        EXPECT_NE(text.find(claim.mSays), std::string::npos) << claim.mIndex << ": " << text;
        // No text may promise to serve "everybody", since neither way of sending the robot does
        // that.
        EXPECT_EQ(text.find("everybody"), std::string::npos) << claim.mIndex << ": " << text;
    }
}

} // namespace
