/*
 * Supplies the one shared ItemTypeSet of each dish kind. The first GetDishTypeSet call builds a
 * SetTable, which fills a slot per row of KindSets and then clears the enabled marks of the
 * disabled members. Later calls only index that table, so callers receive pointers to the same
 * sets, which the table owns and keeps for the rest of the program.
 */
#include "game/items/DishTypeSets.h"

#include "game/items/ItemTypeSet.h"

#include <initializer_list>
#include <vector>

namespace Kova {

namespace {

struct KindSet
{
    ItemType mDishType;
    std::vector<ItemType> mMembers;  // registration order
    std::vector<ItemType> mDisabled; // members whose enabled mark is cleared
};

// Member lists by kind. The group dish (254) shares the sandwich's set.
const std::vector<KindSet>& KindSets()
{
    // Built on first use, so it is ready even if a set is requested during static initialisation.
    static const std::vector<KindSet> sets = {
        {ITEM_Breakfast,
         {58, 40, 46, 43, 44, 45, 6, 138, 42, 47, 48, 49, 54, 50, 51, 52},
         {58, 47, 48, 49, 54, 50, 51, 52}},
        {ITEM_BreakfastSandwich, {55, 225, 43, 6, 3, 45, 4}, {55, 225, 6, 3}},
        {ITEM_BreakfastSide, {58, 137, 139, 56, 47, 53, 54, 30, 31, 3}, {58, 47, 53, 54, 30, 31}},
        {ITEM_Cereal, {130, 50, 51, 52, 127}, {}},
        {ITEM_ClownPlate, {58, 59, 60, 61, 62, 8}, {}},
        {ITEM_Dessert, {58, 83, 84, 85, 86, 87, 88, 49, 51, 52}, {}},
        {ITEM_Dinner, {58, 59, 60, 61, 62, 63, 64, 65, 140, 66, 141, 145, 146, 147, 149,
                       148, 142, 143, 144, 74, 75, 78, 79, 76, 77, 80, 89, 90, 35, 49}, {}},
        {ITEM_FryPack, {21, 22, 100, 102, 104, 101, 103, 105, 32, 33, 34}, {}},
        {ITEM_MugDish, {132, 49}, {}},
        {ITEM_Pizza, {81, 64, 63, 11, 12, 9, 82, 34, 49}, {}},
        {ITEM_Salad, {4, 5, 8, 9, 10, 11, 12, 64, 89, 90, 57, 32, 33, 34}, {}},
        {ITEM_Sandwich, {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34}, {}},
        {ITEM_Snack, {13, 15, 16, 17, 18, 100, 102, 104, 14, 32, 33, 34, 173, 174, 175, 176}, {}},
        {ITEM_Soup, {150, 151, 152, 64, 89, 90, 49}, {}},
        {ITEM_SundaeDish, {118, 119, 120, 121, 122, 123, 29, 30, 31, 32, 33, 34}, {}},
    };
    return sets;
}

struct SetTable
{
    SetTable()
    {
        for (const KindSet& kind : KindSets())
        {
            // The slot is the distance from kFirstDish, with no range check here: a row outside
            // kFirstDish to kLastDish would write past the array.
            ItemTypeSet& set = mSets[size_t(kind.mDishType - kFirstDish)];
            set.AddMembers(kind.mMembers.data(), int(kind.mMembers.size()));
            set.DisableTypes(kind.mDisabled.data(), int(kind.mDisabled.size()));
        }
    }

    static constexpr ItemType kFirstDish = ITEM_Breakfast;
    static constexpr ItemType kLastDish = ITEM_SundaeDish;
    ItemTypeSet mSets[kLastDish - kFirstDish + 1];
};

SetTable& Table()
{
    static SetTable table;
    return table;
}

} // namespace

ItemTypeSet* GetDishTypeSet(ItemType dishType)
{
    // Done before the range test, because the group dish has no row of its own.
    if (dishType == ITEM_GroupDish)
        dishType = ITEM_Sandwich;
    if (dishType < SetTable::kFirstDish || dishType > SetTable::kLastDish)
        return nullptr;
    ItemTypeSet& set = Table().mSets[size_t(dishType - SetTable::kFirstDish)];
    // A type inside the range but without a row has an empty set and yields null, just like one
    // outside it.
    return set.GetMemberCount() > 0 ? &set : nullptr;
}

} // namespace Kova
