// Derivation chain, families, container pictures, toppings and the per-type
// geometry read through the coordinates records.

#include "game/items/ItemTypeUtils.h"

#include "game/items/ItemCoords.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Kova;
using KovaTest::ResourcePictures;

// Checks the item-type helpers against tables of fixed answers: the walk from a finished dish back
// to what it is built from, the numeric families, topping names, container pictures and the
// geometry records. The derivation, family and topping tests only pass types or names in and need
// no setup. The container test loads small pictures through its fixture and then compares
// pointers. The geometry test loads coordinate records for one block and checks that a display
// rule is gone once the block ends.
struct RootCase
{
    ItemType mType;
    ItemType mRoot;
};

class RootItemTypeTest : public ::testing::TestWithParam<RootCase>
{
};

// Two functions do this walk, and both must give the same root for each row.
TEST_P(RootItemTypeTest, WalksBackToTheRoot)
{
    EXPECT_EQ(GetRootItemType(GetParam().mType), GetParam().mRoot);
    EXPECT_EQ(GetRootItemType2(GetParam().mType), GetParam().mRoot);
}

// Drinks keep their size on the way back, so a small float ends at the small drink container and a
// large shake at the large one. A type with nothing before it, such as ITEM_BeefPatty, is its own
// root, and ITEM_TYPE_NONE and 264 also come back unchanged.
const RootCase kRootCases[] = {
    {ITEM_SmallVanillaColaFloat, ITEM_SmallDrinkCont}, {ITEM_LargeVanillaColaFloat, ITEM_LargeDrinkCont},
    {ITEM_SmallVanillaShake, ITEM_SmallDrinkCont},     {ITEM_LargeStrawberryShake, ITEM_LargeDrinkCont},
    {ITEM_FlakesMilkBowl, ITEM_Bowl},                  {ITEM_HotChocolate, ITEM_CoffeeMug},
    {ITEM_FudgeMug, ITEM_CoffeeMug},                   {ITEM_TomatoSoup, ITEM_Bowl},
    {ITEM_BeefPatty, ITEM_BeefPatty},                  {ITEM_LargeCurlyFries, ITEM_LargeSideCont},
    {ITEM_SmallStrawberrySundae, ITEM_SmallSundaeCont}, {ITEM_SteakGrilled, ITEM_SteakRaw},
    {ITEM_OJ, ITEM_Glass},                             {ITEM_Toast, ITEM_Bread},
    {ITEM_TYPE_NONE, ITEM_TYPE_NONE},                  {264, 264},
};

INSTANTIATE_TEST_SUITE_P(Chain, RootItemTypeTest, ::testing::ValuesIn(kRootCases));

// The second argument is the type the walk began at, and it settles steps where one type has two
// possible predecessors. ITEM_SmallVanillaShakePre steps back to ITEM_SmallCola on the way from a
// float, but straight to ITEM_SmallDrinkCont on the way from a shake.
TEST(ItemTypeUtilsTest, AmbiguousStepsFollowTheStartingType)
{
    EXPECT_EQ(GetPreviousItemType(ITEM_FlakesBowl, ITEM_FlakesBowl), ITEM_Bowl);
    EXPECT_EQ(GetPreviousItemType(ITEM_FlakesBowl, ITEM_FlakesMilkBowl), ITEM_MilkBowl);
    EXPECT_EQ(GetPreviousItemType(ITEM_SmallVanillaShakePre, ITEM_SmallVanillaColaFloat), ITEM_SmallCola);
    EXPECT_EQ(GetPreviousItemType(ITEM_SmallVanillaShakePre, ITEM_SmallVanillaShake), ITEM_SmallDrinkCont);
    EXPECT_EQ(GetPreviousItemType(ITEM_FudgeMug, ITEM_HotChocolate), ITEM_MilkMug);
    EXPECT_EQ(GetPreviousItemType(ITEM_FudgeMug, ITEM_FudgeMug), ITEM_CoffeeMug);
}

TEST(ItemTypeUtilsTest, Families)
{
    // The six ranges do not overlap, and the loop also tries -1 and 264, which must belong to no
    // family. For example, 111 is still a shake base while 112 is a shake, so a bound that slips
    // by one fails here.
    for (ItemType t = -1; t <= 264; ++t)
    {
        EXPECT_EQ(IsSideItemType(t), t >= 100 && t <= 105) << t;
        EXPECT_EQ(IsSundaeItemType(t), t >= 118 && t <= 123) << t;
        EXPECT_EQ(IsContainerItemType(t), t >= 19 && t <= 24) << t;
        EXPECT_EQ(IsSodaItemType(t), t >= 92 && t <= 97) << t;
        EXPECT_EQ(IsShakeItemType(t), t >= 112 && t <= 117) << t;
        EXPECT_EQ(IsShakeBaseItemType(t), t >= 106 && t <= 111) << t;
    }
    // A type that is already small, or that has no sizes at all, returns itself.
    EXPECT_EQ(GetSmallItemType(ITEM_LargeDrinkCont), ITEM_SmallDrinkCont);
    EXPECT_EQ(GetSmallItemType(ITEM_LargeSundaeCont), ITEM_SmallSundaeCont);
    EXPECT_EQ(GetSmallItemType(ITEM_LargeStrawberrySundae), ITEM_SmallStrawberrySundae);
    EXPECT_EQ(GetSmallItemType(ITEM_SmallCola), ITEM_SmallCola);
    EXPECT_EQ(GetSmallItemType(ITEM_Cheese), ITEM_Cheese);
}

TEST(ItemTypeUtilsTest, Toppings)
{
    // Letter case is ignored but nothing is trimmed: the trailing space in "Cherry " makes it as
    // unknown as "Gravy".
    EXPECT_EQ(GetToppingType("ketchup"), ITEM_Ketchup);
    EXPECT_EQ(GetToppingType("HOTFUDGE"), ITEM_HotFudge);
    EXPECT_EQ(GetToppingType("Sprinkles"), ITEM_Sprinkles);
    EXPECT_EQ(GetToppingType("Gravy"), ITEM_TYPE_NONE);
    EXPECT_EQ(GetToppingType(""), ITEM_TYPE_NONE);
    EXPECT_EQ(GetToppingType("Cherry "), ITEM_TYPE_NONE);
}

class ContainerPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (ResourceId id : {IMAGE_FOOD_SnackTrayFront_ID, IMAGE_CONT_DRINKBACK_SM_ID, IMAGE_CONT_DRINKFRONT_SM_ID,
                              IMAGE_CONT_DRINKBACK_LG_ID, IMAGE_CONT_DRINKFRONT_LG_ID, IMAGE_CONT_SIDESFRONT_SM_ID,
                              IMAGE_CONT_SIDESFRONT_LG_ID, IMAGE_CONT_SUNDAEBACK_SM_ID, IMAGE_CONT_SUNDAEFRONT_SM_ID,
                              IMAGE_CONT_SUNDAEBACK_LG_ID, IMAGE_CONT_SUNDAEFRONT_LG_ID, IMAGE_GLASS_BACK_ID,
                              IMAGE_GLASS_FRONT_ID, IMAGE_COFFEEMUG_FRONT_ID, IMAGE_BOWL_BACK_ID, IMAGE_BOWL_FRONT_ID})
            mPictures.Set(id, KovaTest::MakeSolidImage(2, 2, 0xFF000000u | uint32_t(id)));
    }
    // Held by the fixture so that the pictures outlive the test body, which compares pointers to
    // them.
    ResourcePictures mPictures;
};

TEST_F(ContainerPictureTest, BackAndFrontByType)
{
    struct Case
    {
        std::vector<ItemType> mTypes;
        Image* mBack;
        Image* mFront;
    };
    // The table copies the picture pointers as it is built, so it must stand inside the test,
    // after SetUp has run. A filled container shares the pictures of its empty one: small soda 92
    // gives the same pair as small container 19, and large soda 93 the same as 20. A null means no
    // picture on that side.
    const Case cases[] = {
        {{13}, nullptr, IMAGE_FOOD_SnackTrayFront},
        {{19, 92, 94, 96, 106, 108, 110, 112, 114, 116}, IMAGE_CONT_DRINKBACK_SM, IMAGE_CONT_DRINKFRONT_SM},
        {{20, 93, 95, 97, 107, 109, 111, 113, 115, 117}, IMAGE_CONT_DRINKBACK_LG, IMAGE_CONT_DRINKFRONT_LG},
        {{21, 100, 102, 104}, nullptr, IMAGE_CONT_SIDESFRONT_SM},
        {{22, 101, 103, 105}, nullptr, IMAGE_CONT_SIDESFRONT_LG},
        {{23, 118, 120, 122}, IMAGE_CONT_SUNDAEBACK_SM, IMAGE_CONT_SUNDAEFRONT_SM},
        {{24, 119, 121, 123}, IMAGE_CONT_SUNDAEBACK_LG, IMAGE_CONT_SUNDAEFRONT_LG},
        {{36, 135, 136}, IMAGE_GLASS_BACK, IMAGE_GLASS_FRONT},
        {{37, 131, 132, 133, 134}, nullptr, IMAGE_COFFEEMUG_FRONT},
        {{57, 124, 125, 126, 127}, IMAGE_BOWL_BACK, IMAGE_BOWL_FRONT},
        {{128, 129, 130}, IMAGE_BOWL_BACK, nullptr},
        {{0, 98, 99, 150, 153, 264, -1}, nullptr, nullptr},
    };
    for (const Case& c : cases)
        for (ItemType t : c.mTypes)
        {
            EXPECT_EQ(GetContainerBackImage(t), c.mBack) << t;
            EXPECT_EQ(GetContainerFrontImage(t), c.mFront) << t;
        }
}

TEST(ItemGeometryTest, ReadsTheRecordsAndFallsBackToDefaults)
{
    EXPECT_EQ(GetItemOffset(ITEM_Cheese).mX, 0); // nothing loaded: the default record
    {
        // The records hold only while coords lives, hence the inner block.
        KovaTest::ScopedCoords coords(
            "<Item type=\"Cheese\" ox=\"4\" oy=\"5\" adjustx=\"6\" adjusty=\"7\" height=\"8\" layer=\"9\"/>"
            "<DisplayType type=\"Cheese\" display=\"CheeseMelt\">melt</DisplayType>");
        EXPECT_EQ(GetItemOffset(ITEM_Cheese).mX, 4);
        EXPECT_EQ(GetItemOffset(ITEM_Cheese).mY, 5);
        EXPECT_EQ(GetItemAdjust(ITEM_Cheese).mX, 6);
        EXPECT_EQ(GetItemAdjust(ITEM_Cheese).mY, 7);
        EXPECT_EQ(GetItemHeight(ITEM_Cheese), 8);
        EXPECT_EQ(GetItemLayer(ITEM_Cheese), 9);
        // Types outside the table, above or below, get the default record instead of an
        // out-of-range read.
        EXPECT_EQ(GetItemCoords(264).mBrightness, 64);
        EXPECT_EQ(GetItemCoords(-7).mOX, 0);
        // Unlike topping names, the display key is case-sensitive, and a key that finds no rule
        // returns the type it was given.
        EXPECT_EQ(FindItemDisplayType("melt", ITEM_Cheese), ITEM_CheeseMelt);
        EXPECT_EQ(FindItemDisplayType("Melt", ITEM_Cheese), ITEM_Cheese);
    }
    EXPECT_EQ(FindItemDisplayType("melt", ITEM_Cheese), ITEM_Cheese);
}

} // namespace
