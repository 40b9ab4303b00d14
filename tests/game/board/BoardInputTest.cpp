// The board's input through the harness: presses, moves and keys go through
// the widget manager as the game's would, onto stations with chosen offers,
// radii, machine kinds and drop priorities, and onto real customers.

#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/board/InputStations.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::InputStation;
using KovaTest::PixelItem;
using KovaTest::ScriptedLevel;

using KovaTest::kCola;
using KovaTest::kFries;

// The input sounds get ids of their own, so that the recording tells them apart.
struct ScopedInputSounds
{
    // Slot i gets the id 901 + i, so the order of mSlots must match the constants: error 901,
    // pickup 902, right click 903.
    ScopedInputSounds()
    {
        for (size_t i = 0; i < mSlots.size(); ++i) {
            mSaved[i] = *mSlots[i];
            *mSlots[i] = kError + int(i);
        }
    }
    ~ScopedInputSounds()
    {
        for (size_t i = 0; i < mSlots.size(); ++i)
            *mSlots[i] = mSaved[i];
    }
    static constexpr int kError = 901, kPickup = 902, kRightClick = 903;
    std::array<int*, 3> mSlots{&SOUND_ERROR, &SOUND_PICKUP, &SOUND_RIGHTCLICK_COMPLETE};
    std::array<int, 3> mSaved{};
};

// A started Adventure level with four empty slots; stations and customers are added by hand.
struct InputFixture
{
    explicit InputFixture(int mode = LEVEL_MODE_ADVENTURE)
    {
        ScriptedLevel level;
        level.mSettings.mMode = mode;
        level.mSettings.mCustomerSlots = 4;
        level.mBuild = [](Board& b) { b.mQueue.emplace_back(new Customer); }; // keeps the level running
        h.Start(h.AddLevel(level));
        b = h.mBoard;
        // Without queued customers nobody is seated unless a test does it.
        b->mQueue.clear();
        b->mSeatTimer = 0;
        // Drops the sounds of the level's start, so Played() counts from the test's first action.
        h.mSounds.Clear();
    }
    // The board's list holds the station; the returned pointer is good as long as it stays there.
    // Stations are listed in the order they are added, and several tests depend on that order for
    // ties.
    InputStation* AddStation(int x, int y, const std::string& name = "station")
    {
        auto* s = new InputStation(x, y, name);
        b->mTargets.emplace_back(s);
        return s;
    }
    // A station at (x, y) offering an item of the type at its own position.
    InputStation* AddSource(int x, int y, ItemType type)
    {
        InputStation* s = AddStation(x, y, "source");
        RefHandle<Item> item(new Item(type));
        item->SetXY(float(x), float(y));
        // The offer covers 30 pixels to each side of the item: for x = 400 it starts at 370 and is
        // 60 wide.
        s->Offer(item.Get(), Rect(x - 30, y - 30, 60, 60));
        return s;
    }
    // Seats a customer wanting the types into the slot and lets it walk in.
    Customer* Seat(size_t slot, std::initializer_list<ItemType> types)
    {
        RefHandle<Customer> c(new Customer);
        for (ItemType t : types)
            c->AddOrderItem(RefHandle<Item>(new Item(t)).Get(), false);
        // Keeps the customer seated however high a test sets its age.
        c->mNeverLeaves = true;
        // This only seats the customer. Tests that serve it run 40 ticks first, so that it has
        // walked in.
        EXPECT_TRUE(b->mSlots[slot].SeatCustomer(c.Get()));
        return c.Get();
    }
    int Played(int id) const
    {
        const std::vector<int> ids = h.mSounds.PlayedIds();
        return int(std::count(ids.begin(), ids.end(), id));
    }
    void TypeChar(uint16_t ch)
    {
        // Keys go to the focused widget, so the board takes the focus before the character is
        // sent.
        h.mApp.mWidgetManager->SetFocus(b);
        h.mApp.mWidgetManager->KeyChar(ch);
    }

    // Comes before the harness so that the test ids are in place when the level starts and the old
    // ones return after it has ended.
    ScopedInputSounds sounds;
    BoardHarness h;
    Board* b = nullptr;
};

// --- Taking and dropping ---

struct DropRow
{
    int mDropX;
    const char* mExpected; // name of the station that gets the item
};

// The stations stand at 300 and 500. A drop at 400 is 100 from both and goes to A, which was added
// first; at 410 the distances are 110 and 90, so B gets it.
TEST(BoardInputTest, NearestAcceptingStationTakesTheDropTheEarlierOnEqualDistances)
{
    const DropRow rows[] = {{400, "A"}, {390, "A"}, {410, "B"}, {310, "A"}, {490, "B"}};
    for (const DropRow& row : rows) {
        SCOPED_TRACE(row.mDropX);
        InputFixture f;
        f.AddSource(400, 100, kFries);
        InputStation* a = f.AddStation(300, 300, "A");
        InputStation* b = f.AddStation(500, 300, "B");
        // Wide enough for both stations to accept every drop in the table, the farthest being 190
        // away, so that only the distance decides.
        a->mAcceptRadius = b->mAcceptRadius = 250;
        f.h.Click(400, 100);
        ASSERT_TRUE(f.b->mHeld);
        EXPECT_EQ(f.Played(ScopedInputSounds::kPickup), 1);
        f.h.Click(row.mDropX, 300);
        EXPECT_FALSE(f.b->mHeld);
        // B is assumed when A got nothing; the sum checked below makes sure that exactly one
        // station received the item.
        const InputStation* got = a->mDropped.empty() ? b : a;
        EXPECT_EQ(got->mName, row.mExpected);
        EXPECT_EQ(a->mDropped.size() + b->mDropped.size(), 1u);
        EXPECT_EQ(f.Played(ScopedInputSounds::kError), 0);
    }
}

TEST(BoardInputTest, AStationTakingTheClickKeepsTheItemInTheHand)
{
    InputFixture f;
    f.AddSource(400, 100, kFries);
    InputStation* meter = f.AddStation(600, 300, "meter");
    meter->mClickRect = Rect(570, 270, 60, 60);
    f.h.Click(400, 100);
    // The handle keeps the item alive, so equal pointers later really mean the same item and not a
    // new one at a reused address.
    RefHandle<Item> held = f.b->mHeld;
    ASSERT_TRUE(held);
    f.h.Click(600, 300);
    EXPECT_EQ(f.b->mHeld.Get(), held.Get());
    EXPECT_GT(meter->mClicks, 0);
    EXPECT_EQ(f.Played(ScopedInputSounds::kError), 0);
}

// Taking at a point without the hover state: the first item offered in list
// order goes into an empty hand; when no station offers one, every station is
// offered the click, even after one has taken it.
TEST(BoardInputTest, TakingAtAPointTakesTheFirstOfferedItemOrClicksEveryStation)
{
    InputFixture f;
    InputStation* first = f.AddSource(400, 100, kFries);
    InputStation* second = f.AddSource(410, 100, kCola);
    // Kept by a handle because taking the item empties the station's offer. The point 408 lies in
    // both offers, 8 pixels from the first item and 2 from the second.
    const RefHandle<Item> fries = first->mOffer;
    EXPECT_TRUE(f.b->PickItemAt(408, 100, false));
    EXPECT_EQ(f.b->mHeld.Get(), fries.Get()) << "the first station's, though the second's lies nearer";
    EXPECT_FALSE(first->mOffer);
    EXPECT_TRUE(second->mOffer);

    EXPECT_FALSE(f.b->PickItemAt(408, 100, false)) << "a full hand takes nothing";
    EXPECT_EQ(f.b->mHeld.Get(), fries.Get());
    EXPECT_TRUE(second->mOffer);

    f.b->SetHeldItem(nullptr);
    // The point (610, 410) is inside this rectangle and outside both offers. The first station
    // takes the click, yet the second must count one as well, and the result stays false because
    // no item was picked up.
    first->mClickRect = Rect(600, 400, 50, 50);
    const int firstClicks = first->mClicks, secondClicks = second->mClicks;
    EXPECT_FALSE(f.b->PickItemAt(610, 410, false));
    EXPECT_FALSE(f.b->mHeld);
    EXPECT_EQ(first->mClicks, firstClicks + 1);
    EXPECT_EQ(second->mClicks, secondClicks + 1);
}

// The source accepts no drop and nothing stands at (200, 300), so the second click fails. The
// error sounds once, for the drop alone.
TEST(BoardInputTest, ADropNobodyTakesSoundsTheErrorAndKeepsTheHand)
{
    InputFixture f;
    f.AddSource(400, 100, kFries);
    f.h.Click(400, 100);
    RefHandle<Item> held = f.b->mHeld;
    f.h.Click(200, 300);
    EXPECT_EQ(f.b->mHeld.Get(), held.Get());
    EXPECT_EQ(f.Played(ScopedInputSounds::kError), 1);
}

TEST(BoardInputTest, ASwapHandsTheReturnedItemBackWithThePickupSound)
{
    InputFixture f;
    f.AddSource(400, 100, kFries);
    InputStation* swap = f.AddStation(300, 300, "swap");
    swap->mAcceptRadius = 100;
    swap->mHandBack = new Item(kCola);
    f.h.Click(400, 100);
    f.h.Click(300, 300);
    ASSERT_TRUE(f.b->mHeld);
    EXPECT_EQ(f.b->mHeld->mType, kCola);
    // The returned item is placed at the cursor plus the grab offset, like one that was picked up.
    EXPECT_EQ(f.b->mHeld->mX, 300.0f + f.b->mGrabOffsetX);
    // One sound for taking the fries, one for getting the cola back.
    EXPECT_EQ(f.Played(ScopedInputSounds::kPickup), 2);
}

// The same click is sent twice: the first is used up by ending the pause, the second takes the
// item.
TEST(BoardInputTest, APressWhilePausedOnlyUnpauses)
{
    InputFixture f;
    f.AddSource(400, 100, kFries);
    f.b->SetPaused(true);
    f.h.Click(400, 100);
    EXPECT_FALSE(f.b->mPaused);
    EXPECT_FALSE(f.b->mHeld);
    f.h.Click(400, 100);
    EXPECT_TRUE(f.b->mHeld);
}

// A press that comes with the move to its point, no tick between (a quick
// flick, a touchpad tap, a press that wakes the resting loop), acts on what is
// under it, not on what the mouse hovered at the last tick.
TEST(BoardInputTest, APressWithoutATickAfterTheMoveActsOnWhatIsUnderIt)
{
    // The first row rests on an empty spot and presses on the source, the second does the reverse.
    // Acting on the old hover would turn both results around.
    const struct
    {
        int mRestX, mRestY, mPressX, mPressY;
        bool mTaken;
    } rows[] = {{100, 500, 400, 100, true}, {400, 100, 100, 500, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mTaken);
        InputFixture f;
        f.AddSource(400, 100, kFries);
        f.h.Send({0, KovaTest::InputEvent::Move, row.mRestX, row.mRestY, 0});
        // Gives the board time to settle its hover on the resting point, so that this state is out
        // of date when the press arrives.
        f.h.Tick(3);
        f.h.Send({0, KovaTest::InputEvent::Move, row.mPressX, row.mPressY, 0});
        f.h.Send({0, KovaTest::InputEvent::Down, row.mPressX, row.mPressY, 1});
        f.h.Send({0, KovaTest::InputEvent::Up, row.mPressX, row.mPressY, 1});
        EXPECT_EQ(bool(f.b->mHeld), row.mTaken);
        EXPECT_EQ(f.Played(ScopedInputSounds::kPickup), row.mTaken ? 1 : 0);
    }
}

struct GrabRow
{
    int mPressX, mPressY, mOffsetX, mOffsetY;
};

// The offset is the item's position minus the press, limited on each axis by itself. A press at
// (499, 20) on the item at (400, 100) gives -99 and 80, cut to -75 and 75.
TEST(BoardInputTest, GrabOffsetStaysWithin75Pixels)
{
    const GrabRow rows[] = {
        {400, 100, 0, 0}, {380, 90, 20, 10}, {300, 100, 75, 0}, {499, 20, -75, 75}, {325, 175, 75, -75},
    };
    for (const GrabRow& row : rows) {
        SCOPED_TRACE(row.mPressX);
        InputFixture f;
        InputStation* s = f.AddSource(400, 100, kFries);
        // Widened from the usual 60 pixels so that presses up to 100 away from the item still take
        // it.
        s->mOfferRect = Rect(300, 0, 200, 200);
        f.h.Click(row.mPressX, row.mPressY);
        ASSERT_TRUE(f.b->mHeld);
        EXPECT_EQ(f.b->mGrabOffsetX, row.mOffsetX);
        EXPECT_EQ(f.b->mGrabOffsetY, row.mOffsetY);
        // Within the limit the item stays where it was; beyond it, it jumps. Pressed at 300, it
        // moves from 400 to 375.
        EXPECT_EQ(f.b->mHeld->mX, float(row.mPressX + row.mOffsetX));
        // The held item follows the move at once, with no tick in between.
        f.h.mApp.mWidgetManager->MouseMove(100, 500);
        EXPECT_EQ(f.b->mHeld->mY, float(500 + row.mOffsetY));
    }
}

// --- Hover scan ---

struct HoverRow
{
    bool mPixelA, mPixelB;
    int mYA, mYB;
    char mWinner;
};

// The rows separate the three rules: a pixel hit wins even for the higher item, with equal hits
// the larger y wins, and with equal y the station added later.
TEST(BoardInputTest, HoverScanPrefersAPixelHitThenTheLowerItemThenTheLaterStation)
{
    const HoverRow rows[] = {
        {true, false, 100, 200, 'A'},  {false, true, 200, 100, 'B'}, {true, true, 200, 100, 'A'},
        {false, false, 100, 200, 'B'}, {true, true, 150, 150, 'B'},  {false, false, 150, 150, 'B'},
    };
    for (const HoverRow& row : rows) {
        SCOPED_TRACE(std::string(1, row.mWinner) + std::to_string(row.mYA) + "/" + std::to_string(row.mYB));
        InputFixture f;
        InputStation* a = f.AddStation(300, 300, "A");
        InputStation* b = f.AddStation(500, 300, "B");
        const Rect pixels(380, 130, 40, 40);
        // An empty rectangle gives an item without pixel hits; it can still be found through its
        // offer rectangle, which contains the mouse for both items.
        RefHandle<Item> itemA(new PixelItem(kFries, row.mPixelA ? pixels : Rect()));
        RefHandle<Item> itemB(new PixelItem(kCola, row.mPixelB ? pixels : Rect()));
        itemA->SetXY(400, float(row.mYA));
        itemB->SetXY(400, float(row.mYB));
        a->Offer(itemA.Get(), Rect(350, 100, 100, 100));
        b->Offer(itemB.Get(), Rect(350, 100, 100, 100));
        f.h.mApp.mWidgetManager->MouseMove(400, 150);
        f.h.Tick();
        Item* winner = row.mWinner == 'A' ? itemA.Get() : itemB.Get();
        Item* loser = row.mWinner == 'A' ? itemB.Get() : itemA.Get();
        EXPECT_EQ(f.b->mHoveredItem.Get(), winner);
        EXPECT_EQ(f.b->mHoveredStation.Get(), row.mWinner == 'A' ? a : b);
        EXPECT_TRUE(winner->mBrightened);
        EXPECT_FALSE(loser->mBrightened);
        // Moving away and ticking once must also undo the highlight, not just choose no new item.
        f.h.mApp.mWidgetManager->MouseMove(100, 500);
        f.h.Tick();
        EXPECT_FALSE(winner->mBrightened);
        EXPECT_FALSE(f.b->mHoveredItem);
    }
}

// List order decides. With the button first, the scan ends there and finds no item; with the
// source first, its item is hovered and the button at the same spot stays unlit.
TEST(BoardInputTest, AHoveredStationStopsTheScanBeforeAnyItemAndMakesTheHandCursor)
{
    for (const bool hoverFirst : {true, false}) {
        SCOPED_TRACE(hoverFirst);
        InputFixture f;
        InputStation* button = nullptr;
        if (hoverFirst)
            button = f.AddStation(400, 150, "button");
        InputStation* source = f.AddSource(400, 150, kFries);
        if (!hoverFirst)
            button = f.AddStation(400, 150, "button");
        button->mHoverRect = Rect(380, 130, 40, 40);
        f.h.mApp.mWidgetManager->MouseMove(400, 150);
        f.h.Tick();
        EXPECT_EQ(f.b->mHoverClickable, hoverFirst);
        EXPECT_EQ(f.b->mHoveredStation.Get(), hoverFirst ? button : source);
        EXPECT_EQ(bool(f.b->mHoveredItem), !hoverFirst);
        EXPECT_EQ(button->mHighlighted, hoverFirst);
    }
}

// The dish offers nothing, so it can be hovered only because it would accept the held item. The
// board asks it through a test drop, which mTestDrops counts.
TEST(BoardInputTest, HoldingAnItemHighlightsWhatTheDropWouldCombineWith)
{
    InputFixture f;
    f.AddSource(400, 100, kFries);
    InputStation* dish = f.AddStation(300, 300, "dish");
    dish->mAcceptRadius = 100;
    f.h.Click(400, 100);
    f.h.mApp.mWidgetManager->MouseMove(300, 300);
    f.h.Tick();
    EXPECT_EQ(f.b->mHoveredStation.Get(), dish);
    EXPECT_TRUE(dish->mHighlighted);
    EXPECT_GT(dish->mTestDrops, 0);
}

// --- Right click ---

struct ServeRow
{
    int mAge0, mAge1;
    size_t mServedSlot;
};

// Both customers want the same cola, so the age alone decides. A higher age means a longer stay,
// and at 400 against 400 the cola goes to slot 1.
TEST(BoardInputTest, RightClickServesTheCustomerSeatedLongestTheLaterSlotOnEqualAges)
{
    const ServeRow rows[] = {{500, 300, 0}, {300, 500, 1}, {400, 400, 1}};
    for (const ServeRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.mAge0) + "/" + std::to_string(row.mAge1));
        InputFixture f;
        f.AddSource(400, 100, kCola);
        Customer* c0 = f.Seat(0, {kCola});
        Customer* c1 = f.Seat(1, {kCola});
        f.h.Tick(40);
        // Set after the 40 ticks, which would otherwise have changed the ages.
        c0->mAge = row.mAge0;
        c1->mAge = row.mAge1;
        f.h.RightClick(400, 100);
        // The item goes straight to the customer without staying in the hand.
        EXPECT_FALSE(f.b->mHeld);
        EXPECT_EQ(f.b->mRightClickServes, 1);
        const Customer* served = row.mServedSlot == 0 ? c0 : c1;
        const Customer* other = row.mServedSlot == 0 ? c1 : c0;
        EXPECT_EQ(served->mOrder[0].mServed, 1);
        EXPECT_EQ(other->mOrder[0].mServed, 0);
        EXPECT_EQ(f.Played(ScopedInputSounds::kError), 0);
    }
}

TEST(BoardInputTest, RightClickOnAnItemNobodyWantsAndNoMachineTakesOnlySoundsTheError)
{
    InputFixture f;
    InputStation* source = f.AddSource(400, 100, kFries);
    f.Seat(0, {kCola});
    f.h.Tick(40);
    f.h.RightClick(400, 100);
    EXPECT_FALSE(f.b->mHeld);
    // A refused right click must leave the item with its station.
    EXPECT_TRUE(source->mOffer);
    EXPECT_EQ(f.Played(ScopedInputSounds::kError), 1);
}

struct PlaceRow
{
    int mKindA, mKindB, mPriorityA, mPriorityB;
    char mTarget; // 0: refused
};

// Two targets of kinds 5 and 6 leave the choice open, so the item is not placed. With one kind the
// higher priority wins, and equal priorities go to the station added first, unlike serving, where
// the later slot wins.
TEST(BoardInputTest, AutomaticPlacementNeedsOneKindOfHomeAndPrefersTheHigherDropPriority)
{
    const PlaceRow rows[] = {
        {5, 6, 0, 0, 0}, {5, 5, 1, 2, 'B'}, {5, 5, 2, 1, 'A'}, {5, 5, 1, 1, 'A'}, {7, 7, 0, 3, 'B'},
    };
    for (const PlaceRow& row : rows) {
        // A refused row holds the character 0, which is shown as a dash in the trace.
        SCOPED_TRACE(std::string(1, row.mTarget ? row.mTarget : '-'));
        InputFixture f;
        InputStation* source = f.AddSource(400, 100, kFries);
        InputStation* a = f.AddStation(200, 300, "A");
        InputStation* b = f.AddStation(600, 300, "B");
        a->mAutoPlaceTarget = b->mAutoPlaceTarget = true;
        a->mMachineType = row.mKindA;
        b->mMachineType = row.mKindB;
        a->mDropPriority = row.mPriorityA;
        b->mDropPriority = row.mPriorityB;
        f.h.RightClick(400, 100);
        if (!row.mTarget) {
            EXPECT_FALSE(f.b->mHeld);
            EXPECT_TRUE(source->mOffer);
            EXPECT_EQ(f.Played(ScopedInputSounds::kError), 1);
            EXPECT_EQ(f.Played(ScopedInputSounds::kRightClick), 0);
            continue;
        }
        EXPECT_EQ(f.Played(ScopedInputSounds::kRightClick), 1);
        // The sound comes when the glide starts; the station receives the item only after these
        // ten ticks have run.
        EXPECT_EQ(f.b->mAutoMoveTicks, 10);
        f.h.Tick(10);
        InputStation* target = row.mTarget == 'A' ? a : b;
        InputStation* other = row.mTarget == 'A' ? b : a;
        EXPECT_FALSE(f.b->mHeld);
        EXPECT_EQ(target->mDropped.size(), 1u);
        EXPECT_TRUE(other->mDropped.empty());
    }
}

TEST(BoardInputTest, AutomaticPlacementGlidesIgnoringInputAndRefusedReturnsToTheCursor)
{
    InputFixture f;
    f.AddSource(400, 100, kFries);
    InputStation* oven = f.AddStation(600, 300, "oven");
    oven->mAutoPlaceTarget = true;
    // The oven agrees when asked for a place, so the glide starts, but turns the item down when it
    // arrives.
    oven->mRefuseRealDrops = true;
    f.h.RightClick(400, 100);
    ASSERT_EQ(f.b->mAutoMoveTicks, 10);
    f.h.Tick(4); // 6 ticks left: 40 % of the way from (400, 100) to (600, 300)
    EXPECT_FLOAT_EQ(f.b->mHeld->mX, 480.0f);
    EXPECT_FLOAT_EQ(f.b->mHeld->mY, 180.0f);
    // The item does not follow this move, but the position is remembered: the refused item comes
    // back to (100, 500) at the end.
    f.h.mApp.mWidgetManager->MouseMove(100, 500); // ignored by the glide
    EXPECT_FLOAT_EQ(f.b->mHeld->mX, 480.0f);
    f.h.mApp.mWidgetManager->MouseDown(100, 500, 1); // ignored too
    f.h.mApp.mWidgetManager->MouseUp(100, 500, 1);
    EXPECT_EQ(f.b->mAutoMoveTicks, 6);
    f.h.Tick(6);
    ASSERT_TRUE(f.b->mHeld);
    EXPECT_EQ(f.b->mAutoMoveTicks, 0);
    EXPECT_FLOAT_EQ(f.b->mHeld->mX, float(100 + f.b->mGrabOffsetX));
    EXPECT_FLOAT_EQ(f.b->mHeld->mY, float(500 + f.b->mGrabOffsetY));
}

// --- Keys ---

TEST(BoardInputTest, PTogglesThePauseAndSpaceRightClicksAtTheCursor)
{
    // The space key serves only with this setting on, so the test stops here if it is off.
    ASSERT_TRUE(gSpaceServes);
    InputFixture f;
    f.AddSource(400, 100, kCola);
    Customer* c = f.Seat(2, {kCola});
    f.h.Tick(40);
    f.TypeChar('p');
    EXPECT_TRUE(f.b->mPaused);
    // Both cases of the letter work, and the key still gets through while the board is paused.
    f.TypeChar('P');
    EXPECT_FALSE(f.b->mPaused);
    f.h.mApp.mWidgetManager->MouseMove(400, 100);
    // The tick lets the board register what lies under the cursor before the space key is sent.
    f.h.Tick();
    f.TypeChar(' ');
    EXPECT_EQ(c->mOrder[0].mServed, 1);
    EXPECT_FALSE(f.b->mPaused);
}

// --- Whole levels played with clicks ---

struct ClickedLevel
{
    int mServed, mLost, mEarnings, mRating;
    bool mPassed;
    std::string mJson;
    std::vector<int> mMoods;
};

// Four customers wanting a cola each; the scripted player takes a cola from
// the machine and drops it on each customer once it has walked in and waited
// the ticks (right-clicking instead when asked).
ClickedLevel PlayWithClicks(bool rightClick, int wait = 0)
{
    ScopedInputSounds sounds;
    BoardHarness h(11);
    ScriptedLevel level;
    // The goal is so low that the first sale reaches it; passing then says nothing about tips.
    level.mSettings.mEarningGoal = 1;
    level.mSettings.mSlotWaitMin = 200;
    level.mSettings.mCustomerSlots = 4;
    level.mBuild = [](Board& b) {
        auto* machine = new InputStation(400, 150, "cola");
        // One cola is offered at the start; the refill supplies the other customers.
        machine->mRefillType = kCola;
        machine->Offer(new Item(kCola), Rect(370, 120, 60, 60));
        machine->mOffer->SetXY(400, 150);
        b.mTargets.emplace_back(machine);
        for (int i = 0; i < 4; ++i) {
            RefHandle<Customer> c(new Customer);
            c->AddOrderItem(RefHandle<Item>(new Item(kCola)).Get(), false);
            c->mOrderPrice = 10;
            b.mQueue.push_back(c);
        }
    };
    h.Start(h.AddLevel(level));
    Board& b = *h.mBoard;
    // The limit ends the loop if the level never finishes; the checks on the result then fail
    // instead of the test hanging.
    for (int t = 0; t < 20000 && b.mRunning; ++t) {
        h.Tick();
        for (const CustomerSlot& slot : b.mSlots) {
            Customer* c = slot.mCustomer.Get();
            // Passes over empty slots, customers still walking in, finished orders and those who
            // have not waited long enough. The extra 30 applies even with a wait of 0.
            if (!c || !c->mArrived || c->mOrderComplete || c->mAge < 30 + wait)
                continue;
            if (rightClick) {
                // A right click chooses its customer itself, the one seated longest, which need
                // not be the one of this slot.
                h.RightClick(400, 150);
            } else {
                h.Click(400, 150);
                // The second click drops the cola just taken at the customer's own position.
                h.Click(c->mX, c->mY);
            }
        }
    }
    ClickedLevel result{b.mServed, b.mLost, b.mEarnings, b.GetLevelRating(), b.mPassed, h.ResultJson(), {}};
    // The moods are read from the customers who have left, in the order of the board's list.
    for (const auto& c : b.mDeparted)
        result.mMoods.push_back(c->mMood);
    return result;
}

TEST(BoardInputTest, ALevelServedWithClicksPaysPricePlusTipsAndRatesThree)
{
    for (const bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick);
        const ClickedLevel run = PlayWithClicks(rightClick);
        EXPECT_EQ(run.mServed, 4);
        EXPECT_EQ(run.mLost, 0);
        EXPECT_EQ(run.mEarnings, 4 * (10 + 5)); // price plus the best mood's 50 % tip
        EXPECT_TRUE(run.mPassed);
        EXPECT_EQ(run.mRating, 3);
        // The level is played a second time, and the same clicks must give the same result text.
        EXPECT_EQ(run.mJson, PlayWithClicks(rightClick).mJson);
    }
}

} // namespace

namespace {

struct RatingRow
{
    int mWait;
    int mMood, mTip, mRating;
};

// With the 30 ticks the player adds, 1250 becomes 1280, just short of the 1300 where mood 5 ends,
// and 1650 becomes 1680, inside mood 4.
TEST(BoardInputTest, RatingsThroughRealPaymentsFollowTheWait)
{
    // The waiting counter starts 300 below zero once the customer has walked
    // in: moods 5, 4, 3 and 2 end at counts 1000, 1800, 2400 and 3000, after
    // waits of 1300, 2100, 2700 and 3300 ticks (tips of 50, 35, 20, 10 and 0 %).
    const RatingRow rows[] = {{0, 5, 5, 3}, {1250, 5, 5, 3}, {1650, 4, 4, 2}, {2400, 3, 2, 1}, {3000, 2, 1, 1},
                              {3500, 1, 0, 1}};
    for (const RatingRow& row : rows) {
        SCOPED_TRACE(row.mWait);
        const ClickedLevel run = PlayWithClicks(false, row.mWait);
        EXPECT_EQ(run.mServed, 4);
        // The four customers must all end in the same mood, so the wait has to hold for each of
        // them and not on average.
        EXPECT_EQ(run.mMoods, std::vector<int>(4, row.mMood));
        // The tip is rounded to whole money: 35 % of 10 is 3.5 and pays 4, so mood 4 earns 4 * 14
        // = 56.
        EXPECT_EQ(run.mEarnings, 4 * (10 + row.mTip));
        EXPECT_EQ(run.mRating, row.mRating);
    }
}

} // namespace
