#pragma once
// The set of item types a dish kind may hold, with a dense index per member
// so that a dish counts its parts in a short vector.

#include "game/items/ItemTypes.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Kova {

class ItemTypeSet
{
public:
    // An empty set.
    ItemTypeSet();
    // The members in the given order, then the listed types disabled.
    ItemTypeSet(const ItemType* members, int count, const ItemType* disabled = nullptr, int disabledCount = 0);

    // Adds a member at the next dense index; a type outside 0..263 or one
    // that is already a member is ignored, keeping the index consistent.
    void AddMember(ItemType type);
    // AddMember for each type in order.
    void AddMembers(const ItemType* types, int count);
    // Clears the enabled mark of each listed member; other types are ignored.
    void DisableTypes(const ItemType* types, int count);
    // A member whose enabled mark is set.
    bool IsEnabled(ItemType type) const;
    // The type is one of the dish types this kind accepts whole.
    bool HasNestedDishType(ItemType type) const;
    // Every index entry to -1 (the set then has no usable members).
    void ResetIndex();

    // Dense index of a type, -1 for a non-member or a type outside 0..263.
    int IndexOf(ItemType type) const { return IsValidItemType(type) ? mIndex[size_t(type)] : -1; }
    int GetMemberCount() const { return int(mMembers.size()); }
    ItemType GetMember(int index) const { return mMembers[size_t(index)]; }

    std::vector<ItemType> mNestedDishTypes; // dish types accepted whole
    std::vector<ItemType> mMembers;         // position = dense index
    std::vector<bool> mEnabled;             // one mark per member
    std::array<int, ITEM_TYPE_COUNT> mIndex; // type -> dense index or -1
};

} // namespace Kova
