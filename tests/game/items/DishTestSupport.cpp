/*
 * Creates dishes by type number, offers them plain items under the dish's own rule and reads back
 * the parts. A test calls MakeDish, checks the handle, then passes the dish to AddAll and compares
 * the letters or the part lists. No state is kept between calls.
 */
#include "tests/game/items/DishTestSupport.h"

#include "game/items/BreakfastDishes.h"
#include "game/items/DinnerItem.h"
#include "game/items/LunchDishes.h"
#include "game/items/SmallDishes.h"

namespace KovaTest {

using namespace Kova;

// The new object converts to the returned handle. A type without a case gives an empty handle,
// which callers test before use.
RefHandle<ComplexItem> MakeDish(ItemType dishType)
{
    switch (dishType)
    {
    case ITEM_Breakfast: return new BreakfastItem();
    case ITEM_BreakfastSandwich: return new BreakfastSandwichItem();
    case ITEM_BreakfastSide: return new BreakfastSideItem();
    case ITEM_Cereal: return new CerealItem();
    case ITEM_ClownPlate: return new ClownPlate();
    case ITEM_Dessert: return new DessertItem();
    case ITEM_Dinner: return new DinnerItem();
    case ITEM_FryPack: return new FryItem();
    case ITEM_MugDish: return new MugItem();
    case ITEM_Pizza: return new PizzaItem(false);
    case ITEM_Sandwich: return new SandwichItem();
    case ITEM_Salad: return new SaladItem();
    case ITEM_Snack: return new SnackItem();
    case ITEM_Soup: return new SoupItem();
    case ITEM_SundaeDish: return new SundaeItem();
    default: return {};
    }
}

// A refusal does not end the loop, so the string has one letter per type: {0, 1, 0} on a sandwich
// gives "AAR".
std::string AddAll(ComplexItem& dish, const std::vector<ItemType>& types)
{
    std::string result;
    for (ItemType type : types)
        result += dish.AddNewPart(type, false) ? 'A' : 'R';
    return result;
}

std::vector<ItemType> PartTypes(const ComplexItem& dish)
{
    std::vector<ItemType> types;
    for (const RefHandle<Item>& part : dish.mParts)
        types.push_back(part->mType);
    return types;
}

std::vector<ItemType> PartDisplayTypes(const ComplexItem& dish)
{
    std::vector<ItemType> types;
    for (const RefHandle<Item>& part : dish.mParts)
        types.push_back(part->mDisplayType);
    return types;
}

} // namespace KovaTest
