// Display types, layers and places of the breakfast, dinner and smaller
// dishes, and the kinds' own operations (milk, boiling, baking).

#include "game/items/BreakfastDishes.h"
#include "game/items/DinnerItem.h"
#include "game/items/ItemCoords.h"
#include "game/items/LunchDishes.h"
#include "game/items/SmallDishes.h"
#include "tests/game/GameTestSupport.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "tests/game/items/DishTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeDish;
using KovaTest::PartDisplayTypes;
using KovaTest::PartTypes;
using Types = std::vector<ItemType>;

// The expected numbers in the tests below are sums of these attributes, so changing a value here
// means reworking the tests that read it. An item or attribute left out counts on its default:
// Lasagna has no entry, and its expected place has no adjustment in it.
const char* const kDishKindsCoords = R"(
<Item type="PlateEntreeBig" ox="50" oy="20">
  <SubItem id="Breakfast1" adjustx="-20" adjusty="2"/>
  <SubItem id="Breakfast2" adjustx="20" adjusty="2"/>
  <SubItem id="Breakfast1b" adjustx="-30" adjusty="4"/>
  <SubItem id="Breakfast2b" adjustx="0" adjusty="-4"/>
  <SubItem id="Breakfast3b" adjustx="30" adjusty="4"/>
</Item>
<Item type="Bacon_Plate"><SubItem id="Breakfast" layer="3" adjustx="4" height="2"/></Item>
<Item type="EggFried_Plate"><SubItem id="Breakfast" layer="5" adjustx="6"/></Item>
<Item type="Hashbrown"><SubItem id="Breakfast" layer="7"/></Item>
<Item type="Waffle" height="6"><SubItem id="Breakfast" layer="20" height="6"/></Item>
<Item type="Sugar" height="1"><SubItem id="Waffle" absx="3" absy="-4"/></Item>
<Item type="Sugar_Waffle" ox="5" oy="2"/>
<Item type="Shrimp" ox="8" oy="6" absx="10" absy="12"/>
<Item type="Shrimp2" absx="14" absy="12"/>
<Item type="ClownPlate"/>
<Item type="Toast"><SubItem id="BreakfastSide" adjustx="18" adjusty="4"/></Item>
<Item type="Apples"><SubItem id="Cereal" absx="4" absy="-9"/></Item>
<Item type="OatmealMilkBowl" ox="20" oy="10"/>
<Item type="OatmealBowl" ox="20" oy="10"/>
<Item type="WhipCream_Mug" ox="6" oy="4" absx="5" absy="-3"/>
<Item type="HotChocolate" ox="15" oy="30" height="20"/>
<Item type="SmallVanillaSundae" ox="12" oy="25"/>
<Item type="Sprinkles"><SubItem id="SmallFudge" absx="2" absy="-20"/><SubItem id="Small" absx="1" absy="-18"/></Item>
<Item type="Sprinkles_Fudge_SM" ox="9" oy="3"/>
<Item type="Cherry"><SubItem id="LargeWithTopping" absx="0" absy="-40"/><SubItem id="Large" absx="0" absy="-30"/></Item>
<Item type="PizzaTomatoSauce" layer="4"/>
<Item type="PizzaCheese" layer="6"/>
<Item type="Pepperoni" layer="9"/>
<Item type="PizzaPepperoniUC" layer="8"/>
<Item type="BottomBun" oy="5" height="4"/>
<Item type="TopBun" oy="7"/>
<Item type="Bowl" ox="30" oy="12"/>
)";

class DishKindsTest : public ::testing::Test
{
protected:
    // gLevelProgress is a global that outlives the fixture object. Putting back -1 keeps the
    // progress set by the side limit test from changing which parts a later test's plate accepts.
    void TearDown() override { gLevelProgress = -1; }
    // GoogleTest builds a new fixture object for each test, so the table is in place before the
    // test body makes its first dish.
    KovaTest::ScopedCoords mCoords{kDishKindsCoords};
};

// The same four adds are tried at several progress values; only the answer to the fourth, the
// second hashbrown, changes.
TEST_F(DishKindsTest, BreakfastSideLimitFollowsProgress)
{
    struct Row
    {
        int mProgress;
        // One letter per add, in order: A for accepted, R for refused. "AAAR" means that the
        // fourth side was turned away.
        const char* mExpected;
    };
    // 14 and 15 are the two sides of the step, so an off-by-one in the comparison shows up. -1
    // must act like a high progress and not like a number below 15, while 0 is a real progress
    // with the lower limit.
    for (const Row& row : {Row{14, "AAAR"}, Row{15, "AAAA"}, Row{-1, "AAAA"}, Row{0, "AAAR"}})
    {
        gLevelProgress = row.mProgress;
        RefHandle<ComplexItem> plate = MakeDish(ITEM_Breakfast);
        EXPECT_EQ(AddAll(*plate, {ITEM_EggFried, ITEM_EggFried, ITEM_Hashbrown, ITEM_Hashbrown}), row.mExpected)
            << row.mProgress;
    }
}

// A part keeps its ingredient type while its picture follows its neighbours: sugar on a waffle is
// still found as ITEM_Sugar but shows ITEM_Sugar_Waffle.
TEST_F(DishKindsTest, BreakfastDisplayTypes)
{
    struct Row
    {
        Types mAdds;
        ItemType mPart;
        ItemType mShows;
    };
    // Butter appears twice on purpose: over sugar on a waffle it takes a combined picture, alone
    // on a pancake it keeps its plain one. The plate row has the small plate ingredient shown with
    // the big plate's picture.
    const Row rows[] = {
        {{ITEM_Waffle, ITEM_Sugar}, ITEM_Sugar, ITEM_Sugar_Waffle},
        {{ITEM_Waffle, ITEM_Sugar, ITEM_Butter}, ITEM_Butter, ITEM_Butter_Sugar},
        {{ITEM_Pancake, ITEM_Syrup}, ITEM_Syrup, ITEM_Syrup_Pancake},
        {{ITEM_Pancake, ITEM_Butter}, ITEM_Butter, ITEM_Butter},
        {{ITEM_PlateEntreeSmall, ITEM_Bacon}, ITEM_PlateEntreeSmall, ITEM_PlateEntreeBig},
        {{ITEM_Bacon, ITEM_EggFried}, ITEM_EggFried, ITEM_EggFried_Plate},
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> plate = MakeDish(ITEM_Breakfast);
        ASSERT_EQ(AddAll(*plate, row.mAdds), std::string(row.mAdds.size(), 'A'));
        // The search goes by ingredient type, so it still finds the part after its picture has
        // changed. Searching for the shown type would miss it.
        const Item* part = plate->FindLastPartOfType(row.mPart);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->mDisplayType, row.mShows) << row.mPart;
    }
}

TEST_F(DishKindsTest, BreakfastGroupsUseThePlateAnchors)
{
    // The raw pointer gives access to BreakfastItem's own members such as mGroupCount; the handle
    // on the next line owns the dish and frees it at the end of the test.
    auto* plate = new BreakfastItem();
    RefHandle<ComplexItem> hold(plate);
    ASSERT_EQ(AddAll(*plate, {ITEM_Bacon, ITEM_EggFried}), "AA");
    EXPECT_EQ(plate->mGroupCount, 2);
    // The places are the anchors' adjustx alone. The bacon's own adjustx of 4 and the egg's 6 from
    // their Breakfast entries do not appear in mX.
    EXPECT_EQ(plate->mParts[0]->mX, -20.0f); // Breakfast1
    EXPECT_EQ(plate->mParts[1]->mX, 20.0f);  // Breakfast2
    ASSERT_EQ(AddAll(*plate, {ITEM_Hashbrown}), "R"); // three kinds
    auto* three = new BreakfastItem();
    RefHandle<ComplexItem> hold3(three);
    // A third kind is refused by the usual way of adding, so the three-group layout is reached
    // through AddPart inside an update bracket. Group count and places are read only after
    // EndUpdate.
    three->BeginUpdate();
    ASSERT_EQ(AddAll(*three, {ITEM_Bacon, ITEM_EggFried}), "AA");
    // The temporary handle keeps the new item alive until the call ends; from then on the plate's
    // own handle in mParts holds it.
    three->AddPart(*RefHandle<Item>(new Item(ITEM_Hashbrown)), false);
    three->EndUpdate(false);
    EXPECT_EQ(three->mGroupCount, 3);
    EXPECT_EQ(PartTypes(*three), (Types{ITEM_Bacon, ITEM_EggFried, ITEM_Hashbrown}));
    EXPECT_EQ(three->mParts[0]->mX, -30.0f); // Breakfast1b
    EXPECT_EQ(three->mParts[1]->mX, 0.0f);   // Breakfast2b
    EXPECT_EQ(three->mParts[1]->mY, -4.0f);
    EXPECT_EQ(three->mParts[2]->mX, 30.0f); // Breakfast3b
}

// Checks that a topping's place is built from three sources: its entry for the waffle, the
// waffle's picture origin and the offset of the picture it shows.
TEST_F(DishKindsTest, WaffleToppingSitsOnTheWaffle)
{
    RefHandle<ComplexItem> plate = MakeDish(ITEM_Breakfast);
    ASSERT_EQ(AddAll(*plate, {ITEM_Waffle, ITEM_Sugar}), "AA");
    const Item* waffle = plate->FindLastPartOfType(ITEM_Waffle);
    const Item* sugar = plate->FindLastPartOfType(ITEM_Sugar);
    // A separate waffle at the same place supplies the picture origin, so the expected value does
    // not depend on the state of the part inside the plate.
    Item copy(ITEM_Waffle);
    copy.SetXY(waffle->mX, waffle->mY);
    const Point origin = copy.GetPictureOrigin();
    // 3 is absx from Sugar's Waffle entry and 5 is ox of Sugar_Waffle, the picture shown, not of
    // plain Sugar. The next line does the same with absy -4 and oy 2.
    EXPECT_EQ(sugar->mX, float(3 + origin.mX + 5));
    EXPECT_EQ(sugar->mY, float(-4 + origin.mY + 2));
}

// Two adds give three parts, because the raw muffin brings its top along. The cheese stays
// unmelted until the egg joins it.
TEST_F(DishKindsTest, BreakfastSandwichGetsItsTopAndMelts)
{
    RefHandle<ComplexItem> muffin = MakeDish(ITEM_BreakfastSandwich);
    ASSERT_EQ(AddAll(*muffin, {ITEM_EnglishMuffinRaw, ITEM_Cheese}), "AA");
    EXPECT_EQ(muffin->GetCount(ITEM_EnglishMuffinTopRaw), 1);
    EXPECT_EQ(muffin->FindLastPartOfType(ITEM_Cheese)->mDisplayType, ITEM_Cheese);
    // The bottom half keeps the whole muffin's ingredient type and differs only in its picture, so
    // code that looks for the bottom by type must ask for ITEM_EnglishMuffinRaw.
    EXPECT_EQ(muffin->FindLastPartOfType(ITEM_EnglishMuffinRaw)->mDisplayType, ITEM_EnglishMuffinBottomRaw);
    ASSERT_EQ(AddAll(*muffin, {ITEM_EggFried}), "A");
    EXPECT_EQ(muffin->FindLastPartOfType(ITEM_Cheese)->mDisplayType, ITEM_CheeseMelt);
    EXPECT_EQ(muffin->FindLastPartOfType(ITEM_EggFried)->mDisplayType, ITEM_EggFried_Sandwich);
}

// Toppings either merge into the bread's picture or take a picture of their own, depending on what
// they lie on; without bread, jam keeps its plain picture.
TEST_F(DishKindsTest, SidePlateDisplayTypes)
{
    struct Row
    {
        Types mAdds;
        Types mShows; // by part order
    };
    // In the first row the donut's single picture covers sugar and jam, which stay as parts but
    // show ITEM_TYPE_NONE. In the last row the fudge comes before the sprinkles although it was
    // added after them, so the lists follow part order and not the order of adding.
    const Row rows[] = {
        {{ITEM_PlateEntreeSmall, ITEM_Donut, ITEM_Sugar, ITEM_Jam},
         {ITEM_PlateEntreeSmall, ITEM_DonutSugarJam, ITEM_TYPE_NONE, ITEM_TYPE_NONE}},
        {{ITEM_PlateEntreeSmall, ITEM_Jam}, {ITEM_PlateEntreeSmall, ITEM_Jam}},
        {{ITEM_Toast, ITEM_Jam, ITEM_Butter}, {ITEM_Toast, ITEM_Jam_Toast, ITEM_Butter}},
        {{ITEM_EnglishMuffin, ITEM_Jam}, {ITEM_EnglishMuffin, ITEM_Jam_EnglishMuffin}},
        {{ITEM_Donut, ITEM_Sprinkles, ITEM_HotFudge}, {ITEM_Donut, ITEM_DonutFudge, ITEM_DonutSprinkles}},
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> plate = MakeDish(ITEM_BreakfastSide);
        ASSERT_EQ(AddAll(*plate, row.mAdds), std::string(row.mAdds.size(), 'A'));
        EXPECT_EQ(PartDisplayTypes(*plate), row.mShows);
    }
}

// The step between two toasts is (18, 4) from Toast's BreakfastSide entry, shared evenly around
// the middle: half a step back gives (-9, -2), half a step on gives (9, 2). A single toast stays
// at (0, 0).
TEST_F(DishKindsTest, SideToastsFanOutAroundThePlatesMiddle)
{
    struct Row
    {
        Types mAdds;
        std::vector<FPoint> mPlaces; // of the bread parts, in part order
    };
    // The third row adds the plate last and expects the same places as the second, so the fan must
    // not depend on when the plate arrives or count it as bread.
    const Row rows[] = {
        {{ITEM_PlateEntreeSmall, ITEM_Toast}, {{0, 0}}},
        {{ITEM_PlateEntreeSmall, ITEM_Toast, ITEM_Toast}, {{-9, -2}, {9, 2}}},
        {{ITEM_Toast, ITEM_Toast, ITEM_PlateEntreeSmall}, {{-9, -2}, {9, 2}}},
        {{ITEM_PlateEntreeSmall, ITEM_EnglishMuffin}, {{0, 0}}}, // no step of its own
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> plate = MakeDish(ITEM_BreakfastSide);
        ASSERT_EQ(AddAll(*plate, row.mAdds), std::string(row.mAdds.size(), 'A'));
        std::vector<FPoint> places;
        for (const RefHandle<Item>& part : plate->mParts)
            if (part->mType != ITEM_PlateEntreeSmall)
                places.push_back(FPoint(part->mX, part->mY));
        EXPECT_EQ(places, row.mPlaces) << row.mAdds.size() << " parts";
    }
}

// The order of steps matters: the stock comparison has to run while the bowl is still dry, and
// Matches is asked after the milk has gone in.
TEST_F(DishKindsTest, OatmealMilkAndStock)
{
    auto* bowl = new CerealItem();
    RefHandle<ComplexItem> hold(bowl);
    ASSERT_EQ(AddAll(*bowl, {ITEM_OatmealBowl, ITEM_Apples}), "AA");
    // 4 is absx from Apples' Cereal entry, 20 is the bowl's ox, and the 0 is the ox that Apples
    // does not set, which gives -16.
    EXPECT_EQ(bowl->mParts[1]->mX, float(4 - 20 + 0));
    // With true the call only answers whether milk could be added: the count on the next line
    // shows that the bowl is still the dry one. With false, further down, it makes the change.
    EXPECT_TRUE(bowl->AddMilkToOatmeal(true));
    EXPECT_EQ(bowl->GetCount(ITEM_OatmealBowl), 1);
    // Without milk it stands for a bowl with milk in the stock comparison.
    bowl->SaveCountSnapshot();
    RefHandle<ComplexItem> order(MakeCerealItem(ITEM_Apples));
    order->SaveCountSnapshot();
    EXPECT_TRUE(bowl->mIngredientCounts.SubtractIfEnough(order->mIngredientCounts, true));
    EXPECT_TRUE(bowl->AddMilkToOatmeal(false));
    EXPECT_EQ(bowl->GetCount(ITEM_OatmealMilkBowl), 1);
    // The dry bowl has been replaced by the milk bowl, so there is nothing left to pour into and
    // even the question is answered with false.
    EXPECT_FALSE(bowl->AddMilkToOatmeal(true));
    EXPECT_TRUE(bowl->Matches(*order));
}

// Each row lists the adds and the resulting pictures in part order. A picture may stand for two
// ingredients, and the second part then shows ITEM_TYPE_NONE but stays on the plate.
TEST_F(DishKindsTest, DinnerDisplayTypes)
{
    struct Row
    {
        const char* mName;
        Types mAdds;
        Types mShows; // by part order
    };
    // Shown lists need not match the adds. Five shrimps count down from Shrimp5 to the plain
    // Shrimp, two chickens with one gravy end up as four parts because a second gravy is added,
    // and on the potato the cheese comes before the bacon bits that were added first.
    const Row rows[] = {
        {"RawPotLoad", {ITEM_CarrotsRaw, ITEM_PeasRaw}, {ITEM_CarrotsPeas_Raw, ITEM_TYPE_NONE}},
        {"MacNCheese", {ITEM_PastaBoiled, ITEM_DinnerCheese}, {ITEM_MacNCheese, ITEM_TYPE_NONE}},
        {"PastaSauce", {ITEM_PastaBoiled, ITEM_TomatoSauce}, {ITEM_PastaDinnerPlate, ITEM_PastaTomatoSauce}},
        {"FiveShrimp", {75, 75, 75, 75, 75}, {ITEM_Shrimp5, ITEM_Shrimp4, ITEM_Shrimp3, ITEM_Shrimp2, ITEM_Shrimp}},
        {"GravyOnChicken", {ITEM_ChickenGrilled, ITEM_Gravy}, {ITEM_ChickenGrilled, ITEM_Gravy_Chicken}},
        {"TwoChickensTopUp",
         {ITEM_ChickenGrilled, ITEM_ChickenGrilled, ITEM_Gravy},
         {ITEM_ChickenGrilled, ITEM_Gravy_Chicken, ITEM_Gravy, ITEM_ChickenGrilled}},
        {"BaconBitsAlone", {ITEM_PlateEntreeSmall, ITEM_BaconBits}, {ITEM_PlateEntreeBig, ITEM_BaconBits}},
        {"PotatoToppings",
         {ITEM_PotatoBaked, ITEM_BaconBits, ITEM_DinnerCheese},
         {ITEM_PotatoBaked, ITEM_ShreddedCheese_Potato, ITEM_BaconBits_Potato}},
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> plate = MakeDish(ITEM_Dinner);
        ASSERT_EQ(AddAll(*plate, row.mAdds), std::string(row.mAdds.size(), 'A')) << row.mName;
        EXPECT_EQ(PartDisplayTypes(*plate), row.mShows) << row.mName;
    }
}

// Boiling replaces the raw types by boiled ones, so the raw count drops to 0 and the variant goes
// from 1 to 0.
TEST_F(DishKindsTest, DinnerBoilingAndVariants)
{
    auto* plate = new DinnerItem();
    RefHandle<ComplexItem> hold(plate);
    ASSERT_EQ(AddAll(*plate, {ITEM_CarrotsRaw, ITEM_PeasRaw}), "AA");
    EXPECT_EQ(plate->GetAvailabilityVariant(), 1);
    plate->BoilVegetables();
    EXPECT_EQ(plate->GetCount(ITEM_CarrotsBoiled), 1);
    EXPECT_EQ(plate->GetCount(ITEM_CarrotsRaw), 0);
    // The raw pair showed the joint picture on the first part and nothing on the second. Once
    // boiled, the first part shows peas and the second the joint picture, so the raw layout cannot
    // be carried over.
    EXPECT_EQ(PartDisplayTypes(*plate), (Types{ITEM_PeasBoiled, ITEM_CarrotsPeas}));
    EXPECT_EQ(plate->GetAvailabilityVariant(), 0);
    EXPECT_TRUE(plate->MapVariantCounts(true));
    plate->SaveCountSnapshot();
    EXPECT_TRUE(plate->MapVariantCounts(false));
    EXPECT_EQ(plate->GetCount(ITEM_CarrotsBoiled), 1); // live counts untouched
}

// One group stays in the middle of the plate, while a main with a side switches mSpread on and
// moves both to fixed places.
TEST_F(DishKindsTest, DinnerStacksOneGroupAndSpreadsSeveral)
{
    auto* single = new DinnerItem();
    RefHandle<ComplexItem> hold(single);
    ASSERT_EQ(AddAll(*single, {ITEM_PlateEntreeSmall, ITEM_Lasagna}), "AA");
    EXPECT_FALSE(single->mSpread);
    EXPECT_EQ(single->mParts[1]->mX, 0.0f);
    auto* spread = new DinnerItem();
    RefHandle<ComplexItem> hold2(spread);
    ASSERT_EQ(AddAll(*spread, {ITEM_PlateEntreeSmall, ITEM_Lasagna, ITEM_CornCob}), "AAA");
    EXPECT_TRUE(spread->mSpread);
    // Lasagna (layer 20) at adjust + (66, 28) minus the big plate's (ox, oy);
    // the side (layer 10) beside it on the left, at (24, 24).
    const Item* lasagna = spread->FindLastPartOfType(ITEM_Lasagna);
    // With no Lasagna entry in the table the adjustment is 0, which leaves 66 - 50 = 16 across and
    // 28 - 20 = 8 down.
    EXPECT_EQ(lasagna->mX, float(66 - 50));
    EXPECT_EQ(lasagna->mY, float(28 - 20));
    const Item* corn = spread->FindLastPartOfType(ITEM_CornCob);
    EXPECT_EQ(corn->mX, float(24 - 50));
    EXPECT_EQ(corn->mY, float(24 - 20));
    // The group count behind the spread: a main alone is one group, a main and a side two.
    EXPECT_EQ(single->UpdateGroupFlags(), 1);
    // The flags hold the result of the latest UpdateGroupFlags call. The plate itself is not
    // counted as a group: plate and lasagna together return 1.
    EXPECT_TRUE(single->mHasMain);
    EXPECT_FALSE(single->mSpread);
    EXPECT_EQ(spread->UpdateGroupFlags(), 2);
    EXPECT_TRUE(spread->mHasMain && spread->mHasSide && !spread->mHasRoll && !spread->mHasPasta);
    EXPECT_TRUE(spread->mSpread);
}

// The highlight needs a chosen part and a visible blink phase before Draw, so SetHighlightPart and
// one Update come first.
TEST_F(DishKindsTest, ShrimpHighlightBlinksTheFrontShrimp)
{
    RefHandle<ComplexItem> plate = MakeDish(ITEM_Dinner);
    ASSERT_EQ(AddAll(*plate, {ITEM_Shrimp, ITEM_Shrimp}), "AA");
    ASSERT_TRUE(plate->SetHighlightPart(ITEM_Shrimp));
    plate->Update(); // into a visible 20-tick phase
    ASSERT_TRUE(plate->IsPartHighlightVisible());
    // Drawing marks the chosen part for the call only; the choice is the first
    // shrimp, which alone gets an outline of its own.
    KovaTest::ResourcePictures pictures;
    // Two shrimps show two different pictures, Shrimp2 and Shrimp, so both must exist for the
    // drawing.
    pictures.Set(IMAGE_FOOD_Shrimp_ID, KovaTest::MakeSolidImage(10, 8, 0xFFFF8040u));
    pictures.Set(IMAGE_FOOD_Shrimp2_ID, KovaTest::MakeSolidImage(10, 8, 0xFFFF8040u));
    auto image = KovaTest::MakeSolidImage(4, 4, 0);
    Graphics g(image.get());
    plate->Draw(g);
    // The mark made during drawing must be undone: the part has to count as a part of the dish
    // again afterwards. The cached image, which only the first shrimp has, is the trace that its
    // outline was made.
    EXPECT_TRUE(plate->mParts[0]->mIsPart);
    EXPECT_NE(plate->mParts[0]->mCachedImage, nullptr);
    EXPECT_EQ(plate->mParts[1]->mCachedImage, nullptr);
}

// Follows one pizza from raw to baked to cloned; the steps build on each other, so they cannot be
// reordered.
TEST_F(DishKindsTest, PizzaRawBakedAndClone)
{
    auto* pizza = new PizzaItem(false);
    RefHandle<ComplexItem> hold(pizza);
    ASSERT_EQ(AddAll(*pizza, {ITEM_PizzaDough, ITEM_DinnerCheese}), "AA");
    // Cheese on bare dough keeps its plain picture. It turns into the pizza cheese only once sauce
    // is there too, so adding a part must refresh the pictures of parts already present.
    EXPECT_EQ(pizza->FindLastPartOfType(ITEM_DinnerCheese)->mDisplayType, ITEM_DinnerCheese);
    ASSERT_EQ(AddAll(*pizza, {ITEM_TomatoSauce}), "A");
    EXPECT_EQ(pizza->FindLastPartOfType(ITEM_DinnerCheese)->mDisplayType, ITEM_PizzaCheese);
    EXPECT_EQ(pizza->FindLastPartOfType(ITEM_TomatoSauce)->mDisplayType, ITEM_PizzaTomatoSauce);
    EXPECT_TRUE(pizza->HasBase());
    RefHandle<PizzaItem> baked = MakePizzaItem(ITEM_TYPE_NONE, true);
    // The two pizzas do not match while one is raw, and do after Bake, so the baked state is part
    // of the comparison.
    EXPECT_FALSE(pizza->Matches(*baked));
    pizza->Bake();
    EXPECT_TRUE(pizza->Matches(*baked));
    EXPECT_EQ(pizza->FindLastPartOfType(ITEM_PizzaDough)->mDisplayType, ITEM_CheesePizza);
    EXPECT_EQ(pizza->FindLastPartOfType(ITEM_TomatoSauce)->mDisplayType, ITEM_TYPE_NONE);
    // Pictures are noted before a second Bake to show that baking twice changes nothing: the dough
    // stays a cheese pizza and the sauce stays hidden.
    const Types shown = PartDisplayTypes(*pizza);
    pizza->Bake();
    EXPECT_EQ(PartDisplayTypes(*pizza), shown);
    ASSERT_EQ(AddAll(*pizza, {ITEM_WhipCream}), "A");
    RefHandle<Item> copy(pizza->Clone());
    auto* cloned = dynamic_cast<PizzaItem*>(copy.Get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->mBaked);
    EXPECT_EQ(PartDisplayTypes(*cloned), PartDisplayTypes(*pizza));
    ComplexItem* fresh = pizza->NewDish();
    // A new dish comes back with a count of 0, so the caller must put it into a handle; the one on
    // the next line frees it at the end of the test.
    EXPECT_EQ(fresh->mRefCount, 0);
    RefHandle<ComplexItem> holdFresh(fresh);
}

TEST_F(DishKindsTest, MugCreamSitsOverTheMug)
{
    RefHandle<ComplexItem> mug = MakeDish(ITEM_MugDish);
    ASSERT_EQ(AddAll(*mug, {ITEM_HotChocolate, ITEM_WhipCream}), "AA");
    const Item* cream = mug->FindLastPartOfType(ITEM_WhipCream);
    EXPECT_EQ(cream->mDisplayType, ITEM_WhipCream_Mug);
    // absx 5 of the cream picture, minus ox 15 of the mug standing at 0, plus the cream picture's
    // own ox 6, gives -4. Down the same sum is -3 - 30 + 4 = -29.
    EXPECT_EQ(cream->mX, float(5 + (0 - 15) + 6));
    EXPECT_EQ(cream->mY, float(-3 + (0 - 30) + 4));
}

// Places depend on the total number of rolls, so a new roll can move earlier ones: the first sits
// at (0, -10) alone, at (20, 0) with two or three, and at (0, -10) again with four.
TEST_F(DishKindsTest, RollPlatePlaces)
{
    struct Row
    {
        int mRolls;
        std::vector<std::pair<float, float>> mPlaces;
    };
    const Row rows[] = {
        {1, {{0, -10}}},
        {2, {{20, 0}, {-20, 0}}},
        {3, {{20, 0}, {-20, 0}, {0, 12}}},
        {4, {{0, -10}, {20, 0}, {-20, 0}, {0, 12}}},
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> plate = MakeDish(ITEM_ClownPlate);
        // Round brackets choose the vector constructor that makes mRolls copies of the roll;
        // braces would be read as a list of elements.
        ASSERT_EQ(AddAll(*plate, Types(size_t(row.mRolls), ITEM_Kaiserroll)), std::string(size_t(row.mRolls), 'A'));
        for (size_t i = 0; i < row.mPlaces.size(); ++i)
        {
            EXPECT_EQ(plate->mParts[i]->mX, row.mPlaces[i].first) << row.mRolls << " " << i;
            EXPECT_EQ(plate->mParts[i]->mY, row.mPlaces[i].second) << row.mRolls << " " << i;
        }
    }
}

TEST_F(DishKindsTest, SundaeToppingsAndPlaces)
{
    RefHandle<ComplexItem> cup = MakeDish(ITEM_SundaeDish);
    ASSERT_EQ(AddAll(*cup, {ITEM_SmallVanillaSundae, ITEM_HotFudge, ITEM_Sprinkles}), "AAA");
    const Item* sprinkles = cup->FindLastPartOfType(ITEM_Sprinkles);
    EXPECT_EQ(sprinkles->mDisplayType, ITEM_Sprinkles_Fudge_SM);
    // With fudge in the cup the SmallFudge entry is used, not Small: absx 2, minus the cup's ox
    // 12, plus ox 9 of the picture shown, gives -1. Using Small would give -2.
    EXPECT_EQ(sprinkles->mX, float(2 - 12 + 9));
    EXPECT_EQ(sprinkles->mY, float(-20 - 25 + 3));
    EXPECT_EQ(cup->FindLastPartOfType(ITEM_HotFudge)->mDisplayType, ITEM_HotFudge_SM);
    RefHandle<ComplexItem> large = MakeDish(ITEM_SundaeDish);
    ASSERT_EQ(AddAll(*large, {ITEM_LargeVanillaSundae, ITEM_Cherry}), "AA");
    EXPECT_EQ(large->FindLastPartOfType(ITEM_Cherry)->mY, -30.0f);
    ASSERT_EQ(AddAll(*large, {ITEM_Sprinkles}), "A");
    // The cherry was placed before the sprinkles came, yet moves from the Large entry at -30 to
    // LargeWithTopping at -40, so a new topping must also lay out the parts already there.
    EXPECT_EQ(large->FindLastPartOfType(ITEM_Cherry)->mY, -40.0f);
}

TEST_F(DishKindsTest, GroupAcceptsNothingAndClonesItsClip)
{
    auto* group = new GroupItem();
    RefHandle<ComplexItem> hold(group);
    RefHandle<ComplexItem> sandwich = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*sandwich, {ITEM_BottomBun}), "A");
    sandwich->SetXY(-20, 0);
    group->AddMember(*sandwich);
    // Members enter a group through AddMember only; the usual way of adding an ingredient is
    // refused even for a type that a sandwich accepts.
    EXPECT_FALSE(group->AddNewPart(ITEM_BottomBun, false));
    // A layout pass must leave members where the caller put them, here at -20, since a group has
    // no places of its own to give.
    group->LayoutParts();
    EXPECT_EQ(sandwich->mX, -20.0f);
    group->SetClipRect(1, 2, 3, 4);
    RefHandle<Item> copy(group->Clone());
    auto* g2 = dynamic_cast<GroupItem*>(copy.Get());
    ASSERT_NE(g2, nullptr);
    EXPECT_TRUE(g2->mClip);
    EXPECT_EQ(g2->mClipH, 4);
    ASSERT_EQ(g2->GetPartCount(), 1);
    // The clone holds its own copy of the member, so moving or changing one group's dish does not
    // reach the other.
    EXPECT_NE(g2->mParts[0].Get(), sandwich.Get());
    // Drawing clipped leaves the caller's clip as it was.
    auto image = KovaTest::MakeSolidImage(50, 50, 0);
    Graphics g(image.get());
    const Rect before = g.mClip;
    group->Draw(g);
    EXPECT_EQ(g.mClip, before);
}

// A plate served after four rolls sorts after them (equal layers); it still
// goes under them instead of staying where it was dropped.
TEST_F(DishKindsTest, RollPlatePutsALatePlateUnderFourRolls)
{
    RefHandle<ComplexItem> plate = MakeDish(ITEM_ClownPlate);
    ASSERT_EQ(AddAll(*plate, Types(size_t(4), ITEM_Kaiserroll)), "AAAA");
    // The test keeps its own handle and reads the same object after adding: the plate takes the
    // item itself, not a copy, and moves it from (130, 85) to the middle.
    RefHandle<Item> dropped(new Item(ITEM_PlateEntreeSmall));
    dropped->SetXY(130, 85);
    ASSERT_TRUE(plate->AddPart(*dropped, true));
    EXPECT_EQ(PartTypes(*plate), (Types{61, 61, 61, 61, ITEM_PlateEntreeSmall}));
    EXPECT_EQ(dropped->mX, 0.0f);
    EXPECT_EQ(dropped->mY, 0.0f);
    EXPECT_EQ(dropped->mDisplayType, ITEM_PlateEntreeBig);
    // The last roll still gets the fourth place, so the plate behind it in the list is not counted
    // as a roll.
    EXPECT_EQ(plate->mParts[3]->mX, 0.0f);
    EXPECT_EQ(plate->mParts[3]->mY, 12.0f);
}

// The single-part rules of the pizza, the mug and the roll plate.
TEST_F(DishKindsTest, PartRulesOfPizzaMugAndRollPlate)
{
    struct Row
    {
        ItemType mShows;
        int mLayer;
    };
    // Plain sauce and cheese take their pizza pictures' layers; the rest their own.
    for (const Row& row : {Row{ITEM_TomatoSauce, 4}, Row{ITEM_PizzaTomatoSauce, 4}, Row{ITEM_DinnerCheese, 6},
                           Row{ITEM_PizzaCheese, 6}, Row{ITEM_PizzaPepperoniUC, 8}, Row{ITEM_Pepperoni, 9}})
    {
        // The part is made as pepperoni and only its picture is changed. A layer taken from the
        // ingredient type would be 9 in each row, so this shows that LayerOfPart goes by the
        // display type.
        Item part(ITEM_Pepperoni);
        part.SetDisplayType(row.mShows);
        EXPECT_EQ(PizzaItem::LayerOfPart(part), row.mLayer) << row.mShows;
    }
    for (ItemType t : {ITEM_HotChocolate, ITEM_Cherry, ITEM_PlateEntreeSmall})
        EXPECT_EQ(MugItem::DisplayTypeOf(t), t);
    EXPECT_EQ(MugItem::DisplayTypeOf(ITEM_WhipCream), ITEM_WhipCream_Mug);
    for (ItemType t : {ITEM_Kaiserroll, ITEM_Onions, ITEM_PlateEntreeBig})
        EXPECT_EQ(ClownPlate::DisplayTypeOf(t), t);
    EXPECT_EQ(ClownPlate::DisplayTypeOf(ITEM_PlateEntreeSmall), ITEM_PlateEntreeBig);
}

TEST_F(DishKindsTest, MenuDessertIsAPlateWithTheDessert)
{
    DessertItem* cake = MakeDessertItem(ITEM_CherryPie);
    EXPECT_EQ(cake->mRefCount, 0);
    RefHandle<ComplexItem> hold(cake);
    EXPECT_EQ(PartTypes(*cake), (Types{ITEM_PlateEntreeSmall, ITEM_CherryPie}));
    // Unlike on the dinner, breakfast and roll plates, the small plate keeps its small picture
    // here.
    EXPECT_EQ(PartDisplayTypes(*cake), (Types{ITEM_PlateEntreeSmall, ITEM_CherryPie}));
    // Something the plate refuses is left out.
    RefHandle<ComplexItem> refused(MakeDessertItem(ITEM_Waffle));
    EXPECT_EQ(PartTypes(*refused), (Types{ITEM_PlateEntreeSmall}));
}

TEST_F(DishKindsTest, FryPackAndSundaeAreTheSameKindOnlyByTheirFirstPart)
{
    struct Row
    {
        ItemType mDish;
        Types mA, mB;
        bool mSame;
    };
    // Extra parts after the first do not matter, a different size does, and an empty pack is not
    // the same kind as a filled one. Both directions are checked below because the comparison must
    // be symmetric.
    const Row rows[] = {
        {ITEM_FryPack, {ITEM_SmallFries}, {ITEM_SmallFries, ITEM_Ketchup}, true},
        {ITEM_FryPack, {ITEM_SmallFries}, {ITEM_LargeFries}, false},
        {ITEM_FryPack, {}, {ITEM_LargeFries}, false},
        {ITEM_SundaeDish, {ITEM_SmallVanillaSundae}, {ITEM_SmallVanillaSundae, ITEM_Cherry}, true},
        {ITEM_SundaeDish, {ITEM_SmallVanillaSundae}, {ITEM_LargeVanillaSundae}, false},
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> a = MakeDish(row.mDish), b = MakeDish(row.mDish);
        ASSERT_EQ(AddAll(*a, row.mA), std::string(row.mA.size(), 'A'));
        ASSERT_EQ(AddAll(*b, row.mB), std::string(row.mB.size(), 'A'));
        EXPECT_EQ(a->IsSameKind(*b), row.mSame) << row.mDish << " " << row.mSame;
        EXPECT_EQ(b->IsSameKind(*a), row.mSame) << row.mDish << " " << row.mSame;
    }
}

TEST_F(DishKindsTest, FryPackShowsItsFirstPartsRectangle)
{
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_FOOD_SmallFries_ID, KovaTest::MakeSolidImage(12, 9, 0xFFFFFF00u));
    RefHandle<ComplexItem> pack = MakeDish(ITEM_FryPack);
    pack->SetXY(20.7f, 31.2f);
    // With no first part to measure, the pack falls back to its plain rectangle.
    EXPECT_EQ(pack->GetDisplayRect(), pack->GetRect());
    ASSERT_EQ(AddAll(*pack, {ITEM_SmallFries}), "A");
    Rect expected = pack->mParts[0]->GetDrawRect();
    // The part's rectangle is relative to the pack, whose place is cut to whole pixels: 20.7
    // becomes 20 and 31.2 becomes 31. Rounding would give 21 across.
    expected.mX += 20;
    expected.mY += 31;
    EXPECT_EQ(pack->GetDisplayRect(), expected);
    EXPECT_EQ(expected.mWidth, 12);
}

// Fries, curly fries and onion rings count as a fry side, with or without the tray; nuggets and an
// empty pack do not.
TEST_F(DishKindsTest, SnackPackFrySide)
{
    struct Row
    {
        Types mAdds;
        bool mFrySide;
    };
    for (const Row& row : {Row{{ITEM_SnackTray, ITEM_ChickenNugget}, false}, Row{{ITEM_SmallFries}, true},
                           Row{{ITEM_SnackTray, ITEM_SmallOnionRings}, true}, Row{{ITEM_SmallCurlyFries}, true},
                           Row{{}, false}})
    {
        auto* pack = new SnackItem();
        RefHandle<ComplexItem> hold(pack);
        ASSERT_EQ(AddAll(*pack, row.mAdds), std::string(row.mAdds.size(), 'A'));
        EXPECT_EQ(pack->HasFrySide(), row.mFrySide) << row.mAdds.size();
    }
}

// The top of a sandwich is its last part's top; the top of a salad its bowl's.
TEST_F(DishKindsTest, SandwichAndSaladTops)
{
    RefHandle<ComplexItem> sandwich = MakeDish(ITEM_Sandwich);
    EXPECT_EQ(sandwich->GetTopOffset(), 0);
    ASSERT_EQ(AddAll(*sandwich, {ITEM_BottomBun, ITEM_TopBun}), "AA");
    EXPECT_EQ(sandwich->GetTopOffset(), 7 + 4); // the top bun's oy over a bottom bun 4 high
    RefHandle<ComplexItem> salad = MakeDish(ITEM_Salad);
    EXPECT_EQ(salad->GetTopOffset(), 0);
    ASSERT_EQ(AddAll(*salad, {ITEM_Bowl, ITEM_Lettuce}), "AA");
    // 12 is the bowl's oy; the lettuce lying in it adds nothing to the top.
    EXPECT_EQ(salad->GetTopOffset(), 12);
}

TEST_F(DishKindsTest, PouringGravyMarksEveryGravy)
{
    struct Row
    {
        Types mAdds;
        ItemType mPoured;
        int mMarked;
    };
    // The last row pours one of two chickens and marks just that one, so marking all parts of a
    // type is special to gravy.
    const Row rows[] = {
        {{ITEM_ChickenGrilled, ITEM_ChickenGrilled, ITEM_Gravy}, ITEM_Gravy, 2}, // the top-up's gravy too
        {{ITEM_ChickenGrilled, ITEM_Gravy}, ITEM_Gravy, 1},
        {{ITEM_ChickenGrilled, ITEM_ChickenGrilled, ITEM_Gravy}, ITEM_ChickenGrilled, 1},
    };
    for (const Row& row : rows)
    {
        RefHandle<ComplexItem> plate = MakeDish(ITEM_Dinner);
        ASSERT_EQ(AddAll(*plate, row.mAdds), std::string(row.mAdds.size(), 'A'));
        plate->SetPourAlpha(77);
        plate->BeginPouringPart(*plate->FindLastPartOfType(row.mPoured));
        int marked = 0;
        for (const RefHandle<Item>& part : plate->mParts)
            marked += part->mBeingPoured ? 1 : 0;
        EXPECT_EQ(marked, row.mMarked) << row.mPoured;
        // The pour alpha was set before pouring began and must survive BeginPouringPart.
        EXPECT_EQ(plate->mPourAlpha, 77);
    }
}

// A clipped group cuts off what lies outside its rectangle.
TEST_F(DishKindsTest, ClippedGroupCutsItsMembers)
{
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_FOOD_Cheese_ID, KovaTest::MakeSolidImage(10, 6, 0xFFFFCC00u));
    for (bool clip : {false, true})
    {
        auto* group = new GroupItem();
        RefHandle<ComplexItem> hold(group);
        RefHandle<Item> cheese(new Item(ITEM_Cheese));
        cheese->SetXY(0, 0);
        group->AddMember(*cheese);
        // AddMember leaves the item independent: it is not flagged as a part and its ingredient
        // does not enter the group's counts.
        EXPECT_FALSE(cheese->mIsPart);
        EXPECT_EQ(group->mIngredientCounts.GetTotal(), 0);
        group->SetXY(4, 3);
        if (clip)
            group->SetClipRect(0, 0, 5, 6);
        auto image = KovaTest::MakeSolidImage(20, 12, 0);
        Graphics g(image.get());
        group->Draw(g);
        const uint32_t* bits = image->GetBits();
        // The cheese covers x 4 to 13 and y 3 to 8 on the canvas. The clip, taken relative to the
        // group at (4, 3), keeps x 4 to 8, so the pixel at (6, 5) is drawn and the one at (11, 5)
        // is cut. A clip in canvas coordinates would end before x 5 and fail here.
        EXPECT_NE(bits[5 * 20 + 6], 0u) << clip;                // inside the clip
        EXPECT_EQ(bits[5 * 20 + 11] != 0u, !clip) << clip;     // right of it
    }
}

} // namespace
