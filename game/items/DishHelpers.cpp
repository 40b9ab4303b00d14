/*
 * Builds sample dishes and answers type questions about plain items and dishes alike. The code
 * builders start from a container part, add a part for each known letter in order and skip other
 * characters; they ignore what AddNewPart returns. MakeCombinedItem instead goes through
 * gItemCombiner, so the combiner's own rules decide what the result becomes.
 */
#include "game/items/DishHelpers.h"

#include "game/items/ItemCombiner.h"
#include "game/items/LunchDishes.h"

namespace Kova {

bool CombineItemsGlobal(Item& item, Item& target, bool onlyTesting, RefHandle<Item>& result)
{
    return gItemCombiner.CombineItems(item, target, onlyTesting, result);
}

bool ItemHasAnyType(Item& item, const ItemType* types, int count, int pruneCategory)
{
    // A dish is judged by its counted parts alone; its own mType is not compared. An item that is
    // not a ComplexItem leaves dish null and is judged by mType.
    auto* dish = item.IsComplex() ? dynamic_cast<ComplexItem*>(&item) : nullptr;
    for (int i = 0; i < count; ++i)
    {
        const ItemType t = types[i];
        if (dish)
        {
            // The count covers all categories, so a required category needs the second test on the
            // parts themselves.
            if (dish->GetCount(t) > 0 && (pruneCategory < 0 || dish->HasPartOfTypeInCategory(t, pruneCategory)))
                return true;
        }
        else if (item.mType == t && (pruneCategory < 0 || item.mPruneCategory == pruneCategory))
            return true;
    }
    return false;
}

bool ItemHasType(Item& item, ItemType type, int pruneCategory)
{
    // The parameter serves as an array of one, valid for the length of the call.
    return ItemHasAnyType(item, &type, 1, pruneCategory);
}

ItemType SaladTypeFromLetter(char letter)
{
    switch (letter)
    {
    case 'c': return ITEM_Croutons;
    case 'l': return ITEM_Lettuce;
    case 'o': return ITEM_Onions;
    case 't': return ITEM_Tomato;
    case 'v': return ITEM_Olives;
    default: return ITEM_TYPE_NONE;
    }
}

RefHandle<SaladItem> MakeSaladFromCode(const std::string& code)
{
    RefHandle<SaladItem> salad(new SaladItem());
    (void)salad->AddNewPart(ITEM_Bowl, false);
    for (char letter : code)
    {
        const ItemType t = SaladTypeFromLetter(letter);
        if (t != ITEM_TYPE_NONE)
            (void)salad->AddNewPart(t, false);
    }
    return salad;
}

RefHandle<SandwichItem> MakeSandwichFromCode(const std::string& code)
{
    RefHandle<SandwichItem> sandwich(new SandwichItem());
    // Must be paired with the EndUpdate below, which closes the batch after the top bun. The code
    // "bc" gives bottom bun, beef, cheese, top bun; an empty code gives just the buns.
    sandwich->BeginUpdate();
    (void)sandwich->AddNewPart(ITEM_BottomBun, false);
    for (char letter : code)
    {
        ItemType t = ITEM_TYPE_NONE;
        switch (letter)
        {
        case 'a': t = ITEM_Bacon; break;
        case 'b': t = ITEM_BeefPatty; break;
        case 'c': t = ITEM_Cheese; break;
        case 'e': t = ITEM_EggFried; break;
        case 'k': t = ITEM_ChickenPatty; break;
        case 'l': t = ITEM_Lettuce; break;
        case 't': t = ITEM_Tomato; break;
        default: continue;
        }
        (void)sandwich->AddNewPart(t, false);
    }
    (void)sandwich->AddNewPart(ITEM_TopBun, false);
    sandwich->EndUpdate(false);
    return sandwich;
}

RefHandle<SnackItem> MakeSnackFromCode(const std::string& code)
{
    RefHandle<SnackItem> snack(new SnackItem());
    (void)snack->AddNewPart(ITEM_SnackTray, false);
    for (char letter : code)
    {
        ItemType t = ITEM_TYPE_NONE;
        // Letters stand for one part unless their case says otherwise: "cn" adds one carrot and
        // three nuggets.
        int n = 1;
        switch (letter)
        {
        case 'c': t = ITEM_Carrot; break;
        case 'e': t = ITEM_Celery; break;
        case 'f':
        case 's': t = ITEM_SmallFries; break;
        case 'n': t = ITEM_ChickenNugget, n = 3; break;
        case 'o': t = ITEM_SmallOnionRings; break;
        case 't': t = ITEM_SnackToy; break;
        case 'u': t = ITEM_SmallCurlyFries; break;
        case 'w': t = ITEM_ChickenWing, n = 3; break;
        default: continue;
        }
        for (int i = 0; i < n; ++i)
            (void)snack->AddNewPart(t, false);
    }
    return snack;
}

RefHandle<Item> MakeCombinedItem(ItemType type, ItemType t1, ItemType t2, ItemType t3, ItemType t4)
{
    RefHandle<Item> result(new Item(type));
    for (ItemType t : {t1, t2, t3, t4})
    {
        // Ends the list, so types after a gap are not used.
        if (t == ITEM_TYPE_NONE)
            break;
        RefHandle<Item> part(new Item(t));
        RefHandle<Item> combined;
        // The outcome may be another object than the target, so later types must be dropped on it.
        // A refused type is passed over and the result so far stays.
        if (gItemCombiner.CombineItems(*part, *result, false, combined))
            result = combined;
    }
    return result;
}

} // namespace Kova
