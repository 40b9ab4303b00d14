// Which items each dish kind accepts: a row is a kind and a sequence of
// added items with the expected answer per add; the counts after the row
// must equal the accepted items.

#include "game/items/ItemTypeSet.h"
#include "tests/game/items/DishTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Kova;
using KovaTest::AddAll;
using KovaTest::MakeDish;

struct RuleRow
{
    const char* mName;
    ItemType mDish;
    std::vector<ItemType> mAdds;
    const char* mExpected; // one A (accepted) or R (refused) per add
};

void PrintTo(const RuleRow& row, std::ostream* os)
{
    *os << row.mName;
}

const std::vector<RuleRow>& Rows()
{
    static const std::vector<RuleRow> rows = {
        // Sandwich: buns, lettuce, tomato and dressings once; patties, cheese, bacon freely.
        {"SandwichSecondBottomBun", ITEM_Sandwich, {0, 1, 0}, "AAR"},
        {"SandwichSecondLettuceTomatoTopBun", ITEM_Sandwich, {4, 4, 5, 5, 7, 7}, "ARARAR"},
        {"SandwichThirdPatty", ITEM_Sandwich, {0, 1, 1, 1, 3, 3, 6, 6}, "AAAAAAAA"},
        {"SandwichForeignType", ITEM_Sandwich, {0, 57, 13}, "ARR"},
        {"SandwichSecondKetchup", ITEM_Sandwich, {32, 33, 34, 32}, "AAAR"},
        // Salad.
        {"SaladBowlLettuceTomatoOlives", ITEM_Salad, {57, 4, 5, 9}, "AAAA"},
        {"SaladCheeseOnTomatoSalad", ITEM_Salad, {57, 4, 5, 9, 64}, "AAAAR"},
        {"SaladMushroomsCheese", ITEM_Salad, {57, 12, 64}, "AAA"},
        {"SaladTwoToppings", ITEM_Salad, {57, 12, 90}, "AAR"},
        {"SaladOnionsTomato", ITEM_Salad, {8, 5}, "AR"},
        {"SaladRepeat", ITEM_Salad, {57, 57, 4, 4}, "ARAR"},
        {"SaladCheeseOlivesCroutonsFree", ITEM_Salad, {57, 4, 64, 9, 10, 32}, "AAAAAA"},
        // Fry pack.
        {"FryContainerAndFries", ITEM_FryPack, {21, 100}, "AR"},
        {"FryFriesWithDips", ITEM_FryPack, {100, 32, 33, 34, 32}, "AAAAR"},
        {"FryTwoPortions", ITEM_FryPack, {101, 105}, "AR"},
        // Snack pack.
        {"SnackDipWithoutTray", ITEM_Snack, {32}, "R"},
        {"SnackTwoDips", ITEM_Snack, {13, 32, 33}, "AAR"},
        {"SnackNuggetsAndWings", ITEM_Snack, {15, 16}, "AR"},
        {"SnackSevenNuggets", ITEM_Snack, {15, 15, 15, 15, 15, 15, 15}, "AAAAAAR"},
        {"SnackFourNuggetsAndCarrot", ITEM_Snack, {15, 15, 15, 15, 18}, "AAAAR"},
        {"SnackThreeNuggetsCarrotCelery", ITEM_Snack, {15, 15, 15, 18, 17}, "AAAAA"},
        {"SnackTwoToysAlone", ITEM_Snack, {13, 14, 14}, "AAA"},
        {"SnackTwoToysWithCarrot", ITEM_Snack, {13, 14, 14, 18}, "AAAR"},
        {"SnackTwoSides", ITEM_Snack, {100, 102}, "AR"},
        {"SnackSecondTray", ITEM_Snack, {13, 13}, "AR"},
        // Soup.
        {"SoupTwoSoups", ITEM_Soup, {150, 151}, "AR"},
        {"SoupSecondCheese", ITEM_Soup, {151, 64, 64, 89, 90}, "AARAA"},
    };
    return rows;
}

class DishRuleTest : public ::testing::TestWithParam<RuleRow>
{
};

TEST_P(DishRuleTest, AcceptsAndCounts)
{
    const RuleRow& row = GetParam();
    RefHandle<ComplexItem> dish = MakeDish(row.mDish);
    ASSERT_TRUE(dish);
    EXPECT_EQ(AddAll(*dish, row.mAdds), row.mExpected);
    std::map<ItemType, int> accepted;
    for (size_t i = 0; i < row.mAdds.size(); ++i)
        if (row.mExpected[i] == 'A')
            ++accepted[row.mAdds[i]];
    int total = 0;
    for (const auto& [type, count] : accepted)
    {
        EXPECT_EQ(dish->GetCount(type), count) << type;
        total += count;
    }
    // Companion parts (tray fronts, dip cups, muffin tops, gravy) are counted too.
    EXPECT_GE(dish->mIngredientCounts.GetTotal(), total);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DishRuleTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<RuleRow>& info) { return info.param.mName; });

} // namespace
