/*
 * Gives each member type a dense index in the order of adding and finds it again through mIndex,
 * which holds -1 for non-members; disabling a type only clears its flag in mEnabled, so indexes
 * held elsewhere, as in ItemCounts, stay valid.
 */
#include "game/items/ItemTypeSet.h"

#include <algorithm>

namespace Kova {

ItemTypeSet::ItemTypeSet()
{
    ResetIndex();
}

ItemTypeSet::ItemTypeSet(const ItemType* members, int count, const ItemType* disabled, int disabledCount)
    : ItemTypeSet()
{
    // Members go in first, since DisableTypes passes over types that are not in the set yet.
    AddMembers(members, count);
    if (disabled)
        DisableTypes(disabled, disabledCount);
}

void ItemTypeSet::ResetIndex()
{
    mIndex.fill(-1);
}

void ItemTypeSet::AddMember(ItemType type)
{
    // Repeats are skipped: adding types 7, 3, 7 gives 7 index 0 and 3 index 1.
    if (!IsValidItemType(type) || mIndex[size_t(type)] >= 0)
        return;
    mIndex[size_t(type)] = int(mMembers.size());
    mMembers.push_back(type);
    mEnabled.push_back(true);
}

void ItemTypeSet::AddMembers(const ItemType* types, int count)
{
    for (int i = 0; i < count; ++i)
        AddMember(types[i]);
}

void ItemTypeSet::DisableTypes(const ItemType* types, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const int index = IndexOf(types[i]);
        if (index >= 0)
            mEnabled[size_t(index)] = false;
    }
}

bool ItemTypeSet::IsEnabled(ItemType type) const
{
    const int index = IndexOf(type);
    return index >= 0 && mEnabled[size_t(index)];
}

bool ItemTypeSet::HasNestedDishType(ItemType type) const
{
    return std::find(mNestedDishTypes.begin(), mNestedDishTypes.end(), type) != mNestedDishTypes.end();
}

} // namespace Kova
