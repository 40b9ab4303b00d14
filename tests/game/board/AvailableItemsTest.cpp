// The planning snapshot with items, dishes and orders built in code, and the
// customer's side of the tip-meter robot on the real planner.

#include "game/board/AvailableItems.h"
#include "game/board/Customer.h"
#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/kitchen/ToasterItem.h"
#include "OruLib/MersenneTwister.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/items/DishTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace Kova;

// Priorities of the bands: urgent 150 and 120, major 50 and 20, minor 5, low 0 and -3.
const char* const kAvailableCoords = R"(
<Item type="Onions" availpri="150"/>
<Item type="Olives" availpri="120"/>
<Item type="Croutons" availpri="150"/>
<Item type="BeefPatty" availpri="50"/>
<Item type="ChickenPatty" availpri="20"/>
<Item type="Cheese" availpri="5"/>
<Item type="Lettuce" availpri="0"/>
<Item type="Tomato" availpri="-3"/>
<Item type="Bacon" availpri="50" conveyor="false"/>
<Item type="BottomBun" availpri="5"/>
<Item type="TopBun" availpri="5"/>
)";

// Fills AvailableItems snapshots with stock and puts orders to them, checking what is taken and
// what is reported missing. Stock goes in through AddItem first; CanTakeItem then uses it up, or
// files the lacking types in bands by priority, from which PickMissingItem chooses. Tests that
// look at mTakenItems switch on mRecordTaken before placing orders. The fixture supplies the
// priorities and combiner prototypes, and the last test reaches the same planner through a
// Customer.
class PlannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitItemDatabase();
        gItemCombiner.CreatePrototypes();
    }
    // The combiner is a global, so its prototypes are cleared here rather than carried into the
    // next test.
    void TearDown() override { gItemCombiner.Clear(); }

    // The extra reference in mStock keeps the item alive until the fixture is destroyed, even if
    // the test drops the returned handle while a plan still refers to the item.
    RefHandle<Item> Stock(ItemType type)
    {
        RefHandle<Item> item(new Item(type));
        mStock.push_back(item);
        return item;
    }
    // The handle is a temporary: in Order(type).Get() the pointer is good only until the end of
    // the full expression, which is enough for one CanTakeItem call.
    static RefHandle<Item> Order(ItemType type) { return RefHandle<Item>(new Item(type)); }

    // As a member it is constructed before SetUp runs, so the priorities are in place when
    // InitItemDatabase is called.
    KovaTest::ScopedCoords mCoords{kAvailableCoords};
    std::vector<RefHandle<Item>> mStock;
};

TEST_F(PlannerTest, EmptyKitchenHasNothingMissingUntilAnOrderIsTaken)
{
    AvailableItems plan(nullptr);
    // An empty kitchen alone lacks nothing; a type becomes missing when an order asks for it in
    // vain.
    EXPECT_EQ(plan.PickMissingItem(), ITEM_TYPE_NONE);
    EXPECT_FALSE(plan.HasUrgentMissingItem());
    EXPECT_TRUE(plan.CanTakeItem(Order(ITEM_Bacon).Get())) << "the belt cannot bring it: never missing";
    EXPECT_EQ(plan.PickMissingItem(), ITEM_TYPE_NONE);
    EXPECT_FALSE(plan.CanTakeItem(Order(ITEM_Cheese).Get()));
    EXPECT_EQ(plan.PickMissingItem(), ITEM_Cheese);
    EXPECT_TRUE(plan.mMissing);
}

TEST_F(PlannerTest, ItemsWithPowerupsAreTakenLast)
{
    // Both orders of adding are tried, so the result cannot come from the order in which the stock
    // arrived.
    for (bool powerupFirst : {true, false}) {
        AvailableItems plan(nullptr);
        plan.mRecordTaken = true;
        RefHandle<Item> plain = Stock(ITEM_Cheese);
        RefHandle<Item> boosted = Stock(ITEM_Cheese);
        boosted->AddPowerup(POWERUP_COOKIE, 100);
        plan.AddItem((powerupFirst ? boosted : plain).Get(), ITEM_TYPE_NONE, nullptr);
        plan.AddItem((powerupFirst ? plain : boosted).Get(), ITEM_TYPE_NONE, nullptr);
        ASSERT_TRUE(plan.CanTakeItem(Order(ITEM_Cheese).Get()));
        ASSERT_TRUE(plan.CanTakeItem(Order(ITEM_Cheese).Get()));
        ASSERT_EQ(plan.mTakenItems.size(), 2u);
        EXPECT_EQ(plan.mTakenItems[0].Get(), plain.Get()) << powerupFirst;
        EXPECT_EQ(plan.mTakenItems[1].Get(), boosted.Get()) << powerupFirst;
        // Each successful call used up one of the two cheeses, so a third order finds none.
        EXPECT_FALSE(plan.CanTakeItem(Order(ITEM_Cheese).Get()));
    }
}

TEST_F(PlannerTest, BandsByPriority)
{
    struct BandCase
    {
        std::vector<ItemType> mOrdered;
        std::set<ItemType> mPicks; // what PickMissingItem may give
        bool mUrgent;
    };
    // Onions at 150 beat Olives at 120. Onions and Croutons tie at 150, and Onions win although
    // Croutons were ordered first. Within the major band priority no longer counts: BeefPatty at
    // 50 and ChickenPatty at 20 are both possible picks.
    const BandCase cases[] = {
        {{ITEM_Olives, ITEM_Onions}, {ITEM_Onions}, true},
        {{ITEM_Croutons, ITEM_Onions}, {ITEM_Onions}, true},
        {{ITEM_Croutons, ITEM_Olives}, {ITEM_Croutons}, true},
        {{ITEM_Cheese, ITEM_BeefPatty, ITEM_ChickenPatty, ITEM_Lettuce}, {ITEM_BeefPatty, ITEM_ChickenPatty}, false},
        {{ITEM_Cheese, ITEM_Lettuce, ITEM_Tomato}, {ITEM_Cheese}, false},
        {{ITEM_Lettuce, ITEM_Tomato}, {ITEM_Lettuce, ITEM_Tomato}, false},
    };
    for (const BandCase& c : cases) {
        std::map<ItemType, int> seen;
        // The pick within a band is random, so each case is repeated with a fresh plan and the
        // results are counted.
        for (int round = 0; round < 200; ++round) {
            AvailableItems plan(nullptr);
            // The kitchen is empty, so these calls matter only for the missing entries they leave
            // behind.
            for (ItemType type : c.mOrdered)
                (void)plan.CanTakeItem(Order(type).Get());
            EXPECT_EQ(plan.HasUrgentMissingItem(), c.mUrgent);
            // Urgent types are picked by priority alone; without one there is none to pick.
            const ItemType urgent = plan.PickUrgentMissingItem();
            if (c.mUrgent)
                EXPECT_EQ(c.mPicks, std::set<ItemType>{urgent});
            else
                EXPECT_EQ(urgent, ITEM_TYPE_NONE);
            ++seen[plan.PickMissingItem()];
        }
        std::set<ItemType> picks;
        // With two possible types, each must come up more than 200 / 2 / 2 = 50 times, where about
        // 100 are expected. With a single type the limit is 100 and the count is 200.
        for (const auto& [type, count] : seen) {
            picks.insert(type);
            // An even choice among the band's types, whatever their amounts.
            EXPECT_GT(count, 200 / int(c.mPicks.size()) / 2) << type;
        }
        EXPECT_EQ(picks, c.mPicks) << ::testing::PrintToString(c.mOrdered);
    }
}

TEST_F(PlannerTest, ATypeTheKitchenHadRanksLowWhenMissingAgain)
{
    AvailableItems plan(nullptr);
    RefHandle<Item> patty = Stock(ITEM_BeefPatty);
    plan.AddItem(patty.Get(), ITEM_TYPE_NONE, nullptr);
    EXPECT_TRUE(plan.CanTakeItem(Order(ITEM_BeefPatty).Get()));
    EXPECT_FALSE(plan.CanTakeItem(Order(ITEM_BeefPatty).Get()));
    // The first order used the only patty. By its priority of 50 the second would go into the
    // major band, but a type that was in stock goes into the low one instead.
    EXPECT_EQ(plan.mMissingLow.count(ITEM_BeefPatty), 1u);
    EXPECT_TRUE(plan.mMissingMajor.empty());
    (void)plan.CanTakeItem(Order(ITEM_Cheese).Get());
    EXPECT_EQ(plan.PickMissingItem(), ITEM_Cheese) << "the minor band comes before the low one";
}

TEST_F(PlannerTest, TheHeldItemIsNotCountedAsKitchenStock)
{
    AvailableItems plan(nullptr);
    RefHandle<Item> held = Stock(ITEM_BeefPatty);
    // Set before AddItem, so the item is already known as the held one when it is added.
    plan.mHeldItem = held.Get();
    plan.AddItem(held.Get(), ITEM_TYPE_NONE, nullptr);
    EXPECT_TRUE(plan.CanTakeItem(Order(ITEM_BeefPatty).Get()));
    EXPECT_FALSE(plan.CanTakeItem(Order(ITEM_BeefPatty).Get()));
    // The held patty could be taken once, yet it does not push the type down: the second order
    // stays in the major band that priority 50 gives it.
    EXPECT_EQ(plan.mMissingMajor.count(ITEM_BeefPatty), 1u);
}

TEST_F(PlannerTest, BasicOnlyLeavesOutLaterTypes)
{
    struct BasicCase
    {
        ItemType mType;
        ItemType mAs;
        bool mRecorded;
    };
    // The limit lies between 90 and 91. The last two rows show that the type an item is added as
    // decides: Cheese is left out as 91 and kept as 90.
    const BasicCase cases[] = {
        {ItemType(90), ITEM_TYPE_NONE, true},
        {ItemType(91), ITEM_TYPE_NONE, false},
        {ITEM_Cheese, ItemType(91), false},
        {ITEM_Cheese, ItemType(90), true},
    };
    for (const BasicCase& c : cases) {
        AvailableItems plan(nullptr);
        plan.mBasicOnly = true;
        RefHandle<Item> item = Stock(c.mType);
        plan.AddItem(item.Get(), c.mAs, nullptr);
        // ITEM_TYPE_NONE as the second argument of AddItem means that the item is filed under its
        // own type.
        const ItemType as = c.mAs == ITEM_TYPE_NONE ? c.mType : c.mAs;
        EXPECT_EQ(plan.mItemsByType[size_t(as)].size(), c.mRecorded ? 1u : 0u) << c.mType << " as " << c.mAs;
    }
}

TEST_F(PlannerTest, TypesOutsideTheTablesAreIgnored)
{
    AvailableItems plan(nullptr);
    RefHandle<Item> odd = Stock(ItemType(200));
    plan.AddItem(odd.Get(), ITEM_TYPE_NONE, nullptr);
    plan.AddItem(odd.Get(), ItemType(264), nullptr);
    plan.AddMissingItem(ItemType(264), ITEM_Cheese, 1);
    plan.AddMissingItem(ItemType(-1), ITEM_Cheese, 1);
    plan.AddMissingItem(ITEM_Cheese, ItemType(300), 1);
    EXPECT_EQ(plan.PickMissingItem(), ITEM_Cheese);
    // An order for a type beyond the tables is answered with true, so it does not count as a
    // shortage.
    EXPECT_TRUE(plan.CanTakeItem(Order(ItemType(264)).Get()));
}

// --- Dishes ---

RefHandle<ComplexItem> SandwichOf(std::initializer_list<ItemType> parts)
{
    // Parts are added one by one in the order given. A refused part fails the calling test, so a
    // dish smaller than intended does not go unnoticed.
    RefHandle<ComplexItem> dish = KovaTest::MakeDish(ITEM_Sandwich);
    for (ItemType t : parts)
        EXPECT_TRUE(dish->AddNewPart(t, false)) << t;
    return dish;
}

TEST_F(PlannerTest, StockDishesCoverOrderedDishesOnlyWithTheirOwnParts)
{
    RefHandle<ComplexItem> ordered = SandwichOf({ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_TopBun});
    {
        // A dish with a part the order lacks is never taken.
        AvailableItems plan(nullptr);
        plan.mRecordTaken = true;
        RefHandle<ComplexItem> foreign = SandwichOf({ITEM_BottomBun, ITEM_Lettuce});
        plan.AddItem(foreign.Get(), ITEM_TYPE_NONE, nullptr);
        // The Lettuce rules the stock dish out even though its bottom bun would fit. With no
        // single parts in stock either, nothing is taken.
        EXPECT_FALSE(plan.CanTakeItem(ordered.Get()));
        EXPECT_TRUE(plan.mTakenItems.empty());
        // The rejected dish stays listed and can still serve another order.
        EXPECT_EQ(plan.mDishesByKind[size_t(ITEM_Sandwich - AvailableItems::kFirstDishType)][0].size(), 1u);
    }
    {
        // A smaller dish of the right parts is taken; single parts give the rest.
        AvailableItems plan(nullptr);
        plan.mRecordTaken = true;
        RefHandle<ComplexItem> started = SandwichOf({ITEM_BottomBun, ITEM_BeefPatty});
        plan.AddItem(started.Get(), ITEM_TYPE_NONE, nullptr);
        RefHandle<Item> cheese = Stock(ITEM_Cheese);
        plan.AddItem(cheese.Get(), ITEM_TYPE_NONE, nullptr);
        // The order fails as a whole, but what was found stays taken: the started dish gives the
        // bun and patty, the single cheese the third part. Callers therefore cannot read false as
        // an untouched plan.
        EXPECT_FALSE(plan.CanTakeItem(ordered.Get())) << "the top bun is missing";
        ASSERT_EQ(plan.mTakenItems.size(), 2u);
        EXPECT_EQ(plan.mTakenItems[0].Get(), started.Get());
        EXPECT_EQ(plan.mTakenItems[1].Get(), cheese.Get());
        EXPECT_EQ(plan.PickMissingItem(), ITEM_TopBun);
        EXPECT_EQ(plan.mMissingMinor.size(), 1u);
    }
    {
        // The dish in the player's hand: its missing parts rank at least major.
        AvailableItems plan(nullptr);
        RefHandle<ComplexItem> held = SandwichOf({ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese});
        plan.mHeldItem = held.Get();
        plan.AddItem(held.Get(), ITEM_TYPE_NONE, nullptr);
        EXPECT_FALSE(plan.CanTakeItem(ordered.Get()));
        // TopBun has priority 5 and was filed as minor in the block above; completing the held
        // dish lifts it to major.
        EXPECT_EQ(plan.mMissingMajor.count(ITEM_TopBun), 1u);
    }
}

TEST_F(PlannerTest, LargerStockDishesComeFirst)
{
    AvailableItems plan(nullptr);
    RefHandle<ComplexItem> small = SandwichOf({ITEM_BottomBun});
    RefHandle<ComplexItem> large = SandwichOf({ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese});
    RefHandle<ComplexItem> middle = SandwichOf({ITEM_BottomBun, ITEM_BeefPatty});
    RefHandle<ComplexItem> middle2 = SandwichOf({ITEM_BottomBun, ITEM_Cheese});
    // The sequence tries each place in the list: the large dish goes before the small one, the
    // middle one between them, and the second of two parts before the first of that size.
    for (ComplexItem* dish : {small.Get(), large.Get(), middle.Get(), middle2.Get()})
        plan.AddItem(dish, ITEM_TYPE_NONE, nullptr);
    const auto& list = plan.mDishesByKind[size_t(ITEM_Sandwich - AvailableItems::kFirstDishType)][0];
    const std::vector<ComplexItem*> expected = {large.Get(), middle2.Get(), middle.Get(), small.Get()};
    EXPECT_EQ(list, expected) << "a new dish goes before dishes of its own size";
}

TEST_F(PlannerTest, AToasterLoadOfBreadCountsAsToast)
{
    AvailableItems plan(nullptr);
    plan.mRecordTaken = true;
    RefHandle<ToasterItem> load(new ToasterItem());
    RefHandle<Item> bread(new Item(ITEM_Bread));
    ASSERT_TRUE(load->AddPart(*bread, false));
    plan.AddItem(load.Get(), ITEM_TYPE_NONE, nullptr);
    // The stock holds no toast item, only a load with bread in it, and that load meets the order.
    EXPECT_TRUE(plan.CanTakeItem(Order(ITEM_Toast).Get()));
    ASSERT_EQ(plan.mTakenItems.size(), 1u);
    EXPECT_EQ(plan.mTakenItems[0].Get(), load.Get()) << "the load itself is what the robot carries";
    // The bread inside is not offered separately, so the same slice cannot be counted both as
    // toast and as bread.
    EXPECT_TRUE(plan.mItemsByType[size_t(ITEM_Bread)].empty());
}

// --- The customer's side of the tip-meter robot, with the real planner ---

RefHandle<Customer> CustomerWanting(std::initializer_list<ItemType> types)
{
    // Order lines follow the list, so mOrder[0] is the first type named.
    RefHandle<Customer> c(new Customer);
    for (ItemType t : types)
        c->AddOrderItem(RefHandle<Item>(new Item(t)).Get(), false);
    return c;
}

TEST_F(PlannerTest, CustomerChecksOnTheRealPlanner)
{
    RefHandle<Customer> c = CustomerWanting({ITEM_Cheese, ITEM_BeefPatty});
    RefHandle<Item> cheese = Stock(ITEM_Cheese);
    {
        AvailableItems plan(nullptr);
        plan.AddItem(cheese.Get(), ITEM_TYPE_NONE, nullptr);
        // Cheese is in stock but the patty is not, and an order counts as makeable only if every
        // open line can be met.
        EXPECT_FALSE(c->CanOrderBeMade(&plan));
        EXPECT_EQ(plan.PickMissingItem(), ITEM_BeefPatty);
    }
    // Has to come before ReserveItemsFor, which looks for stock for the reserved line only. A new
    // plan is built for each step because asking uses up its stock.
    ASSERT_TRUE(c->ReserveLineForRobot(false));
    {
        AvailableItems plan(nullptr);
        plan.mRecordTaken = true;
        plan.AddItem(cheese.Get(), ITEM_TYPE_NONE, nullptr);
        // True although the patty is still lacking, since only the reserved cheese is asked for.
        EXPECT_TRUE(c->ReserveItemsFor(&plan));
        ASSERT_EQ(plan.mTakenItems.size(), 1u);
        EXPECT_EQ(plan.mTakenItems[0].Get(), cheese.Get());
    }
    {
        AvailableItems plan(nullptr);
        EXPECT_FALSE(c->CanOrderBeMade(&plan)) << "the patty is still open";
        // The kitchen is empty here, so a second request for the cheese would show up as missing
        // too. Only the patty, priority 50, is filed.
        EXPECT_EQ(plan.mMissingMajor.size(), 1u) << "the reserved cheese is not asked again";
    }
    // Delivery turns the reservation into a served count on the cheese line and clears the
    // customer's reserved flag.
    c->CompleteRobotDelivery();
    EXPECT_EQ(c->mOrder[0].mServed, 1);
    EXPECT_FALSE(c->mRobotReserved);
}

} // namespace
