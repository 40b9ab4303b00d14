/*
 * Decides what a dropped item and its target become. CombineItems first offers the addition to a
 * dish already among the two, then asks the prototypes in order, and the first that accepts the
 * pair makes the new dish. A test run takes the same path but adds nothing and leaves the result
 * alone. CreatePrototypes must run before any dish can be started or made by type, and it ends by
 * linking kinds through the ingredient sets they share, so those links reach every dish of a kind.
 */
#include "game/items/ItemCombiner.h"

#include "game/items/BreakfastDishes.h"
#include "game/items/DinnerItem.h"
#include "game/items/DishTypeSets.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemCounts.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"
#include "game/items/LunchDishes.h"
#include "game/items/SmallDishes.h"

#include <algorithm>

namespace Kova {

ItemCombiner gItemCombiner;

namespace {

ComplexItem* (*gToasterMaker)() = nullptr;

ComplexItem* AsDish(Item& item)
{
    return item.IsComplex() ? dynamic_cast<ComplexItem*>(&item) : nullptr;
}

} // namespace

ItemCombiner::ItemCombiner()
{
    // Made first, the sets are destroyed after every combiner that holds dishes over them.
    (void)GetDishTypeSet(ITEM_Sandwich);
}

ItemCombiner::~ItemCombiner() = default;

// Only stores the function; it takes effect at the next CreatePrototypes, so it must be registered
// before that call.
void ItemCombiner::SetToasterPrototypeMaker(ComplexItem* (*maker)())
{
    gToasterMaker = maker;
}

void ItemCombiner::CreatePrototypes()
{
    // The order decides which kind wins when several could start a dish.
    ComplexItem* const kinds[] = {
        new SandwichItem(),     new SaladItem(),      new FryItem(),     new SnackItem(),
        new BreakfastSideItem(), new DessertItem(),   new BreakfastSandwichItem(),
        new BreakfastItem(),    new SundaeItem(),     new DinnerItem(),  new PizzaItem(false),
        new SoupItem(),         new CerealItem(),
    };
    // The handles take over the new dishes, which live until Clear or the combiner's end.
    for (ComplexItem* kind : kinds)
        mPrototypes.emplace_back(kind);
    if (gToasterMaker)
        if (ComplexItem* toaster = gToasterMaker())
            mPrototypes.emplace_back(toaster);
    mPrototypes.emplace_back(new MugItem());
    mPrototypes.emplace_back(new ClownPlate());
    // Linking comes last because it compares each prototype with all those before it.
    LinkNestedDishes();
}

// Afterwards no dish can be started, FindTypeSet gives null and MakeItemOfType gives plain items.
// The links stay in the shared sets.
void ItemCombiner::Clear()
{
    mPrototypes.clear();
}

bool ItemCombiner::SharesConveyorMembers(const ItemTypeSet& a, const ItemTypeSet& b)
{
    int shared = 0;
    bool conveyor = false;
    for (ItemType type : a.mMembers)
    {
        if (b.IndexOf(type) < 0)
            continue;
        ++shared;
        conveyor = conveyor || GetItemCoords(type).mConveyor;
    }
    // Two shared types with one on the conveyor pass; a single shared conveyor type fails, and so
    // do three shared types that the belt never brings.
    return shared >= 2 && conveyor;
}

void ItemCombiner::LinkNestedDishes()
{
    // The sets are shared by every dish of a kind: links are rebuilt from
    // nothing, so linking again (a second set of prototypes, new flags)
    // never lists a kind twice.
    for (const RefHandle<ComplexItem>& p : mPrototypes)
        const_cast<ItemTypeSet*>(p->mIngredientCounts.GetTypeSet())->mNestedDishTypes.clear();
    // Starts at 1 because the first kind has no earlier one to hold. With j below i, links run
    // only from a later kind to an earlier one, so two kinds never list each other.
    for (size_t i = 1; i < mPrototypes.size(); ++i)
    {
        auto* outer = const_cast<ItemTypeSet*>(mPrototypes[i]->mIngredientCounts.GetTypeSet());
        for (size_t j = 0; j < i; ++j)
        {
            const ItemTypeSet* inner = mPrototypes[j]->mIngredientCounts.GetTypeSet();
            const ItemType innerType = mPrototypes[j]->mType;
            if (SharesConveyorMembers(*outer, *inner) && !outer->HasNestedDishType(innerType))
                outer->mNestedDishTypes.push_back(innerType);
        }
    }
}

bool ItemCombiner::CombineItems(Item& item, Item& target, bool onlyTesting, RefHandle<Item>& result)
{
    // Read before any part is added, since the dish that takes the target's place may be the
    // dropped item and must get the target's position and tag.
    const float x = target.mX, y = target.mY;
    const int32_t tag = target.mOwnerTag;
    Item* receiver = &target;
    Item* addition = &item;
    // A dish dropped on a plain item becomes the receiver, so the plain item is added to it. Two
    // dishes keep their roles.
    if (item.IsComplex() && !target.IsComplex())
        std::swap(receiver, addition);
    if (ComplexItem* dish = AsDish(*receiver))
    {
        // A dish that refuses the addition does not end the attempt: in both modes the prototypes
        // are tried next.
        if (onlyTesting)
        {
            if (dish->CanAddPart(*addition, true))
                return true;
        }
        else if (dish->AddPart(*addition, true))
        {
            dish->mOwnerTag = tag;
            dish->SetXY(x, y);
            result = dish;
            return true;
        }
    }
    RefHandle<ComplexItem> made;
    bool started = false;
    // Testing passes null instead of a handle, so no dish is handed back and only the answer
    // counts.
    for (const RefHandle<ComplexItem>& prototype : mPrototypes)
        if (prototype->TryStartDish(*addition, *receiver, onlyTesting ? nullptr : &made))
        {
            started = true;
            break;
        }
    if (!started)
        return false;
    if (onlyTesting)
        return true;
    // Hold both items while they move into the new dish: one may be held only by the caller's result.
    RefHandle<Item> keepReceiver(receiver), keepAddition(addition);
    made->mOwnerTag = tag;
    made->SetXY(x, y);
    // Both parts go in between BeginUpdate and EndUpdate, the receiver before the addition.
    made->BeginUpdate();
    made->AddPart(*receiver, false);
    made->AddPart(*addition, false);
    made->EndUpdate(false);
    result = made.Get();
    return true;
}

RefHandle<Item> ItemCombiner::MakeItemOfType(ItemType type)
{
    // The range test spares other types the search. A dish type without a prototype falls through
    // to the plain item.
    if (type >= ITEM_Breakfast && type <= ITEM_ToasterLoad)
        for (const RefHandle<ComplexItem>& prototype : mPrototypes)
            if (prototype->mType == type)
                return RefHandle<Item>(prototype->NewDish());
    return RefHandle<Item>(new Item(type));
}

ItemTypeSet* ItemCombiner::FindTypeSet(ItemType dishType) const
{
    for (const RefHandle<ComplexItem>& prototype : mPrototypes)
        if (prototype->mType == dishType)
            return const_cast<ItemTypeSet*>(prototype->mIngredientCounts.GetTypeSet());
    return nullptr;
}

bool ItemCombiner::CanStartAnyDish(Item& a, Item& b, RefHandle<ComplexItem>* out)
{
    for (const RefHandle<ComplexItem>& prototype : mPrototypes)
        if (prototype->TryStartDish(a, b, out))
            return true;
    return false;
}

bool RecipeMatches(const std::vector<int>& ingredients, const ItemCounts& counts)
{
    // Checking the length first rejects counts holding more parts than the recipe lists. An empty
    // recipe matches only a total of 0.
    if (int(ingredients.size()) != counts.GetTotal())
        return false;
    for (int type : ingredients)
        if (counts.GetCount(type) < 1)
            return false;
    return true;
}

bool IsCombinableItemType(ItemType type)
{
    // Both ends of a range are included: 40 and 42 combine, 41 does not. Among the dish types,
    // 249, 253 to 255 and 261 are left out.
    static constexpr ItemType kRanges[][2] = {
        {0, 18},    {39, 40},   {42, 47},   {50, 54},   {56, 56},   {58, 64},  {74, 90},
        {140, 149}, {246, 248}, {250, 252}, {256, 260},
    };
    for (const auto& range : kRanges)
        if (type >= range[0] && type <= range[1])
            return true;
    return false;
}

} // namespace Kova
