// Customers at the counter: patience and moods, orders, serving and payment,
// the counter slots, and whole levels played through the board harness with
// customers built in code.

#include "game/board/AvailableItems.h"
#include "game/board/CustomerSlot.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/items/SpecialItems.h"
#include "game/resources/ResourceIds.h"
#include "OruLib/MersenneTwister.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/items/DishTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;
using KovaTest::ScriptStation;

using KovaTest::kCola;
using KovaTest::kFries;
constexpr ItemType kShake = ItemType(112);

// Ticks from seating to leaving unserved with the default patience: a
// 30-tick walk-in, 3901 counted ticks, then 49 ticks of walking out.
constexpr int kGiveUpTick = 30 + 3901;
// With the numbers put in, the customer gives up on tick 3931 and is gone on tick 3980. The 3901
// counted ticks take the counter from its start at -300 to 3601, the first value above the default
// leave threshold of 3600.
constexpr int kGoneTick = kGiveUpTick + 49;

RefHandle<Item> NewItem(ItemType type) { return RefHandle<Item>(new Item(type)); }

// A dinner plate holding a plate entree and the further parts.
RefHandle<Item> Dinner(std::initializer_list<ItemType> parts)
{
    // The plate goes in before the listed parts, so two dinners made here differ only in the parts
    // passed in. An empty list gives a dinner with nothing but its plate.
    RefHandle<ComplexItem> dish = KovaTest::MakeDish(ITEM_Dinner);
    dish->AddNewPart(ITEM_PlateEntreeSmall, false);
    for (ItemType t : parts)
        dish->AddNewPart(t, false);
    // The new handle takes its own reference while dish still holds one, so the item is alive
    // throughout. This relies on the reference count living in the item itself, as do the other
    // places here that build a handle from Get().
    return RefHandle<Item>(dish.Get());
}

RefHandle<Customer> CustomerWantingTypes(std::initializer_list<ItemType> types)
{
    // The customer has no board yet and gets one only when seated, so tests can still change its
    // type, order lines or patience before that. Its type is drawn at random in the constructor; a
    // test that depends on the type must set it.
    RefHandle<Customer> c(new Customer);
    // The temporary item handle ends with the statement, so the order keeps the item alive by its
    // own reference. A repeated type goes through the same call and may join an earlier line:
    // cola, cola, fries gives two lines, not three.
    for (ItemType t : types)
        c->AddOrderItem(NewItem(t).Get(), false);
    return c;
}

// A started level whose board holds no customer; customers are seated by hand.
struct BoardFixture
{
    // Starts a real level with four slots and the given mode and patience factor, then takes away
    // the queued customer that was needed to start it. Tests that need a queue fill it themselves.
    explicit BoardFixture(int mode = LEVEL_MODE_ADVENTURE, float patience = 1.0f)
    {
        ScriptedLevel level;
        level.mSettings.mMode = mode;
        level.mSettings.mPatienceMult = patience;
        level.mSettings.mCustomerSlots = 4;
        level.mBuild = [](Board& b) { b.mQueue.emplace_back(new Customer); }; // keeps the level running
        h.Start(h.AddLevel(level));
        b = h.mBoard;
        b->mQueue.clear();
        b->mSeatTimer = 0;
    }
    // Seats the customer into the slot at once.
    Customer* Seat(const RefHandle<Customer>& c, size_t slot = 0)
    {
        // The slot holds a reference from here on, so callers may pass a temporary handle and go
        // on using the returned pointer. That pointer stays good only while the slot or another
        // handle still holds the customer.
        EXPECT_TRUE(b->mSlots[slot].SeatCustomer(c.Get()));
        return c.Get();
    }
    // Ticks this one customer and nothing else. The board, its timers, the slots and the particles
    // stand still, so a test can set a board value such as mAllHappyTimer and rely on it not
    // running down meanwhile.
    static void Run(Customer& c, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            c.Update();
    }
    BoardHarness h;
    Board* b = nullptr;
};

// --- Construction and the generator ---

TEST(CustomerTest, ConstructionDrawsTwoValuesAndHeartsFour)
{
    BoardFixture f;
    // The generator is copied after the fixture has started its level, so numbers drawn by the
    // start do not matter. The copy then runs beside the real one, and both agree at the end only
    // if the constructor drew exactly two values.
    MersenneTwister expected = GlobalRandom();
    RefHandle<Customer> c(new Customer);
    (void)expected.Next();
    EXPECT_EQ(c->mType, int(expected.Next() % 3));
    EXPECT_EQ(GlobalRandom().Next(), expected.Next());
    f.Seat(c);
    // Copied again because the comparison above has advanced both generators and seating lies in
    // between. The four skipped values stand for one draw per heart.
    expected = GlobalRandom();
    c->SpawnHappyHearts(0);
    for (int i = 0; i < 4; ++i)
        (void)expected.Next();
    EXPECT_EQ(GlobalRandom().Next(), expected.Next());
    EXPECT_EQ(f.b->GetParticleMgr().FindParticleOfKind(PARTICLE_HEART)->mAge, -45);
}

// --- Patience ---

TEST(CustomerTest, DefaultPatienceLeavesAfter3901CountedTicksAndComplainsFrom2800)
{
    // Walks through one whole unserved stay. The counter holds at -300 during the 30 ticks of
    // walking in, reaches 2800 after 3100 more, and the complaint starts on the tick after that,
    // because the threshold is compared with the value the tick began with.
    BoardFixture f;
    Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
    EXPECT_EQ(c.mWarnThreshold, 2800);
    BoardFixture::Run(c, 30);
    EXPECT_EQ(c.mWalk, 0);
    EXPECT_TRUE(c.mArrived);
    EXPECT_EQ(c.mWaitCounter, -300);
    BoardFixture::Run(c, 3100);
    EXPECT_EQ(c.mWaitCounter, 2800);
    EXPECT_EQ(c.mWarnTimer, 0);
    BoardFixture::Run(c, 1);
    EXPECT_EQ(c.mWarnTimer, 1);
    // Stops one tick short of giving up, whatever age the steps above have reached, so that the
    // next single tick must be the one that starts the walk out.
    BoardFixture::Run(c, kGiveUpTick - 1 - c.mAge);
    EXPECT_EQ(c.mLeaveTimer, 0);
    BoardFixture::Run(c, 1);
    EXPECT_EQ(c.mLeaveTimer, 1);
    EXPECT_EQ(c.mWalk, 1);
    // This is 48 ticks. The customer is still on the board after them, and the 49th tick of
    // walking out sets mGone.
    BoardFixture::Run(c, kGoneTick - kGiveUpTick - 1);
    EXPECT_FALSE(c.mGone);
    BoardFixture::Run(c, 1);
    EXPECT_TRUE(c.mGone);
}

TEST(CustomerTest, PatienceScaling)
{
    struct Case
    {
        int mWait;
        float mFactor;
        std::array<int, 5> mThresholds;
        int mWarn;
    };
    // Infinity, NaN and negative factors are in the table because a level's settings can hold
    // them. The first two behave like 1, while -3 ends at the same smallest thresholds as 0.1.
    const float inf = std::numeric_limits<float>::infinity();
    // When the leave threshold would fall below 800, all five are scaled together so that it
    // becomes 800: with factor 0.1 the first is 1000 * 800 / 3600 = 222, truncated. The warning
    // threshold is 800 below the last one, so 3600 gives 2800 and 800 gives 0.
    const Case cases[] = {
        {5000, 1.0f, {1000, 1800, 2400, 3000, 3600}, 2800}, // the defaults are kept
        {5000, 0.1f, {222, 400, 533, 666, 800}, 0},          // the leave threshold never below 800
        {4, 1.0f, {800, 800, 800, 800, 800}, 0},             // a wait below 5: every threshold 1, raised to 800
        {5000, inf, {1000, 1800, 2400, 3000, 3600}, 2800},   // a broken factor counts as 1
        {5000, std::nanf(""), {1000, 1800, 2400, 3000, 3600}, 2800},
        {5000, -3.0f, {222, 400, 533, 666, 800}, 0},
        {5000, 1e30f, {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, INT_MAX - 800}, // saturated
    };
    for (const Case& k : cases) {
        BoardFixture f(LEVEL_MODE_ADVENTURE, k.mFactor);
        RefHandle<Customer> c = CustomerWantingTypes({kCola});
        // A wait of 5000 stands for the customer's own defaults, so SetPatience is left out there.
        // It has to come before seating, which applies the level's factor to whatever thresholds
        // are set by then.
        if (k.mWait != 5000)
            c->SetPatience(k.mWait, 800);
        f.Seat(c);
        EXPECT_EQ(c->mThresholds, k.mThresholds) << k.mWait << " " << k.mFactor;
        EXPECT_EQ(c->mWarnThreshold, k.mWarn) << k.mWait << " " << k.mFactor;
    }
}

TEST(CustomerTest, SetPatienceKeepsEveryThresholdAtLeastOne)
{
    // These customers are never seated, so no level factor or minimum of 800 hides what
    // SetPatience itself computes. A wait of 4 or less would otherwise give thresholds of zero or
    // below.
    for (int wait : {-100, 0, 4}) {
        Customer c;
        c.SetPatience(wait, 700);
        for (int t : c.mThresholds)
            EXPECT_GE(t, 1) << wait;
        EXPECT_EQ(c.mPatienceRefill, 700);
    }
}

TEST(CustomerTest, RelaxCustomerNeverLeavesNorComplains)
{
    BoardFixture f(LEVEL_MODE_RELAX);
    Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
    // 6000 ticks is well past the 3980 after which an Adventure customer would be gone. The
    // counter does run here, but it stops at the leave threshold of 3600, and passing the warning
    // value of 2800 starts no complaint.
    BoardFixture::Run(c, 6000);
    EXPECT_EQ(c.mWaitCounter, 3600);
    EXPECT_EQ(c.mLeaveTimer, 0);
    EXPECT_EQ(c.mWarnTimer, 0);
    EXPECT_FALSE(c.mGone);
}

TEST(CustomerTest, CounterStandsStillWithoutCountingAndDuringAllHappy)
{
    BoardFixture f;
    Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
    // Ten ticks past the 30 of walking in, so the counter is already moving and a standstill
    // afterwards means something.
    BoardFixture::Run(c, 40);
    const int before = c.mWaitCounter;
    c.mCounting = false; // as during a lesson
    BoardFixture::Run(c, 100);
    EXPECT_EQ(c.mWaitCounter, before);
    c.mCounting = true;
    f.b->mAllHappyTimer = 1000;
    BoardFixture::Run(c, 100);
    EXPECT_EQ(c.mWaitCounter, before);
}

TEST(CustomerTest, ServedWhileWalkingOutWalksBackIn)
{
    BoardFixture f;
    // The second line matters: with the cola alone the order would be complete, and the customer
    // would pay and leave again instead of coming back.
    Customer& c = *f.Seat(CustomerWantingTypes({kCola, kFries}));
    BoardFixture::Run(c, kGiveUpTick + 10);
    ASSERT_GT(c.mLeaveTimer, 0);
    // The tick of giving up sets mWalk to 1 and ten more bring it to 11, so the way back takes as
    // many ticks as were already walked out.
    const int walk = c.mWalk;
    ASSERT_GT(walk, 1);
    RefHandle<Item> cola = NewItem(kCola);
    ASSERT_TRUE(c.DropItem(cola.Get(), false, nullptr));
    EXPECT_EQ(c.mLeaveTimer, 0);
    // The counter stood at 3601, the value that made the customer give up, and a dropped item
    // takes off 900. The 2701 left is below the leave threshold, so the customer does not turn
    // round again.
    EXPECT_EQ(c.mWaitCounter, 3601 - 900);
    BoardFixture::Run(c, walk);
    EXPECT_EQ(c.mWalk, 0);
    EXPECT_FALSE(c.mGone);
}

TEST(CustomerTest, MoodGraceAtPayment)
{
    struct Case
    {
        int mCounter, mMood;
    };
    // The cases fit a grace of 30 on the counter. With thresholds of 1000 and 1800, a counter of
    // 1829 is judged as 1799 and still gives mood 4, while 1830 is judged as 1800 and gives 3.
    for (const Case& k : {Case{1010, 5}, Case{1030, 4}, Case{999, 5}, Case{1829, 4}, Case{1830, 3}, Case{4000, 1}}) {
        BoardFixture f;
        Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
        c.mWaitCounter = k.mCounter;
        c.Pay(0);
        EXPECT_EQ(c.mMood, k.mMood) << k.mCounter;
    }
}

TEST(CustomerTest, AnnoyingCustomerMakesOthersImpatientUntilCalmed)
{
    BoardFixture f;
    RefHandle<Customer> annoying = CustomerWantingTypes({kCola});
    annoying->mType = CUSTOMER_ANNOYING;
    // The type has to be set first, since the level start is what makes an annoying customer want
    // a Shirt. The constructor draws only types 0 to 2, so this one would not come up by itself.
    annoying->OnLevelStart(f.b);
    EXPECT_TRUE(annoying->mWantsShirt);
    Customer& other = *f.Seat(CustomerWantingTypes({kCola}), 1);
    other.mType = 0;
    f.Seat(annoying, 0);
    // The annoying customer is walked in before the other one is ticked. It counts on the board
    // only once it has arrived, and the other's annoyance would not grow before that.
    BoardFixture::Run(*annoying, 30);
    EXPECT_EQ(f.b->mAnnoyingCount, 1);
    // The first 30 ticks are the other customer's own walk in and add nothing to mAnnoyed. The
    // following 99 bring it to 99, one short of impatience.
    BoardFixture::Run(other, 30 + 99);
    EXPECT_EQ(other.mAnnoyed, 99);
    EXPECT_FALSE(other.IsImpatient(false));
    BoardFixture::Run(other, 1);
    EXPECT_TRUE(other.IsImpatient(false));
    const int before = other.mWaitCounter;
    BoardFixture::Run(other, 10);
    // An impatient customer's counter moves by two a tick, so 10 ticks add 20.
    EXPECT_EQ(other.mWaitCounter, before + 20);
    RefHandle<Item> shirt = NewItem(ITEM_Shirt);
    EXPECT_TRUE(annoying->DropItem(shirt.Get(), false, nullptr));
    EXPECT_EQ(annoying->mType, CUSTOMER_ANNOYING_CALMED);
    // The calmed type is a state of its own on the board, but statistics still count the customer
    // under the type it came with.
    EXPECT_EQ(annoying->GetStatsType(), CUSTOMER_ANNOYING);
    EXPECT_EQ(f.b->mAnnoyingCount, 0);
    BoardFixture::Run(other, 1);
    EXPECT_EQ(other.mAnnoyed, 0);
    EXPECT_EQ(other.mReactTimer, 2); // the calming reaction started and ran one tick
}

TEST(CustomerTest, RightClickedShirtFliesToTheHeadBeforeTheCustomerChanges)
{
    // Runs the flight twice: once with the customer staying, and once with it leaving the board
    // while the Shirt is in the air.
    for (const bool leavesFirst : {false, true})
    {
        BoardFixture f;
        RefHandle<Customer> annoying = CustomerWantingTypes({kCola});
        annoying->mType = CUSTOMER_ANNOYING;
        annoying->OnLevelStart(f.b);
        f.Seat(annoying, 0);
        RefHandle<Item> shirt = NewItem(ITEM_Shirt);
        shirt->SetPosition(100, 300);
        ASSERT_TRUE(annoying->ServeAnimated(shirt.Get(), false));
        // The wish is cleared when the Shirt takes off, while the type changes only when it lands.
        // Between the two the customer is still annoying but no longer asks for a Shirt.
        EXPECT_FALSE(annoying->mWantsShirt);
        EXPECT_EQ(annoying->mType, CUSTOMER_ANNOYING) << "changed before the Shirt arrived";
        ParticleMgr& particles = f.b->GetParticleMgr();
        ASSERT_EQ(particles.GetCount(), 1u);
        // Refers to the particle inside the manager's list, so it may be read only before the
        // updates below, the last of which removes it.
        const Particle& flight = *particles.mParticles[0];
        const FPoint head = annoying->GetHeadPoint(false);
        EXPECT_FLOAT_EQ(flight.mToX, head.mX);
        EXPECT_FLOAT_EQ(flight.mToY, head.mY + 50.0f);
        if (leavesFirst)
            annoying->LeaveBoard();
        // The flight takes ten updates. After nine nothing has changed, and the tenth both removes
        // the particle and hands over the Shirt.
        for (int tick = 0; tick < 9; ++tick)
            particles.Update();
        EXPECT_EQ(annoying->mType, CUSTOMER_ANNOYING);
        particles.Update();
        EXPECT_EQ(particles.GetCount(), 0u);
        EXPECT_EQ(annoying->mType, leavesFirst ? CUSTOMER_ANNOYING : CUSTOMER_ANNOYING_CALMED)
            << (leavesFirst ? "a customer that left is not changed" : "landed");
    }
}

// Runs the customer's ticks as application updates, so that a sound played
// again later is not taken for a repeat within the sound manager's gap.
void RunUpdates(BoardFixture& f, Customer& c, int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        ++f.h.mApp.mUpdateCount;
        c.Update();
    }
}

// Without the game's sounds every sound id is the same: the test gives the
// sounds it tells apart ids of their own for its run.
class ScopedSoundIds
{
public:
    // Overwrites the sound variables with 9100, 9101 and so on, saving the old values first. List
    // each sound only once: values are put back in the order they were saved, so a second entry
    // would leave a test id behind. Create this before the fixture, so that the fixture is gone
    // before the ids change back.
    explicit ScopedSoundIds(std::initializer_list<int*> sounds)
    {
        int id = 9100;
        for (int* sound : sounds) {
            mSaved.emplace_back(sound, *sound);
            *sound = id++;
        }
    }
    ~ScopedSoundIds()
    {
        for (const auto& [sound, value] : mSaved)
            *sound = value;
    }
    // Not copyable, since a copy would put the saved values back when it ends, while the original
    // is still in use.
    ScopedSoundIds(const ScopedSoundIds&) = delete;
    ScopedSoundIds& operator=(const ScopedSoundIds&) = delete;

private:
    std::vector<std::pair<int*, int>> mSaved;
};

// Counts the plays of this id since the fixture was made. It can tell sounds apart only while
// ScopedSoundIds has given them different ids.
size_t CountPlayed(BoardFixture& f, int soundId)
{
    const std::vector<int> ids = f.h.mSounds.PlayedIds();
    return static_cast<size_t>(std::count(ids.begin(), ids.end(), soundId));
}

// Past the warning threshold: the angry sound every 250 ticks, a hop of 6 and
// -3 every 8 ticks of the first 100, then still; AllHappy restarts the cycle.
TEST(CustomerTest, ComplaintCycleHopsAndComplainsEvery250Ticks)
{
    ScopedSoundIds ids({&SOUND_CUSTOMER_ANGRY});
    BoardFixture f;
    Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
    RunUpdates(f, c, 30);
    c.mCounting = false; // the counter stays at the warning threshold
    // The counter is put straight on the threshold and held there, so the cycle can be followed
    // for more than 250 ticks without the customer giving up.
    c.mWaitCounter = c.mWarnThreshold;
    RunUpdates(f, c, 1);
    ASSERT_EQ(c.mWarnTimer, 1);
    EXPECT_EQ(CountPlayed(f, SOUND_CUSTOMER_ANGRY), 0u);
    struct Case
    {
        int mTimer; // mWarnTimer after the tick
        int mShakeY;
        size_t mAngry;
    };
    // The tick that leaves mWarnTimer at t worked on m = (t - 1) mod 250.
    const Case cases[] = {{2, 0, 1},    {8, 0, 1},   {9, 6, 1},   {17, -3, 1}, {25, 6, 1},  {97, -3, 1},
                          {100, -3, 1}, {101, 0, 1}, {250, 0, 1}, {251, 6, 1}, {252, 6, 2}, {259, -3, 2}};
    for (const Case& k : cases) {
        // Runs just the ticks missing to the wanted timer value, so the cases must stay in rising
        // order.
        RunUpdates(f, c, k.mTimer - c.mWarnTimer);
        ASSERT_EQ(c.mWarnTimer, k.mTimer);
        EXPECT_EQ(c.mShakeY, k.mShakeY) << k.mTimer;
        EXPECT_EQ(c.mShakeX, 0) << k.mTimer;
        EXPECT_EQ(CountPlayed(f, SOUND_CUSTOMER_ANGRY), k.mAngry) << k.mTimer;
    }
    // While AllHappy runs, a tick puts the timer back to 1 and ends the hop. The next tick without
    // it is therefore the one with m = 1 again, which plays the sound for the third time.
    f.b->mAllHappyTimer = 100;
    RunUpdates(f, c, 1);
    EXPECT_EQ(c.mWarnTimer, 1);
    EXPECT_EQ(c.mShakeY, 0);
    f.b->mAllHappyTimer = 0;
    RunUpdates(f, c, 1);
    EXPECT_EQ(CountPlayed(f, SOUND_CUSTOMER_ANGRY), 3u) << "the cycle starts again with the angry sound";
    c.mWaitCounter = c.mWarnThreshold - 1;
    RunUpdates(f, c, 1);
    EXPECT_EQ(c.mWarnTimer, 0) << "calm again below the threshold";
}

// The sounds of arriving and leaving by type: the Ninja enters and leaves
// with its own, the DogBag's dog growls 50 ticks after it sits down.
TEST(CustomerTest, ArrivalAndLeavingSoundsByType)
{
    ScopedSoundIds ids({&SOUND_NEW_CUSTOMER, &SOUND_NINJAENTER, &SOUND_NINJALEAVE, &SOUND_DOG_MAD});
    struct Case
    {
        int mType;
        size_t mNew, mNinjaEnter, mNinjaLeave;
        bool mDogGrowl;
    };
    const Case cases[] = {{9, 1, 0, 0, false}, {CUSTOMER_NINJA, 0, 1, 1, false}, {CUSTOMER_DOGBAG, 1, 0, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mType);
        BoardFixture f;
        // The DogBag's last line is the dog's bag.
        RefHandle<Customer> c =
            k.mType == CUSTOMER_DOGBAG ? CustomerWantingTypes({kCola, ItemType(30)}) : CustomerWantingTypes({kCola});
        c->mType = k.mType;
        f.Seat(c);
        RunUpdates(f, *c, 1);
        // The growl is looked for in the queue after the first tick, because it is a delayed
        // request and has not been played yet. Checking the delay there saves running the board's
        // sounds for 50 ticks.
        const std::list<SoundRequest>& queued = f.b->GetSounds().GetQueue();
        const bool growls = std::any_of(queued.begin(), queued.end(), [](const SoundRequest& r) {
            return r.mSoundId == SOUND_DOG_MAD && r.mDelay == 50 && r.mMinGap == kSoundGap;
        });
        EXPECT_EQ(growls, k.mDogGrowl);
        RunUpdates(f, *c, 29);
        EXPECT_TRUE(c->mArrived);
        // The next tick counts past the last threshold and starts the walk out with mWalk at 1,
        // and the second tick makes it 2.
        c->mWaitCounter = c->mThresholds[4]; // gives up on the next tick
        RunUpdates(f, *c, 2);
        EXPECT_EQ(c->mWalk, 2);
        EXPECT_EQ(CountPlayed(f, SOUND_NEW_CUSTOMER), k.mNew);
        EXPECT_EQ(CountPlayed(f, SOUND_NINJAENTER), k.mNinjaEnter);
        EXPECT_EQ(CountPlayed(f, SOUND_NINJALEAVE), k.mNinjaLeave);
        // Served while walking out: the Ninja is back at once, the others walk back in.
        c->ReducePatienceCounter(100);
        EXPECT_EQ(c->mLeaveTimer, 0);
        EXPECT_EQ(c->mWalk, k.mType == CUSTOMER_NINJA ? 0 : 2);
    }
}

// The lowest the waiting counter goes: the level's minimum patience, and in
// Challenge at most 200 below zero; a Challenge customer starts at 0 and
// complains halfway between its third and fourth thresholds.
TEST(CustomerTest, WaitingFloorAndChallengeStart)
{
    struct Case
    {
        int mMode;
        int mStart, mFloor, mWarn;
    };
    // Halfway between the default third and fourth thresholds is (2400 + 3000) / 2 = 2700.
    // Adventure uses the last threshold minus 800 instead, which is 2800.
    const Case cases[] = {{LEVEL_MODE_ADVENTURE, -300, -300, 2800}, {LEVEL_MODE_CHALLENGE, 0, -200, 2700}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mMode);
        BoardFixture f(k.mMode);
        f.b->mSpeedFactor = 1.0f;
        Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
        EXPECT_EQ(c.mWaitCounter, k.mStart);
        EXPECT_EQ(c.mWarnThreshold, k.mWarn);
        // A reduction far larger than the counter, so the result is the floor itself and not a
        // difference.
        c.ReducePatienceCounter(10000);
        EXPECT_EQ(c.mWaitCounter, k.mFloor);
    }
}

// The AllHappy power-up brings back a customer that gave up and caps its
// counter at the leave threshold; the happy gas takes the counter to its floor.
TEST(CustomerTest, AllHappyAndHappyGas)
{
    BoardFixture f;
    Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
    BoardFixture::Run(c, kGiveUpTick + 5);
    ASSERT_GT(c.mLeaveTimer, 0);
    // Set well above the leave threshold, to show that the counter is cut to 3600 and not merely
    // left as it was.
    c.mWaitCounter = 5000;
    c.StartAllHappy(FPoint(0, 0));
    EXPECT_EQ(c.mIceZoom, 50);
    EXPECT_EQ(c.mLeaveTimer, 0);
    EXPECT_EQ(c.mWaitCounter, 3600);
    BoardFixture::Run(c, 1);
    EXPECT_EQ(c.mIceZoom, 49);

    for (const bool delayed : {false, true}) {
        SCOPED_TRACE(delayed);
        // Clears the gas of the previous round, as the search by kind below could otherwise return
        // the old particle.
        f.b->GetParticleMgr().Clear();
        c.mWaitCounter = 2000;
        c.ApplyHappyGas(delayed);
        EXPECT_EQ(c.mWaitCounter, -300);
        const Particle* gas = f.b->GetParticleMgr().FindParticleOfKind(PARTICLE_SMILEY);
        ASSERT_NE(gas, nullptr);
        EXPECT_EQ(gas->mX, float(c.mX));
        EXPECT_EQ(gas->mY, float(c.mY));
        EXPECT_EQ(gas->mLifetime, 70);
        EXPECT_EQ(gas->mFadeTicks, 40);
        // A negative age is how a particle waits: the delayed gas begins 10 ticks later.
        EXPECT_EQ(gas->mAge, delayed ? -10 : 0);
    }
    RefHandle<Customer> loose = CustomerWantingTypes({kCola}); // never seated: no board, no particle
    // Without a board there is no level to give a minimum patience, and the customer falls back on
    // its own floor of -300.
    loose->mWaitCounter = 100;
    loose->ApplyHappyGas(false);
    EXPECT_EQ(loose->mWaitCounter, -300);
}

TEST(CustomerTest, SlideGlidesToItsPlaceIn40Ticks)
{
    BoardFixture f;
    Customer& c = *f.Seat(CustomerWantingTypes({kCola}));
    // Both distances, 81 and -41, are not divisible by 40, so the cases show that each position is
    // computed from the start point. Adding a truncated step every tick would drift away from
    // these values.
    c.SetBasePosition(100, 300);
    c.StartSlide(181, 259);
    struct Case
    {
        int mTicks, mX, mY;
    };
    // Truncated: 120.25, 289.75 after 10 ticks; 178.975, 260.025 after 39.
    for (const Case& k : {Case{10, 120, 289}, Case{20, 140, 279}, Case{39, 178, 260}, Case{40, 181, 259}}) {
        // 40 minus mSlideTimer is the number of ticks already slid, so only the difference to the
        // wanted tick is run.
        BoardFixture::Run(c, k.mTicks - (40 - c.mSlideTimer));
        EXPECT_EQ(c.mX, k.mX) << k.mTicks;
        EXPECT_EQ(c.mY, k.mY) << k.mTicks;
    }
    EXPECT_EQ(c.mSlideTimer, 0);
    BoardFixture::Run(c, 5);
    EXPECT_EQ(c.mX, 181) << "stays";
}

// The OldChap reads the menu before its second order: a sound as the first
// order completes, another 20 ticks before the second shows, then the order.
TEST(CustomerTest, OldChapReadsTheMenuBeforeItsSecondOrder)
{
    ScopedSoundIds ids({&SOUND_OLDCHAP_MENU, &SOUND_OLDCHAP_MENU2, &SOUND_NEW_CUSTOMER});
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola});
    // An item marked as secondary goes into the second order, which stays out of mOrder until the
    // first one has been served and the countdown is over.
    RefHandle<Item> later = NewItem(kFries);
    later->mSecondary = true;
    c->AddOrderItem(later.Get(), false);
    c->mType = CUSTOMER_OLDCHAP;
    f.Seat(c);
    RunUpdates(f, *c, 30);
    RefHandle<Item> cola = NewItem(kCola);
    ASSERT_TRUE(c->DropItem(cola.Get(), false, nullptr));
    ASSERT_EQ(c->mSecondOrderTimer, 500);
    EXPECT_EQ(c->GetDrawPhase(), CustomerDrawPhase::Menu);
    EXPECT_EQ(CountPlayed(f, SOUND_OLDCHAP_MENU), 1u);
    // The countdown starts at 500, so 479 ticks leave 21 and the second menu sound must not have
    // played. One more tick gives 20 and plays it.
    RunUpdates(f, *c, 479);
    EXPECT_EQ(CountPlayed(f, SOUND_OLDCHAP_MENU2), 0u);
    RunUpdates(f, *c, 1);
    EXPECT_EQ(c->mSecondOrderTimer, 20);
    EXPECT_EQ(CountPlayed(f, SOUND_OLDCHAP_MENU2), 1u);
    // The arrival sound has been played before, so the count is taken here and only the increase
    // is checked. It announces the second order too.
    const size_t arrivals = CountPlayed(f, SOUND_NEW_CUSTOMER);
    RunUpdates(f, *c, 20);
    EXPECT_EQ(c->mOrder[0].mItem->mType, kFries);
    EXPECT_EQ(CountPlayed(f, SOUND_NEW_CUSTOMER), arrivals + 1);
    EXPECT_NE(c->GetDrawPhase(), CustomerDrawPhase::Menu);
}

// --- Orders ---

TEST(CustomerOrderTest, GroupableDrinksMergeAndPlatesStayApart)
{
    RefHandle<Customer> c = CustomerWantingTypes({kCola, kCola, kFries});
    ASSERT_EQ(c->mOrder.size(), 2u);
    EXPECT_EQ(c->mOrder[0].mWanted, 2);
    RefHandle<Item> a = Dinner({});
    RefHandle<Item> b = Dinner({});
    // The two dinners do match, so it is not a difference between them that keeps them on separate
    // lines.
    ASSERT_TRUE(a->Matches(*b));
    c->AddOrderItem(a.Get(), false);
    c->AddOrderItem(b.Get(), false);
    EXPECT_EQ(c->mOrder.size(), 4u);
    RefHandle<Item> apart = NewItem(kFries);
    // Fries are already on a line of their own, and without this flag the new ones would join it,
    // leaving the order at four lines.
    apart->mAllowGroup = false;
    c->AddOrderItem(apart.Get(), false);
    EXPECT_EQ(c->mOrder.size(), 5u);
}

TEST(CustomerOrderTest, RestrictionTable)
{
    struct Case
    {
        std::vector<ItemType> mAdded;
        bool mReplace;
        std::vector<ItemType> mKept;
    };
    // The shake excludes both the cola and item 118, whichever of them comes first. Without
    // replacing, the earlier item stays and the newcomer is turned away; with replacing, the
    // newcomer pushes the earlier one out. The last row shows that cola, fries and 118 do not
    // exclude each other.
    const Case cases[] = {
        {{kCola, kShake}, false, {kCola}},
        {{kCola, kShake}, true, {kShake}},
        {{kShake, kCola}, false, {kShake}},
        {{kShake, ItemType(118)}, false, {kShake}},
        {{ItemType(118), kShake}, true, {kShake}},
        {{kCola, kFries, ItemType(118)}, false, {kCola, kFries, ItemType(118)}},
    };
    for (const Case& k : cases) {
        RefHandle<Customer> c(new Customer);
        for (ItemType t : k.mAdded)
            c->AddOrderItem(NewItem(t).Get(), k.mReplace);
        std::vector<ItemType> kept;
        for (const OrderLine& line : c->mOrder)
            kept.push_back(line.mItem->mType);
        EXPECT_EQ(kept, k.mKept) << k.mAdded.size() << " replace " << k.mReplace;
    }
    RefHandle<Customer> free(new Customer);
    // With the restrictions gone, the same cola and shake that shut each other out above are both
    // accepted.
    free->ClearRestrictions();
    free->AddOrderItem(NewItem(kCola).Get(), false);
    free->AddOrderItem(NewItem(kShake).Get(), false);
    EXPECT_EQ(free->mOrder.size(), 2u);
}

TEST(CustomerOrderTest, ReplacingIntoAnEmptyOrderMovesTheSecondOrderUpOnce)
{
    RefHandle<Customer> c(new Customer);
    c->AddOrderItem(NewItem(kCola).Get(), false);
    RefHandle<Item> later = NewItem(kFries);
    later->mSecondary = true;
    c->AddOrderItem(later.Get(), false);
    RefHandle<Item> shake = NewItem(kShake);
    shake->mSecondary = true;
    // The shake conflicts with the cola although it is meant for the second order. Once the cola
    // is gone, fries and shake become the first order, and the second must be emptied with that
    // move.
    c->AddOrderItem(shake.Get(), true); // removes the cola: the first order is empty
    ASSERT_EQ(c->mOrder.size(), 2u);
    EXPECT_TRUE(c->mSecondOrder.empty()) << "the same lines would be asked for twice";
}

TEST(CustomerOrderTest, DogBagIsCompleteWithoutItsBagThenTheBagFillsAndHides)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola, ItemType(30)});
    c->mType = CUSTOMER_DOGBAG;
    // The bag's line is made optional by hand, so the order counts as complete without it. Serving
    // the cola then fills the bag's line and hides it, and the customer pays and goes.
    c->mOrder.back().mRequired = false;
    c->mOrder.back().mSeparate = true;
    f.Seat(c);
    RefHandle<Item> cola = NewItem(kCola);
    ASSERT_TRUE(c->DropItem(cola.Get(), false, nullptr));
    EXPECT_TRUE(c->mOrderComplete);
    EXPECT_EQ(c->mOrder.back().mServed, 1);
    EXPECT_FALSE(c->mOrder.back().mShown);
    EXPECT_GT(c->mLeaveTimer, 0);
}

TEST(CustomerOrderTest, DogBagServedBagExtendsPatience)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola, ItemType(30)});
    c->mType = CUSTOMER_DOGBAG;
    c->mOrder.back().mRequired = false;
    f.Seat(c);
    // The bag raises the leave threshold from 3600 to 4800. The cola is still open, so the order
    // is not complete and the customer stays to use the extra time.
    c->mWaitCounter = 1800;
    RefHandle<Item> bag = NewItem(ItemType(30));
    ASSERT_TRUE(c->DropItem(bag.Get(), false, nullptr));
    EXPECT_TRUE(c->mBonusServed);
    EXPECT_EQ(c->mHeartCount, 6);
    EXPECT_EQ(c->mThresholds[4], 4800);
    EXPECT_EQ(c->mOrder.back().mHideTimer, 50);
    EXPECT_FALSE(c->mOrderComplete);
}

TEST(CustomerOrderTest, SecondOrderDelaysPayment)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola});
    RefHandle<Item> later = NewItem(kFries);
    later->mSecondary = true;
    c->AddOrderItem(later.Get(), false);
    f.Seat(c);
    RefHandle<Item> cola = NewItem(kCola);
    ASSERT_TRUE(c->DropItem(cola.Get(), false, nullptr));
    // Completing the first order must not start the leaving while a second one is waiting. The
    // customer pays after the fries at the end of the test.
    EXPECT_EQ(c->mLeaveTimer, 0);
    EXPECT_EQ(c->mSecondOrderTimer, 500);
    const int counter = c->mWaitCounter;
    // One tick short of the countdown: the served cola is still the shown order. The 500th tick
    // swaps in the fries and already counts as waiting.
    BoardFixture::Run(*c, 499);
    EXPECT_EQ(c->mWaitCounter, counter) << "no counting during the countdown";
    EXPECT_EQ(c->mOrder[0].mItem->mType, kCola);
    BoardFixture::Run(*c, 1);
    EXPECT_EQ(c->mWaitCounter, counter + 1) << "waiting resumes with the second order";
    ASSERT_EQ(c->mOrder.size(), 1u);
    EXPECT_EQ(c->mOrder[0].mItem->mType, kFries);
    EXPECT_TRUE(c->mSecondOrder.empty());
    RefHandle<Item> fries = NewItem(kFries);
    ASSERT_TRUE(c->DropItem(fries.Get(), false, nullptr));
    EXPECT_EQ(c->mLeaveTimer, 1);
}

TEST(CustomerOrderTest, Refills)
{
    struct Case
    {
        bool mAnimated;
        float mMult;
        int mRefill;
    };
    // A dropped item takes 900 off the counter and an animated one 800. A multiplier scales that,
    // 0.5 * 900 = 450, while a negative one means none is set and the full amount applies.
    for (const Case& k : {Case{true, -1.0f, 800}, Case{false, -1.0f, 900}, Case{false, 0.5f, 450},
                          Case{true, 1.0f, 800}}) {
        BoardFixture f;
        RefHandle<Customer> c = CustomerWantingTypes({kCola, kFries});
        f.Seat(c);
        c->mWaitCounter = 2000;
        RefHandle<Item> cola = NewItem(kCola);
        cola->mAngerDecMult = k.mMult;
        if (k.mAnimated)
            ASSERT_TRUE(c->ServeAnimated(cola.Get(), false));
        else
            ASSERT_TRUE(c->DropItem(cola.Get(), false, nullptr));
        EXPECT_EQ(c->mWaitCounter, 2000 - k.mRefill) << k.mAnimated << " " << k.mMult;
    }
}

TEST(CustomerOrderTest, Tips)
{
    struct Case
    {
        int mPrice, mCounter, mMood, mTip;
    };
    // A price of zero brings no tip in any mood. The tip shrinks with the mood: 99 in mood 5 gives
    // half, 49.5 rounded up to 50, while 100 gives 20 in mood 3 and 10 in mood 2.
    for (const Case& k : {Case{0, 0, 5, 0}, Case{0, 5000, 1, 0}, Case{99, 0, 5, 50}, Case{125, 1500, 4, 44},
                          Case{100, 2000, 3, 20}, Case{100, 2500, 2, 10}}) {
        BoardFixture f;
        RefHandle<Customer> c(new Customer);
        c->mOrderPrice = k.mPrice;
        f.Seat(c);
        c->mWaitCounter = k.mCounter;
        c->Pay(0);
        EXPECT_EQ(c->mMood, k.mMood) << k.mPrice << " " << k.mCounter;
        EXPECT_EQ(c->mTip, k.mTip) << k.mPrice << " " << k.mCounter;
        EXPECT_EQ(c->mPrice, k.mPrice);
    }
}

TEST(CustomerOrderTest, WrongItemBlinks)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola});
    f.Seat(c);
    RefHandle<Item> wrong = NewItem(kFries);
    EXPECT_FALSE(c->DropItem(wrong.Get(), false, nullptr));
    EXPECT_EQ(c->mOrder[0].mServed, 0);
    EXPECT_EQ(wrong->mBlinkCounter, 100) << "an unrelated item blinks itself";

    RefHandle<Customer> diner(new Customer);
    // The two dinners share their plate and differ in one ingredient, 60 against 61. Such a near
    // match highlights a part on one of the two dishes instead of making the whole dropped item
    // blink.
    RefHandle<Item> ordered = Dinner({ItemType(60)});
    diner->AddOrderItem(ordered.Get(), false);
    f.Seat(diner, 1);
    RefHandle<Item> dropped = Dinner({ItemType(61)});
    EXPECT_FALSE(diner->DropItem(dropped.Get(), false, nullptr));
    const auto* a = static_cast<ComplexItem*>(ordered.Get());
    const auto* b = static_cast<ComplexItem*>(dropped.Get());
    EXPECT_TRUE(a->mHighlightPartType != ITEM_TYPE_NONE || b->mHighlightPartType != ITEM_TYPE_NONE)
        << "the first differing ingredient blinks";
    EXPECT_EQ(dropped->mBlinkCounter, 0);
}

TEST(CustomerOrderTest, TrayRefusedWhenCompleteAndKeptAfterATreat)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola});
    f.Seat(c);
    RefHandle<SamplerItem> tray(new SamplerItem(nullptr));
    // Two treats, so one is left after the first is given and the tray goes back to the player's
    // hand through the last argument.
    tray->AddTreats(2);
    c->mWaitCounter = 1000;
    RefHandle<Item> hand;
    EXPECT_TRUE(c->DropItem(tray.Get(), true, &hand)); // a test answers yes first
    EXPECT_TRUE(c->DropItem(tray.Get(), false, &hand));
    EXPECT_EQ(hand.Get(), tray.Get());
    // The treat takes 100 off once, which also shows that the test call before it changed nothing.
    EXPECT_EQ(c->mWaitCounter, 900);
    RefHandle<Item> cola = NewItem(kCola);
    ASSERT_TRUE(c->DropItem(cola.Get(), false, nullptr));
    // Emptied first, so that a refused tray can be seen not to have been put back into the hand.
    hand.Reset();
    EXPECT_FALSE(c->DropItem(tray.Get(), false, &hand));
    EXPECT_FALSE(hand);
}

TEST(CustomerOrderTest, DropAreas)
{
    // Item positions around a customer at (400, 460): accepted or not, and the anchor.
    struct Case
    {
        int mType;
        ItemType mItem;
        float mX, mY;
        int mWalk;
        bool mAccepted;
    };
    const Case cases[] = {
        {0, kCola, 400, 460, 0, true},          {0, kCola, 400, 460 + 120, 30, true}, // walk offset 4 x 30
        {0, kCola, 400, 560, 0, false},         {CUSTOMER_NINJA, kCola, 400, 580, 30, false},
        {CUSTOMER_DOGBAG, ItemType(30), 320, 545, 0, true},
        {0, ITEM_Shirt, 400 - 160 + 76 - 5, 460 + 31 + 8 + 900, 0, true}, // the Shirt's tall area
    };
    for (const Case& k : cases) {
        BoardFixture f;
        RefHandle<Customer> c = CustomerWantingTypes({kCola, ItemType(30)});
        // Seating comes first because it sets position and walk. The type, place and walk of the
        // case then overwrite what it left.
        f.Seat(c);
        c->mType = k.mType;
        c->SetBasePosition(400, 460);
        c->mWalk = k.mWalk;
        RefHandle<Item> item = NewItem(k.mItem);
        item->SetXY(k.mX, k.mY);
        float d = -1;
        EXPECT_EQ(c->CanAcceptItem(item.Get(), &d), k.mAccepted) << k.mType << " " << k.mX << "," << k.mY;
    }
}

// --- The tip-meter robot, with recording fakes of the planner and the meter ---

// Takes items by type from a stock and records every request.
class RecordingPlanner : public AvailableItems
{
public:
    // Made without a board, which is enough because the one method used here is overridden.
    RecordingPlanner() : AvailableItems(nullptr) {}
    bool CanTakeItem(Item* item) override
    {
        // The request is noted before the stock is searched, so refused items show up in mAsked
        // too. A successful take removes one entry, so the stock must list an item once per unit.
        mAsked.push_back(item->mType);
        auto it = std::find(mStock.begin(), mStock.end(), item->mType);
        if (it == mStock.end())
            return false;
        mStock.erase(it);
        return true;
    }
    std::vector<ItemType> mStock;
    std::vector<ItemType> mAsked;
};

class RecordingTipMeter : public TipMeter
{
public:
    // Records the customer and gives the answer set in mAccept, so a test can play both a robot
    // that sets out and one that is refused.
    bool SendRobot(Customer* customer, Item*, bool autoContinue) override
    {
        mSentTo.push_back(customer);
        EXPECT_FALSE(autoContinue);
        return mAccept;
    }
    bool mAccept = true;
    std::vector<Customer*> mSentTo;
};

TEST(CustomerRobotTest, ReservedLineIsServedOnArrival)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola, kFries});
    f.Seat(c);
    EXPECT_TRUE(c->ReserveLineForRobot(true));
    EXPECT_FALSE(c->mRobotReserved) << "a test reserves nothing";
    ASSERT_TRUE(c->ReserveLineForRobot(false));
    // The fries are still open, so it is the standing reservation that refuses the second call and
    // not a lack of lines.
    EXPECT_FALSE(c->ReserveLineForRobot(false)) << "one reservation at a time";
    EXPECT_EQ(c->mOrder[0].mReserved, 1);
    RecordingPlanner planner;
    planner.mStock = {kCola};
    // Only the reserved cola is asked of the planner here, not the open fries, as the robot brings
    // just that one unit.
    EXPECT_TRUE(c->ReserveItemsFor(&planner));
    EXPECT_EQ(planner.mAsked, std::vector<ItemType>{kCola});
    RecordingPlanner second;
    EXPECT_FALSE(c->CanOrderBeMade(&second));
    EXPECT_EQ(second.mAsked, std::vector<ItemType>{kFries}) << "the reserved unit is not asked again";
    c->CompleteRobotDelivery();
    EXPECT_EQ(c->mOrder[0].mServed, 1);
    EXPECT_EQ(c->mOrder[0].mReserved, 0);
    EXPECT_FALSE(c->mRobotReserved);
    EXPECT_TRUE(c->mBonusServed);
    // The fries are still open after the delivery, so the customer goes on waiting.
    EXPECT_EQ(c->mLeaveTimer, 0);
}

TEST(CustomerRobotTest, WholeOrderDeliveryPays)
{
    BoardFixture f;
    RefHandle<RecordingTipMeter> meter(new RecordingTipMeter);
    f.b->mTipMeter = RefHandle<TipMeter>(meter.Get());
    RefHandle<Customer> c = CustomerWantingTypes({kCola, kCola, kFries});
    f.Seat(c);
    c->mWaitCounter = 5000;
    RefHandle<Item> robot = NewItem(ITEM_RobotHelper);
    ASSERT_TRUE(c->DropItem(robot.Get(), false, nullptr));
    EXPECT_EQ(meter->mSentTo, std::vector<Customer*>{c.Get()});
    EXPECT_TRUE(c->mRobotWholeOrder);
    EXPECT_EQ(c->mWaitCounter, 3599) << "lowered to the leave threshold, then the grace";
    RefHandle<Item> cola = NewItem(kCola);
    EXPECT_FALSE(c->DropItem(cola.Get(), false, nullptr)) << "the robot brings everything";
    RecordingPlanner planner;
    // The stock holds one cola although two are ordered. The customer still answers yes in both
    // calls below: the first asks for nothing because the robot covers the whole order, and the
    // second asks for all three units and goes on after the missing one.
    planner.mStock = {kCola, kFries};
    EXPECT_TRUE(c->CanOrderBeMade(&planner));
    EXPECT_TRUE(planner.mAsked.empty());
    EXPECT_TRUE(c->ReserveItemsFor(&planner));
    EXPECT_EQ(planner.mAsked, (std::vector<ItemType>{kCola, kCola, kFries}));
    c->CompleteRobotDelivery();
    EXPECT_EQ(c->mOrder[0].mServed, 2);
    EXPECT_EQ(c->mLeaveTimer, 1);
    // The counter of 3599 is past the fourth threshold of 3000, so the customer pays in the lowest
    // mood even though everything was served.
    EXPECT_EQ(c->mMood, 1);
    EXPECT_FALSE(c->mRobotWholeOrder);
}

TEST(CustomerRobotTest, RefusedRobotClearsBothFlags)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola});
    f.Seat(c);
    RefHandle<Item> robot = NewItem(ITEM_RobotHelper);
    EXPECT_FALSE(c->DropItem(robot.Get(), false, nullptr)) << "no tip meter";
    RefHandle<RecordingTipMeter> meter(new RecordingTipMeter);
    meter->mAccept = false;
    f.b->mTipMeter = RefHandle<TipMeter>(meter.Get());
    // The flags are set before the meter is asked, so a refusal has to take them back. Left
    // standing, they would make the customer turn away items while no robot is coming.
    EXPECT_FALSE(c->DropItem(robot.Get(), false, nullptr));
    EXPECT_FALSE(c->mRobotReserved);
    EXPECT_FALSE(c->mRobotWholeOrder);
}

TEST(CustomerRobotTest, CanOrderBeMadeTakesEveryUnitEvenAfterAMiss)
{
    RefHandle<Customer> c = CustomerWantingTypes({kCola, kFries, kFries});
    RefHandle<Item> later = NewItem(ItemType(118));
    later->mSecondary = true;
    c->AddOrderItem(later.Get(), false);
    RecordingPlanner planner;
    // The cola is missing while the later items are there. They are taken all the same, the second
    // order's too, so customers asked afterwards do not count on items this one still needs.
    planner.mStock = {kFries, kFries, ItemType(118)};
    EXPECT_FALSE(c->CanOrderBeMade(&planner));
    EXPECT_EQ(planner.mAsked, (std::vector<ItemType>{kCola, kFries, kFries, ItemType(118)}));
    EXPECT_TRUE(planner.mStock.empty());
}

// --- Counter slots ---

TEST(CustomerSlotTest, ClosedSlotReopens470TicksAfterItsCustomerLeft)
{
    BoardFixture f;
    RefHandle<Customer> c = CustomerWantingTypes({kCola});
    f.Seat(c);
    CustomerSlot& slot = f.b->mSlots[0];
    // Closing an occupied slot lets the first 30 ticks run and then stops until the customer has
    // gone, which leaves 500 - 30 = 470.
    slot.Close(500);
    for (int i = 0; i < 800; ++i)
        slot.Update();
    EXPECT_EQ(slot.mClosedElapsed, 30) << "the cone has landed and waits";
    slot.mCustomer->mGone = true;
    slot.mCustomer->mOrderComplete = true;
    // An order without open lines counts as complete, so the slot lets the customer go as served
    // and not as lost.
    c->mOrder.clear(); // served: complete
    slot.Update(); // the customer leaves; the closing counts on from the next tick
    EXPECT_FALSE(slot.HasCustomer());
    int ticks = 0;
    // The limit keeps a slot that never opens from hanging the test; the count below would then
    // fail.
    while (slot.IsClosed() && ticks < 1000) {
        slot.Update();
        ++ticks;
    }
    // The 470 ticks left of the closing run out, and the slot opens on the next.
    EXPECT_EQ(ticks, 471);
}

TEST(CustomerSlotTest, LostCustomerCountedOnce)
{
    BoardFixture f;
    f.b->mRobot = RefHandle<TozzleTron>(new TozzleTron(f.b));
    RefHandle<Customer> c = CustomerWantingTypes({kCola});
    f.Seat(c);
    c->mGone = true;
    f.b->mSlots[0].Update();
    // The second update finds the slot already empty and must not count the loss again.
    f.b->mSlots[0].Update();
    EXPECT_EQ(f.b->mLost, 1);
    EXPECT_FALSE(f.b->mSlots[0].HasCustomer());
    EXPECT_EQ(f.b->mRobot->mReactionTicks, 200);

    RefHandle<Customer> served = CustomerWantingTypes({});
    f.Seat(served, 1);
    served->mGone = true;
    f.b->mSlots[1].Update();
    EXPECT_EQ(f.b->mLost, 1) << "a served customer is not lost";
}

TEST(CustomerSlotTest, SlidingRightSeatsAtTheLeft)
{
    BoardFixture f;
    f.b->mSettings->mSlideCustomersRight = true;
    RefHandle<Customer> a = CustomerWantingTypes({kCola}), b = CustomerWantingTypes({kCola}), c = CustomerWantingTypes({kCola});
    f.b->mQueue.push_back(a);
    // A null customer means that the slot takes the next one from the queue.
    ASSERT_TRUE(f.b->mSlots[0].SeatCustomer(nullptr));
    f.b->mQueue.push_back(b);
    f.b->mSlots[1].mCustomer = b; // already seated by hand in slot 1
    f.b->mQueue.clear();
    f.b->mQueue.push_back(c);
    // Slot 3 is named, but the newcomer goes to slot 0. Those in slots 0 and 1 each move one place
    // right into the gap at slot 2, so slot 3 itself stays empty.
    ASSERT_TRUE(f.b->mSlots[3].SeatCustomer(nullptr));
    EXPECT_EQ(f.b->mSlots[0].mCustomer.Get(), c.Get());
    EXPECT_EQ(f.b->mSlots[1].mCustomer.Get(), a.Get());
    EXPECT_EQ(f.b->mSlots[2].mCustomer.Get(), b.Get());
    EXPECT_FALSE(f.b->mSlots[3].HasCustomer());
    EXPECT_EQ(a->mSlideTimer, Customer::kSlideTicks);
    BoardFixture::Run(*a, Customer::kSlideTicks);
    EXPECT_EQ(a->mX, f.b->mSlots[1].mX);
}

TEST(CustomerSlotTest, IdleTicksChooseTheSlotEmptiedLongestAgo)
{
    BoardFixture f;
    for (size_t i = 0; i < 4; ++i)
        f.Seat(CustomerWantingTypes({}), i);
    // Five ticks pass after each departure, so at the end slot 2 has been empty through four
    // rounds and slot 1 through one. The order is mixed so that neither the first nor the last
    // slot is right by chance.
    for (size_t i : {2u, 0u, 3u, 1u}) { // leave one after another
        f.b->mSlots[i].mCustomer->mGone = true;
        for (int t = 0; t < 5; ++t)
            for (CustomerSlot& s : f.b->mSlots)
                s.Update();
    }
    f.b->mQueue.push_back(CustomerWantingTypes({kCola}));
    f.b->SeatNextCustomer();
    EXPECT_TRUE(f.b->mSlots[2].HasCustomer());
}

// --- Whole levels ---

struct LevelRun
{
    int mServed, mLost;
    std::vector<int> mGoneAges;
    bool mPassed;
    std::vector<std::pair<bool, int>> mEnds;
};

// Twelve customers ordering plain items; with serve set a scripted player
// right-clicks each wanted item as soon as the customer has walked in.
LevelRun PlayTwelve(bool serve, int mode = LEVEL_MODE_ADVENTURE, int count = 12)
{
    BoardHarness h(7);
    ScriptedLevel level;
    // One paid order is enough to reach this goal, so whether the level is passed depends on
    // anybody being served at all.
    level.mSettings.mEarningGoal = 1;
    level.mSettings.mSlotWaitMin = 300;
    level.mSettings.mMode = mode;
    level.mBuild = [count](Board& b) {
        b.mTargets.emplace_back(new ScriptStation(400, 200));
        for (int i = 0; i < count; ++i) {
            RefHandle<Customer> c = CustomerWantingTypes({ItemType(92 + i % 4), kFries});
            c->mOrderPrice = 10;
            b.mQueue.push_back(c);
        }
    };
    h.Start(h.AddLevel(level));
    Board& b = *h.mBoard;
    // The tick limit ends the run even if the level never finishes; the expectations on its
    // results then show the failure.
    for (int t = 0; t < 100000 && b.mRunning; ++t) {
        h.Tick();
        if (!serve)
            continue;
        std::vector<Customer*> seated;
        b.GetCustomersByWaitTime(seated);
        for (Customer* c : seated)
            for (const OrderLine& line : c->mOrder)
                if (c->mArrived && line.IsOpen()) {
                    RefHandle<Item> item = NewItem(line.mItem->mType);
                    item->SetXY(400, 200); // taken from the test station
                    EXPECT_TRUE(c->ServeAnimated(item.Get(), false));
                    // At most one item per customer and tick. Leaving the loop here also avoids
                    // walking on through order lines that serving may just have changed.
                    break;
                }
    }
    LevelRun run{b.mServed, b.mLost, {}, b.mPassed, h.mApp.mEnds};
    // The ages are read from the departed customers, whose age stops growing when they leave the
    // board.
    for (const auto& c : b.mDeparted)
        run.mGoneAges.push_back(c->mAge);
    return run;
}

TEST(CustomerLevelTest, TwelveServedNoneLostPassed)
{
    const LevelRun run = PlayTwelve(true);
    EXPECT_EQ(run.mServed, 12);
    EXPECT_EQ(run.mLost, 0);
    EXPECT_TRUE(run.mPassed);
}

TEST(CustomerLevelTest, ServingNobodyLosesAllTwelveAtTheirPatience)
{
    const LevelRun run = PlayTwelve(false);
    EXPECT_EQ(run.mServed, 0);
    EXPECT_EQ(run.mLost, 12);
    EXPECT_FALSE(run.mPassed);
    ASSERT_EQ(run.mGoneAges.size(), 12u);
    // The same age for all twelve shows that waiting in the queue costs no patience: it is counted
    // from being seated.
    for (int age : run.mGoneAges)
        EXPECT_EQ(age, kGoneTick);
}

TEST(CustomerLevelTest, RelaxEndsAfterTwentyServedAllHappyWithResultThree)
{
    // 25 customers are queued, five more than the level needs, so it ends by the number served and
    // not because nobody is left.
    const LevelRun run = PlayTwelve(true, LEVEL_MODE_RELAX, 25);
    EXPECT_EQ(run.mServed, 20);
    EXPECT_EQ(run.mLost, 0);
    ASSERT_EQ(run.mEnds.size(), 1u);
    EXPECT_EQ(run.mEnds[0], std::make_pair(true, 3));
}

TEST(CustomerLevelTest, ChallengeEndsWithTheFirstLostCustomer)
{
    const LevelRun run = PlayTwelve(false, LEVEL_MODE_CHALLENGE, 12);
    EXPECT_EQ(run.mLost, 1);
    ASSERT_EQ(run.mEnds.size(), 1u);
    EXPECT_FALSE(run.mEnds[0].first);
}

TEST(CustomerLevelTest, BenchmarkFourSeatedCustomersWithDishOrders)
{
    BoardFixture f;
    std::vector<RefHandle<Customer>> customers;
    for (size_t i = 0; i < 4; ++i) {
        RefHandle<Customer> c(new Customer);
        for (int line = 0; line < 4; ++line)
            c->AddOrderItem(Dinner({ItemType(60 + line)}).Get(), false);
        // 20000 ticks is about five times a customer's normal stay, so without this the slots
        // would be empty for most of the measurement.
        c->mNeverLeaves = true;
        f.Seat(c, i);
        customers.push_back(c);
    }
    // Ingredient 70 is in none of the ordered dishes, which use 60 to 63. The dish therefore never
    // matches, and the test drop has to compare it with all four lines.
    RefHandle<Item> held = Dinner({ItemType(70)});
    const int ticks = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < ticks; ++t) {
        for (auto& c : customers) {
            c->Update();
            float d;
            held->SetXY(float(c->mX), float(c->mY));
            if (c->CanAcceptItem(held.Get(), &d))
                (void)c->DropItem(held.Get(), true, nullptr);
        }
        for (CustomerSlot& s : f.b->mSlots)
            s.Update();
    }
    // The time is for one tick of all four customers together. It is printed and recorded but not
    // checked against a limit, so a slow machine does not fail the test.
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / ticks;
    std::printf("customer tick (4 seated, 4-line dish orders, test drop each): %.3f us\n", us);
    RecordProperty("tick_us", std::to_string(us));
}

} // namespace
