// The two or three menu items offered before a level: fixed pairs on the
// first levels, upgrades on chosen levels, otherwise one candidate per
// category of the level's meal, rotated by family from visit to visit.

#include "game/app/TozzleProfile.h"
#include "game/levels/ItemChoiceMgr.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <strings.h>

namespace Kova {

namespace {

// Categories 0 and 1 hold the upgrades and are left to GetUpgradeChoices; both meal walks start
// past them.
constexpr int kFirstMealCategory = 2;
constexpr int kOfferSize = 3;

// The sort has to be stable: records with equal keys keep the order in which their categories were
// walked.
void SortByKey(std::vector<ItemChoice>& offer)
{
    std::stable_sort(offer.begin(), offer.end(),
                     [](const ItemChoice& a, const ItemChoice& b) { return a.mSortKey < b.mSortKey; });
}

bool IsUpgradeLevel(int levelNumber, bool& keep)
{
    for (int level : {9, 14, 19, 27, 34})
        if (levelNumber == level)
        {
            keep = true;
            return true;
        }
    // keep is written only on a true return. Level 46 gives 45 % 15 = 0 and sets it; level 49
    // gives 48 % 15 = 3 and clears it.
    if ((levelNumber - 1) % 3 != 0 || levelNumber < 46)
        return false;
    // The first level of a stage keeps a lone upgrade; the others drop a pair.
    keep = (levelNumber - 1) % 15 == 0;
    return true;
}

} // namespace

void ItemChoiceMgr::GetChoicesForLevel(const TozzleProfile& profile, std::vector<ItemChoice>& out, int levelNumber)
{
    mCurLevelIndex = levelNumber - 1;
    out.clear();
    // Replays the choices made before this level. It must come before the offers are built, since
    // they read the owned upgrades and mChosenIds that it rebuilds.
    ApplyChoices(profile, levelNumber - 1);
    if (GetFixedChoices(out, levelNumber))
        return;
    if (GetUpgradeChoices(out, levelNumber))
        return;
    GetGeneralChoices(out, levelNumber);
}

// These offers ignore ranks, earlier choices and availability.
bool ItemChoiceMgr::GetFixedChoices(std::vector<ItemChoice>& out, int levelNumber) const
{
    struct Fixed
    {
        int mCategory;
        int mIndex;
    };
    std::vector<Fixed> fixed;
    // True with an empty offer ends the search: level 1 has no menu.
    if (levelNumber < 2)
        return true;
    if (levelNumber == 2)
        fixed = {{5, 0}, {6, 0}};
    else if (levelNumber == 3)
        fixed = {{23, 0}, {23, 1}};
    else if (levelNumber == 4)
        fixed = {{17, 0}, {16, 0}};
    else
        return false;
    for (const Fixed& f : fixed)
        if (!CopyCategoryChoice(f.mCategory, f.mIndex, out))
            return false;
    return true;
}

// A false return may still leave one upgrade in out; the general offer is then built on top of it.
// Unlock ranks are not tested here.
bool ItemChoiceMgr::GetUpgradeChoices(std::vector<ItemChoice>& out, int levelNumber)
{
    bool keep = false;
    if (mCategoryLists[0].empty() || mCategoryLists[1].empty() || !IsUpgradeLevel(levelNumber, keep))
        return false;
    for (int category : {0, 1})
        for (ItemChoice& choice : mCategoryLists[size_t(category)])
        {
            const int kind = choice.mUpgrade;
            // Kind 3 waits until kind 1 is owned, and kind 7 until kind 2 is owned.
            if (IsUpgradeOwned(kind) || (kind == 3 && !IsUpgradeOwned(1)) || (kind == 7 && !IsUpgradeOwned(2)))
                continue;
            choice.mSortKey = 0;
            out.push_back(choice);
            if (out.size() >= size_t(kOfferSize))
                break;
        }
    if (!keep && out.size() >= 2)
        out.clear();
    return out.size() >= 2;
}

// One candidate per category of the meal: the first record not chosen yet,
// when it is unlocked and available.
std::array<int, 5> ItemChoiceMgr::CollectGeneralCandidates(std::vector<ItemChoice>& out, int levelNumber)
{
    // Level 31 gives step 10 and meal 0, so ranks up to 10 are open.
    const int unlockStep = levelNumber / 3;
    const int meal = (levelNumber - 1) % 3;
    std::array<int, 5> familyCounts{};
    for (int c = kFirstMealCategory; c < kChoiceCategoryCount; ++c)
    {
        if (!IsCategoryInMeal(c, meal))
            continue;
        for (ItemChoice& choice : mCategoryLists[size_t(c)])
        {
            // The first locked record ends the walk, so the order within a category's list decides
            // what can be reached.
            if (choice.mUnlockRank > unlockStep)
                break;
            if (mChosenIds.count(choice.mId) != 0)
                continue;
            if (IsChoiceAvailable(choice))
            {
                choice.mSortKey = c;
                if (choice.mFamily >= 0 && choice.mFamily < int(familyCounts.size()))
                    ++familyCounts[size_t(choice.mFamily)];
                out.push_back(choice);
            }
            // Leaves after the first unchosen record even when it is unavailable; the category
            // then offers nothing on this visit.
            break;
        }
    }
    return familyCounts;
}

void ItemChoiceMgr::GetGeneralChoices(std::vector<ItemChoice>& out, int levelNumber)
{
    const std::array<int, 5> familyCounts = CollectGeneralCandidates(out, levelNumber);
    if (out.size() >= size_t(kOfferSize))
    {
        // Rotation changes the keys, so it has to precede the sort, and the sort has to precede
        // the cut to three.
        RotateFamilies(out, levelNumber / 3, familyCounts);
        SortByKey(out);
        out.resize(size_t(kOfferSize));
    }
    else if (levelNumber >= 3)
        GetFallbackChoices(out, size_t(kOfferSize));
}

// Lets one of the n candidates in a family keep its key and pushes the others back by 1000, which
// is more than any category number. With n = 3 and step 4, j = 2 stays in front because 6 % 3 = 0;
// at step 5 it is j = 1.
void ItemChoiceMgr::RotateFamilies(std::vector<ItemChoice>& out, int unlockStep,
                                   const std::array<int, 5>& familyCounts)
{
    std::array<int, 5> met{};
    for (ItemChoice& choice : out)
    {
        const int f = choice.mFamily;
        if (f < 0 || f >= int(familyCounts.size()))
            continue;
        const int n = familyCounts[size_t(f)];
        // A count of 0 also leaves here, before the modulo by n.
        if (n < 2)
            continue;
        const int j = met[size_t(f)]++;
        if ((j + unlockStep) % n != 0)
            choice.mSortKey += 1000;
    }
    // With all four families on the menu, this visit's family steps back.
    if (familyCounts[0] > 0 && familyCounts[1] > 0 && familyCounts[2] > 0 && familyCounts[3] > 0)
        for (ItemChoice& choice : out)
            if (choice.mFamily == unlockStep % 4)
                choice.mSortKey += 1000;
}

// The fallback's starting records are left in mChosenIds until the next rebuild.
void ItemChoiceMgr::GetFallbackChoices(std::vector<ItemChoice>& out, size_t limit)
{
    // For each category, the id of a record already in the offer, or -1.
    std::array<int, kChoiceCategoryCount> taken;
    taken.fill(-1);
    for (size_t i = 0; i < out.size(); ++i)
    {
        ItemChoice& choice = out[i];
        if (choice.mCategory >= 0 && choice.mCategory < kChoiceCategoryCount)
            taken[size_t(choice.mCategory)] = choice.mId;
        // Marking the starting records as chosen keeps the walk below from offering them twice.
        mChosenIds.insert(choice.mId);
        choice.mSortKey = int(i);
    }
    // Adding 3 keeps the meal non-negative: index -1 gives 2.
    const int meal = ((mCurLevelIndex % 3) + 3) % 3;
    for (int c = kFirstMealCategory; c < kChoiceCategoryCount; ++c)
    {
        if (!IsCategoryInMeal(c, meal))
            continue;
        int count = 0;
        for (ItemChoice& choice : mCategoryLists[size_t(c)])
        {
            if (mChosenIds.count(choice.mId) == 0)
            {
                if (!IsChoiceAvailable(choice))
                    break;
                // Orders by rank, then first picks before second ones, then category: at rank 5,
                // category 17 gives 5117 for its first pick and 5217 for its second. The starting
                // records use their index as key and so stay in front.
                choice.mSortKey = choice.mUnlockRank * 1000 + count * 100 + c + 100;
                out.push_back(choice);
                if (taken[size_t(c)] == -1)
                    taken[size_t(c)] = choice.mId;
                // A category adds two records at most, or stops after a solo one.
                if (++count == 2 || choice.mSolo)
                    break;
            }
            else if (choice.mSolo && choice.mId >= taken[size_t(c)])
                break;
        }
    }
    SortByKey(out);
    if (out.size() > limit)
        out.resize(limit);
}

// Judges by the items the last ApplyChoices left owned, so the answer holds for that level only.
bool ItemChoiceMgr::IsChoiceAvailable(const ItemChoice& r) const
{
    const auto generic = [this](ItemType type) { return IsItemOwned(type, PRUNE_Generic); };
    switch (r.mCategory)
    {
    case 8:
    case 9: return mSundaeOwned;
    case 4: return !r.SampleContains(ITEM_SmallFries) || IsUpgradeOwned(11);
    case 15:
        if (!generic(ITEM_MilkGlass))
            return false;
        // The fruit upgrade needs oatmeal and all three waffle fruits; IsItemOwned also accepts a
        // fruit from the generic set.
        return r.mUpgrade != 12 ||
               (generic(ITEM_OatmealMilkBowl) && IsItemOwned(ITEM_Apples, PRUNE_Waffle) &&
                IsItemOwned(ITEM_Blueberries, PRUNE_Waffle) && IsItemOwned(ITEM_Strawberries, PRUNE_Waffle));
    case 21: return IsItemOwned(ITEM_Lettuce, PRUNE_Salad);
    case 24:
        if (strcasecmp(r.mKey.c_str(), "Veg_PeasCarrots") == 0)
            return generic(ITEM_PeasBoiled) && generic(ITEM_CarrotsBoiled);
        if (r.mUpgrade == 13)
            return generic(ITEM_PotatoBaked) && IsItemOwned(ITEM_DinnerCheese, PRUNE_Soup) &&
                   IsItemOwned(ITEM_BaconBits, PRUNE_Soup) && IsItemOwned(ITEM_GreenOnions, PRUNE_Soup);
        return true;
    default: return true;
    }
}

void ItemChoiceMgr::AutoPickChoices(TozzleProfile& profile, int lastLevelIndex)
{
    std::vector<ItemChoice> offer;
    for (int level = 0; level <= lastLevelIndex; ++level)
    {
        // Each pick is stored before the next level is built, because building an offer replays
        // the earlier choices.
        GetChoicesForLevel(profile, offer, level + 1);
        const int pick = offer.empty() ? 0 : offer[RandomNext() % offer.size()].mId;
        profile.SetLevelChoice(pick, level);
    }
}

// Bytes that are no record (0 means no choice) never count as chosen.
bool ItemChoiceMgr::IsChoiceChosen(int id, const TozzleProfile& profile, int n) const
{
    if (id <= 0 || id >= GetChoiceCount())
        return false;
    const std::vector<uint8_t>& list = ActiveChoices(profile);
    // Clamps n to the list, so a negative n searches nothing.
    const size_t count = std::min(size_t(std::max(n, 0)), list.size());
    return std::find(list.begin(), list.begin() + std::ptrdiff_t(count), uint8_t(id)) != list.begin() + std::ptrdiff_t(count);
}

} // namespace Kova
