// Breakfast, dinner and sundae dishes drawn in software with pictures made by
// the test and fixture coordinates, compared with a golden picture: breakfast
// plates with two and with three layer groups, a dinner plate spread with two
// chickens, and a small fudge sundae with sprinkles.

#include "game/items/BreakfastDishes.h"
#include "game/items/DinnerItem.h"
#include "game/items/SmallDishes.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/items/DishTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeBlobImage;
using KovaTest::MakeDish;

const char* const kMealsGoldenCoords = R"(
<Item type="PlateEntreeSmall" ox="30" oy="10" height="6"/>
<Item type="PlateEntreeBig" ox="45" oy="14" height="6">
  <SubItem id="Breakfast" layer="0"/>
  <SubItem id="Breakfast1" adjustx="-18" adjusty="-6"/>
  <SubItem id="Breakfast2" adjustx="18" adjusty="-6"/>
  <SubItem id="Breakfast1b" adjustx="-26" adjusty="-4"/>
  <SubItem id="Breakfast2b" adjustx="0" adjusty="-10"/>
  <SubItem id="Breakfast3b" adjustx="26" adjusty="-4"/>
</Item>
<Item type="Bacon_Plate" ox="12" oy="6"><SubItem id="Breakfast" layer="3" adjustx="3" height="3"/></Item>
<Item type="EggFried_Plate" ox="11" oy="7"><SubItem id="Breakfast" layer="5" adjustx="5"/></Item>
<Item type="Hashbrown" ox="10" oy="6"><SubItem id="Breakfast" layer="7" height="4"/></Item>
<Item type="ChickenGrilled" ox="14" oy="10" height="10"/>
<Item type="Cornbread" ox="12" oy="8" height="8"/>
<Item type="SmallVanillaSundae" ox="20" oy="30"/>
<Item type="HotFudge_SM" ox="16" oy="6"/>
<Item type="HotFudge"><SubItem id="Small" absx="0" absy="-4"/></Item>
<Item type="Sprinkles"><SubItem id="SmallFudge" absx="0" absy="-10"/><SubItem id="Small" absx="0" absy="-8"/></Item>
<Item type="Sprinkles_Fudge_SM" ox="14" oy="4"/>
)";

class DishMealsGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPictures.SetBlobs({
            {IMAGE_FOOD_PlateEntreeBig_ID, 90, 28, 0xFFF0F0F0u}, {IMAGE_FOOD_PlateEntreeSmall_ID, 60, 20, 0xFFE0E0E8u},
            {IMAGE_FOOD_Bacon_Plate_ID, 24, 12, 0xFFB04030u},    {IMAGE_FOOD_EggFried_Plate_ID, 22, 14, 0xFFFFF0A0u},
            {IMAGE_FOOD_Hashbrown_ID, 20, 12, 0xFFC08030u},      {IMAGE_FOOD_ChickenGrilled_ID, 28, 20, 0xFFA06020u},
            {IMAGE_FOOD_Cornbread_ID, 24, 16, 0xFFE0B040u},        {IMAGE_FOOD_SmallVanillaSundae_ID, 40, 36, 0xFFF8F0D8u},
            {IMAGE_FOOD_HotFudge_SM_ID, 32, 12, 0xFF5A2E14u},    {IMAGE_FOOD_Sprinkles_Fudge_SM_ID, 28, 8, 0xFFE040C0u},
        });
    }

    KovaTest::ScopedCoords mCoords{kMealsGoldenCoords};
    KovaTest::ResourcePictures mPictures;
};

TEST_F(DishMealsGoldenTest, BreakfastDinnerAndSundaeDrawnInSoftware)
{
    auto canvas = KovaTest::MakeSolidImage(400, 110, 0xFF304050u);
    Graphics g(canvas.get());
    auto draw = [&g](Item& item, float x, float y) {
        item.SetXY(x, y);
        item.Draw(g);
    };
    // Breakfast with two groups (bacon, eggs) on the plate.
    auto* two = new BreakfastItem();
    RefHandle<ComplexItem> holdTwo(two);
    ASSERT_EQ(AddAll(*two, {ITEM_PlateEntreeSmall, ITEM_Bacon, ITEM_EggFried, ITEM_EggFried}), "AAAA");
    EXPECT_EQ(two->mGroupCount, 2);
    draw(*two, 55, 80);
    // Three groups, as a stored dish may hold them (the rule allows two kinds).
    auto* three = new BreakfastItem();
    RefHandle<ComplexItem> holdThree(three);
    three->BeginUpdate();
    ASSERT_EQ(AddAll(*three, {ITEM_PlateEntreeSmall, ITEM_Bacon, ITEM_EggFried}), "AAA");
    three->AddPart(*RefHandle<Item>(new Item(ITEM_Hashbrown)), false);
    three->EndUpdate(false);
    EXPECT_EQ(three->mGroupCount, 3);
    draw(*three, 155, 80);
    // Dinner spread: two chickens (a main and a side) and a cornbread roll.
    auto* dinner = new DinnerItem();
    RefHandle<ComplexItem> holdDinner(dinner);
    ASSERT_EQ(AddAll(*dinner, {ITEM_PlateEntreeSmall, ITEM_ChickenGrilled, ITEM_ChickenGrilled, ITEM_Cornbread}),
              "AAAA");
    EXPECT_TRUE(dinner->mSpread);
    draw(*dinner, 265, 80);
    // Small sundae with hot fudge and sprinkles.
    RefHandle<ComplexItem> sundae = MakeDish(ITEM_SundaeDish);
    ASSERT_EQ(AddAll(*sundae, {ITEM_SmallVanillaSundae, ITEM_HotFudge, ITEM_Sprinkles}), "AAA");
    draw(*sundae, 360, 95);
    KovaTest::ExpectMatchesGoldenPng(canvas->GetBits(), canvas->GetWidth(), canvas->GetHeight(),
                                     std::string(KOVA_TEST_DIR) + "/game/items/golden/dishes_meals.png");
}

} // namespace
