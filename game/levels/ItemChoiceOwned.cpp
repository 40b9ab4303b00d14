// The owned menu: what a profile's list of choices lets customers order.

#include "game/app/TozzleProfile.h"
#include "game/levels/ItemChoiceMgr.h"

#include <algorithm>
#include <utility>

namespace Kova {

namespace {

// Upgrades that add the small size of every large type already owned.
void AddSmallOfOwnedLarge(ItemChoiceMgr& mgr, std::initializer_list<std::pair<ItemType, ItemType>> pairs)
{
    // Each pair is tested on its own: with only ITEM_LargeCola owned, the cola pair adds its
    // second type and the other soda pairs add nothing.
    for (const auto& [owned, added] : pairs)
        if (mgr.IsItemOwned(owned, PRUNE_Generic))
            mgr.AddOwnedItem(added, PRUNE_Generic);
}

bool IsSundae(ItemType type)
{
    // Depends on the enum keeping the sundaes contiguous; a type inserted between these two would
    // count as a sundae.
    return type >= ITEM_SmallVanillaSundae && type <= ITEM_LargeStrawberrySundae;
}

} // namespace

// The replay list replaces the level choices entirely while mReplaying is set. The result refers
// into the profile, so changing that list disturbs a loop over it.
const std::vector<uint8_t>& ActiveChoices(const TozzleProfile& profile)
{
    return profile.mReplaying ? profile.mReplayChoices : profile.mLevelChoices;
}

void ItemChoiceMgr::ResetOwnedItems()
{
    mOwnedItems = mBaseItemSets;
}

void ItemChoiceMgr::AddOwnedItem(ItemType type, int pruneCategory)
{
    if (pruneCategory >= 0 && pruneCategory < PRUNE_Count)
        mOwnedItems[size_t(pruneCategory)].insert(type);
}

// The item still counts as owned in this category while the generic set holds it.
void ItemChoiceMgr::RemoveOwnedItem(ItemType type, int pruneCategory)
{
    if (pruneCategory >= 0 && pruneCategory < PRUNE_Count)
        mOwnedItems[size_t(pruneCategory)].erase(type);
}

// Categories above PRUNE_Waffle are unrestricted and negative ones own nothing; the others accept
// an item from their own set or from the generic one.
bool ItemChoiceMgr::IsItemOwned(ItemType type, int pruneCategory) const
{
    if (pruneCategory > PRUNE_Waffle)
        return true;
    if (pruneCategory < 0)
        return false;
    if (mOwnedItems[size_t(pruneCategory)].count(type) != 0)
        return true;
    return pruneCategory != PRUNE_Generic && mOwnedItems[PRUNE_Generic].count(type) != 0;
}

// Upgrades run after the walk over the list, the last entry's first, so an
// upgrade sees every item the applied list owns.
void ItemChoiceMgr::ApplyChoices(const TozzleProfile& profile, int count)
{
    // Everything is rebuilt from the base sets, so nothing from an earlier call survives and
    // levels may be asked for in any order.
    mQuadCarrotAdded = mSundaeOwned = mPastaAdded = mQuadToyAdded = false;
    ResetOwnedItems();
    mOwnedKeys.clear();
    mOwnedUpgrades.clear();
    mChosenIds.clear();
    const std::vector<uint8_t>& list = ActiveChoices(profile);
    const size_t n = std::min(size_t(std::max(count, 0)), list.size());
    std::vector<int> laterUpgrades;
    for (size_t i = 0; i < n; ++i)
    {
        const int c = list[i];
        const ItemChoice* choice = GetChoice(c);
        // 0 means no choice on that level; bytes past the catalogue are ignored.
        if (!choice || c == 0)
            continue;
        mChosenIds.insert(c);
        ApplyChoice(*choice);
        if (choice->mUpgrade == 0)
            continue;
        // With choices 52, 55, 53, upgrade 10 from row 55 waits until row 53 has added the large
        // orange soda, so it adds both small sizes.
        if (i + 1 == n)
            ApplyUpgrade(choice->mUpgrade);
        else
            laterUpgrades.push_back(choice->mUpgrade);
    }
    for (int kind : laterUpgrades)
        ApplyUpgrade(kind);
}

void ItemChoiceMgr::ApplyChoice(const ItemChoice& r)
{
    if (r.mMainType != ITEM_TYPE_NONE)
    {
        AddOwnedItem(r.mMainType, r.mPruneCategory);
        if (r.mMainType == ITEM_MilkGlass)
            AddOwnedItem(ITEM_MilkMug, PRUNE_Generic);
        if (r.mMainType == ITEM_SausagePatty && r.mPruneCategory == PRUNE_BreakSan)
            AddOwnedItem(ITEM_Lettuce, PRUNE_BreakSan);
        // Opens categories 8 and 9 in IsChoiceAvailable.
        if (IsSundae(r.mMainType))
            mSundaeOwned = true;
    }
    // Extras without this flag are not granted here; the small sodas of row 55 come from upgrade
    // 10 instead.
    if (r.mOwnExtras)
        for (ItemType extra : r.mExtraTypes)
            AddOwnedItem(extra, r.mPruneCategory);
    // Pasta rows name no main item, so the boiled pasta itself is granted here.
    if (r.mCategory == 25 && !mPastaAdded)
    {
        AddOwnedItem(ITEM_PastaBoiled, PRUNE_Generic);
        mPastaAdded = true;
    }
    if (r.mKey.empty())
        return;
    mOwnedKeys.insert(r.mKey);
    if (r.mCategory != 4)
        return;
    if (!mQuadToyAdded && r.SampleContains(ITEM_SnackToy))
    {
        mOwnedKeys.insert("Snack_QuadToy");
        mQuadToyAdded = true;
    }
    if (!mQuadCarrotAdded && r.SampleContains(ITEM_Carrot))
    {
        mOwnedKeys.insert("Snack_QuadCarrot");
        mQuadCarrotAdded = true;
    }
}

// Kinds without a case, such as 1 to 9, add no items and are just recorded as owned.
void ItemChoiceMgr::ApplyUpgrade(int kind)
{
    mOwnedUpgrades.insert(kind);
    switch (kind)
    {
    case 10:
        AddSmallOfOwnedLarge(*this, {{ITEM_LargeCola, ITEM_SmallCola},
                                     {ITEM_LargeOrangeSoda, ITEM_SmallOrangeSoda},
                                     {ITEM_LargeLemonLimeSoda, ITEM_SmallLemonLimeSoda}});
        break;
    case 11:
        AddSmallOfOwnedLarge(*this, {{ITEM_LargeFries, ITEM_SmallFries},
                                     {ITEM_LargeOnionRings, ITEM_SmallOnionRings},
                                     {ITEM_LargeCurlyFries, ITEM_SmallCurlyFries}});
        break;
    case 12:
        for (ItemType fruit : {ITEM_Apples, ITEM_Strawberries, ITEM_Blueberries})
            AddOwnedItem(fruit, PRUNE_Cereal);
        break;
    case 13:
        for (ItemType topping : {ITEM_DinnerCheese, ITEM_BaconBits, ITEM_GreenOnions})
            AddOwnedItem(topping, PRUNE_Potato);
        break;
    case 14:
        for (ItemType roll : {ITEM_Cornbread, ITEM_Kaiserroll, ITEM_SplitTopRoll})
            AddOwnedItem(roll, PRUNE_Generic);
        break;
    case 18:
        // Here the pairs lead from sundaes to shakes: each flavour's shake needs its large sundae.
        AddSmallOfOwnedLarge(*this, {{ITEM_LargeVanillaSundae, ITEM_LargeVanillaShake},
                                     {ITEM_LargeChocolateSundae, ITEM_LargeChocolateShake},
                                     {ITEM_LargeStrawberrySundae, ITEM_LargeStrawberryShake}});
        break;
    default: break;
    }
}

// mAlsoMachine is required in either mode. A zero mMachine1 means no further machine is needed, so
// slots 2 and 3 count only when slot 1 is filled. Row 64 is usable with chocolate and hot fudge,
// but not with chocolate alone.
bool ItemChoiceMgr::IsChoiceUsable(const ItemChoice& r, const std::set<int>& machines)
{
    const auto has = [&machines](int m) { return machines.count(m) != 0; };
    if (r.mAlsoMachine != 0 && !has(r.mAlsoMachine))
        return false;
    if (r.mMachine1 == 0)
        return true;
    if (r.mAnyMachine)
        return has(r.mMachine1) || (r.mMachine2 != 0 && has(r.mMachine2)) || (r.mMachine3 != 0 && has(r.mMachine3));
    return has(r.mMachine1) && (r.mMachine2 == 0 || has(r.mMachine2)) && (r.mMachine3 == 0 || has(r.mMachine3));
}

void ItemChoiceMgr::FilterChoicesByMachines(TozzleProfile& profile, const std::set<int>& machines)
{
    // Collected apart because the loop may be reading mReplayChoices itself.
    std::vector<uint8_t> kept;
    for (uint8_t c : ActiveChoices(profile))
    {
        const ItemChoice* choice = GetChoice(c);
        if (choice && IsChoiceUsable(*choice, machines))
            kept.push_back(c);
    }
    profile.mReplayChoices = std::move(kept);
    profile.mReplaying = true;
    // ApplyChoices clamps the count to the list, so 100000 covers all of it.
    ApplyChoices(profile, 100000);
}

// Fills the list only; owned items change at the next ApplyChoices. Ids are stored as bytes, hence
// the stop at 255, and id 0 is skipped on replay.
void ItemChoiceMgr::OwnAllChoices(TozzleProfile& profile) const
{
    profile.mReplayChoices.clear();
    for (size_t id = 0; id < mChoices.size() && id <= 0xFF; ++id)
        profile.mReplayChoices.push_back(uint8_t(id));
    profile.mReplaying = true;
}

} // namespace Kova
