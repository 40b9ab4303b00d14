#pragma once
// What a dropped item becomes: the one combiner adds it to the dish it lands
// on, or starts the first dish kind that accepts both items, or only tests
// whether the drop would work. It keeps one empty prototype dish per kind in
// a fixed order (the first accepting kind wins) and links the kinds that
// may hold a finished dish of an earlier kind.

#include "game/items/ComplexItem.h"
#include "OruLib/RefCount.h"

#include <vector>

namespace Kova {

class ItemCounts;
class ItemTypeSet;

class ItemCombiner
{
public:
    // No prototypes; the kinds' sets exist from here on (and so outlive it).
    ItemCombiner();
    virtual ~ItemCombiner();
    ItemCombiner(const ItemCombiner&) = delete;
    ItemCombiner& operator=(const ItemCombiner&) = delete;

    // One empty dish per kind in the fixed order, then the nested-kind links.
    // Called once the coordinates are loaded (the links read their flags).
    void CreatePrototypes();
    // Releases every prototype.
    void Clear();
    // Drops item onto target. On success result holds what takes the
    // target's place (untouched when only testing). False changes nothing.
    bool CombineItems(Item& item, Item& target, bool onlyTesting, RefHandle<Item>& result);
    // The empty dish an order of a dish type starts from; a plain item for
    // any other type (and for a dish type without a prototype).
    RefHandle<Item> MakeItemOfType(ItemType type);
    // The ingredient set of a dish type's kind; null without a prototype.
    ItemTypeSet* FindTypeSet(ItemType dishType) const;
    // Some kind can start a dish from the two items.
    bool CanStartAnyDish(Item& a, Item& b, RefHandle<ComplexItem>* out);
    // Two sets share at least two members, one of which the belt can bring.
    static bool SharesConveyorMembers(const ItemTypeSet& a, const ItemTypeSet& b);
    // Appends to each kind's set the earlier kinds whose finished dishes it may hold.
    void LinkNestedDishes();

    // Makes the toaster's load prototype; the kitchen registers it so that it
    // takes its place (14th) among the prototypes.
    static void SetToasterPrototypeMaker(ComplexItem* (*maker)());

    std::vector<RefHandle<ComplexItem>> mPrototypes;
};

// The game's one combiner.
extern ItemCombiner gItemCombiner;

// A recipe: the ingredients that describe a result type.
class ItemRecipe : public RefCount
{
public:
    explicit ItemRecipe(ItemType resultType) : mResultType(resultType) {}
    void AddIngredient(ItemType type) { mIngredients.push_back(type); }

    std::vector<int> mIngredients;
    int mResultType;
};

// The list's length equals the counts' total and every listed type is counted.
bool RecipeMatches(const std::vector<int>& ingredients, const ItemCounts& counts);
// Types that take part in combining: ingredients and the combining dish types.
bool IsCombinableItemType(ItemType type);

} // namespace Kova
