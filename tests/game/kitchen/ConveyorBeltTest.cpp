// The conveyor belt on paths built in code: a straight path gives indices one
// pixel apart, so drop distances and gaps read directly as points.

#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TozzleTron.h"
#include "OruLib/MersenneTwister.h"
#include "OruLib/SplinePath.h"
#include "OruLib/TextUtil.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace Kova;

// The expected numbers in the tables below come from this length together with the spacing of 50
// that SetUp sets. In the CanAddItem table, for example, the limit is 1000 - 2 * 50 = 900, so
// changing either value means working the cases out again.
constexpr int kPoints = 1000;
constexpr float kLineY = 300.0f;

// An item whose picture hit is set by the test.
class HitItem : public Item
{
public:
    HitItem(ItemType type, bool exact) : Item(type), mExact(exact) {}
    bool HitTestPixel(int, int) override { return mExact; }
    bool mExact;
};

// A belt whose points run along y = 300 from x = 0, one pixel apart.
RefHandle<ConveyorBelt> StraightBelt(int points = kPoints, bool vertical = false)
{
    // The points go straight into the path, past BuildPath and its length check. Index and
    // coordinate are equal: index 350 lies at x = 350, or at y = 350 on a vertical belt, where
    // kLineY is the fixed x.
    RefHandle<ConveyorBelt> belt(new ConveyorBelt);
    for (int i = 0; i < points; ++i)
        belt->mPath->mPoints.push_back(vertical ? SplinePoint{kLineY, float(i)} : SplinePoint{float(i), kLineY});
    return belt;
}

RefHandle<Item> NewItem(ItemType type = ITEM_BeefPatty)
{
    return RefHandle<Item>(new Item(type));
}

// Puts an item on the belt at the index, as a drop would.
Item* Place(ConveyorBelt& belt, int index, ItemType type = ITEM_BeefPatty)
{
    // This goes round DropItem, so neither the gap rule nor combining applies and items may stand
    // closer than a spacing. Callers get a plain pointer that stays valid while the belt's own
    // handle, inserted below, holds the item.
    RefHandle<Item> item = NewItem(type);
    const FPoint at = belt.PositionAt(float(index));
    item->SetXY(at.mX, at.mY);
    item->mOwnerTag = index;
    // mItems runs from upstream to downstream, and mOwnerTag is an item's path index. The search
    // stops at the first item that is not upstream of the new one: with 100 and 400 on the belt,
    // 240 goes in at position 1.
    size_t before = 0;
    while (before < belt.mItems.size() && belt.mItems[before]->mOwnerTag < index)
        ++before;
    belt.mItems.insert(belt.mItems.begin() + std::ptrdiff_t(before), item);
    belt.mDrawOrder.push_back(item.Get());
    return item.Get();
}

std::vector<int> Indices(const ConveyorBelt& belt)
{
    std::vector<int> out;
    for (const auto& item : belt.mItems)
        out.push_back(item->mOwnerTag);
    return out;
}

struct SpacingScope
{
    SpacingScope() : mSaved(gBeltSpacing) {}
    ~SpacingScope() { gBeltSpacing = mSaved; }
    int mSaved;
};

class BeltTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitItemDatabase();
        ConveyorBelt::SetSpacing(50);
    }
    // The spacing is a global. As a member this object is built before SetUp runs, so it saves the
    // value from before SetSpacing(50), and it restores that value with the end of the fixture,
    // even after a failed ASSERT.
    SpacingScope mSpacing;
};

// --- Drop points ---

struct DropCase
{
    const char* mName;
    std::vector<int> mItems; // indices on the belt
    float mX, mY;
    bool mAccepted;
    float mDistance; // squared, when accepted
};

// Away from the end zone the distance is taken to searched points on the path and must stay under
// 30 px: 29 * 29 = 841 passes, 30 does not. At x = 210 the nearest searched point is 10 px along
// the path, so 10 * 10 + 20 * 20 = 500. Beyond a last item at 850 that item is measured instead,
// with a limit of 50 px: offsets of 30 and 30 give 1800, while 30 and 40 give exactly 2500 and are
// refused. So is 990, on the path but 140 px from the item.
TEST_F(BeltTest, DropPointRadii)
{
    const DropCase cases[] = {
        {"on a searched point", {}, 200, kLineY, true, 0},
        {"29 px off", {}, 200, kLineY - 29, true, 841},
        {"30 px off", {}, 200, kLineY - 30, false, 0},
        {"between searched points", {}, 210, kLineY - 20, true, 500},
        {"far away", {}, 200, 50, false, 0},
        {"beyond the last item in the end zone", {850}, 880, kLineY - 30, true, 30 * 30 + 30 * 30},
        {"beyond the last item, exactly 50 px away", {850}, 880, kLineY - 40, false, 0},
        {"beyond the last item, 50 px off", {850}, 880, kLineY - 50, false, 0},
        {"beyond the last item, near the path but far from the item", {850}, 990, kLineY, false, 0},
        {"last item outside the end zone", {700}, 760, kLineY - 20, true, 400},
        {"upstream of the last item", {850}, 600, kLineY - 10, true, 100},
    };
    for (const DropCase& c : cases) {
        RefHandle<ConveyorBelt> belt = StraightBelt();
        for (int index : c.mItems)
            Place(*belt, index);
        float d = -1;
        EXPECT_EQ(belt->FindDropPoint(FPoint(c.mX, c.mY), &d), c.mAccepted) << c.mName;
        if (c.mAccepted) {
            EXPECT_FLOAT_EQ(d, c.mDistance) << c.mName;
        }
    }
}

TEST_F(BeltTest, RobotItemsAndSampleTraysAreRefused)
{
    RefHandle<ConveyorBelt> belt = StraightBelt();
    RefHandle<Item> robot(new RobotItem());
    RefHandle<Item> tray(new SamplerItem(nullptr));
    for (Item* item : {robot.Get(), tray.Get()}) {
        // This spot lies on a searched point, where the patty below is accepted at distance 0. The
        // refusals therefore come from the kind of item and not from its place.
        item->SetXY(200, kLineY);
        float d = 0;
        EXPECT_FALSE(belt->CanAcceptItem(item, &d)) << item->mType;
        EXPECT_FALSE(belt->DropItem(item, true, nullptr)) << item->mType;
        EXPECT_FALSE(belt->DropItem(item, false, nullptr)) << item->mType;
    }
    RefHandle<Item> patty = NewItem();
    patty->SetXY(200, kLineY);
    float d = -1;
    EXPECT_TRUE(belt->CanAcceptItem(patty.Get(), &d));
    EXPECT_FLOAT_EQ(d, 0.0f);
}

// --- Insertion and the gap rule ---

struct InsertCase
{
    const char* mName;
    std::vector<int> mItems;
    float mRobotProgress;
    float mDropX;
    bool mAccepted;
    int mIndex; // where the item lands
};

// A drop goes in behind the newest item or not at all. Dropped at 380 with the newest at 400, it
// is moved back to 400 - 50 = 350; at 240 between 100 and 400 it is refused. The robot's progress
// of 30 also counts: with the newest at 100 a drop at 0 is moved forward to 30, while a newest at
// 60 leaves too little room. Near the end of the 1000 points, 960 is accepted and 980 is not.
TEST_F(BeltTest, InsertionFollowsTheGapRule)
{
    const InsertCase cases[] = {
        {"empty belt", {}, 0, 300, true, 300},
        {"upstream of everything", {400}, 0, 200, true, 200},
        {"too close to the newest: one spacing behind it", {400}, 0, 380, true, 350},
        {"between two items", {100, 400}, 0, 240, false, 0},
        {"behind the robot's item needs twice the spacing", {60}, 30, 0, false, 0},
        {"enough gap behind the robot", {100}, 30, 0, true, 30},
        {"moved behind the newest, past the robot", {100}, 30, 80, true, 50},
        {"30 points before the end", {}, 0, 980, false, 0},
        {"just inside the end margin", {}, 0, 960, true, 960},
    };
    for (const InsertCase& c : cases) {
        RefHandle<ConveyorBelt> belt = StraightBelt();
        RefHandle<TozzleTron> robot(new TozzleTron(nullptr));
        belt->SetRobot(robot.Get());
        robot->mProgress = c.mRobotProgress;
        for (int index : c.mItems)
            Place(*belt, index);
        // Far from every item so that nothing combines.
        RefHandle<Item> dropped = NewItem(ITEM_Cheese);
        dropped->SetXY(c.mDropX, kLineY);
        // A nonzero count gives the later check for 0 its meaning: an accepted drop has to clear
        // the flash, not merely leave it unset.
        belt->mFlashTicks = 30;
        EXPECT_EQ(belt->DropItem(dropped.Get(), true, nullptr), c.mAccepted) << c.mName << " (test)";
        EXPECT_EQ(belt->DropItem(dropped.Get(), false, nullptr), c.mAccepted) << c.mName;
        if (!c.mAccepted) {
            EXPECT_EQ(dropped->mOwnerTag, -1) << c.mName;
            continue;
        }
        EXPECT_EQ(dropped->mOwnerTag, c.mIndex) << c.mName;
        EXPECT_EQ(belt->mItems.front().Get(), dropped.Get()) << c.mName;
        EXPECT_FLOAT_EQ(dropped->mX, float(c.mIndex)) << c.mName;
        EXPECT_EQ(belt->mFlashTicks, 0) << c.mName;
        EXPECT_EQ(belt->mDrawOrder.back(), dropped.Get()) << c.mName;
        belt->SetRobot(nullptr);
    }
}

// --- Movement ---

TEST_F(BeltTest, FreeItemsAdvanceEightPointsATick)
{
    RefHandle<ConveyorBelt> belt = StraightBelt();
    RefHandle<Item> item = NewItem();
    belt->AddItem(item.Get());
    EXPECT_EQ(item->mOwnerTag, 0);
    for (int tick = 1; tick <= 10; ++tick) {
        belt->MoveItems();
        EXPECT_EQ(item->mOwnerTag, 8 * tick);
        EXPECT_FLOAT_EQ(item->mX, float(8 * tick));
    }
}

TEST_F(BeltTest, ItemsPackOneSpacingApartAndNeverFallOff)
{
    const int spacings[] = {50, 37, 80};
    for (int spacing : spacings) {
        ConveyorBelt::SetSpacing(spacing);
        // The length is kept short so that the belt fills up: at spacing 50 there are 400 points,
        // and items from 350 down to 0 make eight, far fewer than the 40 that are queued.
        const int n = 2 * spacing + 300;
        RefHandle<ConveyorBelt> belt = StraightBelt(n);
        // The robot asks CanAddItem when it starts an item and hands it over
        // a spacing of progress later.
        RefHandle<TozzleTron> robot(new TozzleTron(nullptr));
        belt->SetRobot(robot.Get());
        robot->mBelt = belt;
        for (int i = 0; i < 40; ++i)
            robot->QueueItem(new Item(ITEM_BeefPatty));
        for (int tick = 0; tick < 2000; ++tick) {
            robot->Update();
            belt->MoveItems();
        }
        // Items still queued and the one the robot is building have not reached the belt. The rest
        // must all be there, so an item that fell off the end would show as a missing one.
        const int added = 40 - int(robot->mQueue.size()) - (robot->mBuildItem ? 1 : 0);
        robot->mBelt.Reset();
        belt->SetRobot(nullptr);
        const std::vector<int> indices = Indices(*belt);
        ASSERT_FALSE(indices.empty());
        EXPECT_EQ(int(indices.size()), added) << spacing;
        // The last item stops once it cannot move more than a spacing before
        // the last point: at n - spacing, or one short of it when its 8-point
        // steps land there. The others pack exactly one spacing apart.
        const int last = indices.back();
        EXPECT_TRUE(last == n - spacing || last == n - spacing - 1) << spacing << ": " << last;
        for (size_t i = 1; i < indices.size(); ++i)
            EXPECT_EQ(indices[i] - indices[i - 1], spacing) << spacing << " item " << i;
        EXPECT_LT(indices.front(), spacing) << "the newest packed item is within a spacing of the start";
        EXPECT_FALSE(belt->CanAddItem()) << spacing;
    }
}

// Items of equal y keep their drawing order, so two frames of the same belt
// look the same; enough items that an unstable sort would reorder them.
TEST_F(BeltTest, DrawOrderSortIsStable)
{
    RefHandle<ConveyorBelt> belt = StraightBelt();
    std::vector<Item*> atTop, atBottom;
    for (int i = 0; i < 40; ++i) {
        Item* item = Place(*belt, 20 * i);
        item->mY = i % 3 == 0 ? 100.0f : 200.0f;
        (i % 3 == 0 ? atTop : atBottom).push_back(item);
    }
    // Reversing the draw order makes it differ from the belt order. The expected groups are
    // reversed alike, since a stable sort keeps the order it was given and not the order along the
    // belt.
    std::reverse(belt->mDrawOrder.begin(), belt->mDrawOrder.end());
    std::reverse(atTop.begin(), atTop.end());
    std::reverse(atBottom.begin(), atBottom.end());
    std::vector<Item*> expected = atTop;
    expected.insert(expected.end(), atBottom.begin(), atBottom.end());
    for (int frame = 0; frame < 3; ++frame) {
        belt->SortDrawOrder();
        EXPECT_EQ(belt->mDrawOrder, expected) << "frame " << frame;
    }
}

struct CanAddCase
{
    std::vector<int> mItems;
    bool mCanAdd;
};

// There is room when the newest item is at least one spacing from the start, as at 50, or when the
// most downstream item is still below 1000 - 2 * 50 = 900 and the row can move on. Both must fail
// for a refusal: 10 and 900 is refused, 10 and 899 is not, and 50 and 950 passes on the first
// rule.
TEST_F(BeltTest, CanAddItem)
{
    const CanAddCase cases[] = {
        {{}, true},
        {{50}, true},
        {{49}, true},        // most downstream far from the end
        {{10, 899}, true},   // 899 < 1000 - 100
        {{10, 900}, false},
        {{49, 950}, false},
        {{50, 950}, true},
    };
    for (const CanAddCase& c : cases) {
        RefHandle<ConveyorBelt> belt = StraightBelt();
        for (int index : c.mItems)
            Place(*belt, index);
        EXPECT_EQ(belt->CanAddItem(), c.mCanAdd) << ::testing::PrintToString(c.mItems);
    }
}

// --- Taking ---

TEST_F(BeltTest, TakingWhereItemsOverlapTakesTheFrontOne)
{
    // A vertical path: a larger index is a larger y, drawn in front.
    struct TakeCase
    {
        const char* mName;
        bool mUpstreamExact, mDownstreamExact;
        int mTaken; // 0 upstream, 1 downstream
    };
    const TakeCase cases[] = {
        {"no picture hit: the larger y", false, false, 1},
        {"both hit: the larger y", true, true, 1},
        {"only the upstream picture hit", true, false, 0},
        {"only the downstream picture hit", false, true, 1},
    };
    for (const TakeCase& c : cases) {
        RefHandle<ConveyorBelt> belt = StraightBelt(kPoints, true);
        RefHandle<Item> upstream(new HitItem(ITEM_BeefPatty, c.mUpstreamExact));
        RefHandle<Item> downstream(new HitItem(ITEM_Cheese, c.mDownstreamExact));
        belt->AddItem(downstream.Get());
        // Ten ticks carry the first item to index 80, which clears the start for the second.
        // Adding them in this order leaves the upstream item first in mItems.
        for (int i = 0; i < 10; ++i)
            belt->MoveItems();
        belt->AddItem(upstream.Get());
        // The items are then set 10 px apart, closer than the belt itself would allow, so that a
        // click at y = 105 lies between them and both are candidates.
        downstream->SetXY(kLineY, 110);
        downstream->mOwnerTag = 110;
        upstream->SetXY(kLineY, 100);
        upstream->mOwnerTag = 100;
        Item* expected = c.mTaken == 0 ? upstream.Get() : downstream.Get();
        EXPECT_EQ(belt->TakeItemAt(int(kLineY), 105, true).Get(), expected) << c.mName;
        EXPECT_EQ(belt->mItems.size(), 2u) << c.mName << ": a peek takes nothing";
        RefHandle<Item> taken = belt->TakeItemAt(int(kLineY), 105, false);
        EXPECT_EQ(taken.Get(), expected) << c.mName;
        EXPECT_EQ(taken->mOwnerTag, -1) << c.mName;
        EXPECT_EQ(belt->mItems.size(), 1u) << c.mName;
        EXPECT_EQ(belt->mDrawOrder.size(), 1u) << c.mName;
    }
}

TEST_F(BeltTest, TakeAndReleaseNameTheirItem)
{
    RefHandle<ConveyorBelt> belt = StraightBelt();
    Item* a = Place(*belt, 100);
    RefHandle<Item> stranger = NewItem();
    EXPECT_FALSE(belt->TakeItem(stranger.Get()));
    EXPECT_FALSE(belt->ReleaseItem(stranger.Get(), false));
    RefHandle<Item> keep(a);
    EXPECT_EQ(belt->TakeItem(a).Get(), a);
    EXPECT_TRUE(belt->mItems.empty());
    Item* b = Place(*belt, 200);
    EXPECT_TRUE(belt->ReleaseItem(b, false));
    EXPECT_TRUE(belt->mDrawOrder.empty());
    EXPECT_EQ(belt->TakeItemAt(200, int(kLineY), false).Get(), nullptr);
}

// --- Combining ---

class BeltCombineTest : public BeltTest
{
protected:
    void SetUp() override
    {
        BeltTest::SetUp();
        gItemCombiner.CreatePrototypes();
    }
    // The combiner is a global, so its prototypes are removed again and do not reach the tests
    // that follow.
    void TearDown() override { gItemCombiner.Clear(); }
};

TEST_F(BeltCombineTest, DropOnABeltItemCombinesWithEitherNeighbour)
{
    for (int target : {0, 1}) {
        RefHandle<ConveyorBelt> belt = StraightBelt();
        Item* upstream = Place(*belt, 300, ITEM_BottomBun);
        Item* downstream = Place(*belt, 330, ITEM_BottomBun);
        RefHandle<Item> patty = NewItem(ITEM_BeefPatty);
        // At 305 the patty is 5 px from the bun at 300 and 25 from the one at 330; at 328 it is 28
        // and 2 px away. The nearer bun has to win in either direction.
        patty->SetXY(target == 0 ? 305.0f : 328.0f, kLineY);
        Item* chosen = target == 0 ? upstream : downstream;
        RefHandle<Item> held;
        ASSERT_TRUE(belt->DropItem(patty.Get(), true, &held)) << target;
        EXPECT_EQ(held.Get(), chosen) << "a test hands back the candidate";
        EXPECT_EQ(belt->mItems.size(), 2u);
        // Without a handle for the result the combined dish stays on the belt, in the place and at
        // the index of the bun it was made from.
        ASSERT_TRUE(belt->DropItem(patty.Get(), false, nullptr)) << target;
        ASSERT_EQ(belt->mItems.size(), 2u);
        Item* combined = belt->mItems[size_t(target)].Get();
        EXPECT_TRUE(combined->IsComplex()) << target;
        EXPECT_EQ(combined->mOwnerTag, target == 0 ? 300 : 330);
        EXPECT_EQ(std::count(belt->mDrawOrder.begin(), belt->mDrawOrder.end(), combined), 1);
        // The dish may be the bun itself, changed, or a new item. In the second case the old bun
        // must be gone from the draw order; its pointer is compared here and not followed.
        EXPECT_EQ(std::count(belt->mDrawOrder.begin(), belt->mDrawOrder.end(), chosen), combined == chosen ? 1 : 0);
    }
}

TEST_F(BeltCombineTest, CombiningIntoTheHandTakesTheDishOffTheBelt)
{
    RefHandle<ConveyorBelt> belt = StraightBelt();
    Place(*belt, 300, ITEM_BottomBun);
    RefHandle<Item> patty = NewItem(ITEM_BeefPatty);
    patty->SetXY(300, kLineY);
    RefHandle<Item> held;
    ASSERT_TRUE(belt->DropItem(patty.Get(), false, &held));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->IsComplex());
    EXPECT_EQ(held->mOwnerTag, -1);
    EXPECT_TRUE(belt->mItems.empty());
    EXPECT_TRUE(belt->mDrawOrder.empty());
}

// --- Power-ups ---

TEST_F(BeltTest, PowerupsGoToItemsWithoutOne)
{
    struct PowerupCase
    {
        int mKind;
        int mItems;
        int mWithPowerup;
        bool mPlaced;
    };
    // The cookie needs one item without a power-up. Money also needs at least 10 items on the
    // belt, so 9 free ones are refused and 10 accepted. With 10 items that all carry one, money is
    // refused too.
    const PowerupCase cases[] = {
        {POWERUP_COOKIE, 0, 0, false},  {POWERUP_COOKIE, 3, 3, false}, {POWERUP_COOKIE, 3, 2, true},
        {POWERUP_MONEY, 9, 0, false},   {POWERUP_MONEY, 10, 0, true},  {POWERUP_MONEY, 10, 10, false},
    };
    for (const PowerupCase& c : cases) {
        RefHandle<ConveyorBelt> belt = StraightBelt();
        for (int i = 0; i < c.mItems; ++i) {
            Item* item = Place(*belt, 50 * i);
            // The first items get a power-up of a different kind from the one under test. That
            // already blocks them, and the timers counted below can then come only from the call
            // itself.
            if (i < c.mWithPowerup)
                item->AddPowerup(POWERUP_SPEED, 100);
        }
        EXPECT_EQ(belt->AddPowerupToRandomItem(c.mKind, 30), c.mPlaced) << c.mKind << " " << c.mItems;
        int with = 0;
        for (const auto& item : belt->mItems)
            with += item->mPowerupTimers[size_t(c.mKind)] > 0 ? 1 : 0;
        EXPECT_EQ(with, c.mPlaced ? 1 : 0);
    }
}

TEST_F(BeltTest, PowerupsRespectTheTypesRecord)
{
    KovaTest::ScopedCoords coords("<Item type=\"BeefPatty\" allowpowerup=\"false\"/>");
    RefHandle<ConveyorBelt> belt = StraightBelt();
    Place(*belt, 100, ITEM_BeefPatty);
    EXPECT_FALSE(belt->AddPowerupToRandomItem(POWERUP_COOKIE, 30));
    Item* cheese = Place(*belt, 200, ITEM_Cheese);
    EXPECT_TRUE(belt->AddPowerupToRandomItem(POWERUP_COOKIE, 30));
    EXPECT_EQ(cheese->mPowerupCount, 1);
}

// --- Paths ---

SplinePath PathThrough(const std::vector<SplinePoint>& points)
{
    SplinePath path;
    for (const SplinePoint& p : points)
        path.AddPoint(p.mX, p.mY, -1);
    return path;
}

TEST_F(BeltTest, PathsTooShortForTheRobotOrTheBeltAreRefused)
{
    struct PathCase
    {
        const char* mName;
        std::vector<SplinePoint> mPoints;
        bool mAccepted;
    };
    // The first segment is the robot's and the rest becomes the belt. Points at 0, 100 and 300
    // leave about 200 pixels of belt; points at 0, 100 and 200 leave about 100, short of the 2 *
    // 50 + kPathMargin that is required. Two points leave no segment for the belt.
    const PathCase cases[] = {
        {"two points", {{0, 0}, {100, 0}}, false},
        {"no points", {}, false},
        {"a long belt", {{0, 0}, {100, 0}, {300, 0}}, true},
        {"a belt too short for two spacings", {{0, 0}, {100, 0}, {200, 0}}, false},
    };
    for (const PathCase& c : cases) {
        SplinePath path = PathThrough(c.mPoints);
        RefHandle<ConveyorBelt> belt(new ConveyorBelt);
        std::string error;
        EXPECT_EQ(belt->BuildPath(path, error), c.mAccepted) << c.mName;
        if (!c.mAccepted) {
            EXPECT_EQ(error, "Need at least two points in spline.") << c.mName;
            EXPECT_EQ(belt->PointCount(), 0) << c.mName << ": the old path stays";
            continue;
        }
        RefHandle<TozzleTron> robot(new TozzleTron(nullptr));
        robot->SetBelt(belt.Get());
        EXPECT_GE(robot->mPath->PointCount(), 1) << c.mName;
        EXPECT_GE(belt->PointCount(), 2 * 50 + ConveyorBelt::kPathMargin) << c.mName;
        EXPECT_NEAR(belt->mPath->GetPoint(0).mX, 100.0f, 1.5f) << c.mName << ": the belt starts at segment 1";
        EXPECT_LT(robot->mPath->mPoints.back().mX, belt->mPath->GetPoint(0).mX) << c.mName;
    }
}

TEST_F(BeltTest, DamagedOrMissingSplineFilesGiveTheLayoutError)
{
    const std::string dir = ::testing::TempDir();
    struct FileCase
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
    };
    // Builds the file's bytes: a count, the x values, the count again, the y values, each as four
    // bytes with the low one first. The first half of the list holds the x values, so {0, 100,
    // 300, 0, 0, 0} means three points on y = 0.
    auto floats = [](std::vector<float> values) {
        std::vector<uint8_t> bytes;
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(v >> (8 * i)));
        };
        put32(uint32_t(values.size() / 2));
        for (size_t i = 0; i < values.size(); ++i) {
            if (i == values.size() / 2)
                put32(uint32_t(values.size() / 2));
            uint32_t bits;
            std::memcpy(&bits, &values[i], 4);
            put32(bits);
        }
        return bytes;
    };
    std::vector<uint8_t> unequal = floats({0, 100, 300, 0, 0, 0});
    // The y count follows the first count and three x values, 4 + 3 * 4 = 16 bytes in. Its low
    // byte goes from 3 to 2, while the x count stays 3.
    unequal[16] = 2; // the y count
    const FileCase cases[] = {
        {"truncated", {3, 0, 0, 0, 0, 0}},
        {"unequal counts", unequal},
        {"not finite", floats({0, 100, std::numeric_limits<float>::infinity(), 0, 0, 0})},
        {"huge", floats({0, 100, 3e9f, 0, 0, 0})},
    };
    for (const FileCase& c : cases) {
        const std::string file = dir + "belt_damaged.spl";
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before LoadPath opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.mBytes.data()),
                                                    std::streamsize(c.mBytes.size()));
        RefHandle<ConveyorBelt> belt(new ConveyorBelt);
        std::string error;
        EXPECT_FALSE(belt->LoadPath(file, error)) << c.mName;
        EXPECT_EQ(error, "Need at least two points in spline.") << c.mName;
        std::remove(file.c_str());
    }
    RefHandle<ConveyorBelt> belt(new ConveyorBelt);
    std::string error;
    EXPECT_FALSE(belt->LoadPath(dir + "belt_missing.spl", error));
    EXPECT_EQ(error, "Need at least two points in spline.");
    const std::string good = dir + "belt_good.spl";
    const std::vector<uint8_t> goodBytes = floats({0, 100, 300, 0, 0, 0});
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(goodBytes.data()),
                                                std::streamsize(goodBytes.size()));
    EXPECT_TRUE(belt->LoadPath(good, error)) << error;
    std::remove(good.c_str());
}

#ifdef PELMORRA_TEST_DATA_DIR
TEST_F(BeltTest, TheKitchensBeltFileMakesALongBeltInsideThePlayArea)
{
    RefHandle<ConveyorBelt> belt(new ConveyorBelt);
    std::string error;
    ASSERT_TRUE(belt->LoadPath(std::string(PELMORRA_TEST_DATA_DIR) + "/levels/belt.spl", error)) << error;
    RefHandle<TozzleTron> robot(new TozzleTron(nullptr));
    robot->SetBelt(belt.Get());
    EXPECT_GE(belt->PointCount(), 600) << "about twelve items at spacing 50";
    const SplinePoint& handOver = robot->mPath->mPoints.back();
    EXPECT_NEAR(handOver.mX, TozzleTron::kDropX, 3.0f);
    EXPECT_NEAR(handOver.mY, TozzleTron::kDropY, 3.0f);
    for (const SplinePoint& p : belt->mPath->mPoints) {
        EXPECT_GT(p.mY, 50.0f) << "below the HUD";
        EXPECT_LT(p.mY, 420.0f) << "above the counter";
        EXPECT_GT(p.mX, 0.0f);
        EXPECT_LT(p.mX, 800.0f);
    }
    robot->mBelt.Reset();
    belt->SetRobot(nullptr);
}
#endif

// --- Many random operations ---

void CheckInvariants(const ConveyorBelt& belt, int step)
{
    const int spacing = ConveyorBelt::GetSpacing();
    for (size_t i = 0; i < belt.mItems.size(); ++i) {
        // Neighbours are compared in mItems order, so the check covers the gap and the
        // upstream-first order at once: two swapped items give a negative difference.
        const int index = belt.mItems[i]->mOwnerTag;
        ASSERT_GE(index, 0) << "step " << step;
        ASSERT_LT(index, belt.PointCount()) << "step " << step;
        if (i > 0) {
            ASSERT_GE(index - belt.mItems[i - 1]->mOwnerTag, spacing) << "step " << step << " item " << i;
        }
    }
    ASSERT_EQ(belt.mDrawOrder.size(), belt.mItems.size()) << "step " << step;
}

TEST_F(BeltCombineTest, RandomOperationsKeepTheBeltInOrder)
{
    MersenneTwister random;
    random.Seed(2024);
    SplinePath path = PathThrough({{20, 90}, {138, 78}, {300, 200}, {500, 180}, {650, 300}});
    RefHandle<ConveyorBelt> belt(new ConveyorBelt);
    std::string error;
    ASSERT_TRUE(belt->BuildPath(path, error)) << error;
    RefHandle<TozzleTron> robot(new TozzleTron(nullptr));
    robot->SetBelt(belt.Get());
    const ItemType types[] = {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_Lettuce, ITEM_TopBun};
    for (int step = 0; step < 5000; ++step) {
        const uint32_t op = random.Next() % 10;
        if (op < 4) {
            robot->Update();
            belt->Update();
        } else if (op < 6) {
            robot->QueueItem(new Item(types[random.Next() % 5]));
        } else if (op < 8) {
            RefHandle<Item> dropped = NewItem(types[random.Next() % 5]);
            const FPoint at = belt->PositionAt(float(random.Next() % uint32_t(belt->PointCount())));
            // Offsets run from -20 to 20 on each axis. The remainder is made an int before 20 is
            // subtracted, because in unsigned arithmetic 5 - 20 would wrap to a huge number.
            dropped->SetXY(at.mX + float(int(random.Next() % 41) - 20), at.mY + float(int(random.Next() % 41) - 20));
            RefHandle<Item> held;
            (void)belt->DropItem(dropped.Get(), false, random.Next() % 2 ? &held : nullptr);
        } else if (!belt->mItems.empty()) {
            Item* item = belt->mItems[random.Next() % belt->mItems.size()].Get();
            (void)belt->TakeItemAt(int(item->mX), int(item->mY), random.Next() % 3 == 0);
        }
        CheckInvariants(*belt, step);
        // A failed ASSERT in CheckInvariants returns from that helper alone, so the loop has to
        // ask for the failure itself to stop at the first bad step.
        if (HasFatalFailure())
            return;
    }
}

} // namespace
