// The combiner: what a drop becomes, testing without change or allocation,
// the prototypes' order and the nested-kind links; the dish helpers and the
// item definitions of ComplexItems.xml.

#include "game/items/ItemCombiner.h"

#include "game/app/GameGlobals.h"
#include "game/items/DishHelpers.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/LunchDishes.h"
#include "game/items/SmallDishes.h"
#include "game/levels/ItemChoiceMgr.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/items/CountingAllocator.h"
#include "tests/game/items/DishTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeDish;
using KovaTest::PartTypes;
using Types = std::vector<ItemType>;

// The nested-kind links as (kind, kinds it accepts whole).
std::map<ItemType, Types> NestedLinks(const ItemCombiner& combiner)
{
    // Keyed by kind, so the comparison does not depend on the order of the prototypes. The order
    // inside each list still counts.
    std::map<ItemType, Types> links;
    for (const RefHandle<ComplexItem>& p : combiner.mPrototypes)
    {
        const ItemTypeSet* set = p->mIngredientCounts.GetTypeSet();
        // Kinds that accept no other kind whole get no entry. Sandwich, BreakfastSide, Dessert and
        // MugDish are therefore absent from the expected map.
        if (!set->mNestedDishTypes.empty())
            links[p->mType] = set->mNestedDishTypes;
    }
    return links;
}

// The links that result when no ingredient's conveyor flag is cleared. Lists are compared element
// by element, so their order is part of the expectation. BreakfastSide has to stay last in the
// sundae's list, because the flag test takes it off with pop_back.
const std::map<ItemType, Types>& ExpectedLinks()
{
    static const std::map<ItemType, Types> links = {
        {ITEM_Salad, {ITEM_Sandwich}},
        {ITEM_FryPack, {ITEM_Sandwich, ITEM_Salad}},
        {ITEM_Snack, {ITEM_Sandwich, ITEM_Salad, ITEM_FryPack}},
        {ITEM_BreakfastSandwich, {ITEM_Sandwich}},
        {ITEM_Breakfast, {ITEM_BreakfastSide, ITEM_Dessert, ITEM_BreakfastSandwich}},
        {ITEM_SundaeDish, {ITEM_Sandwich, ITEM_Salad, ITEM_FryPack, ITEM_Snack, ITEM_BreakfastSide}},
        {ITEM_Dinner, {ITEM_Salad, ITEM_Dessert, ITEM_Breakfast}},
        {ITEM_Pizza, {ITEM_Salad, ITEM_Dinner}},
        {ITEM_Soup, {ITEM_Salad, ITEM_Dinner, ITEM_Pizza}},
        {ITEM_Cereal, {ITEM_Dessert, ITEM_Breakfast}},
        {ITEM_ClownPlate, {ITEM_Dinner}},
    };
    return links;
}

// A combiner of its own for each test; the kinds' links are rebuilt by it.
class ItemCombinerTest : public ::testing::Test
{
protected:
    // The combiner has nothing to combine with until its prototypes exist, so each test starts
    // with them made and linked.
    void SetUp() override { mCombiner.CreatePrototypes(); }
    // Runs after a failed ASSERT as well, so cleared state does not depend on a test reaching its
    // end.
    void TearDown() override
    {
        mCombiner.Clear();
        // One test fills the global combiner; clearing it here keeps those prototypes from lasting
        // into the next test.
        gItemCombiner.Clear();
    }

    // Declared before the combiner, so the coordinates are in force when SetUp makes the
    // prototypes and are destroyed after it. The text clears no conveyor flag, which
    // NestedKindsWithEveryFlagSet relies on.
    KovaTest::ScopedCoords mCoords{"<Item type=\"Sandwich\"/>"};
    ItemCombiner mCombiner;
};

// The order is behaviour, not detail: when several kinds could start from the same two items, the
// earlier prototype decides what the drop becomes.
TEST_F(ItemCombinerTest, PrototypeOrder)
{
    const Types order = {257, 258, 253, 259, 248, 251, 247, 246, 261, 252, 256, 260, 249, 255, 250};
    Types got;
    for (const RefHandle<ComplexItem>& p : mCombiner.mPrototypes)
    {
        got.push_back(p->mType);
        // A prototype has to stay without parts; one left inside would be counted in its
        // ingredients.
        EXPECT_EQ(p->GetPartCount(), 0);
    }
    EXPECT_EQ(got, order);
}

TEST_F(ItemCombinerTest, NestedKindsWithEveryFlagSet)
{
    // SetUp has already linked the kinds through CreatePrototypes, so the explicit call further
    // down is the second linking.
    EXPECT_EQ(NestedLinks(mCombiner), ExpectedLinks());
    // Linking again lists no kind twice.
    mCombiner.LinkNestedDishes();
    EXPECT_EQ(NestedLinks(mCombiner), ExpectedLinks());
}

// Stands outside the fixture because it needs other coordinates in force before the prototypes are
// made.
TEST(ItemCombinerFlagTest, ClearedFlagsDropTheLinksThatNeedThem)
{
    // Sprinkles and hot fudge are all the sundae shares with the side plate.
    KovaTest::ScopedCoords coords("<Item type=\"Sprinkles\" conveyor=\"false\"/>\n"
                                  "<Item type=\"HotFudge\" conveyor=\"false\"/>");
    // Made after the coordinates, since the cleared flags have to be known when CreatePrototypes
    // links the kinds.
    ItemCombiner combiner;
    combiner.CreatePrototypes();
    std::map<ItemType, Types> expected = ExpectedLinks();
    // Takes BreakfastSide off the sundae's five kinds and leaves the other four. The map is a
    // copy, so the shared table in ExpectedLinks stays whole.
    expected[ITEM_SundaeDish].pop_back();
    EXPECT_EQ(NestedLinks(combiner), expected);
    // No TearDown does this here.
    combiner.Clear();
}

// Holds the hand-written table against the game's own coordinates. A conveyor flag cleared in that
// data which removes a link fails here, while the tests on fixture text go on passing.
TEST(ItemCombinerRealDataTest, NestedKindsFromTheRealCoordinates)
{
#ifndef PELMORRA_TEST_DATA_DIR
    // Reports the test as skipped, so a build without data does not look like one that checked it.
    GTEST_SKIP() << "this build makes no game data";
#else
    std::ifstream file(std::string(PELMORRA_TEST_DATA_DIR) + "/levels/Coords.xml");
    // An unopened file would leave the text empty, and the links would then be compared without
    // any real data.
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    KovaTest::ScopedCoords coords(text.str());
    ItemCombiner combiner;
    combiner.CreatePrototypes();
    EXPECT_EQ(NestedLinks(combiner), ExpectedLinks());
    combiner.Clear();
#endif
}

// Each row asks the same drop twice, first as a test and then for real, and expects the same
// answer both times.
TEST_F(ItemCombinerTest, DropsAndTheirResults)
{
    // mResultType and mParts are read just for rows that combine; an empty mParts there means the
    // parts are not compared.
    struct Row
    {
        const char* mName;
        ItemType mItem;
        ItemType mTarget;
        bool mCombines;
        ItemType mResultType;
        Types mParts;
    };
    // Where parts are listed, the target comes first and the dropped item second: lettuce dropped
    // on a tomato gives tomato, lettuce.
    const Row rows[] = {
        {"LettuceOnTomatoStartsASandwich", ITEM_Lettuce, ITEM_Tomato, true, ITEM_Sandwich, {ITEM_Tomato, ITEM_Lettuce}},
        {"PattyOnBun", ITEM_BeefPatty, ITEM_BottomBun, true, ITEM_Sandwich, {ITEM_BottomBun, ITEM_BeefPatty}},
        {"NoKindAccepts", ITEM_Coffee, ITEM_BottomBun, false, 0, {}},
        {"FriesAndKetchupMakeAFryPack", ITEM_Ketchup, ITEM_SmallFries, true, ITEM_FryPack, {}},
        {"MushroomsOnBowl", ITEM_Mushrooms, ITEM_Bowl, true, ITEM_Salad, {}},
        {"CakeOnPlate", ITEM_ChocolateCake, ITEM_PlateEntreeSmall, true, ITEM_Dessert, {}},
        {"DoughAndSauceStartARawPizza", ITEM_TomatoSauce, ITEM_PizzaDough, true, ITEM_Pizza, {}},
        {"TwoRolls", ITEM_Kaiserroll, ITEM_Kaiserroll, true, ITEM_ClownPlate, {}},
    };
    for (const Row& row : rows)
    {
        // New items for each row, because a real combine can put them into a dish.
        RefHandle<Item> item(new Item(row.mItem)), target(new Item(row.mTarget));
        // Place and tag are set on the target alone, so finding 100 and 7 on the result proves
        // that they came from the target and not from the dropped item.
        target->SetXY(100, 60);
        target->mOwnerTag = 7;
        RefHandle<Item> result;
        // The test call has to leave the result handle empty even when the answer is yes.
        EXPECT_EQ(mCombiner.CombineItems(*item, *target, true, result), row.mCombines) << row.mName;
        EXPECT_FALSE(result) << row.mName;
        EXPECT_EQ(mCombiner.CombineItems(*item, *target, false, result), row.mCombines) << row.mName;
        if (!row.mCombines)
        {
            // A refused real drop hands nothing back either.
            EXPECT_FALSE(result);
            continue;
        }
        // Has to be fatal, since the next lines read through the handle.
        ASSERT_TRUE(result) << row.mName;
        EXPECT_EQ(result->mType, row.mResultType) << row.mName;
        EXPECT_EQ(result->mX, 100.0f);
        EXPECT_EQ(result->mOwnerTag, 7);
        // The handle is of the base type; parts can be read only from a ComplexItem.
        auto* dish = dynamic_cast<ComplexItem*>(result.Get());
        ASSERT_NE(dish, nullptr);
        if (!row.mParts.empty())
        {
            EXPECT_EQ(PartTypes(*dish), row.mParts) << row.mName;
        }
        // Applies to the dough and sauce row: a pizza begun by a drop is raw, whereas
        // MakeItemOfType gives a baked one.
        if (auto* pizza = dynamic_cast<PizzaItem*>(dish))
        {
            EXPECT_FALSE(pizza->mBaked);
        }
    }
}

// Covers both directions of a drop between a dish and a plain item. In both the existing dish is
// the result and takes in the item; what differs is whose place and tag remain.
TEST_F(ItemCombinerTest, DropOntoADishAndADishOntoAnItem)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun}), "A");
    dish->SetXY(10, 20);
    dish->mOwnerTag = 3;
    RefHandle<Item> patty(new Item(ITEM_BeefPatty));
    RefHandle<Item> result;
    ASSERT_TRUE(mCombiner.CombineItems(*patty, *dish, false, result));
    // The same object, not a copy, so handles already held to the dish stay good.
    EXPECT_EQ(result.Get(), dish.Get());
    EXPECT_EQ(dish->GetPartCount(), 2);
    // The dish is the target here and keeps its own place and tag.
    EXPECT_EQ(dish->mX, 10.0f);
    EXPECT_EQ(dish->mOwnerTag, 3);
    // The dish dropped onto a plain item moves to its place and takes its tag.
    RefHandle<Item> cheese(new Item(ITEM_Cheese));
    cheese->SetXY(200, 80);
    cheese->mOwnerTag = 9;
    // The result handle still holds the dish from the first drop and is passed in again as it is.
    ASSERT_TRUE(mCombiner.CombineItems(*dish, *cheese, false, result));
    EXPECT_EQ(result.Get(), dish.Get());
    EXPECT_EQ(dish->mX, 200.0f);
    EXPECT_EQ(dish->mOwnerTag, 9);
    // The cheese has become a part, although it was the target of the drop.
    EXPECT_EQ(dish->GetCount(ITEM_Cheese), 1);
}

// A dish dropped on a dish: the target survives and receives the contents of the dropped one.
TEST_F(ItemCombinerTest, AFinishedSandwichJoinsASnackPack)
{
    RefHandle<ComplexItem> sandwich = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*sandwich, {ITEM_Ketchup}), "A");
    RefHandle<ComplexItem> snack = MakeDish(ITEM_Snack);
    // The tray has to go in first, because a snack pack refuses a dip such as ketchup without it.
    ASSERT_EQ(AddAll(*snack, {ITEM_SnackTray}), "A");
    RefHandle<Item> result;
    ASSERT_TRUE(mCombiner.CombineItems(*sandwich, *snack, false, result));
    EXPECT_EQ(result.Get(), snack.Get());
    // The ketchup counts as an ingredient of the snack pack itself, not as something inside a
    // nested sandwich.
    EXPECT_EQ(snack->GetCount(ITEM_Ketchup), 1);
}

// Everything the calls need is allocated before the counted block, and every comparison that could
// allocate comes after it.
TEST_F(ItemCombinerTest, TestingAllocatesNothingAndChangesNothing)
{
    RefHandle<Item> lettuce(new Item(ITEM_Lettuce)), tomato(new Item(ITEM_Tomato)), coffee(new Item(ITEM_Coffee));
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_Lettuce}), "AA");
    RefHandle<ComplexItem> other = MakeDish(ITEM_Salad);
    ASSERT_EQ(AddAll(*other, {ITEM_Bowl, ITEM_Tomato}), "AA");
    // A copy, so a change made to the dish while testing would show in the comparison at the end.
    const std::vector<int32_t> counts = dish->mIngredientCounts.mCounts;
    RefHandle<Item> result;
    // Plain pointers, so filling the table touches no reference counts; the handles above keep the
    // items alive.
    struct Pair
    {
        Item* mItem;
        Item* mTarget;
        bool mWorks;
    };
    // Item on item, item on dish and dish on dish. The sandwich holds a bun and one lettuce, so
    // the tomato fits while a second lettuce is refused.
    const Pair pairs[] = {{lettuce.Get(), tomato.Get(), true}, {coffee.Get(), tomato.Get(), false},
                          {tomato.Get(), dish.Get(), true},    {lettuce.Get(), dish.Get(), false},
                          {dish.Get(), other.Get(), false},    {other.Get(), dish.Get(), false}};
    // Without a working counter the answers and the unchanged dishes are still checked; just the
    // allocation count is left out.
    const bool counting = KovaTest::AllocationCounter::IsAvailable();
    if (counting)
    {
        // Guards against a counter that reports zero for everything. The operators are called
        // directly because a compiler may remove a matching new and delete expression, but not
        // these calls. The braces end this counter before the measured one starts.
        KovaTest::AllocationCounter check; // the counter does see allocations
        ::operator delete(::operator new(8));
        ASSERT_EQ(check.Count(), 1);
    }
    // A fixed array, since a growing container would allocate inside the counted block.
    bool answers[std::size(pairs)];
    // Starts at a value that cannot pass for the expected zero.
    long allocations = -1;
    {
        // Lives just around the loop. An EXPECT inside this block could allocate for its message
        // and spoil the count.
        KovaTest::AllocationCounter counter;
        for (size_t i = 0; i < std::size(pairs); ++i)
            answers[i] = mCombiner.CombineItems(*pairs[i].mItem, *pairs[i].mTarget, true, result);
        allocations = counter.Count();
    }
    if (counting)
    {
        EXPECT_EQ(allocations, 0);
    }
    // The index is printed to tell which pair gave the wrong answer.
    for (size_t i = 0; i < std::size(pairs); ++i)
        EXPECT_EQ(answers[i], pairs[i].mWorks) << i;
    EXPECT_FALSE(result);
    // Equal counts and two parts each show that the accepted tomato was not really added.
    EXPECT_EQ(dish->mIngredientCounts.mCounts, counts);
    EXPECT_EQ(dish->GetPartCount(), 2);
    EXPECT_EQ(other->GetPartCount(), 2);
}

TEST_F(ItemCombinerTest, MakeItemOfTypeAndTypeSets)
{
    RefHandle<Item> pizza = mCombiner.MakeItemOfType(ITEM_Pizza);
    auto* p = dynamic_cast<PizzaItem*>(pizza.Get());
    ASSERT_NE(p, nullptr);
    // A pizza asked for by type comes baked, unlike the raw one from MakeDish(ITEM_Pizza).
    EXPECT_TRUE(p->mBaked);
    RefHandle<Item> group = mCombiner.MakeItemOfType(ITEM_GroupDish);
    // ITEM_GroupDish has no prototype, so the combiner answers with a plain item that still
    // carries the type.
    EXPECT_FALSE(group->IsComplex());
    EXPECT_EQ(group->mType, ITEM_GroupDish);
    RefHandle<Item> plain = mCombiner.MakeItemOfType(ITEM_Cheese);
    EXPECT_FALSE(plain->IsComplex());
    RefHandle<ComplexItem> sandwich = MakeDish(ITEM_Sandwich);
    // The same pointer, not an equal set: a sandwich made without the combiner shares its kind's
    // set with the prototype. Links written into that set therefore reach other dishes of the kind
    // too.
    EXPECT_EQ(mCombiner.FindTypeSet(ITEM_Sandwich), sandwich->mIngredientCounts.GetTypeSet());
    EXPECT_EQ(mCombiner.FindTypeSet(ITEM_GroupDish), nullptr);
    EXPECT_EQ(mCombiner.FindTypeSet(ITEM_Cheese), nullptr);
}

// The codes name the fillings one letter at a time, and the helper supplies what the dish needs
// around them.
TEST_F(ItemCombinerTest, HelpersBuildFromCodes)
{
    struct Row
    {
        const char* mCode;
        Types mParts;
    };
    // "bcl" gives patty, cheese and lettuce between two buns. None of the letters in "xyz" is
    // known, so just the buns remain.
    for (const Row& row : {Row{"bcl", {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_Lettuce, ITEM_TopBun}},
                           Row{"xyz", {ITEM_BottomBun, ITEM_TopBun}}})
    {
        RefHandle<SandwichItem> sandwich = MakeSandwichFromCode(row.mCode);
        Types parts = PartTypes(*sandwich);
        // Both lists are sorted because this test is about which parts are made, not about their
        // order.
        std::sort(parts.begin(), parts.end());
        Types expected = row.mParts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(parts, expected) << row.mCode;
    }
    RefHandle<SaladItem> salad = MakeSaladFromCode("lt?");
    EXPECT_EQ(salad->GetPartCount(), 3);
    EXPECT_EQ(SaladTypeFromLetter('v'), ITEM_Olives);
    // An unknown letter maps to ITEM_TYPE_NONE.
    EXPECT_EQ(SaladTypeFromLetter('x'), ITEM_TYPE_NONE);
    RefHandle<SnackItem> snack = MakeSnackFromCode("ne");
    // One code letter may stand for several parts: the two letters of "ne" give three nuggets and
    // one celery.
    EXPECT_EQ(snack->GetCount(ITEM_ChickenNugget), 3);
    EXPECT_EQ(snack->GetCount(ITEM_Celery), 1);
}

// The last argument asks for a prune category, with -1 meaning that the category does not matter.
TEST_F(ItemCombinerTest, ItemHasAnyType)
{
    RefHandle<Item> lettuce(new Item(ITEM_Lettuce));
    const ItemType types[] = {ITEM_Tomato, ITEM_Lettuce};
    EXPECT_TRUE(ItemHasAnyType(*lettuce, types, 2, -1));
    // The third argument is how many types to look at; with 0 nothing matches, although the array
    // holds the lettuce.
    EXPECT_FALSE(ItemHasAnyType(*lettuce, types, 0, -1));
    // The type matches but the category does not, and both have to.
    EXPECT_FALSE(ItemHasType(*lettuce, ITEM_Lettuce, 2));
    lettuce->mPruneCategory = 2;
    EXPECT_TRUE(ItemHasType(*lettuce, ITEM_Lettuce, 2));
    RefHandle<SandwichItem> sandwich = MakeSandwichFromCode("l");
    // A dish is searched through its parts: the sandwich is not a lettuce itself but holds one.
    EXPECT_TRUE(ItemHasAnyType(*sandwich, types, 2, -1));
    // The sandwich has its own new lettuce, so the category set on the single item above has no
    // bearing on it.
    EXPECT_FALSE(ItemHasType(*sandwich, ITEM_Lettuce, 2));
    EXPECT_FALSE(ItemHasType(*sandwich, ITEM_Tomato, -1));
}

TEST_F(ItemCombinerTest, MakeCombinedItemThroughTheGlobalCombiner)
{
    // MakeCombinedItem works with the global combiner, so the fixture's own prototypes do not help
    // here.
    gItemCombiner.CreatePrototypes();
    RefHandle<Item> item = MakeCombinedItem(ITEM_BottomBun, ITEM_BeefPatty, ITEM_Coffee, ITEM_TopBun);
    ASSERT_TRUE(item->IsComplex());
    auto* dish = static_cast<ComplexItem*>(item.Get());
    EXPECT_EQ(dish->mType, ITEM_Sandwich);
    EXPECT_EQ(dish->GetPartCount(), 3); // the coffee is refused
    // ITEM_TYPE_NONE ends the list. The top bun behind it is not reached, and the bottom bun comes
    // back as a plain item.
    RefHandle<Item> stop = MakeCombinedItem(ITEM_BottomBun, ITEM_TYPE_NONE, ITEM_TopBun);
    EXPECT_FALSE(stop->IsComplex());
    // Without prototypes nothing combines, and the combiner can be filled again.
    ClearItemGlobals();
    EXPECT_FALSE(MakeCombinedItem(ITEM_BottomBun, ITEM_BeefPatty)->IsComplex());
    // ClearItemGlobals empties the choice manager along with the combiner.
    EXPECT_EQ(gItemChoiceMgr.GetChoiceCount(), 0);
    gItemCombiner.CreatePrototypes();
    EXPECT_TRUE(MakeCombinedItem(ITEM_BottomBun, ITEM_BeefPatty)->IsComplex());
}

TEST_F(ItemCombinerTest, AnyKindStartsFromTwoItemsInPrototypeOrder)
{
    RefHandle<Item> lettuce(new Item(ITEM_Lettuce)), tomato(new Item(ITEM_Tomato)), coffee(new Item(ITEM_Coffee));
    RefHandle<ComplexItem> made;
    // A null pointer is allowed when just the answer is wanted.
    EXPECT_TRUE(mCombiner.CanStartAnyDish(*lettuce, *tomato, nullptr));
    ASSERT_TRUE(mCombiner.CanStartAnyDish(*lettuce, *tomato, &made));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->mType, ITEM_Sandwich); // asked before the salad bowl
    // The new dish comes back empty; adding the two items is left to the caller.
    EXPECT_EQ(made->GetPartCount(), 0);
    // Emptied so that the check after the refusal cannot see the sandwich from the call before.
    made.Reset();
    EXPECT_FALSE(mCombiner.CanStartAnyDish(*coffee, *tomato, &made));
    EXPECT_FALSE(made);
}

// A cleared combiner stays usable: it knows no kinds, so a dish type yields a plain item and no
// drop combines.
TEST_F(ItemCombinerTest, ClearedCombinerMakesPlainItemsOnly)
{
    mCombiner.Clear();
    EXPECT_TRUE(mCombiner.mPrototypes.empty());
    EXPECT_FALSE(mCombiner.MakeItemOfType(ITEM_Sandwich)->IsComplex());
    EXPECT_EQ(mCombiner.FindTypeSet(ITEM_Sandwich), nullptr);
    RefHandle<Item> lettuce(new Item(ITEM_Lettuce)), tomato(new Item(ITEM_Tomato));
    RefHandle<Item> result;
    EXPECT_FALSE(mCombiner.CombineItems(*lettuce, *tomato, false, result));
    EXPECT_FALSE(result);
}

TEST(ItemRecipeTest, MatchesCounts)
{
    RefHandle<ComplexItem> dish = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*dish, {ITEM_BottomBun, ITEM_BeefPatty}), "AA");
    // The list is in the reverse of the order in which the parts were added, so order does not
    // matter.
    EXPECT_TRUE(RecipeMatches({ITEM_BeefPatty, ITEM_BottomBun}, dish->mIngredientCounts));
    // A dish with more than the recipe asks for does not match.
    EXPECT_FALSE(RecipeMatches({ITEM_BeefPatty}, dish->mIngredientCounts));
    // Two ingredients against two parts, yet no match: the types have to agree, not just the
    // total.
    EXPECT_FALSE(RecipeMatches({ITEM_BeefPatty, ITEM_Cheese}, dish->mIngredientCounts));
    ItemRecipe recipe(ITEM_Sandwich);
    EXPECT_TRUE(recipe.mIngredients.empty());
    recipe.AddIngredient(ITEM_BottomBun);
    recipe.AddIngredient(ITEM_BeefPatty);
    EXPECT_EQ(recipe.mResultType, ITEM_Sandwich);
    // Ingredients keep the order in which they were added.
    EXPECT_EQ(recipe.mIngredients, (std::vector<int>{ITEM_BottomBun, ITEM_BeefPatty}));
    EXPECT_TRUE(RecipeMatches(recipe.mIngredients, dish->mIngredientCounts));
}

TEST(CombinableTypeTest, IngredientsAndCombiningDishTypes)
{
    // The edges of every run of the predicate, and a type on each side.
    const ItemType combinable[] = {0, 18, 39, 40, 42, 47, 50, 54, 56, 58, 64, 74, 90, 140, 149, 246, 248, 250, 252, 256, 260};
    // A run that moves needs both lists changed: 47 ends one run, 48 and 49 lie outside, and 50
    // starts the next.
    const ItemType other[] = {-1, 19, 38, 41, 48, 49, 55, 57, 65, 73, 91, 139, 150, 153, 245, 249, 253, 254, 255, 261, 262, 263, 264};
    for (ItemType t : combinable)
        EXPECT_TRUE(IsCombinableItemType(t)) << t;
    for (ItemType t : other)
        EXPECT_FALSE(IsCombinableItemType(t)) << t;
}

// Every definition of ComplexItems.xml (which includes them from
// cust/keyed_dishes.xml), built from its part list, is a dish whose every
// part its kind accepts; a definition that only picks among others names
// definitions of the file.
TEST(ComplexItemsDataTest, EveryDefinitionBuildsItsDish)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    // Has to come before the name lookups below.
    InitItemDatabase();
    std::ifstream file(std::string(PELMORRA_TEST_DATA_DIR) + "/levels/cust/keyed_dishes.xml");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // Group 1 is the id and group 2 the text up to the closing tag; an element with child tags is
    // not matched. The raw string needs its own delimiter because the pattern contains a bracket
    // followed by a quote, which would end a plain one.
    const std::regex element(R"re(<Item id="([^"]+)"[^>]*>([^<]*)</Item>)re");
    int definitions = 0;
    // The iterator points into the searched string, so the text has to be a named string that
    // outlives the loop.
    for (auto it = std::sregex_iterator(all.begin(), all.end(), element); it != std::sregex_iterator(); ++it)
    {
        ++definitions;
        const std::string id = (*it)[1];
        std::stringstream entries((*it)[2].str());
        std::string entry;
        // A definition may list several entries separated by commas, and each is checked by
        // itself.
        while (std::getline(entries, entry, ','))
        {
            // The first word of an entry names the dish; the words after it name the parts.
            std::stringstream tokens(entry);
            std::string dishName, part;
            tokens >> dishName;
            // An entry whose first word is the id of another definition is a pick among
            // definitions and builds nothing here. The closing quote in the search keeps a name
            // from matching a longer id that begins with it.
            if (all.find("<Item id=\"" + dishName + "\"") != std::string::npos)
                continue;
            const ItemType dishType = GetItemIdByName(dishName);
            RefHandle<ComplexItem> dish = MakeDish(dishType);
            // A name that is neither a definition nor a dish MakeDish knows ends in an empty
            // handle and fails here with its id.
            ASSERT_TRUE(dish) << id << ": " << dishName;
            Types parts;
            while (tokens >> part)
            {
                const ItemType t = GetItemIdByName(part);
                ASSERT_NE(t, ITEM_TYPE_NONE) << id << ": " << part;
                // A negative index means that the kind does not know the type at all. This names
                // the part, while the add check below sees refusals that depend on the other
                // parts.
                EXPECT_GE(dish->mIngredientCounts.GetTypeSet()->IndexOf(t), 0) << id << ": " << part;
                parts.push_back(t);
            }
            // One A per part: three parts have to give "AAA" when added in the order of the file.
            EXPECT_EQ(AddAll(*dish, parts), std::string(parts.size(), 'A')) << id << ": " << entry;
        }
    }
    // Catches a pattern that matches too little, since with no match the loop would check nothing.
    // The number has to change together with the file.
    EXPECT_EQ(definitions, 22);
#endif
}

} // namespace
