// Dish layouts from the game's own coordinates file: the data, not only the
// code, must give a sound stack.

#include "game/items/ComplexItem.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/items/DishTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeDish;

bool IsCondimentPart(ItemType type) { return type == ITEM_Ketchup || type == ITEM_Mustard || type == ITEM_Ranch; }

#ifdef PELMORRA_TEST_DATA_DIR
std::string GameCoordsText()
{
    std::ifstream file(std::string(PELMORRA_TEST_DATA_DIR) + "/levels/Coords.xml");
    EXPECT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The picture origins of the dish's parts drawn as the display type, in part order.
std::vector<Point> OriginsOf(ComplexItem& dish, ItemType display)
{
    std::vector<Point> origins;
    for (const RefHandle<Item>& part : dish.mParts)
        if (part->mDisplayType == display)
            origins.push_back(part->GetPictureOrigin());
    return origins;
}
#endif

// Condiments sort after every bun and filling, so the sandwich's stack is laid
// out in full and the condiment row stands over its top.
TEST(RealCoordsLayoutTest, CondimentsNeverStopTheSandwichStack)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::ScopedCoords coords(GameCoordsText());
    const std::vector<std::vector<ItemType>> rows = {
        {ITEM_TopBun, ITEM_Ketchup},
        {ITEM_BottomBun, ITEM_Mustard},
        {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Ketchup, ITEM_TopBun},
        {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Lettuce, ITEM_TopBun, ITEM_Ketchup, ITEM_Mustard, ITEM_Ranch},
    };
    for (const auto& adds : rows) {
        RefHandle<ComplexItem> sandwich = MakeDish(ITEM_Sandwich);
        ASSERT_EQ(AddAll(*sandwich, adds), std::string(adds.size(), 'A'));
        float top = 1.0f;
        float highestCondiment = -1000.0f;
        bool condimentSeen = false;
        for (const RefHandle<Item>& part : sandwich->mParts) {
            if (IsCondimentPart(part->mType)) {
                condimentSeen = true;
                highestCondiment = std::max(highestCondiment, part->mY);
                continue;
            }
            EXPECT_FALSE(condimentSeen) << "a condiment sorts before part " << part->mType;
            EXPECT_EQ(part->mX, 0.0f) << "part " << part->mType;
            EXPECT_LT(part->mY, top) << "part " << part->mType;
            top = part->mY;
        }
        EXPECT_LT(highestCondiment, top) << "the condiment row stands over the stack";
    }
#endif
}

// A plate of two waffles shows two grids side by side, never one thick
// waffle; sugar sifted on them is drawn over the top waffle, never as a third
// waffle on the stack.
TEST(RealCoordsLayoutTest, TwoWafflesShowAsTwoAndSugarLiesOnTheTopOne)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::ScopedCoords coords(GameCoordsText());
    RefHandle<ComplexItem> plate = MakeDish(ITEM_Breakfast);
    ASSERT_EQ(AddAll(*plate, {ITEM_PlateEntreeSmall, ITEM_Waffle, ITEM_Waffle, ITEM_Sugar}), "AAAA");
    const std::vector<Point> waffles = OriginsOf(*plate, ITEM_Waffle);
    ASSERT_EQ(waffles.size(), 2u);
    EXPECT_GE(std::abs(waffles[1].mX - waffles[0].mX), 16) << "the second waffle hides the first";
    const std::vector<Point> sugar = OriginsOf(*plate, ITEM_Sugar_Waffle);
    ASSERT_EQ(sugar.size(), 1u);
    EXPECT_EQ(sugar[0].mX, waffles[1].mX);
    EXPECT_EQ(sugar[0].mY, waffles[1].mY);
#endif
}

// A plate of two pancake stacks shows both stacks side by side, never one
// taller stack; syrup poured on them shows as a syrup pancake laid on the top
// one, never as a third stack beside them.
TEST(RealCoordsLayoutTest, TwoPancakeStacksShowAsTwoAndSyrupLiesOnTheTopOne)
{
#ifndef PELMORRA_TEST_DATA_DIR
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::ScopedCoords coords(GameCoordsText());
    RefHandle<ComplexItem> plate = MakeDish(ITEM_Breakfast);
    ASSERT_EQ(AddAll(*plate, {ITEM_PlateEntreeSmall, ITEM_Pancake, ITEM_Pancake}), "AAA");
    const std::vector<Point> stacks = OriginsOf(*plate, ITEM_Pancake);
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_GE(std::abs(stacks[1].mX - stacks[0].mX), 16) << "the second stack hides the first";
    ASSERT_EQ(AddAll(*plate, {ITEM_Syrup}), "A");
    EXPECT_EQ(OriginsOf(*plate, ITEM_Pancake), stacks) << "syrup moved the stacks";
    const std::vector<Point> syrup = OriginsOf(*plate, ITEM_Syrup_Pancake);
    ASSERT_EQ(syrup.size(), 1u);
    EXPECT_EQ(syrup[0].mX, stacks[1].mX);
    EXPECT_LT(syrup[0].mY, stacks[1].mY) << "the syrup pancake lies under the top stack";
#endif
}

} // namespace
