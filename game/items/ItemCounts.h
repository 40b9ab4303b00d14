#pragma once
// The count bag of one dish: how many parts of each member type of its
// kind's set it holds. Dishes are compared, checked against stock and
// rolled back on these counts, never on how their parts are stacked.

#include "game/items/ItemTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Kova {

class ItemTypeSet;

class ItemCounts
{
public:
    // One zero count per member of the set (not owned; it outlives the bag).
    explicit ItemCounts(const ItemTypeSet* set);

    // The member's count; 0 for a non-member.
    int GetCount(ItemType type) const;
    // Count and total plus one; nothing for a non-member.
    void Increment(ItemType type);
    // Count and total minus one; nothing for a non-member.
    void Decrement(ItemType type);
    // Sum of the counts of the listed types (non-members add 0).
    int SumCounts(const ItemType* types, int count) const;
    // Every count and the total to 0; the saved copy stays.
    void Clear();
    // Adds the other bag's counts. Over another set, false at the first type
    // this set lacks, with the earlier types already added.
    bool AddCounts(const ItemCounts& other);
    // Same set object and equal counts: the dish matches the order.
    bool Equals(const ItemCounts& other) const;
    // Some member is counted twice or more.
    bool HasRepeat() const;
    // Some listed member is counted twice or more.
    bool HasRepeatOf(const ItemType* types, int count) const;
    // Some member not in the list is counted twice or more.
    bool HasRepeatOutside(const ItemType* types, int count) const;

    // The saved copy: scratch space for comparisons and roll-backs.
    void Backup();
    void Restore();
    // Backup, and no missing type.
    void SaveSnapshot();
    // The saved copy as zeros.
    void ResetSaved();
    // Saved count plus one; returns it (0 and no change for a non-member).
    int IncrementSaved(ItemType type);
    // Takes the other's saved counts out of this saved copy when it holds
    // them all; otherwise false, naming the first short type in mMissingType
    // and changing nothing. Without force, a larger other total fails at once.
    bool SubtractIfEnough(const ItemCounts& other, bool force);
    // The first member with a saved count above 0; ITEM_TYPE_NONE when none.
    ItemType GetFirstSavedType() const;
    // For each (from, to) pair of members: to's saved count is set to from's
    // (not added) and from's becomes 0. True when a pair moved.
    bool MoveSavedCounts(const std::pair<ItemType, ItemType>* pairs, int count);

    const ItemTypeSet* GetTypeSet() const { return mTypeSet; }
    int GetTotal() const { return mCountTotal; }

    std::vector<int32_t> mCounts;      // by dense index
    int32_t mCountTotal = 0;
    std::vector<int32_t> mSavedCounts; // empty until first saved
    int32_t mSavedTotal = 0;
    const ItemTypeSet* mTypeSet;
    ItemType mMissingType = ITEM_TYPE_NONE;

private:
    int CountIndex(ItemType type) const;
    int SavedCountAt(int index) const;
    bool CheckEnough(const ItemCounts& other);
};

} // namespace Kova
