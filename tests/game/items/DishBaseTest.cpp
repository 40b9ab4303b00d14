// The dish base: the add protocol and its roll-back, the layout lock, order
// matching and pointing out differences, the condiment row, hit rectangles,
// prices and clones; and the lunch dishes' layouts.

#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/LunchDishes.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/items/DishTestSupport.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeDish;
using KovaTest::PartDisplayTypes;
using KovaTest::PartTypes;

// The numbers expected in the tests are worked out from these records, so a change here moves
// them. For example, a cheese straight on the bottom bun lies at y -12 because the bun's height is
// 12. Types not listed, such as the carrot or the fry pack, have no values of their own here.
const char* const kDishBaseCoords = R"(
<Item type="BottomBun" ox="20" oy="6" height="12" layer="0" condimenticonx="4" condimenticony="-24" price="1"/>
<Item type="BeefPatty" ox="20" oy="5" height="10" layer="3" price="3"/>
<Item type="ChickenPatty" ox="20" oy="5" height="10" layer="3"/>
<Item type="Cheese" ox="20" oy="2" height="4" layer="4" price="1"/>
<Item type="CheeseMelt" ox="22" oy="3" height="3" adjustx="1" adjusty="2"/>
<Item type="Lettuce" height="5" layer="6"/>
<Item type="Tomato" height="5" layer="7"/>
<Item type="Bacon" height="4" layer="5"/>
<Item type="TopBun" ox="20" oy="14" height="14" layer="10"/>
<Item type="Ketchup" layer="50" icon="true"/>
<Item type="Mustard" layer="50" icon="true"/>
<Item type="Ranch" layer="50" icon="true"/>
<Item type="Bowl" ox="30" oy="20" layer="0"/>
<Item type="SaladLettuce" ox="10" oy="4" absx="2" absy="3" layer="1"/>
<Item type="SaladTomato" ox="5" oy="5" absx="-6" absy="1" layer="2"/>
<Item type="SnackTray" ox="40" oy="20" layer="0"/>
<Item type="SnackTrayFront" layer="20"/>
<Item type="SnackDipKetchup" absx="70" absy="30" layer="15"/>
<Item type="SnackNugget" layer="5"/>
<Item type="SnackCarrot" layer="6" adjustx="1" adjusty="1"/>
<Item type="SmallCola" price="2"/>
<Item type="Sandwich" price="10"/>
)";

class DishBaseTest : public ::testing::Test
{
protected:
    // Being a member of the fixture, this outlives every dish held in a test's local variables.
    KovaTest::ScopedCoords mCoords{kDishBaseCoords};
};

// A sandwich that counts its display updates and layouts.
class CountingSandwich : public SandwichItem
{
public:
    // Counts first and then runs the real sandwich code, so the dish behaves as usual while the
    // test watches how often it is laid out.
    void UpdatePartDisplay() override
    {
        ++mUpdates;
        SandwichItem::UpdatePartDisplay();
    }
    void LayoutParts() override
    {
        ++mLayouts;
        SandwichItem::LayoutParts();
    }
    int mUpdates = 0;
    int mLayouts = 0;
};

// AddAll answers with one letter for each item, A for an accepted one, so "AA" means both went in.
TEST_F(DishBaseTest, RefusedAndTestedAddsChangeNothing)
{
    SandwichItem dish;
    // The dish lives on the stack. Its own reference keeps the count above zero, so that a handle
    // taken and dropped during the calls cannot delete it.
    dish.AddRef();
    ASSERT_EQ(AddAll(dish, {ITEM_BottomBun, ITEM_BeefPatty}), "AA");
    const std::vector<int32_t> counts = dish.mIngredientCounts.mCounts;
    // The bowl does not belong in a sandwich and the second bottom bun is one too many: two
    // different reasons for a refusal. The cheese would be accepted.
    Item foreign(ITEM_Bowl), bun(ITEM_BottomBun), cheese(ITEM_Cheese);
    for (Item* item : {&foreign, &bun})
    {
        EXPECT_FALSE(dish.AddPart(*item, true));
        EXPECT_FALSE(dish.CanAddPart(*item, true));
    }
    EXPECT_TRUE(dish.CanAddPart(cheese, true));
    // The whole count table is compared, not just the total, because a roll-back that took away
    // the wrong type would leave the total right.
    EXPECT_EQ(dish.mIngredientCounts.mCounts, counts);
    EXPECT_EQ(dish.mIngredientCounts.GetTotal(), 2);
    EXPECT_EQ(dish.GetPartCount(), 2);
    // Undoes the AddRef above by hand, since a normal release down to zero is meant for dishes on
    // the heap.
    dish.mRefCount = 0;
}

TEST_F(DishBaseTest, AddingADishMovesItsPartsAndMergesPowerups)
{
    RefHandle<ComplexItem> a = MakeDish(ITEM_Sandwich), b = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*a, {ITEM_BottomBun, ITEM_BeefPatty}), "AA");
    ASSERT_EQ(AddAll(*b, {ITEM_Cheese, ITEM_TopBun}), "AA");
    a->AddPowerup(POWERUP_MONEY, 50);
    b->AddPowerup(POWERUP_MONEY, 80);
    b->AddPowerup(POWERUP_SPEED, 10);
    ASSERT_TRUE(a->AddPart(*b, true));
    EXPECT_EQ(PartTypes(*a), (std::vector<ItemType>{ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_TopBun}));
    EXPECT_EQ(a->GetCount(ITEM_TopBun), 1);
    EXPECT_EQ(a->mIngredientCounts.GetTotal(), 4);
    // For a powerup both dishes carry, the longer time wins and the two are not added: 50 and 80
    // give 80. One that only the added dish has is taken over with its 10.
    EXPECT_EQ(a->mPowerupTimers[POWERUP_MONEY], 80);
    EXPECT_EQ(a->mPowerupTimers[POWERUP_SPEED], 10);
    // Re-laid out inside the receiver: the top bun sits above the cheese, melted on the patty.
    EXPECT_EQ(a->mParts[2]->mDisplayType, ITEM_CheeseMelt);
    // Smaller y is higher on the screen.
    EXPECT_LT(a->mParts[3]->mY, a->mParts[2]->mY);
    // A dish holding a second bottom bun is refused whole.
    RefHandle<ComplexItem> c = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*c, {ITEM_BottomBun}), "A");
    EXPECT_FALSE(a->AddPart(*c, true));
    // The total is still 4, so nothing of the refused dish was left counted.
    EXPECT_EQ(a->mIngredientCounts.GetTotal(), 4);
}

TEST_F(DishBaseTest, LockedAddsLayOutOnce)
{
    RefHandle<CountingSandwich> dish(new CountingSandwich());
    dish->BeginUpdate();
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun}), "AAA");
    // Under the lock the parts go in, but neither display types nor places are worked out until
    // the lock is released.
    EXPECT_EQ(dish->mUpdates, 0);
    dish->EndUpdate(false);
    EXPECT_EQ(dish->mUpdates, 1);
    EXPECT_EQ(dish->mLayouts, 1);
    dish->EndUpdate(false); // unmatched: nothing
    EXPECT_EQ(dish->mLayouts, 1);
    // The extra EndUpdate must not take the lock below zero: at -1 the next BeginUpdate would only
    // bring it back to 0 and lock nothing.
    EXPECT_EQ(dish->mLayoutLock, 0);
}

TEST_F(DishBaseTest, MatchingAndPointingOutTheDifference)
{
    RefHandle<ComplexItem> order = MakeDish(ITEM_Sandwich), served = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*order, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_TopBun}), "AAAA");
    ASSERT_EQ(AddAll(*served, {ITEM_TopBun, ITEM_Cheese, ITEM_BeefPatty, ITEM_BottomBun}), "AAAA");
    // The served dish was built in the reverse order. Matching goes by how many of each type there
    // are, not by the order of the adds.
    EXPECT_TRUE(order->Matches(*served));
    ASSERT_EQ(AddAll(*served, {ITEM_Cheese}), "A");
    EXPECT_FALSE(order->Matches(*served));
    const std::vector<int32_t> counts = served->mIngredientCounts.mCounts;
    // The served dish has two cheeses against the order's one, so the surplus cheese is marked on
    // the served dish and the order is left alone.
    EXPECT_TRUE(ComplexItem::HighlightDifference(*order, *served));
    EXPECT_EQ(served->mHighlightPartType, ITEM_Cheese);
    EXPECT_EQ(served->mHighlightPartBlink, 100);
    EXPECT_EQ(order->mHighlightPartBlink, 0);
    // Finding the difference must leave the counts as they were, or the next match would compare
    // wrong numbers.
    EXPECT_EQ(served->mIngredientCounts.mCounts, counts);
    // The served dish lacks nothing but the order has a surplus: shown on the order.
    RefHandle<ComplexItem> small = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*small, {ITEM_BottomBun, ITEM_TopBun}), "AA");
    EXPECT_TRUE(ComplexItem::HighlightDifference(*order, *small));
    // The order has a patty and a cheese that the small sandwich lacks; only one type can be
    // marked, and here it is the patty.
    EXPECT_EQ(order->mHighlightPartType, ITEM_BeefPatty);
}

TEST_F(DishBaseTest, OnePartDishMatchesAPlainItemOnlyFromTheDishSide)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_FryPack);
    RefHandle<Item> cola(new Item(ITEM_SmallCola));
    // With false as the second argument the part is stored even though the dish's rules do not
    // know it. It is then a part without a count, so the part list and the totals may differ.
    EXPECT_TRUE(dish->AddPart(*cola, false)); // stored uncounted: not a member
    EXPECT_EQ(dish->GetPartCount(), 1);
    EXPECT_EQ(dish->mIngredientCounts.GetTotal(), 0);
    // A dish with a single part is compared through that part. The plain cola does not look inside
    // the dish, so the reverse question fails.
    EXPECT_TRUE(dish->Matches(*cola));
    EXPECT_FALSE(cola->Matches(*dish));
    // A plain item that only carries the dish's type has no counts to compare.
    Item plainPack(ITEM_FryPack);
    EXPECT_FALSE(dish->Matches(plainPack));
}

TEST_F(DishBaseTest, EmptyDish)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    dish->SetXY(100, 50);
    EXPECT_EQ(dish->GetPrimaryType(), ITEM_TYPE_NONE);
    // No parts to add up, so only the sandwich's own price of 10 remains.
    EXPECT_EQ(dish->GetPrice(), 10);
    const Rect r = dish->GetHitRect();
    // The rectangle keeps the dish's position but has no size, so no pixel can hit it.
    EXPECT_EQ(r, Rect(100, 50, 0, 0));
    EXPECT_FALSE(dish->HitTestPixel(100, 50));
    EXPECT_EQ(dish->GetTopOffset(), 0);
}

TEST_F(DishBaseTest, PriceAddsTheParts)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese}), "AAA");
    // The sandwich's own 10 plus 1, 3 and 1 for the parts makes 15.
    EXPECT_EQ(dish->GetPrice(), 10 + 1 + 3 + 1);
    // The first part decides the primary type.
    EXPECT_EQ(dish->GetPrimaryType(), ITEM_BottomBun);
}

TEST_F(DishBaseTest, CondimentRow)
{
    struct Row
    {
        std::vector<ItemType> mCondiments;
        std::vector<std::pair<int, int>> mPlaces; // by part order of the condiments
    };
    // Bun at (0, 0) with condimenticon (4, -24): the row's y is -32.
    const Row rows[] = {
        {{ITEM_Ketchup}, {{4 - 15 + 15 - 7, -32}}},
        {{ITEM_Ketchup, ITEM_Mustard}, {{4 - 15, -32}, {4, -32}}},
        {{ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch}, {{4 + 45 - 22 - 15 - 30, -32}, {4 + 45 - 22 - 15 - 15, -36}, {4 + 45 - 22 - 15, -32}}},
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
        ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun}), "A");
        // Added one at a time, so the row is worked out again after each add and only the last
        // layout is checked.
        for (ItemType t : row.mCondiments)
            ASSERT_TRUE(dish->AddNewPart(t, false));
        // Counts condiments only, skipping the bun, so that it runs in step with mPlaces.
        size_t k = 0;
        for (const RefHandle<Item>& part : dish->mParts)
            if (part->mType != ITEM_BottomBun)
            {
                // Stops the test before mPlaces is read past its end if the dish holds more
                // condiments than expected.
                ASSERT_LT(k, row.mPlaces.size());
                EXPECT_EQ(int(part->mX), row.mPlaces[k].first) << row.mCondiments.size() << " " << k;
                EXPECT_EQ(int(part->mY), row.mPlaces[k].second) << row.mCondiments.size() << " " << k;
                ++k;
            }
    }
    // Only condiments: nothing placed.
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    // The row hangs on a part that is not a condiment; without one the ketchup stays at the
    // origin.
    ASSERT_EQ(AddAll(*dish, {ITEM_Ketchup}), "A");
    EXPECT_EQ(dish->mParts[0]->mX, 0.0f);
    EXPECT_EQ(dish->mParts[0]->mY, 0.0f);
}

TEST_F(DishBaseTest, SandwichStackingMeltAndBacon)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    // A repeated type gets 20 added to its layer. The second patty is at 3 + 20 = 23 and the
    // second cheese at 4 + 20 = 24, both above the top bun's 10, so the bun ends up in the middle
    // of the part list.
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_BeefPatty, ITEM_Cheese, ITEM_TopBun}),
              "AAAAAA");
    // Second patty and cheese 20 layers above the first.
    EXPECT_EQ(PartTypes(*dish), (std::vector<ItemType>{ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_TopBun,
                                                       ITEM_BeefPatty, ITEM_Cheese}));
    EXPECT_EQ(dish->mParts[2]->mDisplayType, ITEM_CheeseMelt);
    EXPECT_EQ(dish->mParts[5]->mDisplayType, ITEM_CheeseMelt);
    RefHandle<ComplexItem> plain = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*plain, {ITEM_BottomBun, ITEM_Cheese}), "AA");
    // Cheese melts only on a patty; straight on the bun it keeps its own picture and sits on the
    // bun's height of 12.
    EXPECT_EQ(plain->mParts[1]->mDisplayType, ITEM_Cheese);
    EXPECT_EQ(plain->mParts[1]->mY, -12.0f);
    // Bacon on bacon: the second slice and everything above sit 5 px higher.
    RefHandle<ComplexItem> bacon = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*bacon, {ITEM_BottomBun, ITEM_Bacon, ITEM_Bacon, ITEM_TopBun}), "AAAA");
    // The second slice has layer 5 + 20 = 25 and so sorts after the top bun at 10.
    EXPECT_EQ(PartTypes(*bacon), (std::vector<ItemType>{ITEM_BottomBun, ITEM_Bacon, ITEM_TopBun, ITEM_Bacon}));
    // Sorted by layer the bun comes before the second bacon, so no shift there.
    EXPECT_EQ(bacon->mParts[1]->mY, -12.0f);
    // The bun's 12 and one slice of 4 lie below the top bun.
    EXPECT_EQ(bacon->mParts[2]->mY, -16.0f);
}

TEST_F(DishBaseTest, BaconRunShiftsUp)
{
    RefHandle<ComplexItem> bacon = MakeDish(ITEM_Sandwich);
    // The lock lets all three parts go in before the first layout, so the layers can be changed
    // afterwards and only the layout run again.
    bacon->BeginUpdate();
    ASSERT_EQ(AddAll(*bacon, {ITEM_BottomBun, ITEM_Bacon, ITEM_Bacon}), "AAA");
    bacon->EndUpdate(false);
    // Forced into one run of bacon by giving both the same layer.
    bacon->mParts[2]->mLayer = bacon->mParts[1]->mLayer;
    bacon->LayoutParts();
    EXPECT_EQ(bacon->mParts[1]->mY, -12.0f);
    // Bun 12, first slice 4, and 5 more for bacon lying on bacon: -21. The first slice of the run
    // is not shifted.
    EXPECT_EQ(bacon->mParts[2]->mY, -12.0f - 4 - 5);
}

TEST_F(DishBaseTest, SaladShiftDependsOnTheBowl)
{
    RefHandle<ComplexItem> withBowl = MakeDish(ITEM_Salad), without = MakeDish(ITEM_Salad);
    ASSERT_EQ(AddAll(*withBowl, {ITEM_Bowl, ITEM_Lettuce}), "AA");
    ASSERT_EQ(AddAll(*without, {ITEM_Lettuce}), "A");
    // The lettuce is shown as its salad version, and the places below use that type's record, not
    // the plain lettuce's.
    EXPECT_EQ(PartDisplayTypes(*withBowl), (std::vector<ItemType>{ITEM_Bowl, ITEM_SaladLettuce}));
    // (ox + absx - bowl ox, oy + absy + v)
    EXPECT_EQ(withBowl->mParts[1]->mX, float(10 + 2 - 30));
    // The bowl's oy of 20 is taken off, which gives -13. Without a bowl a fixed 8 is taken off
    // instead, and the same lettuce lies at -1.
    EXPECT_EQ(withBowl->mParts[1]->mY, float(4 + 3 - 20));
    EXPECT_EQ(without->mParts[0]->mY, float(4 + 3 - 8));
}

TEST_F(DishBaseTest, SnackCompanionsOnceAlsoAfterRelayout)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Snack);
    ASSERT_EQ(AddAll(*dish, {ITEM_SnackTray, ITEM_ChickenNugget, ITEM_Ketchup, ITEM_Carrot}), "AAAA");
    // Walks the current part list on every call, so it also sees what a new layout has changed.
    auto count = [&](ItemType t) {
        int n = 0;
        for (ItemType p : PartTypes(*dish))
            n += p == t;
        return n;
    };
    // The second pass looks at the dish after a Relayout, which must find the companions already
    // there and not add them again.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_EQ(count(ITEM_SnackTrayFront), 1);
        EXPECT_EQ(count(ITEM_SnackDipKetchup), 1);
        EXPECT_EQ(dish->GetCount(ITEM_SnackTrayFront), 1);
        dish->Relayout();
    }
    // Four parts were added and two companions came with them. By now Relayout has run twice.
    EXPECT_EQ(dish->GetPartCount(), 6);
    // The dip cup goes to its own record's fixed place on the tray.
    for (const RefHandle<Item>& part : dish->mParts)
        if (part->mType == ITEM_SnackDipKetchup)
        {
            // The cup's absx and absy are measured from the tray's ox and oy, giving (30, 10).
            EXPECT_EQ(part->mX, float(70 - 40));
            EXPECT_EQ(part->mY, float(30 - 20));
        }
    // The pack's anchor is the tray's, whatever its first part.
    dish->SetXY(10, 10);
    const ItemCoords& tray = GetItemCoords(ITEM_SnackTray);
    EXPECT_EQ(dish->GetAnchorPoint().mX, 10.0f + float(tray.mAnchorX));
    EXPECT_EQ(dish->GetAnchorPoint().mY, 10.0f + float(tray.mAnchorY));
}

// Six nuggets lie as two heaps of three side by side, so that a pack of six
// reads as twice a pack of three; each heap's nuggets overlap as before.
TEST_F(DishBaseTest, SixNuggetsLieAsTwoHeaps)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Snack);
    ASSERT_EQ(AddAll(*dish, {ITEM_SnackTray, ITEM_ChickenNugget, ITEM_ChickenNugget, ITEM_ChickenNugget,
                             ITEM_ChickenNugget, ITEM_ChickenNugget, ITEM_ChickenNugget}),
              "AAAAAAA");
    // Left edges in part order. The split after the third one relies on the nuggets keeping the
    // order in which they were added.
    std::vector<float> xs;
    for (const RefHandle<Item>& part : dish->mParts)
        if (part->mType == ITEM_ChickenNugget)
            xs.push_back(part->mX);
    ASSERT_EQ(xs.size(), 6u);
    // The rightmost left edge of the first heap, not the right side of its picture.
    const float firstRight = *std::max_element(xs.begin(), xs.begin() + 3);
    const float secondLeft = *std::min_element(xs.begin() + 3, xs.end());
    EXPECT_GE(secondLeft - firstRight, 15.0f) << "the second heap lies half over the first";
    // The first two nuggets of each heap have the same spacing, so the second heap is the first
    // one moved sideways.
    EXPECT_EQ(xs[0] - xs[1], xs[3] - xs[4]);
}

TEST_F(DishBaseTest, CloneCopiesCountsAndParts)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese}), "AAA");
    dish->SetXY(5, 6);
    // The handle takes over the new copy and frees it at the end of the test.
    RefHandle<Item> copy(dish->Clone());
    auto* c = dynamic_cast<ComplexItem*>(copy.Get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Matches(*dish));
    EXPECT_EQ(PartDisplayTypes(*c), PartDisplayTypes(*dish));
    EXPECT_EQ(c->mX, 5.0f);
    // The copy has parts of its own, so changing one dish cannot reach into the other.
    EXPECT_NE(c->mParts[0].Get(), dish->mParts[0].Get());
    EXPECT_EQ(c->mParts[2]->mY, dish->mParts[2]->mY);
}

TEST_F(DishBaseTest, PartBlinkStopsWhenBrightened)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_Cheese}), "AA");
    EXPECT_TRUE(dish->SetHighlightPart(ITEM_Cheese));
    dish->Update();
    // The blink starts at 100 and each Update takes one off.
    EXPECT_EQ(dish->mHighlightPartBlink, 99);
    // Compares the two answers with each other and not with true, so the check holds in the dark
    // phase of the blink too.
    EXPECT_TRUE(dish->IsHighlighted() == dish->IsPartHighlightVisible());
    dish->mBrightened = true;
    dish->Update();
    // Brightening ends the blink at once instead of letting the remaining 99 updates run down.
    EXPECT_EQ(dish->mHighlightPartBlink, 0);
    EXPECT_FALSE(dish->SetHighlightPart(ITEM_TYPE_NONE));
}

TEST_F(DishBaseTest, TypesOutsideTheTableGetTheDefaultRecord)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Salad);
    // 300 lies past the table and the other is no type at all. Neither may be used as an index
    // into the counts, so both are stored but the total stays 0.
    Item odd(300), none(ITEM_TYPE_NONE);
    odd.AddRef();
    none.AddRef();
    EXPECT_TRUE(dish->AddPart(odd, false));
    EXPECT_TRUE(dish->AddPart(none, false));
    dish->Relayout();
    EXPECT_EQ(dish->mIngredientCounts.GetTotal(), 0);
    EXPECT_EQ(dish->GetPartCount(), 2);
    // The dish must let go first, because its handles still point to the two items on the stack.
    // Their own references keep those releases from deleting them, and only then may the counts be
    // cleared.
    dish.Reset();
    odd.mRefCount = none.mRefCount = 0;
}

TEST_F(DishBaseTest, TestingADishNeverChangesEitherDish)
{
    RefHandle<ComplexItem> a = MakeDish(ITEM_Sandwich), b = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*a, {ITEM_BottomBun}), "A");
    ASSERT_EQ(AddAll(*b, {ITEM_BeefPatty, ITEM_TopBun}), "AA");
    // Both parts of the other dish would fit. The test has to answer yes without leaving either of
    // them counted here or taken out of the dish they are in.
    EXPECT_TRUE(a->CanAddPart(*b, true));
    EXPECT_EQ(a->mIngredientCounts.GetTotal(), 1);
    EXPECT_EQ(b->mIngredientCounts.GetTotal(), 2);
    EXPECT_EQ(a->GetPartCount(), 1);
}


TEST_F(DishBaseTest, QueriesOverTheParts)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_Ketchup}), "AAAA");
    ASSERT_EQ(PartTypes(*dish), (std::vector<ItemType>{ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_Ketchup}));
    EXPECT_EQ(dish->GetFirstPart(), dish->mParts[0].Get());
    EXPECT_EQ(dish->FindLastPartOfType(ITEM_Cheese), dish->mParts[2].Get());
    EXPECT_EQ(dish->FindLastPartOfType(ITEM_Tomato), nullptr);
    // The ketchup is an icon on the dish, so the cheese is the last real part.
    EXPECT_EQ(dish->FindLastNonIconPart(), dish->mParts[2].Get());
    dish->mParts[2]->mPruneCategory = 2;
    EXPECT_TRUE(dish->HasPartOfTypeInCategory(ITEM_Cheese, 2));
    // The cheese is in category 2, so -1 is compared like any other value and does not stand for
    // every category.
    EXPECT_FALSE(dish->HasPartOfTypeInCategory(ITEM_Cheese, -1));
    EXPECT_FALSE(dish->HasPartOfTypeInCategory(ITEM_Tomato, 2));
    dish->mParts[1]->mName = "Extra";
    // Names are compared without regard to case.
    EXPECT_TRUE(dish->ContainsNamed("EXTRA"));
    EXPECT_FALSE(dish->ContainsNamed("Plain"));
    Item bun(ITEM_BottomBun); // same kind by the dish's primary type
    // Unlike Matches with a one-part dish, this answer is the same from both sides.
    EXPECT_TRUE(bun.IsSameKind(*dish));
    EXPECT_TRUE(dish->IsSameKind(bun));
}

TEST_F(DishBaseTest, SharesAPartWithPlainItemsAndDishes)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_Cheese}), "AA");
    struct Case
    {
        const char* mName;
        std::vector<ItemType> mOther; // one type: a plain item; more: a sandwich of them
        bool mShares;
    };
    const Case cases[] = {
        {"plain cheese", {ITEM_Cheese}, true},
        {"plain tomato", {ITEM_Tomato}, false},
        {"dish with cheese", {ITEM_Cheese, ITEM_Tomato}, true},
        {"dish without", {ITEM_Lettuce, ITEM_Tomato}, false},
    };
    for (const Case& c : cases)
    {
        RefHandle<Item> other;
        if (c.mOther.size() == 1)
            other = new Item(c.mOther[0]);
        else
        {
            RefHandle<ComplexItem> made = MakeDish(ITEM_Sandwich);
            ASSERT_EQ(AddAll(*made, c.mOther), std::string(c.mOther.size(), 'A')) << c.mName;
            // The second handle keeps the dish alive when the first one goes out of scope at the
            // end of this block.
            other = made.Get();
        }
        EXPECT_EQ(dish->SharesPartWith(*other), c.mShares) << c.mName;
    }
}

TEST_F(DishBaseTest, ExtraPartsAreCountedWithoutTestOrLayout)
{
    RefHandle<CountingSandwich> dish(new CountingSandwich());
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun}), "A");
    const int layouts = dish->mLayouts;
    // Cleared so that the check below can tell whether AddExtraPart sets it again.
    dish->mPartsChanged = false; // an unlocked add leaves it set
    dish->AddExtraPart(ITEM_BottomBun); // a second bottom bun: the rule is not asked
    // The count goes up to 2, which AddPart would have refused for a bottom bun.
    EXPECT_EQ(dish->GetCount(ITEM_BottomBun), 2);
    EXPECT_EQ(dish->GetPartCount(), 2);
    EXPECT_TRUE(dish->mParts[1]->mIsPart);
    EXPECT_FALSE(dish->mPartsChanged);
    EXPECT_EQ(dish->mLayouts, layouts);
}

TEST_F(DishBaseTest, RefreshingPartsAndLayoutAndSortingByLayer)
{
    RefHandle<CountingSandwich> dish(new CountingSandwich());
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese}), "AAA");
    dish->mUpdates = dish->mLayouts = 0;
    // Makes a cached picture, so that finding null afterwards proves it was dropped and not just
    // never made.
    ASSERT_TRUE(dish->CreateHighlightImage());
    dish->RefreshParts();
    EXPECT_EQ(dish->mUpdates, 1);
    EXPECT_EQ(dish->mLayouts, 1);
    EXPECT_EQ(dish->mCachedImage, nullptr);
    ASSERT_TRUE(dish->CreateHighlightImage());
    dish->RefreshLayout();
    // RefreshLayout places the parts again but leaves their display types alone, so only the
    // layout count rises.
    EXPECT_EQ(dish->mUpdates, 1);
    EXPECT_EQ(dish->mLayouts, 2);
    EXPECT_EQ(dish->mCachedImage, nullptr);
    // Equal layers keep their order.
    const int layers[] = {5, 1, 5};
    for (size_t i = 0; i < 3; ++i)
        dish->mParts[i]->mLayer = layers[i];
    dish->SortPartsByLayer();
    // The patty with layer 1 moves to the front; the bun and the cheese share layer 5 and stay in
    // the order they had.
    EXPECT_EQ(PartTypes(*dish), (std::vector<ItemType>{ITEM_BeefPatty, ITEM_BottomBun, ITEM_Cheese}));
}

class DishDrawTest : public DishBaseTest
{
protected:
    void SetUp() override
    {
        // Plain opaque blocks of known size, so a test can work out which pixels a part covers.
        // The cheese has only its melted picture here, as these tests put it on a patty.
        mPictures.Set(IMAGE_FOOD_BottomBun_ID, KovaTest::MakeSolidImage(10, 4, 0xFFC08040u));
        mPictures.Set(IMAGE_FOOD_BeefPatty_ID, KovaTest::MakeSolidImage(10, 4, 0xFF603020u));
        mPictures.Set(IMAGE_FOOD_CheeseMelt_ID, KovaTest::MakeSolidImage(10, 2, 0xFFF0C020u));
        mPictures.Set(IMAGE_FOOD_TopBun_ID, KovaTest::MakeSolidImage(10, 6, 0xFFC08040u));
    }

    KovaTest::ResourcePictures mPictures;
};

TEST_F(DishDrawTest, PouredPartShowsOnlyOnceItsAlphaRises)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun}), "A");
    dish->SetXY(30, 20); // the bun's picture at (10, 14), 10 x 4
    EXPECT_EQ(dish->GetHitRect(), Rect(30 - 35, 20 - 24, 40, 40));
    // The picture covers x 10 to 19 and y 14 to 17. This point lies inside it, and the next one is
    // a single pixel too far left.
    EXPECT_TRUE(dish->HitTestPixel(12, 15));
    EXPECT_FALSE(dish->HitTestPixel(9, 15));
    // The dish stands at y 20 and its highest picture begins at 14.
    EXPECT_EQ(dish->GetTopOffset(), 6);
    Item& bun = *dish->mParts[0];
    // A value other than 0 goes in first, so the 0 below shows that starting to pour resets it.
    dish->SetPourAlpha(90);
    dish->BeginPouringPart(bun);
    EXPECT_TRUE(bun.mBeingPoured);
    EXPECT_EQ(dish->mPourAlpha, 0);
    // Each call draws on a fresh black canvas and reads a pixel inside the bun, so pure black
    // means the bun was not drawn.
    auto draw = [&] {
        auto canvas = KovaTest::MakeSolidImage(40, 40, 0xFF000000u);
        Graphics g(canvas.get());
        dish->Draw(g);
        return GetImagePixel(canvas.get(), 12, 15);
    };
    EXPECT_EQ(draw(), 0xFF000000u);
    dish->SetPourAlpha(255);
    EXPECT_NE(draw(), 0xFF000000u);
    dish->ClearPouringParts();
    EXPECT_FALSE(bun.mBeingPoured);
    // The pour alpha applies only to a part being poured. With none left, even 0 does not hide the
    // bun.
    dish->SetPourAlpha(0);
    EXPECT_NE(draw(), 0xFF000000u);
}

TEST_F(DishDrawTest, CheeseHighlightBlinksTheTopmostCheese)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_BeefPatty, ITEM_Cheese, ITEM_TopBun}),
              "AAAAAA");
    // The second cheese sorts to the end of the list, above the top bun, so index 5 is the topmost
    // one.
    ASSERT_EQ(dish->mParts[2]->mType, ITEM_Cheese);
    ASSERT_EQ(dish->mParts[5]->mType, ITEM_Cheese);
    ASSERT_TRUE(dish->SetHighlightPart(ITEM_Cheese));
    dish->Update(); // into a visible phase
    ASSERT_TRUE(dish->IsPartHighlightVisible());
    // The canvas can be tiny because its pixels are never read; the test looks at which part has
    // made its highlight picture.
    auto canvas = KovaTest::MakeSolidImage(4, 4, 0);
    Graphics g(canvas.get());
    dish->Draw(g);
    // Only the cheese that blinks needs a highlight picture, so the lower one must still have
    // none.
    EXPECT_NE(dish->mParts[5]->mCachedImage, nullptr);
    EXPECT_EQ(dish->mParts[2]->mCachedImage, nullptr);
    for (const RefHandle<Item>& part : dish->mParts)
    {
        // Drawing must leave each part's flags as they were, or a highlight would stay on after
        // its blink.
        EXPECT_TRUE(part->mIsPart);
        EXPECT_FALSE(part->mHighlighted);
    }
}

} // namespace
