// Member sets of dish kinds and the count bags of dishes.

#include "game/items/ItemCounts.h"
#include "game/items/ItemTypeSet.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// Exercises sets that give each member type an index, and bags that count items of the set they
// point at. A bag has two layers: Increment and Clear work on the live counts, while
// IncrementSaved, MoveSavedCounts and SubtractIfEnough work on a saved copy with its own total,
// mSavedTotal. SaveSnapshot and Backup fill the saved copy from the live counts, and Restore
// copies it back. Subtraction compares saved copies, so both bags need a snapshot first; a bag
// that was not saved takes part as all zeros.
const ItemType kSandwichParts[] = {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_Lettuce, ITEM_TopBun};
const ItemType kCerealParts[] = {ITEM_Bowl, ITEM_OatmealBowl, ITEM_OatmealMilkBowl, ITEM_MilkBowl};

// Each test gets freshly built sets, so a test may change its own, as the nested-dish and
// ResetIndex tests do, without disturbing the others.
class ItemCountsTest : public ::testing::Test
{
protected:
    ItemTypeSet mSandwich{kSandwichParts, 5};
    ItemTypeSet mCereal{kCerealParts, 4};
};

TEST_F(ItemCountsTest, SetIndexesMembersInOrder)
{
    EXPECT_EQ(mSandwich.GetMemberCount(), 5);
    EXPECT_EQ(mSandwich.IndexOf(ITEM_Cheese), 2);
    EXPECT_EQ(mSandwich.IndexOf(ITEM_Tomato), -1);
    // Ids below zero or too large get the same answer as a plain non-member, so callers need no
    // range check of their own.
    for (ItemType outside : {-1, 264, 1000})
        EXPECT_EQ(mSandwich.IndexOf(outside), -1);
    mSandwich.AddMember(ITEM_Cheese); // already a member: the index stays consistent
    mSandwich.AddMember(264);         // "no topping" never becomes a member
    EXPECT_EQ(mSandwich.GetMemberCount(), 5);
}

TEST_F(ItemCountsTest, DisabledMemberStillCounts)
{
    const ItemType disabled[] = {ITEM_Lettuce, ITEM_Tomato};
    // Lettuce is a disabled member, while Tomato is on the disabled list without being a member;
    // IsEnabled says false for both.
    ItemTypeSet set(kSandwichParts, 5, disabled, 2);
    EXPECT_FALSE(set.IsEnabled(ITEM_Lettuce));
    EXPECT_TRUE(set.IsEnabled(ITEM_Cheese));
    EXPECT_FALSE(set.IsEnabled(ITEM_Tomato));
    ItemCounts bag(&set);
    // Counting goes by membership, not by the enabled flag.
    bag.Increment(ITEM_Lettuce);
    EXPECT_EQ(bag.GetCount(ITEM_Lettuce), 1);
    EXPECT_EQ(bag.GetTotal(), 1);
}

TEST_F(ItemCountsTest, NestedDishTypes)
{
    mSandwich.mNestedDishTypes.push_back(ITEM_Sandwich);
    EXPECT_TRUE(mSandwich.HasNestedDishType(ITEM_Sandwich));
    EXPECT_FALSE(mSandwich.HasNestedDishType(ITEM_Salad));
}

TEST_F(ItemCountsTest, FreshBag)
{
    ItemCounts bag(&mSandwich);
    for (ItemType t : kSandwichParts)
        EXPECT_EQ(bag.GetCount(t), 0);
    EXPECT_EQ(bag.GetTotal(), 0);
    bag.SaveSnapshot();
    // With all saved counts at zero there is no first type to name, so the answer is
    // ITEM_TYPE_NONE.
    EXPECT_EQ(bag.GetFirstSavedType(), ITEM_TYPE_NONE);
}

TEST_F(ItemCountsTest, NonMembersAndOutOfRangeTypesAreIgnored)
{
    ItemCounts bag(&mSandwich);
    // The casts give the braced list one element type, which the range-for needs to deduce it.
    for (ItemType t : {ItemType(ITEM_Tomato), ItemType(264), ItemType(-1)})
    {
        bag.Increment(t);
        bag.Decrement(t);
        EXPECT_EQ(bag.GetCount(t), 0);
        // IncrementSaved returns the new saved count, so 0 means that nothing was counted.
        EXPECT_EQ(bag.IncrementSaved(t), 0);
    }
    EXPECT_EQ(bag.GetTotal(), 0);
    const ItemType sum[] = {ITEM_Tomato, ITEM_Cheese};
    bag.Increment(ITEM_Cheese);
    // Tomato is not a member and adds 0, Cheese adds 1.
    EXPECT_EQ(bag.SumCounts(sum, 2), 1);
    EXPECT_EQ(bag.SumCounts(sum, 0), 0);
}

TEST_F(ItemCountsTest, BagsOverDifferentSetObjectsAreNeverEqual)
{
    // Same members in the same order, but another object: Equals compares which set the bags
    // belong to as well as the counts.
    ItemTypeSet twin(kSandwichParts, 5);
    ItemCounts a(&mSandwich), b(&twin), c(&mSandwich);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(c));
    a.Increment(ITEM_Cheese);
    EXPECT_FALSE(a.Equals(c));
    c.Increment(ITEM_Cheese);
    EXPECT_TRUE(a.Equals(c));
}

TEST_F(ItemCountsTest, AddCountsFromAnotherSetStopsAtAForeignType)
{
    const ItemType otherParts[] = {ITEM_Cheese, ITEM_Tomato, ITEM_Lettuce};
    ItemTypeSet otherSet(otherParts, 3);
    ItemCounts from(&otherSet), to(&mSandwich);
    from.Increment(ITEM_Cheese);
    from.Increment(ITEM_Tomato);
    from.Increment(ITEM_Lettuce);
    // The source is walked in its own member order: Cheese goes in, Tomato is foreign and ends the
    // call, and Lettuce is never reached. What was added before the stop is not rolled back.
    EXPECT_FALSE(to.AddCounts(from));
    EXPECT_EQ(to.GetCount(ITEM_Cheese), 1); // added before the foreign type
    EXPECT_EQ(to.GetCount(ITEM_Lettuce), 0);
    EXPECT_EQ(to.GetTotal(), 1);

    ItemCounts same(&mSandwich);
    same.Increment(ITEM_TopBun);
    EXPECT_TRUE(to.AddCounts(same));
    EXPECT_EQ(to.GetTotal(), 2);
}

TEST_F(ItemCountsTest, RepeatTests)
{
    ItemCounts bag(&mSandwich);
    bag.Increment(ITEM_BeefPatty);
    EXPECT_FALSE(bag.HasRepeat());
    bag.Increment(ITEM_BeefPatty);
    EXPECT_TRUE(bag.HasRepeat());
    const ItemType patty[] = {ITEM_BeefPatty};
    const ItemType cheese[] = {ITEM_Cheese};
    EXPECT_TRUE(bag.HasRepeatOf(patty, 1));
    EXPECT_FALSE(bag.HasRepeatOf(cheese, 1));
    // An empty list names no type, so nothing in it can repeat, even though the bag holds two
    // patties.
    EXPECT_FALSE(bag.HasRepeatOf(patty, 0));
    // The listed types are left out of the search, and the patty is the only repeat in the bag.
    EXPECT_FALSE(bag.HasRepeatOutside(patty, 1));
    EXPECT_TRUE(bag.HasRepeatOutside(cheese, 1));
}

TEST_F(ItemCountsTest, BackupAndRestore)
{
    ItemCounts bag(&mSandwich);
    bag.Restore(); // never saved: nothing to roll back to
    bag.Increment(ITEM_Cheese);
    bag.Backup();
    bag.Increment(ITEM_Lettuce);
    bag.Restore();
    EXPECT_EQ(bag.GetCount(ITEM_Lettuce), 0);
    EXPECT_EQ(bag.GetTotal(), 1);
    bag.Clear();
    EXPECT_EQ(bag.GetTotal(), 0);
    EXPECT_EQ(bag.mSavedTotal, 1); // Clear leaves the saved copy
}

TEST_F(ItemCountsTest, SubtractWithoutForceFailsOnALargerTotal)
{
    ItemCounts stock(&mSandwich), order(&mSandwich);
    stock.Increment(ITEM_Cheese);
    order.Increment(ITEM_Lettuce);
    order.Increment(ITEM_TopBun);
    stock.SaveSnapshot();
    order.SaveSnapshot();
    // Olives is no member of the set, so it serves as a marker that shows whether the call wrote
    // the field.
    stock.mMissingType = ITEM_Olives;
    // Without force the saved totals decide first: 1 is less than 2, so the call fails before any
    // member is compared and the marker survives.
    EXPECT_FALSE(stock.SubtractIfEnough(order, false));
    EXPECT_EQ(stock.mMissingType, ITEM_Olives);
    // Force skips that early exit and compares member by member. Lettuce and TopBun are both
    // short, and Lettuce comes first in the set.
    EXPECT_FALSE(stock.SubtractIfEnough(order, true));
    EXPECT_EQ(stock.mMissingType, ITEM_Lettuce); // first short member in member order
    EXPECT_EQ(stock.mSavedTotal, 1);             // nothing taken out
}

TEST_F(ItemCountsTest, SubtractEqualBagsLeavesNoSurplus)
{
    ItemCounts a(&mSandwich), b(&mSandwich);
    for (ItemCounts* bag : {&a, &b})
    {
        bag->Increment(ITEM_BottomBun);
        bag->Increment(ITEM_Cheese);
        bag->SaveSnapshot();
    }
    EXPECT_TRUE(a.SubtractIfEnough(b, false));
    EXPECT_EQ(a.GetFirstSavedType(), ITEM_TYPE_NONE);
    EXPECT_EQ(a.mSavedTotal, 0);
    EXPECT_EQ(a.GetTotal(), 2); // live counts untouched
}

TEST_F(ItemCountsTest, SubtractAcrossSetsNamesTheSurplus)
{
    const ItemType smallParts[] = {ITEM_Cheese};
    ItemTypeSet smallSet(smallParts, 1);
    ItemCounts stock(&mSandwich), want(&smallSet);
    stock.Increment(ITEM_Cheese);
    stock.Increment(ITEM_Lettuce);
    want.Increment(ITEM_Cheese);
    stock.SaveSnapshot();
    want.SaveSnapshot();
    EXPECT_TRUE(stock.SubtractIfEnough(want, false));
    EXPECT_EQ(stock.GetFirstSavedType(), ITEM_Lettuce);
    // The stock's saved copy now holds just one Lettuce, so the totals are equal at 1 and only the
    // foreign type makes this fail.
    EXPECT_FALSE(want.SubtractIfEnough(stock, true)); // Lettuce is foreign to the small set
    EXPECT_EQ(want.mMissingType, ITEM_Lettuce);
}

TEST_F(ItemCountsTest, SubtractWithUnsavedBagsReadsZeros)
{
    ItemCounts a(&mSandwich), b(&mSandwich);
    EXPECT_TRUE(a.SubtractIfEnough(b, false));
    b.IncrementSaved(ITEM_Cheese);
    // The live counts of both bags are still empty; the one saved Cheese in b is enough to make a
    // fall short.
    EXPECT_FALSE(a.SubtractIfEnough(b, true));
    EXPECT_EQ(a.mMissingType, ITEM_Cheese);
}

TEST_F(ItemCountsTest, MoveSavedCountsOverwritesTheTarget)
{
    ItemCounts bag(&mCereal);
    bag.Increment(ITEM_OatmealBowl);
    bag.Increment(ITEM_OatmealMilkBowl);
    bag.SaveSnapshot();
    const std::pair<ItemType, ItemType> pairs[] = {{ITEM_OatmealBowl, ITEM_OatmealMilkBowl}};
    // The source's saved count replaces the target's: 1 and 1 become 0 and 1, not 0 and 2. Restore
    // then brings the result into the live counts, where GetCount can read it.
    EXPECT_TRUE(bag.MoveSavedCounts(pairs, 1));
    bag.Restore();
    EXPECT_EQ(bag.GetCount(ITEM_OatmealMilkBowl), 1);
    EXPECT_EQ(bag.GetCount(ITEM_OatmealBowl), 0);
    EXPECT_EQ(bag.mSavedTotal, 2); // the total is not changed
    EXPECT_FALSE(bag.MoveSavedCounts(pairs, 1)); // nothing left to move
    // Cheese is no member of this set and Bowl has a saved count of zero, so neither pair moves
    // anything.
    const std::pair<ItemType, ItemType> foreign[] = {{ITEM_Cheese, ITEM_Bowl}, {ITEM_Bowl, ITEM_Bowl}};
    EXPECT_FALSE(bag.MoveSavedCounts(foreign, 2));
}

TEST_F(ItemCountsTest, ResetSavedAndIncrementSaved)
{
    ItemCounts bag(&mSandwich);
    bag.ResetSaved();
    EXPECT_EQ(bag.IncrementSaved(ITEM_TopBun), 1);
    EXPECT_EQ(bag.IncrementSaved(ITEM_TopBun), 2);
    EXPECT_EQ(bag.mSavedTotal, 2);
    EXPECT_EQ(bag.GetFirstSavedType(), ITEM_TopBun);
}


TEST_F(ItemCountsTest, EmptySetGrowsByAddMembers)
{
    ItemTypeSet set;
    EXPECT_EQ(set.GetMemberCount(), 0);
    EXPECT_EQ(set.IndexOf(ITEM_BottomBun), -1);
    set.AddMembers(kCerealParts, 2);
    // A count of 0 adds nothing, whatever the array holds.
    set.AddMembers(kSandwichParts, 0);
    EXPECT_EQ(set.GetMemberCount(), 2);
    EXPECT_EQ(set.IndexOf(ITEM_OatmealBowl), 1);
    EXPECT_TRUE(set.IsEnabled(ITEM_Bowl));
    ItemCounts bag(&set);
    bag.Increment(ITEM_OatmealBowl);
    EXPECT_EQ(bag.GetCount(ITEM_OatmealBowl), 1);
}

TEST_F(ItemCountsTest, ResetIndexLeavesNoUsableMember)
{
    // After the reset every former member is answered like a stranger by both lookups.
    mSandwich.ResetIndex();
    for (ItemType t : kSandwichParts)
    {
        EXPECT_EQ(mSandwich.IndexOf(t), -1);
        EXPECT_FALSE(mSandwich.IsEnabled(t));
    }
}

} // namespace
