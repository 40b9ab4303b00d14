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

// mAdds and mExpected run in step: letter i is the answer to add i. The two must have the same
// length, because the test reads mExpected at every index of mAdds.
struct RuleRow
{
    // Becomes the last part of the test's full name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest asks of parameter names.
    const char* mName;
    // Goes to MakeDish; a type without a case there gives an empty handle and the row fails before
    // any add.
    ItemType mDish;
    // The order matters, since each answer depends on what the dish already holds. In
    // SideFudgeWithoutDonut type 31 is refused by the empty dish and accepted once 56 is in.
    std::vector<ItemType> mAdds;
    const char* mExpected; // one A (accepted) or R (refused) per add
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleRow. Without it a failure would print the row as raw bytes.
void PrintTo(const RuleRow& row, std::ostream* os)
{
    *os << row.mName;
}

// A function with a static inside, so the table is built on the first call and is ready for
// ValuesIn whatever the order of static initialization.
const std::vector<RuleRow>& Rows()
{
    // Each row starts from an empty dish, and a refused add does not end the row. Limits may
    // depend on several types at once: SnackFourNuggetsAndCarrot has 18 refused after four of 15,
    // while SnackThreeNuggetsCarrotCelery takes both 18 and 17 after three.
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
        // Breakfast plate (no progress limit here: gLevelProgress is -1).
        {"BreakfastBaconWithCream", ITEM_Breakfast, {6, 49}, "AR"},
        {"BreakfastBaconWithButter", ITEM_Breakfast, {6, 47}, "AA"},
        {"BreakfastThreeEggsWithSyrup", ITEM_Breakfast, {43, 43, 43, 48}, "AAAR"},
        {"BreakfastWaffles", ITEM_Breakfast, {138, 138, 138}, "AAR"},
        {"BreakfastPancakesUnlimited", ITEM_Breakfast, {42, 42, 42, 42, 42, 48, 47}, "AAAAAAA"},
        {"BreakfastThreeKinds", ITEM_Breakfast, {6, 43, 44}, "AAR"},
        {"BreakfastFourEggs", ITEM_Breakfast, {43, 43, 43, 43}, "AAAR"},
        {"BreakfastButterAndFruit", ITEM_Breakfast, {42, 47, 50}, "AAR"},
        {"BreakfastSecondBacon", ITEM_Breakfast, {58, 6, 6}, "AAR"},
        {"BreakfastFruitTogether", ITEM_Breakfast, {138, 50, 51}, "AAR"},
        // Breakfast sandwich.
        {"BreakfastSandwichSecondTop", ITEM_BreakfastSandwich, {55, 43, 225}, "AAR"},
        {"BreakfastSandwichBaconAndPatty", ITEM_BreakfastSandwich, {55, 6, 45}, "AAR"},
        // Side plate.
        {"SideTwoToastsNotThree", ITEM_BreakfastSide, {137, 137, 137}, "AAR"},
        {"SideToastWithSugar", ITEM_BreakfastSide, {137, 54}, "AR"},
        {"SideFudgeWithoutDonut", ITEM_BreakfastSide, {58, 31, 56, 31}, "ARAA"},
        {"SideTwoBreads", ITEM_BreakfastSide, {56, 139}, "AR"},
        {"SideCheeseAndFudge", ITEM_BreakfastSide, {56, 3, 31}, "AAR"},
        {"SideDonutSugarJam", ITEM_BreakfastSide, {58, 56, 54, 53}, "AAAA"},
        // Oatmeal.
        {"CerealOneBowlOneFruit", ITEM_Cereal, {127, 130, 50, 51}, "ARAR"},
        // Dinner plate.
        {"DinnerRawWithPlate", ITEM_Dinner, {65, 58}, "AR"},
        {"DinnerRawPair", ITEM_Dinner, {65, 66}, "AA"},
        {"DinnerPastaSauceCheese", ITEM_Dinner, {144, 63, 64}, "AAR"},
        {"DinnerPastaRollPlate", ITEM_Dinner, {144, 59, 58, 140}, "AAAR"},
        {"DinnerTwoMeats", ITEM_Dinner, {145, 149}, "AR"},
        {"DinnerTwoChickensNoSide", ITEM_Dinner, {145, 145, 143, 145}, "AARR"},
        {"DinnerStrips", ITEM_Dinner, {74, 74, 74, 74}, "AAAR"},
        {"DinnerShrimp", ITEM_Dinner, {75, 75, 75, 75, 75, 75}, "AAAAAR"},
        {"DinnerGravyOnSalmon", ITEM_Dinner, {148, 35}, "AR"},
        {"DinnerGravyOnChicken", ITEM_Dinner, {145, 35, 35}, "AAR"},
        {"DinnerCreamOnLasagna", ITEM_Dinner, {78, 49}, "AR"},
        {"DinnerCreamOnSteak", ITEM_Dinner, {149, 49}, "AA"},
        {"DinnerTwoRolls", ITEM_Dinner, {59, 60}, "AR"},
        {"DinnerMealRollSide", ITEM_Dinner, {58, 62, 149, 142, 64, 89, 90, 77}, "AAAAAAAR"},
        // Dessert, pizza, mug, roll plate, sundae.
        {"DessertCakeCreamBerries", ITEM_Dessert, {58, 87, 49, 52}, "AAAA"},
        {"DessertTwoCakes", ITEM_Dessert, {83, 84}, "AR"},
        {"DessertTwoBerries", ITEM_Dessert, {51, 52}, "AR"},
        {"PizzaTwoToppings", ITEM_Pizza, {81, 63, 64, 82, 9}, "AAAAR"},
        {"PizzaCreamRaw", ITEM_Pizza, {81, 49}, "AR"},
        {"MugOnce", ITEM_MugDish, {132, 132, 49, 49}, "ARAR"},
        {"RollPlateFiveRolls", ITEM_ClownPlate, {58, 59, 59, 60, 61, 62}, "AAAAAR"},
        {"RollPlateOnionsWithRoll", ITEM_ClownPlate, {8, 59}, "AR"},
        {"RollPlateOnionsAlone", ITEM_ClownPlate, {58, 8}, "AA"},
        {"SundaeFudgeWithoutSundae", ITEM_SundaeDish, {31, 29, 30, 118, 31}, "RAAAA"},
        {"SundaeSecondSundae", ITEM_SundaeDish, {119, 118}, "AR"},
    };
    return rows;
}

// Holds no state; the test body makes a new dish for each row, so no row sees the parts of
// another.
class DishRuleTest : public ::testing::TestWithParam<RuleRow>
{
};

// Checks a row in two ways: first the answer to each add, then the counts the dish keeps. An add
// that answers correctly but counts wrongly still fails.
TEST_P(DishRuleTest, AcceptsAndCounts)
{
    const RuleRow& row = GetParam();
    RefHandle<ComplexItem> dish = MakeDish(row.mDish);
    // Stops the row here, because the lines below dereference the handle.
    ASSERT_TRUE(dish);
    // A mismatch does not stop the test, so the counts are still compared and help to show which
    // add went wrong.
    EXPECT_EQ(AddAll(*dish, row.mAdds), row.mExpected);
    // Tallied by type because a type may be accepted several times. SandwichThirdPatty gives 0:1,
    // 1:3, 3:2, 6:2 and a total of 8; SandwichSecondBottomBun gives 0:1, 1:1, with the refused
    // second 0 left out. A type whose adds are all refused gets no entry and so no count check.
    std::map<ItemType, int> accepted;
    for (size_t i = 0; i < row.mAdds.size(); ++i)
        if (row.mExpected[i] == 'A')
            ++accepted[row.mAdds[i]];
    // The sum of accepted adds is a lower bound for the dish's own total, not an exact value.
    int total = 0;
    for (const auto& [type, count] : accepted)
    {
        // The type is printed because the row's name alone does not tell which count differs.
        EXPECT_EQ(dish->GetCount(type), count) << type;
        total += count;
    }
    // Companion parts (tray fronts, dip cups, muffin tops, gravy) are counted too.
    EXPECT_GE(dish->mIngredientCounts.GetTotal(), total);
}

// The name function replaces GoogleTest's running index, so a row can be picked by name, as in
// Kinds/DishRuleTest.AcceptsAndCounts/SandwichThirdPatty, and keeps that name when rows are
// inserted above it.
INSTANTIATE_TEST_SUITE_P(Kinds, DishRuleTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<RuleRow>& info) { return info.param.mName; });

} // namespace
