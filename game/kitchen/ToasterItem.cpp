/*
 * Stacks, names and limits a load of raw slices: a new look goes to each part first, and only a
 * real change in one of them drops the cached picture and restacks the load.
 */
#include "game/kitchen/ToasterItem.h"

#include "game/items/ItemCombiner.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"

#include <utility>

namespace Kova {

namespace {

ComplexItem* MakeToasterPrototype()
{
    return new ToasterItem();
}

} // namespace

const ItemTypeSet* ToasterItem::GetTypeSet()
{
    static const ItemType kMembers[] = {ITEM_Bread, ITEM_EnglishMuffinRaw, ITEM_HashbrownRaw, ITEM_WaffleRaw};
    static const ItemTypeSet set(kMembers, 4);
    return &set;
}

ToasterItem::ToasterItem() : ComplexItem(ITEM_ToasterLoad, GetTypeSet())
{
    mIconOffsetY = 10;
}

void ToasterItem::LayoutParts()
{
    int x = 0, y = 0, belowHeight = 0;
    for (size_t k = 0; k < mParts.size(); ++k) {
        Item& part = *mParts[k];
        const ItemCoords& c = GetItemCoords(part.mDisplayType);
        if (k > 0) {
            x += c.mIdX;
            // Offsets add up from the second part on, and each part is raised by the heights of
            // those before it: after a first part 12 high, a second with mIdY 3 lands at y = 3 -
            // 12 = -9.
            y += c.mIdY;
        }
        part.SetXY(static_cast<float>(x), static_cast<float>(y - belowHeight));
        belowHeight += c.mHeight;
    }
}

bool ToasterItem::SetDisplayName(const std::string& name, const std::string& onlyIfCurrent)
{
    // An empty onlyIfCurrent matches whatever name is set.
    if (!onlyIfCurrent.empty() && onlyIfCurrent != mDisplayName)
        return false;
    mDisplayName = name;
    bool changed = false;
    for (const RefHandle<Item>& part : mParts) {
        // The call stands before the || so that it still runs for the second part once the first
        // has changed.
        changed = part->SetDisplayName(name, "") || changed;
        if (mParts.size() >= 2 && name == "drag" && part->mType == ITEM_EnglishMuffinRaw &&
            part->mDisplayType != ITEM_EnglishMuffinRawSide)
            changed = part->SetDisplayType(ITEM_EnglishMuffinRawSide) || changed;
    }
    if (!changed)
        return false;
    ClearCachedImage();
    LayoutParts();
    return true;
}

bool ToasterItem::IsValidCombination()
{
    return mIngredientCounts.GetTotal() < 3;
}

void ToasterItem::UpdatePartDisplay()
{
    if (mParts.size() == 2)
        std::swap(mParts[0], mParts[1]);
}

void RegisterToasterItem()
{
    ItemCombiner::SetToasterPrototypeMaker(&MakeToasterPrototype);
}

} // namespace Kova
