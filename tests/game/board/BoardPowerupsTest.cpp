// Power-up effects landing on the board when a customer is served an item
// that carries them: the Relax payout, the six effects, statistics, blocking
// in Adventure and the choice of the slot to close.

#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/KitchenStations.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/TreatStation.h"
#include "game/board/Particle.h"
#include "game/board/ParticleMgr.h"
#include "game/levels/LevelSettings.h"
#include "tests/game/board/InputStations.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::InputStation;
using KovaTest::ScriptedLevel;

using KovaTest::kCola;
using KovaTest::kFries;

// The position is part of the test data: the speed bolts are expected to start at 300, 200. Each
// listed kind gets its own timer of `ticks`, and a timer above zero is what marks the item as
// carrying that kind.
RefHandle<Item> ItemWith(ItemType type, std::initializer_list<int> kinds, int ticks = 1000)
{
    RefHandle<Item> item(new Item(type));
    item->SetXY(300, 200);
    for (int k : kinds)
        item->AddPowerup(k, ticks);
    return item;
}

// Puts a board into a known state for serving: four slots, an empty queue and a treat tray. A test
// seats customers with Seat, serves them an item from ItemWith and reads the timers, money and
// slots straight off the board.
struct PowerupFixture
{
    explicit PowerupFixture(int mode = LEVEL_MODE_ADVENTURE)
    {
        ScriptedLevel level;
        level.mSettings.mMode = mode;
        level.mSettings.mCustomerSlots = 4;
        // One level per kind, indexed by the POWERUP_ constants. The tests read them back as 3
        // treats for Cookie, 700 ticks of AllHappy, 25 money and 400 ticks of Speed, so a change
        // here changes their expected results.
        level.mSettings.mPowerupLevel = {3, 700, 25, 400, 500, 0};
        level.mBuild = [](Board& b) { b.mQueue.emplace_back(new Customer); }; // keeps the level running
        h.Start(h.AddLevel(level));
        b = h.mBoard;
        // The queued customer is dropped once the level has started, so that a test alone decides
        // who is seated and how many wait. The blocking test counts its queue from zero.
        b->mQueue.clear();
        b->mSeatTimer = 0;
        // Every level has a treat tray here, so that the Cookie acts.
        b->mTreatTray = new TreatStation(b);
        b->mTargets.emplace_back(b->mTreatTray.Get());
    }
    // A walked-in customer in the slot wanting the types.
    Customer* Seat(size_t slot, std::vector<ItemType> types)
    {
        RefHandle<Customer> c(new Customer);
        for (ItemType t : types)
            c->AddOrderItem(RefHandle<Item>(new Item(t)).Get(), false);
        c->mNeverLeaves = true;
        // The slot has to accept the customer, as the local handle is gone after the return and
        // the caller gets a plain pointer. EXPECT is used because ASSERT needs a function
        // returning void.
        EXPECT_TRUE(b->mSlots[slot].SeatCustomer(c.Get()));
        // Skips the walk to the slot, so that the customer can be served at once, without updating
        // the board.
        c->mWalk = 0;
        c->mArrived = true;
        return c.Get();
    }
    int ClosedSlot() const
    {
        // Gives the lowest index if several slots are closed and -1 if none is, so one call checks
        // either which slot was taken or that none was.
        for (size_t i = 0; i < b->mSlots.size(); ++i)
            if (b->mSlots[i].mClosedTicks > 0)
                return int(i);
        return -1;
    }

    BoardHarness h;
    Board* b = nullptr;
};

// --- Effects ---

TEST(BoardPowerupsTest, RelaxItemWithTwoMoneyKindsPaysTheMoneyLevelTwiceOnce)
{
    PowerupFixture f(LEVEL_MODE_RELAX);
    // The order is still unfinished after the first serving, so no payment for a complete order
    // mixes into the expected difference of 50.
    Customer* c = f.Seat(0, {kCola, kFries, kFries});
    const int before = f.b->mEarnings;
    RefHandle<Item> item = ItemWith(kCola, {POWERUP_ALLHAPPY, POWERUP_CLOSESLOT});
    ASSERT_TRUE(c->ServeAnimated(item.Get(), false));
    // The two kinds bring 50 together, twice the Money level of 25, and not twice for each, which
    // would make 100. The money replaces their usual effects: no AllHappy timer runs and no slot
    // closes.
    EXPECT_EQ(f.b->mPowerupMoney, 50);
    EXPECT_EQ(f.b->mEarnings - before, 50);
    EXPECT_EQ(f.b->mAllHappyTimer, 0);
    EXPECT_EQ(f.ClosedSlot(), -1);
    // Cookie and Speed still act in Relax; Money pays its level once.
    RefHandle<Item> second = ItemWith(kFries, {POWERUP_COOKIE, POWERUP_SPEED, POWERUP_MONEY});
    ASSERT_TRUE(c->ServeAnimated(second.Get(), false));
    EXPECT_EQ(f.b->mTreatTray->mSampler->mPending, 3); // three treats fly onto the tray
    EXPECT_EQ(f.b->mSpeedTimer, 400);
    // The 50 from the first item plus 25 for Money; Cookie and Speed act here and add no money.
    EXPECT_EQ(f.b->mPowerupMoney, 75);
}

TEST(BoardPowerupsTest, EveryKindServedIsCountedAndActsOutsideRelax)
{
    PowerupFixture f;
    Customer* c = f.Seat(1, {kCola, kFries});
    // The kinds are listed by number to match the loops up to POWERUP_KIND_COUNT. A new kind needs
    // an entry here, or its counter stays 0 and the first loop fails.
    RefHandle<Item> item = ItemWith(kCola, {0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(c->ServeAnimated(item.Get(), false));
    for (int k = 0; k < POWERUP_KIND_COUNT; ++k)
        EXPECT_EQ(f.b->GetStats().GetCounter(LevelStats::kPowerupServedFirst + k), 1) << k;
    EXPECT_EQ(f.b->mTreatTray->mSampler->mPending, 3);
    EXPECT_EQ(f.b->mAllHappyTimer, 700);
    EXPECT_EQ(f.b->mPowerupMoney, 25);
    EXPECT_EQ(f.b->mSpeedTimer, 400);
    EXPECT_EQ(f.ClosedSlot(), 0); // the leftmost empty slot
    // The spawning counts its wait from this reference tick, so a serving moves it to the current
    // tick for each kind carried.
    for (int k = 0; k < POWERUP_KIND_COUNT; ++k)
        EXPECT_EQ(f.b->mPowerupRefTick[size_t(k)], f.b->mTick);
}

TEST(BoardPowerupsTest, ASpeedItemSendsOneBoltToEachBoostTargetArrivingAfter20Ticks)
{
    PowerupFixture f;
    InputStation* fast = new InputStation(100, 100);
    InputStation* plain = new InputStation(200, 100);
    InputStation* also = new InputStation(300, 100);
    // Two of the three stations are boost targets. The flag decides which stations get a visible
    // bolt, not which are sped up: all three must record one boost.
    fast->mBoostTarget = also->mBoostTarget = true;
    for (InputStation* s : {fast, plain, also})
        f.b->mTargets.emplace_back(s);
    Customer* c = f.Seat(0, {kCola, kFries});
    RefHandle<Item> item = ItemWith(kCola, {POWERUP_SPEED});
    ASSERT_TRUE(c->ServeAnimated(item.Get(), false));
    std::vector<const Particle*> bolts;
    for (const auto& p : f.b->GetParticleMgr().mParticles)
        if (p->mKind == PARTICLE_SPEEDBOLT)
            bolts.push_back(p.Get());
    ASSERT_EQ(bolts.size(), 2u);
    for (const Particle* bolt : bolts) {
        EXPECT_EQ(bolt->mLifetime, 20);
        EXPECT_EQ(bolt->mFromX, 300.0f);
        EXPECT_EQ(bolt->mFromY, 200.0f);
    }
    // The bolts follow the order of the targets: the station at 100 first, then the one at 300,
    // with the plain one at 200 passed over.
    EXPECT_EQ(bolts[0]->mToX, 100.0f);
    EXPECT_EQ(bolts[1]->mToX, 300.0f);
    for (InputStation* s : {fast, plain, also})
        EXPECT_EQ(s->mBoosts, std::vector<bool>{true});
    // The delay handed to the station equals the bolt's lifetime of 20. Changing one without the
    // other would pull the picture and the effect apart.
    EXPECT_EQ(fast->mBoostTicks, 20);
}

TEST(BoardPowerupsTest, HugeLevelsAndDurationsSaturate)
{
    PowerupFixture f(LEVEL_MODE_RELAX);
    // Set after the start and still effective, since the level is read from mSettings at the
    // serving. One payout already reaches INT_MAX and AllHappy pays on top, so a plain int sum
    // would overflow, which is undefined for signed numbers; the total has to stop at the limit.
    f.b->mSettings->mPowerupLevel[POWERUP_MONEY] = INT_MAX;
    Customer* c = f.Seat(0, {kCola, kFries});
    RefHandle<Item> item = ItemWith(kCola, {POWERUP_ALLHAPPY, POWERUP_MONEY, POWERUP_HAPPYGAS});
    ASSERT_TRUE(c->ServeAnimated(item.Get(), false));
    EXPECT_EQ(f.b->mPowerupMoney, INT_MAX);
}

// --- Blocking ---

struct BlockRow
{
    int mMode;
    int mQueued;
    std::vector<int> mBlocked;
};

TEST(BoardPowerupsTest, KindsThatCanNoLongerHelpAreWithdrawnInAdventureAndTest)
{
    // The counts sit on a boundary: with four slots, four waiting customers still withdraw
    // CloseSlot, and a fifth lifts that. Money and HappyGas are in none of the lists, and
    // Challenge and Relax withdraw nothing even with an empty queue.
    const BlockRow rows[] = {
        {LEVEL_MODE_ADVENTURE, 0, {POWERUP_COOKIE, POWERUP_ALLHAPPY, POWERUP_SPEED, POWERUP_CLOSESLOT}},
        {LEVEL_MODE_TEST, 0, {POWERUP_COOKIE, POWERUP_ALLHAPPY, POWERUP_SPEED, POWERUP_CLOSESLOT}},
        {LEVEL_MODE_ADVENTURE, 4, {POWERUP_CLOSESLOT}},
        {LEVEL_MODE_ADVENTURE, 5, {}},
        {LEVEL_MODE_CHALLENGE, 0, {}},
        {LEVEL_MODE_RELAX, 0, {}},
    };
    for (const BlockRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.mMode) + "/" + std::to_string(row.mQueued));
        PowerupFixture f(row.mMode);
        auto* source = new InputStation(400, 100);
        f.b->mTargets.emplace_back(source);
        // A withdrawal has to reach items that already carry the kinds, so one carrier is offered
        // by a station and another is held.
        source->Offer(ItemWith(kFries, {0, 1, 2, 3, 4, 5}).Get(), Rect(370, 70, 60, 60));
        f.b->SetHeldItem(ItemWith(kFries, {0, 1, 2, 3, 4, 5}).Get());
        for (int i = 0; i < row.mQueued; ++i)
            f.b->mQueue.emplace_back(new Customer);
        // One cola is the whole order, so this serving finishes it. The item carries no kinds,
        // hence no effect of its own mixes in, and the blocking is expected right away, without a
        // board update in between.
        Customer* c = f.Seat(0, {kCola});
        RefHandle<Item> plain(new Item(kCola));
        ASSERT_TRUE(c->ServeAnimated(plain.Get(), false));
        for (int k = 0; k < POWERUP_KIND_COUNT; ++k) {
            const bool blocked = std::count(row.mBlocked.begin(), row.mBlocked.end(), k) > 0;
            EXPECT_EQ(f.b->mPowerupBlocked[size_t(k)], blocked) << k;
            EXPECT_EQ(source->mOffer->mPowerupTimers[size_t(k)] > 0, !blocked) << k;
            EXPECT_EQ(f.b->mHeld->mPowerupTimers[size_t(k)] > 0, !blocked) << k;
        }
        f.b->ClearPowerupBlocks();
        for (bool blocked : f.b->mPowerupBlocked)
            EXPECT_FALSE(blocked);
    }
}

// --- Closing a slot ---

struct CloseRow
{
    std::array<int, 4> mOpenItems; ///< -1 empty, -2 closed already
    int mGiven;                   ///< slot of the given customer, -1 none
    int mExpected;
};

TEST(BoardPowerupsTest, CloseSlotTakesTheFirstEmptySlotElseTheCustomerLackingFewest)
{
    // In {2, 1, 3, 1} slots 1 and 3 both lack one item. If the customer in slot 3 is given, that
    // slot wins the tie; if the one in slot 0 is given, the leftmost of the two is taken. With all
    // slots empty and no customer given, the last slot is expected.
    const CloseRow rows[] = {
        {{-1, 1, -1, -1}, 1, 0},   {{2, 1, 3, 1}, 3, 3},    {{2, 1, 3, 1}, 0, 1},
        {{-1, -1, -1, -1}, -1, 3}, {{-2, -2, 2, -1}, 2, 3}, {{3, -2, 2, 2}, -1, 2},
    };
    for (const CloseRow& row : rows) {
        SCOPED_TRACE(row.mExpected);
        PowerupFixture f;
        std::vector<Customer*> seated(4, nullptr);
        for (size_t i = 0; i < 4; ++i) {
            if (row.mOpenItems[i] == -2)
                f.b->mSlots[i].mClosedTicks = 900;
            // Nothing has been served yet, so the number of wanted items is the number lacking.
            // mGiven must name a slot seated here; otherwise a null pointer is passed and the row
            // tests the case without a customer.
            if (row.mOpenItems[i] > 0)
                seated[i] = f.Seat(i, std::vector<ItemType>(size_t(row.mOpenItems[i]), kFries));
        }
        f.b->ApplyCloseSlot(row.mGiven >= 0 ? seated[size_t(row.mGiven)] : nullptr, 500);
        for (size_t i = 0; i < 4; ++i) {
            if (row.mOpenItems[i] != -2) {
                EXPECT_EQ(f.b->mSlots[i].mClosedTicks, int(i) == row.mExpected ? 500 : 0) << i;
            }
        }
    }
}

struct CapRow
{
    std::array<int, 3> mDuration, mElapsed;
    std::array<int, 3> mElapsedAfter;
};

TEST(BoardPowerupsTest, ClosingTheLastOpenSlotCapsTheSoonestReopeningAt200Ticks)
{
    // The time left is duration minus elapsed: 900, 350 and 500 in the first row. Slot 1 is
    // soonest, and its elapsed count jumps from 650 to 800, leaving 1000 - 800 = 200. In the last
    // row 100 ticks are left, which the cap must not lengthen.
    const CapRow rows[] = {
        {{1000, 1000, 800}, {100, 650, 300}, {100, 800, 300}}, // 350 left becomes 200
        {{1000, 400, 800}, {0, 0, 300}, {0, 0, 300}},          // soonest has not begun: unchanged
        {{1000, 1000, 1000}, {900, 900, 100}, {900, 900, 100}}, // 100 left: already within 200
    };
    for (const CapRow& row : rows) {
        PowerupFixture f;
        for (size_t i = 0; i < 3; ++i) {
            f.b->mSlots[i].mClosedTicks = row.mDuration[i];
            f.b->mSlots[i].mClosedElapsed = row.mElapsed[i];
        }
        // Slots 0 to 2 are closed, so slot 3 is the sole choice. The cap works on the elapsed
        // count of a slot closed earlier; the new closing keeps its full 600 ticks.
        f.b->ApplyCloseSlot(nullptr, 600);
        EXPECT_EQ(f.b->mSlots[3].mClosedTicks, 600);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(f.b->mSlots[i].mClosedElapsed, row.mElapsedAfter[i]) << i;
    }
}

} // namespace

namespace {

TEST(BoardPowerupsTest, TheTipMeterGetsItsRobotOnlyWithTheHelperRobotUpgrade)
{
    for (const bool owned : {false, true}) {
        KovaTest::BoardHarness h;
        // The upgrade has to be owned, and the meter built by mBuild, by the time Start sets the
        // level up, because the robot is checked straight after it.
        if (owned)
            h.mApp.mOwnedUpgrades.insert(3);
        KovaTest::ScriptedLevel level;
        level.mBuild = [](Kova::Board& b) {
            b.mTipMeter = new Kova::TipMeter;
            b.mTargets.emplace_back(b.mTipMeter.Get());
            b.mQueue.emplace_back(new Kova::Customer);
        };
        h.Start(h.AddLevel(level));
        EXPECT_EQ(h.mBoard->mTipMeter->mRobotEnabled, owned);
    }
}

} // namespace

// --- Spawning on the belt ---

namespace {

using namespace Kova;

// A level whose belt holds twelve items; the belt is not a drop target, so
// only the spawning touches it. Ticks are counted by hand.
struct SpawnFixture
{
    SpawnFixture(int mode, std::set<int> owned, int freq, int kind)
    {
        h.mApp.mOwnedUpgrades = std::move(owned);
        KovaTest::ScriptedLevel level;
        level.mSettings.mMode = mode;
        level.mSettings.mPowerupFreq[size_t(kind)] = freq;
        level.mSettings.mPowerupLevel = {3, 700, 25, 400, 500, 0};
        level.mBuild = [](Board& b) {
            b.mBelt = new ConveyorBelt;
            for (int i = 0; i < 12; ++i)
                b.mBelt->mItems.emplace_back(new Item(ItemType(100)));
            b.mTreatTray = new TreatStation(&b);
            b.mQueue.emplace_back(new Customer);
        };
        h.Start(h.AddLevel(level));
        b = h.mBoard;
    }
    // Runs the spawning from tick `from` to `to`; returns the ticks at which the kind was placed.
    std::vector<int> Run(int kind, int from, int to, int serveAt = -1)
    {
        std::vector<int> spawns;
        for (int t = from; t < to; ++t) {
            // Moving mTick and calling SpawnPowerups is all that happens in a tick; the board is
            // not updated otherwise. The end tick `to` is not run.
            b->mTick = t;
            if (t == serveAt)
                for (const auto& item : b->mBelt->mItems)
                    if (item->mPowerupTimers[size_t(kind)] > 0)
                        b->OnItemServed(nullptr, item.Get(), 0, false);
            // Read after the serving and before the spawning, since both move the reference tick.
            // Taken earlier, the tick of the serving would be reported as a spawn.
            const int before = b->mPowerupRefTick[size_t(kind)];
            b->SpawnPowerups();
            if (b->mPowerupRefTick[size_t(kind)] != before)
                spawns.push_back(t);
        }
        return spawns;
    }
    KovaTest::BoardHarness h;
    Board* b = nullptr;
};

struct GateRow
{
    const char* mName;
    int mMode, mKind;
    std::set<int> mOwned;
    int mTreats; ///< -1: leave the tray as it starts
    bool mSpawns;
};

TEST(BoardPowerupsTest, AKindSpawnsOnlyWithItsUpgradeOrAsARelaxExceptionAndCookiesNeedRoom)
{
    // Upgrade 4 unlocks Speed, 7 Cookie and 8 CloseSlot, while five other upgrades do not help
    // Speed. In Relax, Cookie and HappyGas come without one. A tray of 7 still has room for the
    // three treats of a Cookie, a tray of 8 has not.
    const GateRow rows[] = {
        {"speed not owned", LEVEL_MODE_ADVENTURE, POWERUP_SPEED, {}, -1, false},
        {"speed owned", LEVEL_MODE_ADVENTURE, POWERUP_SPEED, {4}, -1, true},
        {"another upgrade", LEVEL_MODE_ADVENTURE, POWERUP_SPEED, {5, 6, 7, 8, 9}, -1, false},
        {"relax cookie", LEVEL_MODE_RELAX, POWERUP_COOKIE, {}, -1, true},
        {"relax happy gas", LEVEL_MODE_RELAX, POWERUP_HAPPYGAS, {}, -1, true},
        {"relax speed needs it", LEVEL_MODE_RELAX, POWERUP_SPEED, {}, -1, false},
        {"cookie, tray of 7", LEVEL_MODE_ADVENTURE, POWERUP_COOKIE, {7}, 7, true},
        {"cookie, tray of 8", LEVEL_MODE_ADVENTURE, POWERUP_COOKIE, {7}, 8, false},
        {"challenge closeslot", LEVEL_MODE_CHALLENGE, POWERUP_CLOSESLOT, {8}, -1, true},
    };
    for (const GateRow& row : rows) {
        SCOPED_TRACE(row.mName);
        SpawnFixture f(row.mMode, row.mOwned, 1, row.mKind);
        if (row.mTreats >= 0)
            f.b->mTreatTray->SetTreatCount(row.mTreats);
        // One tick is enough: with a frequency of 1 the kind is due at once, and 600 lies past the
        // first power-up tick of 500.
        EXPECT_EQ(!f.Run(row.mKind, 600, 601).empty(), row.mSpawns);
        int carrying = 0;
        // A spawn gives one of the twelve items a fresh timer of 3000 ticks, so exactly one
        // carrier is counted.
        for (const auto& item : f.b->mBelt->mItems)
            carrying += item->mPowerupTimers[size_t(row.mKind)] == 3000 ? 1 : 0;
        EXPECT_EQ(carrying, row.mSpawns ? 1 : 0);
    }
}

TEST(BoardPowerupsTest, NothingSpawnsBeforeTheFirstPowerupTickNorWithFrequencyZero)
{
    SpawnFixture f(LEVEL_MODE_ADVENTURE, {4}, 1, POWERUP_SPEED);
    EXPECT_EQ(f.b->mFirstPowerupTick, 500);
    // The range ends at 501, so 500 is the last tick run. The first power-up tick itself is
    // allowed, and 0 to 499 give nothing although the frequency of 1 would permit it.
    EXPECT_EQ(f.Run(POWERUP_SPEED, 0, 501), std::vector<int>{500});
    // Frequency 0 switches the kind off; taken as an interval it would mean a spawn on each tick.
    SpawnFixture none(LEVEL_MODE_ADVENTURE, {4}, 0, POWERUP_SPEED);
    EXPECT_TRUE(none.Run(POWERUP_SPEED, 0, 5000).empty());
}

TEST(BoardPowerupsTest, AKindComesBackFrequencyTicksAfterItsRunOutOrAfterItsServing)
{
    SpawnFixture f(LEVEL_MODE_ADVENTURE, {4}, 1000, POWERUP_SPEED);
    const std::vector<int> unserved = f.Run(POWERUP_SPEED, 500, 30000);
    ASSERT_GE(unserved.size(), 3u);
    // 4000 is the 3000 ticks an item carries the kind plus the frequency of 1000. It is a lower
    // bound, as the exact tick is not fixed.
    for (size_t i = 1; i < unserved.size(); ++i)
        EXPECT_GE(unserved[i] - unserved[i - 1], 4000);
    SpawnFixture g(LEVEL_MODE_ADVENTURE, {4}, 1000, POWERUP_SPEED);
    const std::vector<int> first = g.Run(POWERUP_SPEED, 500, 30000);
    ASSERT_FALSE(first.empty());
    SpawnFixture s(LEVEL_MODE_ADVENTURE, {4}, 1000, POWERUP_SPEED);
    // Serving 100 ticks after the spawn restarts the wait there, so the kind may return from first
    // + 1100 on, instead of first + 4000 when left alone.
    const int serveAt = first[0] + 100;
    const std::vector<int> served = s.Run(POWERUP_SPEED, 500, 30000, serveAt);
    ASSERT_GE(served.size(), 2u);
    EXPECT_EQ(served[0], first[0]); // the same generator gives the same first spawn
    EXPECT_GE(served[1], serveAt + 1000);
    EXPECT_LT(served[1], first[0] + 4000); // earlier than without the serving, with this seed
}

} // namespace
