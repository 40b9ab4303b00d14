/*
 * Keeps two tallies over the dense indexes of one ItemTypeSet, the live mCounts and the saved
 * mSavedCounts, each with its own running total. Lookups by type go through CountIndex, and bags
 * over different sets are matched by turning an index into its type and looking that up here. The
 * stock check works on the saved side alone: SaveSnapshot, or ResetSaved and IncrementSaved, fill
 * it, then SubtractIfEnough runs CheckEnough before it takes anything out.
 */
#include "game/items/ItemCounts.h"

#include "game/items/ItemTypeSet.h"

#include <algorithm>

namespace Kova {

ItemCounts::ItemCounts(const ItemTypeSet* set)
    : mCounts(size_t(set->GetMemberCount()), 0), mTypeSet(set)
{
}

// The dense index of a member that this bag has a count for; -1 otherwise
// (also for a member added to the set after the bag was made).
int ItemCounts::CountIndex(ItemType type) const
{
    const int index = mTypeSet->IndexOf(type);
    // mCounts keeps its size from the constructor: in a bag made with 5 counts, a type that joined
    // the set later as index 5 is refused here instead of being read past the end.
    return index >= 0 && size_t(index) < mCounts.size() ? index : -1;
}

int ItemCounts::GetCount(ItemType type) const
{
    const int index = CountIndex(type);
    return index >= 0 ? mCounts[size_t(index)] : 0;
}

void ItemCounts::Increment(ItemType type)
{
    const int index = CountIndex(type);
    if (index < 0)
        return;
    ++mCounts[size_t(index)];
    ++mCountTotal;
}

void ItemCounts::Decrement(ItemType type)
{
    const int index = CountIndex(type);
    if (index < 0)
        return;
    --mCounts[size_t(index)];
    --mCountTotal;
}

int ItemCounts::SumCounts(const ItemType* types, int count) const
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += GetCount(types[i]);
    return sum;
}

void ItemCounts::Clear()
{
    std::fill(mCounts.begin(), mCounts.end(), 0);
    mCountTotal = 0;
}

bool ItemCounts::AddCounts(const ItemCounts& other)
{
    for (size_t i = 0; i < other.mCounts.size(); ++i)
    {
        const int32_t c = other.mCounts[i];
        // Skipped before the lookup, so a type that this set lacks causes no failure while the
        // other bag holds none of it.
        if (c <= 0)
            continue;
        // Dense indexes agree only within one set object; over another set the index is turned
        // into its type there and looked up here.
        const int index = other.mTypeSet == mTypeSet ? int(i) : CountIndex(other.mTypeSet->GetMember(int(i)));
        if (index < 0)
            return false;
        mCounts[size_t(index)] += c;
        mCountTotal += c;
    }
    return true;
}

bool ItemCounts::Equals(const ItemCounts& other) const
{
    // The set is compared too because equal vectors over different sets could stand for different
    // types. The saved counts play no part.
    return mTypeSet == other.mTypeSet && mCounts == other.mCounts;
}

bool ItemCounts::HasRepeat() const
{
    for (int32_t c : mCounts)
        if (c >= 2)
            return true;
    return false;
}

bool ItemCounts::HasRepeatOf(const ItemType* types, int count) const
{
    for (int i = 0; i < count; ++i)
        if (GetCount(types[i]) >= 2)
            return true;
    return false;
}

bool ItemCounts::HasRepeatOutside(const ItemType* types, int count) const
{
    for (size_t i = 0; i < mCounts.size(); ++i)
    {
        // The list is searched only for members counted twice or more; the first one missing from
        // it settles the answer.
        if (mCounts[i] < 2)
            continue;
        const ItemType member = mTypeSet->GetMember(int(i));
        bool listed = false;
        for (int j = 0; j < count && !listed; ++j)
            listed = types[j] == member;
        if (!listed)
            return true;
    }
    return false;
}

void ItemCounts::Backup()
{
    mSavedCounts = mCounts;
    mSavedTotal = mCountTotal;
}

void ItemCounts::Restore()
{
    // A bag that was never saved has nothing to roll back to: its counts stay.
    if (mSavedCounts.size() != mCounts.size())
        return;
    mCounts = mSavedCounts;
    mCountTotal = mSavedTotal;
}

void ItemCounts::SaveSnapshot()
{
    Backup();
    mMissingType = ITEM_TYPE_NONE;
}

void ItemCounts::ResetSaved()
{
    // Gives the saved copy its full size, so a Restore after this sets the live counts to zero.
    mSavedCounts.assign(mCounts.size(), 0);
    mSavedTotal = 0;
}

int ItemCounts::IncrementSaved(ItemType type)
{
    const int index = CountIndex(type);
    if (index < 0)
        return 0;
    // Before the first save the copy is empty; it is widened with zeros so that an index checked
    // against mCounts fits it too.
    if (mSavedCounts.size() != mCounts.size())
        mSavedCounts.resize(mCounts.size(), 0);
    ++mSavedTotal;
    return ++mSavedCounts[size_t(index)];
}

int ItemCounts::SavedCountAt(int index) const
{
    return index >= 0 && size_t(index) < mSavedCounts.size() ? mSavedCounts[size_t(index)] : 0;
}

// Every type the other's saved copy holds must be here as often; names the
// first that is not. Nothing is changed.
bool ItemCounts::CheckEnough(const ItemCounts& other)
{
    const bool sameSet = other.mTypeSet == mTypeSet;
    const size_t n = sameSet ? mCounts.size() : other.mSavedCounts.size();
    for (size_t i = 0; i < n; ++i)
    {
        const int32_t need = other.SavedCountAt(int(i));
        // A type that only the other set knows is no shortage while none of it is needed.
        if (!sameSet && need <= 0)
            continue;
        const ItemType type = sameSet ? mTypeSet->GetMember(int(i)) : other.mTypeSet->GetMember(int(i));
        const int index = sameSet ? int(i) : CountIndex(type);
        if (index < 0 || SavedCountAt(index) < need)
        {
            mMissingType = type;
            return false;
        }
    }
    return true;
}

bool ItemCounts::SubtractIfEnough(const ItemCounts& other, bool force)
{
    // Quick way out that leaves mMissingType as it was: a total of 5 cannot come out of 4. With
    // force the check goes on, so that CheckEnough can name the short type.
    if (other.mSavedTotal > mSavedTotal && !force)
        return false;
    if (!CheckEnough(other))
        return false;
    if (mSavedCounts.size() != mCounts.size())
        mSavedCounts.resize(mCounts.size(), 0);
    for (size_t i = 0; i < other.mSavedCounts.size(); ++i)
    {
        const int32_t c = other.mSavedCounts[i];
        const int index = other.mTypeSet == mTypeSet ? int(i) : CountIndex(other.mTypeSet->GetMember(int(i)));
        if (c == 0 || index < 0)
            continue;
        // CheckEnough has passed, so the stock covers this: saved counts 2 and 2 less 2 and 1
        // leave 0 and 1, and the total goes from 4 to 1.
        mSavedCounts[size_t(index)] -= c;
        mSavedTotal -= c;
    }
    return true;
}

ItemType ItemCounts::GetFirstSavedType() const
{
    for (size_t i = 0; i < mSavedCounts.size() && i < mCounts.size(); ++i)
        if (mSavedCounts[i] > 0)
            return mTypeSet->GetMember(int(i));
    return ITEM_TYPE_NONE;
}

// Pairs take effect in list order, so (A, B) followed by (B, C) carries A's count through to C.
bool ItemCounts::MoveSavedCounts(const std::pair<ItemType, ItemType>* pairs, int count)
{
    bool moved = false;
    for (int i = 0; i < count; ++i)
    {
        const int from = CountIndex(pairs[i].first);
        const int to = CountIndex(pairs[i].second);
        if (from < 0 || to < 0 || from == to || SavedCountAt(from) <= 0)
            continue;
        mSavedCounts[size_t(to)] = mSavedCounts[size_t(from)];
        mSavedCounts[size_t(from)] = 0;
        moved = true;
    }
    return moved;
}

} // namespace Kova
