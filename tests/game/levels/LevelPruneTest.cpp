// Pruning customer definitions to the owned menu: alternatives the menu
// cannot serve go with their weights, pick counts and required entries
// empty whole nodes, toppings, levels and keys decide, weird orders keep
// plain dish parts; and the question whether a tree can make a choice.

#include "game/board/Board.h"
#include "game/levels/EvalState.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "tests/game/levels/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Kova;
using KovaTest::LevelFileTest;

class LevelPruneTest : public LevelFileTest
{
protected:
    void SetUp() override
    {
        LevelFileTest::SetUp();
        gChoiceLevel = -1;
        // Only LargeCola and LargeVanillaSundae are on the menu.
        for (auto& set : gItemChoiceMgr.mOwnedItems)
            set.clear();
        gItemChoiceMgr.AddOwnedItem(ITEM_LargeCola, PRUNE_Generic);
        gItemChoiceMgr.AddOwnedItem(ITEM_LargeVanillaSundae, PRUNE_Generic);
        gItemChoiceMgr.mOwnedKeys.clear();
        Reload();
    }
    void TearDown() override
    {
        gChoiceLevel = -1;
        gPromotedChoice = nullptr;
        gItemChoiceMgr.mOwnedKeys.clear();
        gItemChoiceMgr.ResetOwnedItems();
        gEvalState = EvalState();
        LevelFileTest::TearDown();
    }
    void Reload()
    {
        ASSERT_TRUE(mParser.LoadFile(std::string(KOVA_TEST_DIR) + "/game/levels/loader/cust_prune.xml", false))
            << mParser.GetErrorText().ToNarrow();
    }
    EvalItem& Item(const std::string& id) { return *mParser.mItems.at(id); }
    EvalCustomer& Customer(const std::string& id) { return *mParser.mCustomers.at(id); }
    static bool IsPruned(const EvalItem& item) { return item.mItemType == ITEM_TYPE_NONE && item.mChildren.empty(); }
};

TEST_F(LevelPruneTest, ACustomerWhoseOrderIsNotOnTheMenuLeavesItsParent)
{
    EvalCustomer& parent = Customer("Parent");
    ASSERT_EQ(parent.mChildren.size(), 2u);
    ASSERT_EQ(parent.mWeightSum, 5);
    mParser.PruneCustomerTree(parent);
    ASSERT_EQ(parent.mChildren.size(), 1u);
    EXPECT_EQ(parent.mWeightSum, 3);
    EXPECT_EQ(parent.mChildren[0].mWeight, 3);
}

TEST_F(LevelPruneTest, ItemNodesKeepWhatTheMenuServes)
{
    struct Case
    {
        const char* mItem;
        bool mPruned;
        size_t mEntries;
        int mWeightSum;
    };
    const Case cases[] = {
        {"Owned", false, 0, 0},
        {"Unowned", true, 0, 0},
        {"Either", false, 1, 1},
        {"Pair", true, 0, 0},   // one entry left is fewer than the two picked
        {"Strict", true, 0, 0}, // no pruning allowed: one gone empties it
        {"NeedsCherry", true, 0, 0},
        {"MayHaveCherry", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mItem);
        EvalItem& item = Item(c.mItem);
        mParser.PruneItemNode(&item);
        EXPECT_EQ(IsPruned(item), c.mPruned);
        EXPECT_EQ(item.mChildren.size(), c.mEntries);
        EXPECT_EQ(item.mWeightSum, c.mWeightSum);
    }
    // An optional topping the menu lacks is dropped; the item stays.
    EXPECT_FALSE(Item("MayHaveCherry").mFlair);
    EXPECT_EQ(Item("MayHaveCherry").mItemType, ITEM_LargeVanillaSundae);
}

TEST_F(LevelPruneTest, APrunedOrderIsReleasedFromItsCustomer)
{
    // A customer made from an Item id in the list holds the order.
    EvalCustomer& customer = Customer("PairCustomer");
    ASSERT_EQ(customer.mChildren.size(), 1u);
    RefHandle<EvalCustomer> made(dynamic_cast<EvalCustomer*>(customer.mChildren[0].mChild.Get()));
    ASSERT_TRUE(made && made->mOrderNode);
    mParser.PruneCustomerTree(customer);
    EXPECT_FALSE(made->mOrderNode);
    EXPECT_TRUE(customer.mChildren.empty());
}

TEST_F(LevelPruneTest, MinLevelCountsChoiceLevelsInThrees)
{
    const std::pair<int, bool> cases[] = {{14, true}, {15, false}, {-1, false}};
    for (const auto& [choiceLevel, pruned] : cases) {
        SCOPED_TRACE(choiceLevel);
        Reload();
        gChoiceLevel = choiceLevel;
        EvalItem& late = Item("Late");
        mParser.PruneItemNode(&late);
        EXPECT_EQ(IsPruned(late), pruned);
    }
}

TEST_F(LevelPruneTest, AKeyedNodeSurvivesOnlyWithItsKey)
{
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        Reload();
        if (owned)
            gItemChoiceMgr.mOwnedKeys.insert("San_Chicken");
        EvalItem& keyed = Item("San_Chicken");
        ASSERT_TRUE(keyed.mItemChoose);
        mParser.PruneItemNode(&keyed);
        EXPECT_EQ(IsPruned(keyed), !owned);
    }
}

TEST_F(LevelPruneTest, WeirdOrdersKeepPlainPartsAndTestTheRest)
{
    struct Case
    {
        const char* mCustomer;
        int mWeightSum; // Bun 2, Leaf 1, PreShake 1
    };
    const Case cases[] = {{"Weird", 2}, {"Plain", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mCustomer);
        EvalCustomer& customer = Customer(c.mCustomer);
        mParser.PruneCustomerTree(customer);
        EXPECT_EQ(customer.mWeightSum, c.mWeightSum);
    }
    // The pre-shake stands for the large vanilla shake.
    Reload();
    gItemChoiceMgr.AddOwnedItem(ITEM_LargeVanillaShake, PRUNE_Generic);
    mParser.PruneCustomerTree(Customer("Weird"));
    EXPECT_EQ(Customer("Weird").mWeightSum, 3);
}

TEST_F(LevelPruneTest, CanProduceChoiceFavoursTheEntryThatLeadsToIt)
{
    ItemChoice fries;
    fries.mMainType = ITEM_LargeFries;
    gPromotedChoice = &fries;
    EvalItem& either = Item("Either");
    ASSERT_TRUE(mParser.ItemNodeCanProduce(&either));
    ASSERT_EQ(either.mChildren.size(), 2u);
    EXPECT_EQ(either.mChildren[0].mWeight, 1);
    EXPECT_EQ(either.mChildren[1].mWeight, 100);
    EXPECT_EQ(either.mWeightSum, 101);

    ItemChoice shake;
    shake.mMainType = ITEM_LargeVanillaShake;
    gPromotedChoice = &shake;
    EXPECT_FALSE(mParser.CanProduceChoice(Customer("Parent")));
    gPromotedChoice = nullptr;
}

TEST_F(LevelPruneTest, FavourEntryMakesOneEntryCertain)
{
    struct Case
    {
        bool mMulti;
        bool mTakeAll;
        std::vector<int> mBefore;
        size_t mFavoured;
        std::vector<int> mAfter;
    };
    const Case cases[] = {
        {false, false, {3, 1}, 1, {3, 100}},
        {false, false, {100, 1}, 1, {0, 100}},   // a single pick loses its other certain entry
        {true, false, {100, 1}, 1, {100, 100}},  // a multiple pick keeps it
        {false, true, {3, 1}, 1, {3, 1}},        // a list takes every entry anyway
        {false, false, {2, 150}, 1, {2, 150}},   // already certain
    };
    for (const Case& c : cases) {
        EvalChance node;
        node.mMulti = c.mMulti;
        node.mTakeAll = c.mTakeAll;
        for (int weight : c.mBefore) {
            RefHandle<EvalItem> child(new EvalItem());
            node.AddChild(child.Get(), weight, false, false, false);
            node.mWeightSum += weight;
        }
        LevelParser::FavourEntry(node, c.mFavoured);
        std::vector<int> after;
        int sum = 0;
        for (const EvalEntry& entry : node.mChildren) {
            after.push_back(entry.mWeight);
            sum += entry.mWeight;
        }
        EXPECT_EQ(after, c.mAfter);
        EXPECT_EQ(node.mWeightSum, sum);
    }
}

// Without a developer pick and without a current Adventure level nothing is
// promoted (an old promotion is cleared), and the tree is pruned as alone.
TEST_F(LevelPruneTest, FindingThePromotedChoiceThenPruningClearsAnOldPromotion)
{
    ItemChoice old;
    gPromotedChoice = &old;
    const int lastKey = gLastChoiceKey;
    gLastChoiceKey = -1;
    EvalCustomer& parent = Customer("Parent");
    mParser.FindPromotedChoiceAndPrune(parent);
    gLastChoiceKey = lastKey;
    EXPECT_EQ(gPromotedChoice, nullptr);
    ASSERT_EQ(parent.mChildren.size(), 1u);
    EXPECT_EQ(parent.mWeightSum, 3);
}

TEST_F(LevelPruneTest, ContainsAnyTypeLooksAtPartsAndToppings)
{
    EvalItem sandwich;
    sandwich.mItemType = ITEM_Sandwich;
    sandwich.mPartTypes = {ITEM_BottomBun, ITEM_BeefPatty, ITEM_TopBun};
    RefHandle<EvalFlair> toppings(new EvalFlair());
    RefHandle<EvalFlair> ketchup(new EvalFlair());
    ketchup->mItemType = ITEM_Ketchup;
    toppings->AddChild(ketchup.Get(), 1, false, false, false);
    sandwich.mFlair = toppings;
    const std::pair<std::set<ItemType>, bool> cases[] = {
        {{ITEM_BeefPatty}, true},
        {{ITEM_Ketchup, ITEM_Cheese}, true},
        {{ITEM_Cheese}, false},
        {{ITEM_Sandwich}, false}, // the dish kind itself is no part
    };
    for (const auto& [types, expected] : cases)
        EXPECT_EQ(LevelParser::ContainsAnyType(sandwich, types), expected);
}

} // namespace
