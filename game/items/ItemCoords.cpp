/*
 * Sets a coordinates record to its defaults and finds sub-items by id. The constructors run these
 * resets, so a field the reader does not set keeps a known value.
 */
#include "game/items/ItemCoords.h"

#include "game/items/ItemDatabase.h"

namespace Kova {

void SubItemCoords::Reset()
{
    mAbsX = COORD_UNSET;
    mAbsY = COORD_UNSET;
    mHeight = 0;
    mId.clear();
    mAdjustX = 0;
    mAdjustY = 0;
    mLayer = 0;
}

void ItemCoords::Reset()
{
    // The base version is hidden by this one and must be called by name, or the record's own
    // geometry would keep old values.
    SubItemCoords::Reset();
    mAllowPowerup = true;
    mAllowRightClick = true;
    mAngerDecMult = 1.0f;
    mAvailPri = 0;
    mBadge = 0;
    mBadgeX = 0;
    mBadgeY = 0;
    mBadgeSize = 0;
    mBrightness = 64;
    mCondimentX = 0;
    mCondimentY = -3;
    mCondimentIconX = 0;
    mCondimentIconY = -20;
    mConveyor = true;
    mDupExtraHeight = 0;
    mAnchorX = COORD_UNSET;
    mAnchorY = COORD_UNSET;
    mIcon = false;
    mIdX = 0;
    mIdY = 0;
    mMaskDX = 0;
    mMaskDY = 0;
    mOX = 0;
    mOY = 0;
    mPUX = 0;
    mPUY = 0;
    mPrice = 0;
    mSubItems.clear();
}

const SubItemCoords* ItemCoords::FindSubItem(const std::string& id, bool nullIfMissing) const
{
    const ItemNameLess less;
    // Ids are equal when neither sorts before the other. Of duplicates, the first one read wins.
    for (const SubItemCoords& sub : mSubItems)
        if (!less(sub.mId, id) && !less(id, sub.mId))
            return &sub;
    return nullIfMissing ? nullptr : this;
}

} // namespace Kova
