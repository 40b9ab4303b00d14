// Dishes drawn in software with pictures made by the test and fixture
// coordinates, compared with a golden picture: a sandwich with two patties,
// melted cheese and three condiments; a salad with and without its bowl; a
// snack pack in two rows; a pizza raw and baked; a roll plate with four
// rolls; the sample tray with 4 and 8 treats; the robot at three angles.

#include "game/items/DishHelpers.h"
#include "game/items/LunchDishes.h"
#include "game/items/SmallDishes.h"
#include "game/items/SpecialItems.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/items/DishTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "KovaAppFramework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeBlobImage;
using KovaTest::MakeDish;

const char* const kDishGoldenCoords = R"(
<Item type="BottomBun" ox="20" oy="8" height="8" layer="0" condimenticonx="0" condimenticony="-40"/>
<Item type="BeefPatty" ox="20" oy="7" height="7" layer="3"/>
<Item type="Cheese" ox="20" oy="3" height="3" layer="4"/>
<Item type="CheeseMelt" ox="22" oy="4" height="3"/>
<Item type="TopBun" ox="20" oy="14" height="14" layer="90"/>
<Item type="Ketchup" ox="5" oy="5" layer="50" icon="true"/>
<Item type="Mustard" ox="5" oy="5" layer="50" icon="true"/>
<Item type="Ranch" ox="5" oy="5" layer="50" icon="true"/>
<Item type="Bowl" ox="30" oy="20" layer="0"/>
<Item type="SaladLettuce" ox="18" oy="6" absx="12" absy="4" layer="1"/>
<Item type="SaladTomato" ox="5" oy="5" absx="-4" absy="2" layer="2"/>
<Item type="SnackTray" ox="40" oy="22" layer="0"/>
<Item type="SnackTrayFront" ox="40" oy="-2" layer="20"/>
<Item type="SnackNugget" ox="7" oy="6" layer="5"/>
<Item type="SnackCarrot" ox="4" oy="8" layer="6"/>
<Item type="PizzaDough" ox="30" oy="12" height="2" layer="0"/>
<Item type="CheesePizza" ox="30" oy="12" height="2" layer="0"/>
<Item type="PizzaTomatoSauce" ox="26" oy="10" height="1" layer="1"/>
<Item type="PizzaCheese" ox="24" oy="9" height="1" layer="2"/>
<Item type="PizzaPepperoniUC" ox="10" oy="5" absx="0" absy="-8" layer="3"/>
<Item type="PizzaPepperoniC" ox="10" oy="5" absx="0" absy="-8" layer="3"/>
<Item type="PlateEntreeBig" ox="40" oy="12" layer="0"/>
<Item type="Kaiserroll" ox="10" oy="8"><SubItem id="ClownPlate" layer="2"/></Item>
<Item type="PlateEntreeSmall"><SubItem id="ClownPlate" layer="0"/></Item>
<Item type="Treat" ox="6" oy="5"/>
<Item type="_Sampler" ox="45" oy="20"/>
)";

// A strip of 4 cells of 24 x 30 whose body leans further each cell.
std::unique_ptr<MemoryImage> MakeRobotStrip(uint32_t colour, int height)
{
    auto image = KovaTest::MakeSolidImage(96, height, 0);
    uint32_t* bits = image->GetBits();
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < height; ++y)
            for (int x = 6 + k * 2; x < 18 + k * 2 && x < 24; ++x)
                bits[y * 96 + k * 24 + x] = colour;
    image->mNumCols = 4;
    return image;
}

class DishGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPictures.SetBlobs({
            {IMAGE_FOOD_BottomBun_ID, 40, 10, 0xFFD09040u},   {IMAGE_FOOD_BeefPatty_ID, 40, 8, 0xFF603020u},
            {IMAGE_FOOD_Cheese_ID, 40, 5, 0xFFF0D020u},       {IMAGE_FOOD_CheeseMelt_ID, 44, 7, 0xFFFFE040u},
            {IMAGE_FOOD_TopBun_ID, 40, 16, 0xFFE0A050u},      {IMAGE_FOOD_Ketchup_ID, 10, 10, 0xFFE02020u},
            {IMAGE_FOOD_Mustard_ID, 10, 10, 0xFFE0E020u},     {IMAGE_FOOD_Ranch_ID, 10, 10, 0xFFF0F0F0u},
            {IMAGE_FOOD_Bowl_ID, 60, 24, 0xFFC0C8D0u},        {IMAGE_FOOD_SaladLettuce_ID, 36, 12, 0xFF40C040u},
            {IMAGE_FOOD_SaladTomato_ID, 10, 10, 0xFFE04040u}, {IMAGE_FOOD_SnackTray_ID, 80, 24, 0xFFC03030u},
            {IMAGE_FOOD_SnackTrayFront_ID, 80, 8, 0xFF902020u}, {IMAGE_FOOD_SnackNugget_ID, 14, 10, 0xFFC09040u},
            {IMAGE_FOOD_SnackCarrot_ID, 8, 16, 0xFFF08020u},  {IMAGE_FOOD_PizzaDough_ID, 60, 20, 0xFFE8D0A0u},
            {IMAGE_FOOD_CheesePizza_ID, 60, 20, 0xFFF0C040u}, {IMAGE_FOOD_PizzaTomatoSauce_ID, 52, 16, 0xFFC03020u},
            {IMAGE_FOOD_PizzaCheese_ID, 48, 14, 0xFFF8E8A0u}, {IMAGE_FOOD_PizzaPepperoniUC_ID, 20, 8, 0xFFA02020u},
            {IMAGE_FOOD_PizzaPepperoniC_ID, 20, 8, 0xFF701010u}, {IMAGE_FOOD_PlateEntreeBig_ID, 80, 24, 0xFFF0F0F0u},
            {IMAGE_FOOD_Kaiserroll_ID, 20, 14, 0xFFC08040u},  {IMAGE_FOOD_Treat_ID, 12, 10, 0xFF805020u},
            {IMAGE_SNACKTRAY_PLATE_ID, 90, 26, 0xFF5070C0u},
        });
        mPictures.Set(IMAGE_TOZZLEBOT_ROTATE_ID, MakeRobotStrip(0xFF8090A0u, 40));
        mPictures.Set(IMAGE_TOZZLEBOTBLAST_ROTATE_ID, MakeRobotStrip(0xFFFF8020u, 12));
    }

    KovaTest::ScopedCoords mCoords{kDishGoldenCoords};
    KovaTest::ResourcePictures mPictures;
};

TEST_F(DishGoldenTest, DishesDrawnInSoftware)
{
    auto canvas = KovaTest::MakeSolidImage(480, 200, 0xFF304050u);
    Graphics g(canvas.get());
    auto draw = [&g](Item& item, float x, float y) {
        item.SetXY(x, y);
        item.Draw(g);
    };
    // Sandwich: two patties with melted cheese and three condiments.
    RefHandle<ComplexItem> sandwich = MakeDish(ITEM_Sandwich);
    ASSERT_EQ(AddAll(*sandwich, {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_BeefPatty, ITEM_Cheese, ITEM_TopBun,
                                 ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch}),
              "AAAAAAAAA");
    draw(*sandwich, 35, 90);
    // Salads with and without the bowl.
    RefHandle<SaladItem> salad = MakeSaladFromCode("lt");
    draw(*salad, 110, 90);
    RefHandle<ComplexItem> bare = MakeDish(ITEM_Salad);
    ASSERT_EQ(AddAll(*bare, {ITEM_Lettuce, ITEM_Tomato}), "AA");
    draw(*bare, 180, 90);
    // Snack pack: three nuggets, then a carrot in the second row.
    RefHandle<ComplexItem> snack = MakeDish(ITEM_Snack);
    ASSERT_EQ(AddAll(*snack, {ITEM_SnackTray, ITEM_ChickenNugget, ITEM_ChickenNugget, ITEM_ChickenNugget, ITEM_Carrot}),
              "AAAAA");
    draw(*snack, 270, 90);
    // Pizza raw and baked.
    RefHandle<PizzaItem> raw = MakePizzaItem(ITEM_Pepperoni, false), baked = MakePizzaItem(ITEM_Pepperoni, true);
    draw(*raw, 370, 90);
    draw(*baked, 440, 90);
    // Roll plate with four rolls.
    RefHandle<ComplexItem> rolls = MakeDish(ITEM_ClownPlate);
    ASSERT_EQ(AddAll(*rolls, {ITEM_PlateEntreeSmall, ITEM_Kaiserroll, ITEM_Kaiserroll, ITEM_Kaiserroll,
                              ITEM_Kaiserroll}),
              "AAAAA");
    draw(*rolls, 50, 175);
    // Sample tray with 4 and with 8 treats.
    for (int n : {4, 8})
    {
        SamplerItem tray(nullptr);
        tray.AddTreats(n);
        draw(tray, n == 4 ? 150.0f : 250.0f, 185);
    }
    // The robot at three angles; the flame's flicker comes from the seeded system generator.
    std::srand(7);
    for (int i = 0; i < 3; ++i)
    {
        RobotItem robot;
        robot.SetAngle(float(i) * 1.5f);
        draw(robot, float(340 + 45 * i), 175);
    }
    KovaTest::ExpectMatchesGoldenPng(canvas->GetBits(), canvas->GetWidth(), canvas->GetHeight(),
                                     std::string(KOVA_TEST_DIR) + "/game/items/golden/dishes.png");
}

} // namespace
